#include "common/input/directinputhub.h"

namespace {
int32_t g_direct_input_menu_flag = 0;
}  // namespace

// Keeps the flag; no direct-input device reads it yet.
void DirectInputHub_SetMenuFlag(int32_t on) { g_direct_input_menu_flag = on; }
int32_t DirectInputHub_GetMenuFlag() { return g_direct_input_menu_flag; }
