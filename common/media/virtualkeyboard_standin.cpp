// Stand-in until the on-screen keyboard exists: a settable answer.
#include "common/media/virtualkeyboard.h"

namespace {
bool g_active = false;
}  // namespace

bool VirtualKeyboard_IsActive() { return g_active; }
void VirtualKeyboard_SetActive(bool active) { g_active = active; }
