// The season's team statistics and result counts are not served yet: every
// statistic reads 0 and no results are counted.
#include "common/season/seasonteamresults.h"

float Season_GetTeamStat(SEASON*, const TEAMDATA*, int, int) { return 0.0f; }

void SeasonSchedule_CountTeamResults(const SEASON_GAME*, const TEAMDATA*, GAMEDATE, GAMEDATE, int* wins, int* losses) {
    if (wins) *wins = 0;
    if (losses) *losses = 0;
}
