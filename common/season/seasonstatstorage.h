// What the game modes ask of the season statistics: the storage of a mode's
// season statistics (five capacities, initialise, free), the current game of
// the loaded season and a team's win, loss and tie counts.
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

// One game of a season's schedule: its kind halfword (bits 0-1: 3 for a
// playoff game), its two teams and whether a feature has marked it.
struct SEASON_GAME {
    uint16_t kind;
    uint16_t reserved;
    TEAMDATA* home_team;
    TEAMDATA* away_team;
    bool marked = false;
    // The scores the text formatters read: side 0 home, 1 away; periods 0-3, 4 overtime.
    int16_t period_scores[2][5] = {};
    int16_t final_scores[2] = {};
    uint8_t overtime = 0;
    uint32_t date = 0;  // a GAMEDATE
};

bool Season_IsLoaded();
SEASON_GAME* Season_GetCurrentGame();
// Makes a game the loaded season's current one (null: no season loaded).
void Season_SetCurrentGame(SEASON_GAME* game);
bool SeasonGame_IsStatus3(const SEASON_GAME* game);
TEAMDATA* SeasonGame_GetHomeTeam(const SEASON_GAME* game);
TEAMDATA* SeasonGame_GetAwayTeam(const SEASON_GAME* game);

// A team's current record; all 0 for a team without one.
void Team_GetRecordCounts(const TEAMDATA* team, int32_t* wins, int32_t* losses, int32_t* ties);
void Team_SetRecordCounts(const TEAMDATA* team, int32_t wins, int32_t losses, int32_t ties);
// Forgets every record, the current game and the storage state (tests).
void SeasonStats_ResetStandIn();
