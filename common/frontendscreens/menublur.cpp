#include "common/frontendscreens/menublur.h"

namespace {
MENUBLUR g_blur = {};
}  // namespace

MENUBLUR* MenuBlur_Get() { return &g_blur; }

void MenuBlur_Reset() { g_blur = MENUBLUR{}; }
