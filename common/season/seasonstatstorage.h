// What the game modes ask of the season statistics: the storage of a mode's
// season statistics (five capacities, initialise, free) and a team's win,
// loss and tie counts.
#pragma once

#include <cstdint>

struct TEAMDATA;

constexpr int SEASONSTATS_CAPACITY_COUNT = 5;

// The block a mode's season statistics live in.
struct SEASON_STAT_STORAGE {
    int32_t capacities[SEASONSTATS_CAPACITY_COUNT];
    int32_t initialised;
};

// The capacities the next initialisation takes.
void SeasonStats_SetCapacities(const int32_t capacities[SEASONSTATS_CAPACITY_COUNT]);
int32_t SeasonStats_GetCapacity(int which);
// Clears the block with the capacities in force and makes it the current storage.
void SeasonStats_InitStorage(SEASON_STAT_STORAGE* block);
// Returns a storage block that is not the mode's own.
void SeasonStats_FreeStorage(SEASON_STAT_STORAGE* block);
SEASON_STAT_STORAGE* SeasonStats_GetCurrentStorage();
void SeasonStats_SetCurrentStorage(SEASON_STAT_STORAGE* block);

// A team's current record; all 0 for a team without one.
void Team_GetRecordCounts(const TEAMDATA* team, int32_t* wins, int32_t* losses, int32_t* ties);
void Team_SetRecordCounts(const TEAMDATA* team, int32_t wins, int32_t losses, int32_t ties);
// Forgets every record and the storage state (tests).
void SeasonStats_ResetStandIn();
