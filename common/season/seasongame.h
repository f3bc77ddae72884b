// What the text formatters read of a season game (SEASON_GAME, with the
// season's storage): period and final scores, the winner and loser, overtime.
#pragma once

#include <cstdint>

#include "common/season/seasonstatstorage.h"

// One side's score of a period 0-3, or 4 for overtime; 0 outside.
int32_t SeasonGame_GetPeriodScore(const SEASON_GAME* game, int32_t side, int32_t period);
int32_t SeasonGame_GetFinalScore(const SEASON_GAME* game, int32_t side);
// The side with more points (null for a game not decided).
TEAMDATA* SeasonGame_GetWinningTeam(const SEASON_GAME* game);
TEAMDATA* SeasonGame_GetLosingTeam(const SEASON_GAME* game);
bool SeasonGame_HasOvertime(const SEASON_GAME* game);
