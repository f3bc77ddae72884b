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

// The franchise's prospect list (150 entries) and the roster player records
// it may turn into new prospects.
struct PLAYERDATA;
constexpr int FRANCHISE_PROSPECT_CAPACITY = 150;
int Franchise_GetProspectCount();
PLAYERDATA* Franchise_GetProspect(int i);
void Franchise_AddProspect(PLAYERDATA* player, int entry);
void Franchise_ClearProspects();
// Roster player records that are not in use, have head and body records and
// are not the career player; taking one marks it in use.
int Franchise_CountUsablePlayerRecords();
PLAYERDATA* Franchise_TakeUsablePlayerRecord();
// A player id no roster player holds.
int Franchise_NewPlayerId();
