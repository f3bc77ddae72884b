#include "common/settings/settingsrecords.h"

#include <cstring>

#include "common/module/standin.h"

// The data store's blocks do not exist yet: the three records are kept here,
// zero but for the volume defaults (stand-in until the data store owns them).
namespace {
SETTINGS_SAVED_ITEMS g_saved_items{};
SETTINGS_USER_SAVED_ITEMS g_user_saved_items{};
SETTINGS_BLOCK g_block{};
int64_t g_volume_applies = 0;
int64_t g_display_applies = 0;
}  // namespace

SETTINGS_SAVED_ITEMS* Settings_GetSavedItems() { return &g_saved_items; }
SETTINGS_USER_SAVED_ITEMS* Settings_GetUserSavedItems() { return &g_user_saved_items; }
SETTINGS_BLOCK* Settings_GetBlock() { return &g_block; }

void Settings_ResetSavedItems() { g_saved_items = {}; }
void Settings_ResetUserSavedItems() {
    g_user_saved_items = {};
    for (float& volume : g_user_saved_items.volumes) volume = 1.0f;
}
void Settings_ResetBlock() { g_block = {}; }

void Settings_ApplyVolumePreset() {
    StandIn_NoteCall("Settings_ApplyVolumePreset");
    ++g_volume_applies;
}
int64_t Settings_GetVolumeApplyCount() { return g_volume_applies; }
void Settings_ApplyDisplaySettings() {
    StandIn_NoteCall("Settings_ApplyDisplaySettings");
    ++g_display_applies;
}
int64_t Settings_GetDisplayApplyCount() { return g_display_applies; }
