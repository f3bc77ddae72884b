// The list of the save manager: which game-mode saves of the current family
// it shows, with a new-save entry when a slot is free, and the row texts and
// row count its screen reads.
#pragma once

#include <cstdint>

#include "common/frontendscreens/saveslots.h"
#include "kzlibrary/core/kzstringcrc_const.h"

// Feature codes of the list's maintenance: recreate a lost record.
constexpr string_crc GAMEMODESAVEMGR_RECOVERY_SLOT_CODE = KZStringCrcConst("SAVEMGR_ATTEMPT_RECOVERY_SLOT");
constexpr string_crc GAMEMODESAVEMGR_RECOVERY_MODE_CODE = KZStringCrcConst("SAVEMGR_ATTEMPT_RECOVERY_MODE");
constexpr string_crc GAMEMODESAVEMGR_QASAVE_CODE = KZStringCrcConst("SAVEMGR_QASAVE_ENABLE");

constexpr int32_t GAMEMODESAVEMGR_NEW_SAVE_ENTRY = -1;
constexpr string_crc GAMEMODESAVEMGR_NUM_ITEMS_KEY = 0xE5F343E2u;  // "NUM_ITEMS"
// Texts of the list.
constexpr uint32_t GAMEMODESAVEMGR_TEXT_ROOM = 0x869FC10Eu;     // with the slot count
constexpr uint32_t GAMEMODESAVEMGR_TEXT_NO_ROOM = 0x2A09D4D1u;
constexpr uint32_t GAMEMODESAVEMGR_TEXT_HELP = 0x9380C892u;
constexpr uint32_t GAMEMODESAVEMGR_TEXT_DELETE_CONFIRM = 0x59CB3EE2u;
constexpr string_crc GAMEMODESAVEMGR_LIST_REBUILD_EVENT = 0x014332C7u;

struct GAMEMODESAVEMGR_LIST {
    int32_t selectedSlot;
    int32_t entries[SAVESLOT_COUNT];  // a slot 1..100, or -1 for the new-save entry
    int32_t entryCount;
    int32_t roomFlag;  // bit 0: a build since the list was opened found a free slot
};

// The family to list and to start: the game-mode save kind (0 none).
void GameModeSaveMgr_SetMode(int32_t mode);
int32_t GameModeSaveMgr_GetMode();

const GAMEMODESAVEMGR_LIST& GameModeSaveMgrList_Get();
// Opening and closing the list clear it as a whole.
void GameModeSaveMgrList_Clear();
void GameModeSaveMgrList_Build();
// The entry of a row; -1 (the new-save entry or no entry) outside the list.
int32_t GameModeSaveMgrList_GetEntry(int32_t row);
// The room line's text: with room the count text, else the full text.
uint32_t GameModeSaveMgrList_RoomTextId();
// The help line of the selected row; 0 (nothing) for the new-save entry.
uint32_t GameModeSaveMgrList_HelpTextId(int32_t selected_row);
// The title of the new-save entry for the mode; 0 for other modes.
uint32_t GameModeSaveMgrList_NewSaveTextId(int32_t mode);
// The record's kind name text and its connection text (0 for none).
uint32_t GameModeSaveMgrList_KindTextId(uint32_t kind);
uint32_t GameModeSaveMgrList_ConnectionTextId(uint32_t kind);
// The database: "NUM_ITEMS" answers the entry count; other keys are not supplied.
bool GameModeSaveMgrList_GetDatabaseInt(string_crc key, int32_t* out);
// Whether a record's kind belongs to the mode's family (career kinds list
// each other's saves).
bool GameModeSaveMgrList_KindMatchesMode(uint32_t kind, int32_t mode);
// The delete step of a row's "ONLINE" action: confirm, delete, rebuild.
void GameModeSaveMgrList_DeleteSelected();
// A row action ("PRIMARY", "SECONDARY", "ONLINE") selects the row's slot;
// answers the slot selected, 0 when the action does nothing on that row.
int32_t GameModeSaveMgrList_SelectForAction(int32_t row, string_crc action);
