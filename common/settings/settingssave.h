// The settings save: one file (after the save header) holding the general
// game settings record, the controller profiles, the game sliders and the
// game camera settings. The reference copy and the settings stash share the
// front of its layout.
#pragma once

#include <cstdint>

constexpr uint64_t SETTINGS_SAVE_RECORD_AT = 0;
constexpr uint64_t SETTINGS_SAVE_PROFILES_AT = 328;
constexpr uint64_t SETTINGS_SAVE_PROFILE_BLOCK_BYTES = 19104;
constexpr uint64_t SETTINGS_SAVE_SLIDERS_AT = SETTINGS_SAVE_PROFILES_AT + SETTINGS_SAVE_PROFILE_BLOCK_BYTES;

// 19,432 + T + C: the record, the profiles, the sliders and the cameras.
uint64_t SettingsSave_GetSize();
// The first three parts (record, profiles, sliders): 19,432 + T.
uint64_t SettingsSave_GetFrontSize();

// Writes / reads the first three parts.
void SettingsSave_WriteFront(uint8_t* out);
// The same for the automatic-save pass's temporary buffer of 19,432 + T
// bytes; answers T, the packed size of the sliders.
uint64_t SettingsSave_WriteFirstParts(uint8_t* out);
// Fills a buffer of SettingsSave_GetSize() bytes; always 1. During the
// automatic-save pass (with a reference copy) the record, profiles and
// sliders are those of the reference copy; the cameras are the live ones.
int32_t SettingsSave_Write(uint8_t* buffer);
// Applies the record, the profiles and the sliders, then re-applies the
// music playlist. The cameras are the loader's to unpack.
void SettingsSave_Apply(const uint8_t* buffer);

// Whether the save manager's automatic-save pass is running.
void SettingsSave_SetAutoSavePass(bool running);
bool SettingsSave_IsAutoSavePass();
