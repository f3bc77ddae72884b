#include "common/season/seasonqueries.h"

// No season object exists yet: the schedule is empty and every statistic
// reads 0 until the season and statistics service is built.
bool Season_Exists() { return false; }
SEASON_GAME* Season_GetFirstGameOfKind2() { return nullptr; }
GAMEDATE SeasonGame_GetDate(const SEASON_GAME* game) { return game ? 1 : 0; }
int Season_CountTeamGamesBetween(GAMEDATE, GAMEDATE, const TEAMDATA*) { return 0; }
float Stat_GetTeamStat(const TEAMDATA*, int, int, int) { return 0.0f; }
float Stat_GetPlayerStat(const PLAYERDATA*, int, int, int) { return 0.0f; }
