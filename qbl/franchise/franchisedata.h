// The franchise's one data block. Its areas are addressed by byte position
// because the block is saved as it is; the owners of each area name them.
#pragma once

#include <cstdint>

constexpr uint32_t FRANCHISE_DATA_SIZE = 4u * 1024u * 1024u;

// The block, zeroed on first use; never null.
uint8_t* Franchise_GetData();
inline uint8_t* GameDataStore_GetFranchise() { return Franchise_GetData(); }
// Zeroes the whole block again (a new franchise, or a test).
void Franchise_ClearData();

// The game data store's copy of the franchise's own draft class: a block of
// the draft-class buffer's layout and size, zeroed on first use.
constexpr uint32_t FRANCHISE_SAVED_DRAFT_CLASS_SIZE = 242408;
uint8_t* Franchise_GetSavedDraftClass();
