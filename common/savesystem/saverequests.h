// Save requests by save kind. Saves are grouped in kinds, each with a
// three-letter file extension and a default display name; before the save
// manager queues a save, a request entry is prepared in the kind's slot: the
// file name (display name plus extension), the display name and two words
// for the save manager.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

constexpr int32_t SAVE_KIND_COUNT = 27;
constexpr int32_t SAVE_REQUEST_SLOT_COUNT = 22;
constexpr int32_t SAVE_REQUEST_NO_SLOT = 21;
constexpr int32_t SAVE_REQUEST_NAME_CAPACITY = 64;

constexpr int32_t SAVE_KIND_SETTINGS = 1;
constexpr int32_t SAVE_KIND_USER_DATA = 2;
constexpr int32_t SAVE_KIND_ROSTER = 5;
constexpr int32_t SAVE_KIND_RECORDS = 12;
constexpr int32_t SAVE_KIND_SLIDERS = 13;

struct SAVE_KIND {
    char extension[4];
    uint32_t default_name_text_id;
};
const SAVE_KIND* SaveKind_Get(int32_t kind);

struct SAVE_REQUEST_ENTRY {
    int32_t status;        // 0 when prepared
    int32_t first_word;    // -1 unset
    int32_t second_word;   // -1 unset
    kzwchar file_name[SAVE_REQUEST_NAME_CAPACITY];
    kzwchar display_name[SAVE_REQUEST_NAME_CAPACITY];
};

// The kind's slot: its first position in the slot list; 21 (no slot) for a
// kind not in it.
int32_t SaveRequest_GetSlot(int32_t kind);
// The file kind a slot holds; 0 for slot 21 (no slot) and outside the table.
int32_t SaveRequest_GetSlotKind(int32_t slot);
SAVE_REQUEST_ENTRY* SaveRequest_GetEntry(int32_t slot);
// The entry of a user-data save for a user other than the primary one.
SAVE_REQUEST_ENTRY* SaveRequest_GetSecondUserEntry();

// The file and display names from a default name and a number (0: none): the
// display name is the default followed by the number; the file name carries the
// kind's extension once.
void SaveRequest_BuildNames(int32_t kind, const kzwchar* default_name, int32_t number, SAVE_REQUEST_ENTRY* entry);

// Prepares the kind's entry and hands its slot to the save manager; the save
// manager's answer, 0 when nothing was asked (kind 0, no slot).
int32_t SaveRequest_Prepare(int32_t kind, int32_t first_word, int32_t second_word, int32_t number);

int32_t SaveRequest_Settings(int32_t first_word, int32_t second_word, int32_t number);
int32_t SaveRequest_UserData(int32_t profile_index, int32_t word);
int32_t SaveRequest_Roster(int32_t first_word, int32_t second_word, int32_t number);
int32_t SaveRequest_Records(int32_t first_word, int32_t second_word, int32_t number);
int32_t SaveRequest_Sliders(int32_t first_word, int32_t second_word, int32_t number);
int32_t SaveRequest_Kind23(int32_t first_word, int32_t second_word, int32_t number);
int32_t SaveRequest_Kind26(int32_t first_word, int32_t second_word, int32_t number);

// The prepare operation of a kind that has a fixed one, else null.
using SAVE_REQUEST_PREPARE = int32_t (*)(int32_t first_word, int32_t second_word, int32_t number);
SAVE_REQUEST_PREPARE SaveRequest_GetKindOperation(int32_t kind);
