#include "basketball/gametypes/gametype_savedsettings.h"

#include <cstring>

// The game types do not pack their settings for a suspended game yet: the
// record is a process block that a restore overwrites and a copy hands out.
namespace {
uint8_t g_gametype_saved_settings[GAMETYPE_SAVED_SETTINGS_BYTES];
}

void GameType_CopySettings(uint8_t* destination) {
    std::memcpy(destination, g_gametype_saved_settings, sizeof g_gametype_saved_settings);
}
void GameType_RestoreSettings(const uint8_t* source) {
    std::memcpy(g_gametype_saved_settings, source, sizeof g_gametype_saved_settings);
}
