// The save kinds the front end loads at start-up (numbered as the data store
// numbers them, not as the save system does), as the data store hands
// them over: the bytes of a kind's save, whether the store's parser took
// them, and which kinds are loaded.
#pragma once

#include <cstdint>

constexpr int32_t DATASTORE_KIND_SETTINGS = 0;

// The loaded bytes of the kind's save; false when there is none.
bool GameDataStore_LoadSaveKind(int32_t kind, const uint8_t** data, uint32_t* size);
// The store's parse of a loaded save (its header and chunks to their readers).
bool GameDataStore_ParseSave(const uint8_t* data, uint32_t size);
bool GameDataStore_IsSaveKindLoaded(int32_t kind);
// Tests: the bytes a kind's save holds (null: none) and whether parses succeed.
void GameDataStore_SetSaveKindBytes(int32_t kind, const uint8_t* data, uint32_t size);
void GameDataStore_SetParseResult(bool parsed);
