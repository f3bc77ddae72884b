// The settings reference copy (what the saved settings looked like, to tell
// whether they changed) and the settings stash and backup buffers the boot
// allocates once.
#pragma once

#include <cstdint>

// Allocates (once) and fills the reference copy: the front of the settings
// save (record, controller profiles, sliders; no cameras).
void SettingsReference_Create();
// Refreshes it from the live settings; nothing while it does not exist.
void SettingsReference_Refresh();
bool SettingsReference_Exists();
// Null while it does not exist.
const void* SettingsReference_Get();
// Frees it (shut-down and tests).
void SettingsReference_Release();
// The defaults of every game setting.
void Settings_RestoreDefaults();

// Stash of 2 x T + 20,332 bytes and backup of T + 3,072 bytes, T being the
// packed size of the game sliders; allocated once from the global heap.
constexpr uint64_t SETTINGS_STASH_EXTRA_BYTES = 20332;
constexpr uint64_t SETTINGS_BACKUP_EXTRA_BYTES = 3072;
void Settings_AllocateBuffers(uint64_t slider_bytes);
// Frees both (shut-down and tests); the next allocation sizes them anew.
void Settings_ReleaseBuffers();
void* Settings_GetStash();
void* Settings_GetBackup();
uint64_t Settings_GetStashSize();
uint64_t Settings_GetBackupSize();
