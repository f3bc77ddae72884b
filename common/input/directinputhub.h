// The direct-input device hub: whether its devices serve the menus this
// frame.
#pragma once

#include <cstdint>

void DirectInputHub_SetMenuFlag(int32_t on);
int32_t DirectInputHub_GetMenuFlag();
