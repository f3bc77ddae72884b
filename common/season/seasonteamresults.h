// Team records the daily hub reads from the season: a team's season
// statistic and its wins and losses between two dates.
#pragma once

#include "qbl/roster/gamedate.h"

struct SEASON;
struct SEASON_GAME;
struct TEAMDATA;

// Season team statistic stat of the team (flag 1: the regular season).
float Season_GetTeamStat(SEASON* season, const TEAMDATA* team, int stat, int flag);
// The team's wins and losses of the first kind between the two dates.
void SeasonSchedule_CountTeamResults(const SEASON_GAME* schedule, const TEAMDATA* team, GAMEDATE from, GAMEDATE to,
                                     int* wins, int* losses);
