#include "common/fullscreeneffect/fullscreeneffect.h"

namespace {
// No full-screen effect runs yet: the mode is only kept.
int g_override_mode = 0;
}  // namespace

int FullScreenEffect_GetOverrideMode() { return g_override_mode; }
void FullScreenEffect_SetOverrideMode(int mode) { g_override_mode = mode; }
