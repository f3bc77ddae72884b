#include "common/conversation/screenfade.h"

namespace {
SCREENFADE g_fade;
bool g_created = false;
}  // namespace

SCREENFADE* ScreenFade_Create() {
    if (!g_created) {
        g_fade = SCREENFADE{0.0f, 0.0f, 0.0f, 0xFF000000u};
        g_created = true;
    }
    return &g_fade;
}

SCREENFADE* ScreenFade_Get() { return g_created ? &g_fade : nullptr; }

void ScreenFade_Destroy() { g_created = false; }
