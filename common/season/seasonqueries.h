// What the roster and the settings ask of the season and its statistics:
// the schedule's games, counts of a team's games between two dates, and
// statistics by id.
#pragma once

#include <cstdint>

#include "common/season/seasongame.h"
#include "common/season/seasonschedule.h"
#include "common/stat/statquery.h"
#include "qbl/roster/gamedate.h"

struct PLAYERDATA;
struct TEAMDATA;

bool Season_Exists();
// The first regular-season game (phase 2) of the schedule.
SEASON_GAME* Season_GetFirstGameOfKind2();
// The team's games from the first one on or after `from` while dated before `to`.
int Season_CountTeamGamesBetween(GAMEDATE from, GAMEDATE to, const TEAMDATA* team);
// Regular-season games each team plays.
int Season_GetGamesPerTeam();
float StatRecord_GetValue(const void* record, int stat_id);

// A playoff game's round: 1 plus the number of times the home team's
// opponent changes back through its unbroken run of earlier playoff games;
// 0 for any other game.
int SeasonGame_GetPlayoffRound(const SEASON_GAME* game);

// The schedule's games on the season's current date (the demo game picks among them).
int Season_CountGamesOnCurrentDate();
SEASON_GAME* Season_GetGameOnCurrentDate(int n);
