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
