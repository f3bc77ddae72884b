// The game data store's block of user-created players: 150 records that the
// created-player save (kind 8) reads and writes whole.
#pragma once

#include <cstdint>

struct CREATED_PLAYER_RECORD;

constexpr int CREATED_PLAYER_CAPACITY = 150;
constexpr int GAMEDATASTORE_SAVE_CREATED_PLAYERS = 8;

// The 150 records, made on first use with every record free.
CREATED_PLAYER_RECORD* GameDataStore_GetCreatedPlayers();
// Waits until no file work of the save kind runs.
void GameDataStore_WaitForFileIo(int kind);
