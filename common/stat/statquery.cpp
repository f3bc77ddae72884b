#include "common/stat/statquery.h"

#include "common/season/season.h"
#include "common/season/seasongame.h"
#include "common/season/seasonschedule.h"
#include "common/season/seasonsplits.h"
#include "common/season/seasontotals.h"
#include "common/stat/statavailability.h"
#include "common/stat/statbindings.h"
#include "common/stat/statcache.h"
#include "common/stat/statcontext.h"
#include "common/stat/statdefinition.h"
#include "common/stat/statreaders.h"

namespace {

STAT_TEAM_SOURCE g_stat_team_source = nullptr;
STAT_PLAYER_SOURCE g_stat_player_source = nullptr;

// Scope 18: the bound context evaluated for this stat, its own stat put back.
float StatQuery_FromContext(STAT_ID id) {
    STAT_CONTEXT* context = Stat_GetBindings().Context;
    return context ? StatContext_EvaluateStat(context, id) : 0.0f;
}

// Scope 15 for a player: the bound line, else the player's line in the bound
// game, which then stays bound for the rest of the binder's evaluation.
float StatQuery_PlayerBoxScore(const PLAYERDATA* player, STAT_ID id) {
    STAT_SCOPE_BINDINGS& bound = Stat_GetBindings();
    if (!bound.PlayerLine) {
        if (!bound.Game) return 0.0f;
        bound.PlayerLine = bound.BoxScoreStore
                               ? bound.Game->boxscore.FindLine(bound.BoxScoreStore, player)
                               : static_cast<const SEASON_BOXSCORE_LINE*>(SeasonGame_FindBoxScore(bound.Game, player));
        if (!bound.PlayerLine) return 0.0f;
    }
    return StatRecord_GetValue(bound.PlayerLine, id);
}

// Scope 15 for a team: its value in the bound game (the team query binds
// nothing).
float StatQuery_TeamBoxScore(const TEAMDATA* team, STAT_ID id) {
    const STAT_SCOPE_BINDINGS& bound = Stat_GetBindings();
    if (!bound.Game) return 0.0f;
    if (bound.BoxScoreStore) return bound.Game->GetTeamStat(bound.BoxScoreStore, team, id);
    return SeasonGame_GetTeamStat(bound.Game, team, id);
}

}  // namespace

void Stat_SetSources(STAT_TEAM_SOURCE team_source, STAT_PLAYER_SOURCE player_source) {
    g_stat_team_source = team_source;
    g_stat_player_source = player_source;
}

float Stat_GetPlayerStat(const PLAYERDATA* player, STAT_ID stat, STAT_SCOPE scope, int32_t argument) {
    if (g_stat_player_source) return g_stat_player_source(player, stat, scope);
    if (!player && !Stat_IsRecordBoundScope(scope)) return 0.0f;
    const STAT_ID id = Stat_ResolveId(stat);
    if (id >= STAT_QUERY_LIMIT || id < 0) return 0.0f;
    if (player && argument == 0 && StatCache_IsCached(id, scope)) return StatCache_GetPlayerValue(player, id, scope);
    const STAT_GAME_READERS& readers = Stat_GetGameReaders();
    float hooked = 0.0f;
    if (readers.QueryPlayerStat(&hooked, player, id, scope, argument)) return hooked;
    if (!Stat_IsPlayerStatAvailable(id, scope)) return 0.0f;
    if (Stat_IsComputed(id)) {
        const STAT_DEFINITION* definition = Stat_GetDefinition(id);
        if (!definition || !definition->PlayerCalculator) return 0.0f;
        return definition->PlayerCalculator(player, scope, static_cast<uint32_t>(argument));
    }
    const STAT_SCOPE_BINDINGS& bound = Stat_GetBindings();
    switch (scope) {
        case STAT_SCOPE_BOXSCORE: return StatQuery_PlayerBoxScore(player, id);
        case STAT_SCOPE_SEASONSTAT: return bound.PlayerTotals ? bound.PlayerTotals->GetValue(id) : 0.0f;
        case STAT_SCOPE_SEASONSPLIT: return bound.PlayerSplit ? bound.PlayerSplit->GetValue(id) : 0.0f;
        case STAT_SCOPE_STATQUERY: return StatQuery_FromContext(id);
        default: return id == 0 ? 0.0f : readers.ComputePlayerStat(player, id, scope, argument);
    }
}

float Stat_GetTeamStat(const TEAMDATA* team, STAT_ID stat, STAT_SCOPE scope, int32_t argument) {
    if (g_stat_team_source) return g_stat_team_source(team, stat, scope);
    if (!team && scope != STAT_SCOPE_SEASONSTAT && scope != STAT_SCOPE_SEASONSPLIT) return 0.0f;
    const STAT_ID id = Stat_ResolveId(stat);
    if (id >= STAT_QUERY_LIMIT || id < 0) return 0.0f;
    if (team && argument == 0 && StatCache_IsCached(id, scope)) return StatCache_GetTeamValue(team, id, scope);
    const STAT_GAME_READERS& readers = Stat_GetGameReaders();
    float hooked = 0.0f;
    if (readers.QueryTeamStat(&hooked, team, id, scope, argument)) return hooked;
    if (!Stat_IsTeamStatAvailable(id, scope)) return 0.0f;
    if (Stat_IsComputed(id)) {
        const STAT_DEFINITION* definition = Stat_GetDefinition(id);
        if (!definition || !definition->TeamCalculator) return 0.0f;
        if (!team && !Stat_IsRecordBoundScope(scope)) return 0.0f;
        return definition->TeamCalculator(team, scope, static_cast<uint32_t>(argument));
    }
    const STAT_SCOPE_BINDINGS& bound = Stat_GetBindings();
    switch (scope) {
        case STAT_SCOPE_BOXSCORE: return StatQuery_TeamBoxScore(team, id);
        case STAT_SCOPE_SEASONSTAT: return bound.TeamTotals ? bound.TeamTotals->GetValue(id) : 0.0f;
        case STAT_SCOPE_SEASONSPLIT: return bound.TeamSplit ? bound.TeamSplit->GetValue(id) : 0.0f;
        case STAT_SCOPE_STATQUERY: return StatQuery_FromContext(id);
        default: return id == 0 ? 0.0f : readers.ComputeTeamStat(team, id, scope, argument);
    }
}

float Stat_GetTeamStatPlain(const TEAMDATA* team, STAT_ID stat, STAT_SCOPE scope) {
    return Stat_GetTeamStat(team, stat, scope, 0);
}

int32_t Stat_GetTeamStatInteger(const TEAMDATA* team, STAT_ID stat, STAT_SCOPE scope) {
    return static_cast<int32_t>(Stat_GetTeamStat(team, stat, scope, 0));
}

namespace {
bool StatQuery_IsPerGameStat(STAT_ID stat) {
    switch (stat) {
        case 123: case 126: case 127: case 128: case 129: case 130: case 131: case 132: case 133:
        case 153: case 167: case 168: case 169: case 170: case 171: case 172:
            return true;
        default:
            return false;
    }
}
}  // namespace

float Stat_GetPlayerStatPerMinutes(const PLAYERDATA* player, STAT_ID stat, STAT_SCOPE scope, int32_t argument,
                                   uint32_t minutes) {
    const float value = Stat_GetPlayerStat(player, stat, scope, argument);
    const float played = Stat_GetPlayerStat(player, STAT_MINUTES_PER_GAME, scope, argument);
    if (played > 0.0f && minutes != 0 && StatQuery_IsPerGameStat(stat))
        return value * (static_cast<float>(minutes) / played);
    return value;
}
