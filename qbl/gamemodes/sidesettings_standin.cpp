// Stand-in of the set-up fields the AI reads, until the game-mode set-up
// record carries them.
#include "qbl/gamemodes/sidesettings.h"

namespace {
uint8_t g_side_settings[GAMEMODE_SIDE_SETTING_COUNT][2] = {};
int32_t g_held_out[2] = {};
int32_t g_mode_kind = 0;

bool IsSide(int32_t side) { return side == 0 || side == 1; }
}  // namespace

uint8_t GameMode_GetSideSettingByte(int32_t setting, int32_t side) {
    if (setting < 0 || setting >= GAMEMODE_SIDE_SETTING_COUNT || !IsSide(side)) return 0;
    return g_side_settings[setting][side];
}

void GameMode_SetSideSettingByte(int32_t setting, int32_t side, uint8_t value) {
    if (setting < 0 || setting >= GAMEMODE_SIDE_SETTING_COUNT || !IsSide(side)) return;
    g_side_settings[setting][side] = value;
}

int32_t GameMode_GetHeldOutCount(int32_t team) { return IsSide(team) ? g_held_out[team] : 0; }

void GameMode_SetHeldOutCount(int32_t team, int32_t count) {
    if (IsSide(team)) g_held_out[team] = count;
}

int32_t GameMode_GetModeKind() { return g_mode_kind; }
void GameMode_SetModeKind(int32_t kind) { g_mode_kind = kind; }

void GameMode_ResetSideSettings() {
    for (auto& setting : g_side_settings) setting[0] = setting[1] = 0;
    g_held_out[0] = g_held_out[1] = 0;
    g_mode_kind = 0;
}
