// The game-mode set-up's per-side settings (two bytes per setting, side 0
// then side 1), the held-out player counts of the two teams and the mode
// kind, as the AI world reads them.
#pragma once

#include <cstdint>

constexpr int32_t GAMEMODE_SIDE_SETTING_COUNT = 21;

uint8_t GameMode_GetSideSettingByte(int32_t setting, int32_t side);
void GameMode_SetSideSettingByte(int32_t setting, int32_t side, uint8_t value);
int32_t GameMode_GetHeldOutCount(int32_t team);
void GameMode_SetHeldOutCount(int32_t team, int32_t count);
int32_t GameMode_GetModeKind();
void GameMode_SetModeKind(int32_t kind);
// Back to zero settings, no held-out players, mode kind 0.
void GameMode_ResetSideSettings();
