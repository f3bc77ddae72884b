#include "common/season/seasonqueries.h"

// No season object exists yet: the schedule is empty and every statistic
// reads 0 until the season and statistics service is built.
#include <cstddef>
#include <vector>

#include "common/season/seasonstatstorage.h"

namespace {
std::vector<SEASON_GAME> g_current_date_games;

// Statistics a test (or a caller standing in for the season) has set.
struct STAT_FACT {
    const void* owner;
    int stat_id;
    int scope;
    float value;
};
std::vector<STAT_FACT> g_stat_facts;

float FindStatFact(const void* owner, int stat_id, int scope) {
    for (const STAT_FACT& fact : g_stat_facts)
        if (fact.owner == owner && fact.stat_id == stat_id && fact.scope == scope) return fact.value;
    return 0.0f;
}
void SetStatFact(const void* owner, int stat_id, int scope, float value) {
    for (STAT_FACT& fact : g_stat_facts)
        if (fact.owner == owner && fact.stat_id == stat_id && fact.scope == scope) {
            fact.value = value;
            return;
        }
    g_stat_facts.push_back({owner, stat_id, scope, value});
}
}  // namespace

bool Season_Exists() { return !g_current_date_games.empty(); }
SEASON_GAME* Season_GetFirstGameOfKind2() { return nullptr; }
GAMEDATE SeasonGame_GetDate(const SEASON_GAME* game) { return game ? 1 : 0; }
int Season_CountTeamGamesBetween(GAMEDATE, GAMEDATE, const TEAMDATA*) { return 0; }
float Stat_GetTeamStat(const TEAMDATA* team, int stat_id, int scope, int) {
    return team ? FindStatFact(team, stat_id, scope) : 0.0f;
}
float Stat_GetPlayerStat(const PLAYERDATA* player, int stat_id, int scope, int) {
    return player ? FindStatFact(player, stat_id, scope) : 0.0f;
}
void Stat_SetTeamStatFact(const TEAMDATA* team, int stat_id, int scope, float value) {
    SetStatFact(team, stat_id, scope, value);
}
void Stat_SetPlayerStatFact(const PLAYERDATA* player, int stat_id, int scope, float value) {
    SetStatFact(player, stat_id, scope, value);
}
void Stat_ClearStatFacts() { g_stat_facts.clear(); }

SEASON_GAME* Season_GetNextGameForTeamFromDate(const TEAMDATA*, GAMEDATE) { return nullptr; }
SEASON_GAME* Season_GetNextGameForTeam(const SEASON_GAME*, const TEAMDATA*) { return nullptr; }
bool SeasonGame_IsKind2(const SEASON_GAME*) { return false; }
bool SeasonGame_IsCompleted(const SEASON_GAME*) { return false; }
const void* SeasonGame_FindBoxScore(const SEASON_GAME*, const PLAYERDATA*) { return nullptr; }
float StatRecord_GetValue(const void*, int) { return 0.0f; }

int Season_CountGamesOnCurrentDate() { return static_cast<int>(g_current_date_games.size()); }
SEASON_GAME* Season_GetGameOnCurrentDate(int n) {
    return n >= 0 && n < Season_CountGamesOnCurrentDate() ? &g_current_date_games[static_cast<std::size_t>(n)] : nullptr;
}
void SeasonGame_Mark(SEASON_GAME* game) {
    if (game) game->marked = true;
}
bool SeasonGame_IsMarked(const SEASON_GAME* game) { return game && game->marked; }
void Season_SetCurrentDateGames(const TEAMDATA* const* teams, int game_count) {
    g_current_date_games.clear();
    for (int i = 0; i < game_count; ++i)
        g_current_date_games.push_back(
            {0, 0, const_cast<TEAMDATA*>(teams[2 * i]), const_cast<TEAMDATA*>(teams[2 * i + 1]), false});
}
