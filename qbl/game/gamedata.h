// The game's own copies of the two team records and the per-side tables the
// game works on, filled by the game set-up and cleared when the game's data
// is unloaded; and the game's block of the in-progress-game save.
#pragma once

#include <cstdint>

#include "qbl/roster/rosterrecords.h"

constexpr int32_t GAMEDATA_DRESSED_PLAYERS = 13;
constexpr int32_t GAMEDATA_PLAYER_RECORD_WORDS = 9;

struct GAMEDATA_PLAYER_RECORD {
    int32_t words[GAMEDATA_PLAYER_RECORD_WORDS];
};

struct GAMEDATA_SIDE_TABLES {
    int32_t words5[5];
    GAMEDATA_PLAYER_RECORD players[GAMEDATA_DRESSED_PLAYERS];
    int32_t words8[8];
    int32_t words12[12];
};

struct GAME_DATA {
    TEAMDATA home;
    TEAMDATA away;
    GAMEDATA_SIDE_TABLES sides[2];
    int32_t set_up;
};

GAME_DATA* GameData_Get();
// Zero-fills the record and puts every per-player game record to its start
// values (six 0s, two 1s, then -1).
void GameData_Reset();
// Copies the two teams in (each counting at most 13 dressed players) and
// binds them as the game's teams.
void GameData_CopyTeams(const TEAMDATA* home, const TEAMDATA* away);

// The game's block of the in-progress-game save: the game set-up block,
// both team ids, then the per-side tables (the twelve-word arrays before the
// eight-word arrays).
constexpr uint32_t GAMESAVE_SETUP_BLOCK_SIZE = 3476;
constexpr uint32_t GAMESAVE_GAME_BLOCK_SIZE = 4620;
constexpr uint32_t GAMESAVE_GAME_BLOCK_KIND = 0xFAA8C56Eu;
uint32_t GameSave_GetGameBlockSize();
uint32_t GameSave_GetGameBlockKind();
// Writes exactly GAMESAVE_GAME_BLOCK_SIZE bytes.
void GameSave_WriteGameBlock(uint8_t* dst);
