// The numbered save slots: up to 100 game-mode saves (careers and
// franchises) and, apart from them, up to 100 roster saves (rosters and
// draft classes). Each table keeps a record per slot inside a saved data
// block, and a run-time set of the slots that really hold a file, rebuilt by
// a disk check. Slots are numbered 1..100; 0 means no slot, and every
// operation ignores (or answers as empty) a number outside 1..100.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kzlibrary/core/kztypes.h"

struct MENUKIT_MENU_STACK;

constexpr int32_t SAVESLOT_COUNT = 100;
constexpr int32_t SAVESLOT_TEXT_CHARS = 64;  // 63 characters and the terminator

// Game-mode save kinds (they name the files).
enum GAMEMODESAVE_KIND : uint32_t {
    GAMEMODESAVE_KIND_NONE = 0,         // "GameMode": no mode writes it
    GAMEMODESAVE_KIND_CAREER_ONLINE = 1,   // "ProPath"
    GAMEMODESAVE_KIND_CAREER_OFFLINE = 2,  // "ProPathOffline"
    GAMEMODESAVE_KIND_FRONT_OFFICE = 3,    // "FrontOffice"
    GAMEMODESAVE_KIND_LEAGUE = 4,          // "CircuitDesk"
    GAMEMODESAVE_KIND_COUNT = 5,
};
// Roster save kinds.
enum ROSTERSAVE_KIND : uint32_t {
    ROSTERSAVE_KIND_UNKNOWN = 0,  // "UnknownRoster"
    ROSTERSAVE_KIND_ROSTER = 1,   // "Roster"
    ROSTERSAVE_KIND_DRAFT_CLASS = 2,  // "DraftClass"
    ROSTERSAVE_KIND_COUNT = 3,
};

struct GAMEMODESAVEMGR_SLOT_RECORD {
    uint32_t kind;  // 0: empty record
    uint32_t online;
    kzwchar description[SAVESLOT_TEXT_CHARS];
};
static_assert(sizeof(GAMEMODESAVEMGR_SLOT_RECORD) == 136);

// The saved container "GDSS_GameModeSaveMgrData".
struct GAMEMODESAVEMGR_DATA {
    uint8_t lastSlot[GAMEMODESAVE_KIND_COUNT];  // per kind, 0-100
    uint8_t unused5[3];
    uint32_t modeFlags[2];  // kept here by the career and franchise code
    uint32_t progressValue;  // recorded by the story scenes
    GAMEMODESAVEMGR_SLOT_RECORD slots[SAVESLOT_COUNT];
    uint8_t reserved[124];
};
static_assert(sizeof(GAMEMODESAVEMGR_DATA) == 13744);
static_assert(offsetof(GAMEMODESAVEMGR_DATA, slots) == 20);

struct ROSTERMGR_SLOT_RECORD {
    uint32_t kind;  // 0: empty record
    kzwchar name[SAVESLOT_TEXT_CHARS];
};
static_assert(sizeof(ROSTERMGR_SLOT_RECORD) == 132);

// The saved container "GDSS_RosterMgrData".
struct ROSTERMGR_DATA {
    uint8_t lastSlot[4];  // per kind, 0-100
    ROSTERMGR_SLOT_RECORD slots[SAVESLOT_COUNT];
};
static_assert(sizeof(ROSTERMGR_DATA) == 13204);

// The slots holding a file: slot n is bit n of words[0] below 64, else bit
// n - 64 of words[1] (bit 0 of words[0] is never used).
struct SAVESLOT_USED_SET {
    uint64_t words[2];
};

struct GAMEMODESAVEMGR_SLOT_INFO {
    uint32_t kind;
    uint32_t online;
    const kzwchar* description;  // null for no description
};

// ---- game-mode slots ----------------------------------------------------------
// "SAVE:FrontOffice0007"; answers the length written (negative when the
// kind is unknown, with nothing written).
int32_t GameModeSaveMgr_FormatSlotFileName(uint32_t kind, int32_t slot, kzwchar* buffer, int32_t capacity);
GAMEMODESAVEMGR_SLOT_INFO GameModeSaveMgr_GetSlotInfo(int32_t slot);
void GameModeSaveMgr_SetSlotInfo(int32_t slot, const GAMEMODESAVEMGR_SLOT_INFO& info);
void GameModeSaveMgr_MarkSlot(uint32_t kind, int32_t slot, int32_t used);
void GameModeSaveMgr_RememberSlot(uint32_t kind, int32_t slot);
int32_t GameModeSaveMgr_FindSlotOfKind(uint32_t kind);
bool GameModeSaveMgr_HasSlotOfKind(uint32_t kind);
// The lowest slot not in the used set; 0 when all 100 are used.
int32_t GameModeSaveMgr_FindFreeSlot();
bool GameModeSaveMgr_IsSlotUsed(int32_t slot);
// 1 when some record is empty (the records, not the used set).
int32_t GameModeSaveMgr_HasEmptyRecord();
void GameModeSaveMgr_DeleteSlot(int32_t slot);
void GameModeSaveMgr_SetProgressValue(uint32_t value);
// Rebuilds the used set and the records from the files on the save device,
// on the asynchronous thread while a blocking task dialog runs on the stack.
void GameModeSaveMgr_CheckDisk(MENUKIT_MENU_STACK* stack);
const SAVESLOT_USED_SET& GameModeSaveMgr_GetUsedSet();

// ---- roster slots -------------------------------------------------------------
int32_t RosterMgr_FormatSlotFileName(uint32_t kind, int32_t slot, kzwchar* buffer, int32_t capacity);
ROSTERMGR_SLOT_RECORD* RosterMgr_GetSlotRecord(int32_t slot);
void RosterMgr_SetSlotRecord(int32_t slot, const ROSTERMGR_SLOT_RECORD& record);
void RosterMgr_MarkSlot(uint32_t kind, int32_t slot, int32_t used);
void RosterMgr_RememberSlot(uint32_t kind, int32_t slot);
bool RosterMgr_IsSlotUsed(int32_t slot);
int32_t RosterMgr_CountRosters();
int32_t RosterMgr_CountDraftClasses();
// The lowest slot not in the used set; -1 when all 100 are used.
int32_t RosterMgr_FindFreeSlot();
int32_t RosterMgr_FindSlotByName(const kzwchar* name);
int32_t RosterMgr_GetNthSlotOfKind(uint32_t kind, int32_t n, kzwchar* file_name, int32_t capacity);
int32_t RosterMgr_GetNthSlotOfKind(uint32_t kind, int32_t n);
void RosterMgr_DeleteSlot(int32_t slot);
void RosterMgr_CheckDisk(MENUKIT_MENU_STACK* stack);
const SAVESLOT_USED_SET& RosterMgr_GetUsedSet();

// ---- disk checks and stored tables --------------------------------------------
// The disk checks' worker bodies (what runs on the asynchronous thread).
void GameModeSaveMgr_RunDiskCheck();
void RosterMgr_RunDiskCheck();
// The tables come from save files, which are outside input: out-of-range
// last-slot bytes are cleared, records of unknown kinds emptied and every
// text terminated. Answers the number of repairs.
int32_t GameModeSaveMgr_RepairData(GAMEMODESAVEMGR_DATA* data);
int32_t RosterMgr_RepairData(ROSTERMGR_DATA* data);
// Empties both tables and both used sets (start-up and tests).
void GameModeSaveMgr_ResetTables();
