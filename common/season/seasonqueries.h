// What the roster asks of the season and its statistics: the schedule's
// games, counts of a team's games between two dates, and statistics by id.
#pragma once

#include <cstdint>

#include "qbl/roster/gamedate.h"

struct PLAYERDATA;
struct TEAMDATA;
struct SEASON_GAME;

bool Season_Exists();
SEASON_GAME* Season_GetFirstGameOfKind2();
GAMEDATE SeasonGame_GetDate(const SEASON_GAME* game);
int Season_CountTeamGamesBetween(GAMEDATE from, GAMEDATE to, const TEAMDATA* team);
float Stat_GetTeamStat(const TEAMDATA* team, int stat_id, int scope, int flag);
float Stat_GetPlayerStat(const PLAYERDATA* player, int stat_id, int scope, int argument);
