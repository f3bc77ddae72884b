// The save screens' table of mode saves: what each listed save is (its
// kind, whether it is an online save, a short description) for the lists
// the user picks a save from.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

constexpr int32_t SAVE_TABLE_ENTRIES = 100;  // entries 1..100
constexpr int32_t SAVE_TABLE_DESCRIPTION_CHARS = 64;

struct SAVE_TABLE_ENTRY {
    int32_t SaveKind;
    int32_t OnlineFlag;
    kzwchar Description[SAVE_TABLE_DESCRIPTION_CHARS + 1];
    int32_t Value;
};

// The entry of a save slot 1..100; null for any other slot.
SAVE_TABLE_ENTRY* SaveTable_GetEntry(uint32_t slot);
// Every entry empty (start-up and tests).
void SaveTable_Clear();
