#include "common/season/seasonqueries.h"

// No season object exists yet: the schedule is empty and every statistic
// reads 0 until the season and statistics service is built.
#include <cstddef>
#include <vector>

#include "common/season/seasonstatstorage.h"

namespace {
std::vector<SEASON_GAME> g_current_date_games;
}  // namespace

bool Season_Exists() { return !g_current_date_games.empty(); }
SEASON_GAME* Season_GetFirstGameOfKind2() { return nullptr; }
GAMEDATE SeasonGame_GetDate(const SEASON_GAME* game) { return game ? 1 : 0; }
int Season_CountTeamGamesBetween(GAMEDATE, GAMEDATE, const TEAMDATA*) { return 0; }
int Season_GetGamesPerTeam() { return 82; }

SEASON_GAME* Season_GetNextGameForTeamFromDate(const TEAMDATA*, GAMEDATE) { return nullptr; }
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

// The schedule is the current date's games: a team's games are those it
// plays in them, in order.
bool SeasonGame_HasTeam(const SEASON_GAME* game, const TEAMDATA* team) {
    return game && team && (game->home_team == team || game->away_team == team);
}
SEASON_GAME* Season_GetNextGameForTeam(const TEAMDATA* team, const SEASON_GAME* game) {
    bool past = game == nullptr;
    for (SEASON_GAME& candidate : g_current_date_games) {
        if (past && SeasonGame_HasTeam(&candidate, team)) return &candidate;
        if (&candidate == game) past = true;
    }
    return nullptr;
}
SEASON_GAME* Season_GetUpcomingGameForTeam(const TEAMDATA* team) { return Season_GetNextGameForTeam(team, nullptr); }
