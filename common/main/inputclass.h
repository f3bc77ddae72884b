// Which class of input device the users play with, for button glyphs and
// device-specific help: 0 no device, then classes 1 to 3 (a higher class
// wins over the ten controller slots).
#pragma once

#include <cstdint>

int32_t UserSlot_GetInputClass(int32_t slot);
uint8_t UserSlots_GetHighestInputClass();
bool UserSlot_IsInputClass2(int32_t slot);
bool UserSlot_IsInputClass1(int32_t slot);
