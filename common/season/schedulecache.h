// The schedule cache: for every player the (box-score line, game) pairs of
// his games and for every team its games, each in date order, so that stat
// spans and stat ranks walk a season without scanning the schedule. It
// lives outside the season in process-wide storage with its own heap, is
// built on demand from the current season and torn down when the work is done.
#pragma once

#include <cstdint>

#include "qbl/roster/gamedate.h"

class KZHEAPINTERFACE;
struct PLAYERDATA;
struct TEAMDATA;
struct SEASON_BOXSCORE_LINE;
struct SEASON_GAME;
struct SEASON_SCHEDULE;

constexpr int SCHEDULE_CACHE_PLAYERS = 16384;
constexpr int SCHEDULE_CACHE_TEAMS = 40;
constexpr int SCHEDULE_CACHE_LIST_CAPACITY = 128;
constexpr uint64_t SCHEDULE_CACHE_REGION_BYTES = 0x440000;

struct SCHEDULE_CACHE_ITERATOR {
    int32_t player_id = -1;   // negative when iterating a team
    int32_t team_index = -1;  // negative when iterating a player
    int32_t position = 0;
    int32_t valid = 0;
    int32_t direction = 0;  // 0 forward, 1 backward
};

// Builds the cache from the current season (heap null: the global heap); a
// nonzero background keeps main-thread readers away while it is built.
void ScheduleCache_Init(int background, KZHEAPINTERFACE* heap);
void ScheduleCache_Build(const SEASON_SCHEDULE* schedule);
void ScheduleCache_Shutdown();
bool ScheduleCache_IsBuilt();
bool ScheduleCache_IsUsable();
// Forward: the first game on or after the date; backward: the last game on
// or before it; date 0: the first or the last game.
SEASON_GAME* ScheduleCache_BeginPlayer(SCHEDULE_CACHE_ITERATOR* iterator, const PLAYERDATA* player, int direction,
                                       GAMEDATE date);
SEASON_GAME* ScheduleCache_BeginTeam(SCHEDULE_CACHE_ITERATOR* iterator, const TEAMDATA* team, int direction,
                                     GAMEDATE date);
SEASON_GAME* ScheduleCacheIterator_Next(SCHEDULE_CACHE_ITERATOR* iterator);
SEASON_BOXSCORE_LINE* ScheduleCacheIterator_GetLine(const SCHEDULE_CACHE_ITERATOR* iterator);
