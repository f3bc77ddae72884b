// A game of the season's schedule: its teams, its period and final scores,
// its date, and the mark a demo pick leaves on it.
#pragma once

#include <cstdint>

#include "qbl/roster/gamedate.h"

struct TEAMDATA;

struct SEASON_GAME {
    TEAMDATA* home;
    TEAMDATA* away;
    int16_t period_scores[2][5];  // side 0 home, 1 away; periods 0-3, 4 overtime
    int16_t final_scores[2];
    uint8_t overtime;
    GAMEDATE date;
    bool marked;  // picked for the demo game
};

TEAMDATA* SeasonGame_GetHomeTeam(const SEASON_GAME* game);
TEAMDATA* SeasonGame_GetAwayTeam(const SEASON_GAME* game);
// One side's score of a period 0-3, or 4 for overtime; 0 outside.
int32_t SeasonGame_GetPeriodScore(const SEASON_GAME* game, int32_t side, int32_t period);
int32_t SeasonGame_GetFinalScore(const SEASON_GAME* game, int32_t side);
// The side with more points (null for a game not decided).
TEAMDATA* SeasonGame_GetWinningTeam(const SEASON_GAME* game);
TEAMDATA* SeasonGame_GetLosingTeam(const SEASON_GAME* game);
bool SeasonGame_HasOvertime(const SEASON_GAME* game);
