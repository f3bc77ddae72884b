// The settings stash: a copy of the user's settings taken before callers
// change them for a while (the card-team mode, the career menus, the
// settings menus, the data store's file work) and restored afterwards; the
// defaults.
#pragma once

#include <cstdint>

// Stash layout, T being the packed size of the game sliders: the front of
// the settings save (record, controller profiles, sliders), the sliders a
// second time, the set-up rules and the ten user slots' 64-byte blocks.
struct SETTINGS_STASH_LAYOUT {
    uint64_t secondSlidersAt;
    uint64_t rulesAt;
    uint64_t userSlotsAt;
    uint64_t bytes;  // 2 x T + 20,332
};
SETTINGS_STASH_LAYOUT SettingsStash_GetLayout();

// The record, controller profiles and the sliders twice, in the stash's
// layout up to its rules; and back (the sliders are read from both copies,
// the second one last).
void Settings_WriteUserSettings(uint8_t* out);
void Settings_ReadUserSettings(const uint8_t* in);

// Copies the settings into the stash and marks it valid (nothing without a
// stash of that size).
void SaveBuffer_PackSettings();
// Restores the stashed settings once; without a valid stash the defaults.
void SaveBuffer_UnpackSettings();
bool SaveBuffer_IsSettingsValid();

// The sliders, the audio mix and the user slots' preferences back to their
// defaults (the user's options only while offline).
void Settings_RestoreGameplayDefaults();
// The name the mode code knows the restore of defaults by.
void Settings_RestoreAllDefaults();
void GameSetup_RestoreDefaults();
