// The pads' vibration motors as the game drives them: two body motors and
// two trigger motors per user slot, each 0..1, and whether a slot's user
// wants vibration at all.
#pragma once

#include <cstdint>

constexpr int32_t PAD_FEEDBACK_SLOTS = 10;

void Pad_SetMotorLevels(int32_t slot, float body0, float body1, float trigger0, float trigger1);
// The four levels last sent to the slot's pad; null for a slot outside 0-9.
const float* Pad_GetMotorLevels(int32_t slot);
bool Pad_IsVibrationOn(int32_t slot);
void Pad_SetVibrationOn(int32_t slot, bool on);
