// The season's process-wide words, shared by the season's own source files:
// the current season, the game played without a season, the pending game of
// a set-up and the game inserted for it, and the stat-service suspension.
#pragma once

#include <cstdint>

#include "qbl/roster/gamedate.h"

struct SEASON;
struct SEASON_GAME;

struct SEASON_GLOBALS {
    SEASON* season;
    SEASON_GAME* current_game;
    GAMEDATE pending_date;
    SEASON_GAME* pending_game;
    SEASON_GAME* inserted_game;
    uint32_t stat_service_suspended;
};

SEASON_GLOBALS& Season_GetGlobals();
// Points the season's store headers at their storages inside the block and
// sets their capacities.
void Season_BindStorages(SEASON* season);
