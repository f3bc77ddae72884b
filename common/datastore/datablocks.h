// The saved data blocks of the game data store: fixed-size records that a
// save writes as they lie in memory and a load restores in place. A block
// whose layout holds pointers into itself names a check that rebinds them
// after a restore and refuses a block it cannot trust; the store then puts
// the previous bytes back, so a damaged save loses nothing held in memory.
#pragma once

#include <cstdint>

struct SEASON;

struct DATASTORE_BLOCK {
    const char* name;
    void* data;
    uint32_t size;
    // Rebinds the restored block; false refuses it. Null: nothing to check.
    bool (*after_restore)(void* data);
};

enum DATASTORE_RESTORE_RESULT : int32_t {
    DATASTORE_RESTORED = 0,
    DATASTORE_RESTORE_NO_BLOCK,     // no block of that name is registered
    DATASTORE_RESTORE_WRONG_SIZE,   // the saved bytes are not the block's size
    DATASTORE_RESTORE_REFUSED,      // the block's check refused the bytes
    DATASTORE_RESTORE_NO_MEMORY,    // no room to keep the previous bytes
};

// False when the name is taken, the block is empty or the table is full.
bool DataStore_RegisterBlock(const DATASTORE_BLOCK& block);
void DataStore_UnregisterBlock(const char* name);
const DATASTORE_BLOCK* DataStore_FindBlock(const char* name);
int DataStore_GetBlockCount();
const DATASTORE_BLOCK* DataStore_GetBlock(int index);

// Copies the block's bytes out; false without the block or when `size` is
// not the block's size.
bool DataStore_SaveBlock(const char* name, void* out, uint32_t size);
// Copies saved bytes into the block and runs its check; on any failure the
// block holds what it held before.
DATASTORE_RESTORE_RESULT DataStore_RestoreBlock(const char* name, const void* bytes, uint32_t size);

// The data store's containers: the season block ("SEASON"), carved zeroed
// and constructed once and registered as a saved block whose restore
// rebinds the schedule.
constexpr const char* DATASTORE_SEASON_BLOCK = "SEASON";
void DataStore_RegisterContainers();
// Unregisters the containers and frees the season block (detaching it when
// it is the current season).
void DataStore_ReleaseContainers();
SEASON* DataStore_GetSeason();
