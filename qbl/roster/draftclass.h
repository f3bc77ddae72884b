// A draft class: up to 150 prospects that the user creates, edits, saves and
// loads, and that the franchise takes into its draft. Each prospect is a
// self-contained entry (player record, head record, body values, college id
// and names) in one buffer that is saved as a single block, so the buffer's
// layout is a stored format.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"
#include "qbl/roster/gamepackage.h"
#include "qbl/roster/rosterpacking.h"
#include "qbl/roster/rosterrecords.h"

constexpr int DRAFT_CLASS_CAPACITY = 150;
constexpr int DRAFT_CLASS_NAME_CHARS = 17;
constexpr uint32_t DRAFT_CLASS_NO_COLLEGE = 0xFFFF;
constexpr uint16_t DRAFT_CLASS_PLAYER_ID = 0xFFFF;
constexpr int DRAFT_CLASS_BASE_YEAR = 2014;

struct DRAFTCLASS_ENTRY {
    PLAYERDATA Player;
    uint8_t Head[HEAD_RECORD_SIZE];
    uint8_t Body[BODY_MEASURES_SIZE];
    uint32_t CollegeId;
    kzwchar FirstName[DRAFT_CLASS_NAME_CHARS];
    kzwchar LastName[DRAFT_CLASS_NAME_CHARS];
};
static_assert(sizeof(DRAFTCLASS_ENTRY) == 1616);

struct DRAFTCLASS_BUFFER {
    uint32_t Count;
    uint32_t Padding;
    DRAFTCLASS_ENTRY Entries[DRAFT_CLASS_CAPACITY];
};
static_assert(sizeof(DRAFTCLASS_BUFFER) == 242408);

// 1 on success; 0 (and no draft class) when the buffer cannot be had.
int Roster_LoadDraftClass(int capacity);
void Roster_FreeDraftClass();
bool DraftClass_Exists();
DRAFTCLASS_BUFFER* DraftClass_GetBuffer();
int DraftClass_GetCount();
int DraftClass_GetCapacity();
PLAYERDATA* DraftClass_GetPlayer(int i);
uint32_t DraftClass_GetCollegeId(int i);
int DraftClass_SetEntry(int i, const PLAYERDATA* player, int college_id);
// The result of DraftClass_SetEntry for the next entry; the count grows only
// when the prospect was copied.
int DraftClass_AddPlayer(const PLAYERDATA* player);
void DraftClass_MakePortable();
void DraftClass_PrepareForSave();
// Points every entry's player at its own storage again, resolves its college
// id and turns a stored age back into a birth year: the class is ready for use
// in memory after a load.
void DraftClass_Rebind();
// Turns the loaded class into roster players listed as franchise prospects:
// prospects that belong nowhere are released, and each entry is copied into
// a free roster player record with a new id.
void DraftClass_ApplyToRoster();
// Copies the count and the used entries, then clears every reference of dst.
void DraftClass_CopyBuffer(DRAFTCLASS_BUFFER* dst, const DRAFTCLASS_BUFFER* src);
void DraftClass_CopyToSaved();
void DraftClass_CopyFromSaved();

// Copies src over dst, keeping dst's own name, head and body storage (the
// names cut to name_chars - 1 characters; 0 keeps dst's names), its player
// id, roster index and in-use bit. 0 when either lacks that storage.
int Player_CopyKeepingStorage(PLAYERDATA* dst, const PLAYERDATA* src, int name_chars);
// The birth year of a record whose year field may hold an age instead (a
// portable prospect): values up to 1900 are ages counted back from the base
// year of the running season.
int Player_GetResolvedBirthYear(const PLAYERDATA* player);

// The draft-class screen's source mode (0 and 2 create, 1 loads) and its
// question before leaving with unsaved changes.
void DraftClass_SetMode(int mode);
int DraftClass_GetMode();
void DraftClass_SetConfirmOnLeave(int flag);
int DraftClass_GetConfirmOnLeave();
