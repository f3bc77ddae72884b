#include "common/season/seasonqueries.h"

#include "common/season/season.h"
#include "common/season/seasonstatstorage.h"

SEASON_GAME* Season_GetFirstGameOfKind2() { return Season_GetFirstRegularSeasonGame(); }

int Season_CountTeamGamesBetween(GAMEDATE from, GAMEDATE to, const TEAMDATA* team) {
    return Season_CountGamesBetween(from, to, team);
}

int Season_CountGamesOnCurrentDate() { return Season_GetGameCountOnDate(Season_GetCurrentDate()); }
SEASON_GAME* Season_GetGameOnCurrentDate(int n) { return Season_GetGameOnDate(Season_GetCurrentDate(), n); }

// The season's wins and losses (stats 79 and 80 of scope 19) come from the
// team's current record so that standings can be read before the statistics
// service exists.
namespace {
STAT_TEAM_SOURCE g_team_source = nullptr;
STAT_PLAYER_SOURCE g_player_source = nullptr;
}  // namespace

void Stat_SetSources(STAT_TEAM_SOURCE team_source, STAT_PLAYER_SOURCE player_source) {
    g_team_source = team_source;
    g_player_source = player_source;
}

float Stat_GetTeamStat(const TEAMDATA* team, int stat_id, int scope, int) {
    if (g_team_source) return g_team_source(team, stat_id, scope);
    if (scope != STAT_SCOPE_SEASON || (stat_id != STAT_TEAM_WINS && stat_id != STAT_TEAM_LOSSES)) return 0.0f;
    int32_t wins = 0, losses = 0, ties = 0;
    Team_GetRecordCounts(team, &wins, &losses, &ties);
    return static_cast<float>(stat_id == STAT_TEAM_WINS ? wins : losses);
}
int Season_GetGamesPerTeam() { return 82; }
float Stat_GetPlayerStat(const PLAYERDATA* player, int stat_id, int scope, int) {
    return g_player_source ? g_player_source(player, stat_id, scope) : 0.0f;
}

