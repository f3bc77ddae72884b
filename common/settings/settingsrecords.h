// The records of the user's settings as the game data store keeps them: the
// saved-items block, the user saved-items block (display, date, clock and
// volume choices) and the settings block of game sliders. The data store
// will own them; until then they live here with their defaults.
#pragma once

#include <cstdint>

constexpr uint32_t SETTINGS_SAVED_ITEMS_BYTES = 328;
constexpr uint32_t SETTINGS_USER_SAVED_ITEMS_BYTES = 2484;
constexpr uint32_t SETTINGS_BLOCK_BYTES = 508;
constexpr uint32_t SETTINGS_USER_LIST_BYTES = 2064;
constexpr int SETTINGS_VOLUME_COUNT = 16;
// The custom preset: the volumes as the user set them.
constexpr int32_t SETTINGS_VOLUME_PRESET_CUSTOM = 5;
constexpr int32_t SETTINGS_VOLUME_PRESET_COUNT = 7;

struct SETTINGS_SAVED_ITEMS {
    uint32_t words[SETTINGS_SAVED_ITEMS_BYTES / 4];
};
static_assert(sizeof(SETTINGS_SAVED_ITEMS) == SETTINGS_SAVED_ITEMS_BYTES);
// Words of the saved-items block used by the settings code.
constexpr int SAVED_ITEMS_WORD_START = 0;
constexpr int SAVED_ITEMS_WORD_DEMO_OPTION = 1;
constexpr int SAVED_ITEMS_WORD_KEPT = 2;

struct SETTINGS_USER_SAVED_ITEMS {
    int32_t displayOptionA;  // 0-3
    int32_t displayOptionB;  // 0-2
    int32_t dateOrder;       // 0 month first, 1 day first
    int32_t clock;           // 0 12-hour, 1 24-hour
    int32_t displayOptionC;  // 0-1
    int32_t volumePreset;    // 0-6
    float volumes[SETTINGS_VOLUME_COUNT];
    int32_t languageFlag;
    uint32_t keptWord;
    uint8_t userSettingsList[SETTINGS_USER_LIST_BYTES];
    uint32_t otherWords[81];
};
static_assert(sizeof(SETTINGS_USER_SAVED_ITEMS) == SETTINGS_USER_SAVED_ITEMS_BYTES);

struct SETTINGS_BLOCK {
    uint8_t bytes[SETTINGS_BLOCK_BYTES];
};

SETTINGS_SAVED_ITEMS* Settings_GetSavedItems();
SETTINGS_USER_SAVED_ITEMS* Settings_GetUserSavedItems();
SETTINGS_BLOCK* Settings_GetBlock();
// The stored defaults of the two saved-items blocks and the settings block.
void Settings_ResetSavedItems();
void Settings_ResetUserSavedItems();
void Settings_ResetBlock();

// Pushes the volume preset (and, for the custom one, the volumes) to the
// audio engine; counted so callers can see it happen.
void Settings_ApplyVolumePreset();
int64_t Settings_GetVolumeApplyCount();
// Re-applies display options A, B and C and the date and clock formats.
void Settings_ApplyDisplaySettings();
int64_t Settings_GetDisplayApplyCount();
