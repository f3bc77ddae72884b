#include "common/season/seasonqueries.h"

#include "common/season/season.h"
#include "common/season/seasonstatstorage.h"

SEASON_GAME* Season_GetFirstGameOfKind2() { return Season_GetFirstRegularSeasonGame(); }

int Season_CountTeamGamesBetween(GAMEDATE from, GAMEDATE to, const TEAMDATA* team) {
    return Season_CountGamesBetween(from, to, team);
}

int Season_CountGamesOnCurrentDate() { return Season_GetGameCountOnDate(Season_GetCurrentDate()); }
SEASON_GAME* Season_GetGameOnCurrentDate(int n) { return Season_GetGameOnDate(Season_GetCurrentDate(), n); }

int Season_GetGamesPerTeam() { return 82; }

int SeasonGame_GetPlayoffRound(const SEASON_GAME* game) {
    if (!game || SeasonGame_GetStatus(game) != SEASON_PHASE_PLAYOFFS) return 0;
    const TEAMDATA* home = SeasonGame_GetHomeTeam(game);
    const TEAMDATA* opponent = SeasonGame_GetOpponent(game, home);
    int round = 1;
    for (const SEASON_GAME* earlier = Season_GetPreviousGameForTeam(game, home);
         earlier && SeasonGame_GetStatus(earlier) == SEASON_PHASE_PLAYOFFS;
         earlier = Season_GetPreviousGameForTeam(earlier, home)) {
        const TEAMDATA* other = SeasonGame_GetOpponent(earlier, home);
        if (other != opponent) {
            ++round;
            opponent = other;
        }
    }
    return round;
}
