// The languages the game ships packs for, and which one is current.
#pragma once

#include "kzlibrary/core/kztypes.h"

struct LANGUAGE_ENTRY {
    string_crc name_hash;
    // The name hash of the file name: the language's name throughout the game.
    string_crc language_hash;
    const char* file_name;
    uint32_t options;
    int32_t available;
};

constexpr int LANGUAGE_COUNT = 12;

struct LANGUAGE_TABLE {
    LANGUAGE_ENTRY entries[LANGUAGE_COUNT];
    // -1 until the first selection.
    int32_t current;
};

// The process's table ("english" first).
LANGUAGE_TABLE* Language_GetTable();
// The index of the entry with the language name hash, or -1.
int32_t Language_FindByHash(string_crc language_hash);
// Marks each entry available when its "{0}.iff" pack exists on the current
// file device.
void Language_RefreshAvailable();
// Back to the start-up state: nothing available, nothing current.
void Language_ResetTable();

// Re-applies the settings that depend on the language; the settings module
// hooks in here.
using LANGUAGE_APPLY_HOOK = void (*)();
void Settings_SetApplyLanguageHook(LANGUAGE_APPLY_HOOK hook);
void Settings_ApplyLanguage();
