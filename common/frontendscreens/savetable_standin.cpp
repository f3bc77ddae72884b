#include "common/frontendscreens/savetable.h"

// The save screens are not built yet: the table is a process array that
// only the mode code fills.
namespace {
SAVE_TABLE_ENTRY g_save_table[SAVE_TABLE_ENTRIES];
}

SAVE_TABLE_ENTRY* SaveTable_GetEntry(uint32_t slot) {
    if (slot < 1 || slot > static_cast<uint32_t>(SAVE_TABLE_ENTRIES)) return nullptr;
    return &g_save_table[slot - 1];
}

void SaveTable_Clear() {
    for (SAVE_TABLE_ENTRY& entry : g_save_table) entry = {};
}
