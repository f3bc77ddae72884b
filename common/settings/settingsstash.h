// The settings stash: a copy of the user's settings taken before callers
// change them for a while (the card-team mode, the career menus, the
// settings menus, the data store's file work) and restored afterwards; the
// defaults; and the reader of the settings part of a game snapshot.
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

// Game snapshots (taken when a replay of a game starts): the set-up part is
// GAME_SNAPSHOT_SETUP_BYTES of bit stream; the whole image
// GAME_SNAPSHOT_BYTES. False, with nothing changed, for a short or
// inconsistent snapshot (an arena, team or uniform the roster lacks).
constexpr uint32_t GAME_SNAPSHOT_SETUP_BYTES = 332;
// Room the image keeps for the packed sliders.
constexpr uint32_t GAME_SNAPSHOT_SLIDER_BYTES = 508;
constexpr uint32_t GAME_SNAPSHOT_USER_SLOT_BYTES = 32;
constexpr uint32_t GAME_SNAPSHOT_AUDIO_TABLE_BYTES = 4 + 44 * 8;
constexpr uint32_t GAME_SNAPSHOT_CONTROL_BINDING_BYTES = 7632;
constexpr uint32_t GAME_SNAPSHOT_BYTES = 31360;
bool GameSnapshot_UnpackSetup(const uint8_t* bytes, uint32_t size);
bool GameSnapshot_Unpack(const uint8_t* bytes, uint32_t size);
// The name the presentation's replay start knows the reader by.
inline bool GameSettingsSnapshot_Read(const uint8_t* bytes, uint32_t size) { return GameSnapshot_Unpack(bytes, size); }

// A user slot of the snapshot's set-up part.
struct GAME_SNAPSHOT_USER_SLOT {
    uint32_t userId;
    uint32_t nameHash;
    uint32_t sideBits;  // bits 0-1: the sides the slot may play
    uint32_t words[5];
};
// The set-up part as the writer fills it.
struct GAME_SNAPSHOT_SETUP {
    uint16_t arenaId;
    uint8_t presentationFlags[2];
    uint8_t homeRosterIndex;
    uint8_t awayRosterIndex;
    uint8_t setupBytes[2];
    uint16_t homeUniformId;
    uint16_t awayUniformId;
    GAME_SNAPSHOT_USER_SLOT slots[10];
};
// Writes the set-up part (GAME_SNAPSHOT_SETUP_BYTES), and the whole image
// (GAME_SNAPSHOT_BYTES) of the current settings with that set-up.
void GameSnapshot_PackSetup(const GAME_SNAPSHOT_SETUP& setup, uint8_t* out);
void GameSnapshot_Pack(const GAME_SNAPSHOT_SETUP& setup, uint8_t* out);
// The set-up bytes and presentation flags the last snapshot set.
const GAME_SNAPSHOT_SETUP* GameSnapshot_GetAppliedSetup();
