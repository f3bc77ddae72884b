// The keyboard and mouse as plain flags until the window layer's key and
// mouse events are routed here.
#include "common/input/keyboardmouse.h"

namespace {
bool g_keyboard_mouse_input = false;
bool g_keyboard_present = false;
}  // namespace

bool KeyboardMouse_HasInput() { return g_keyboard_mouse_input; }
bool Keyboard_IsPresent() { return g_keyboard_present; }
void Keyboard_ClearPendingInput() { g_keyboard_mouse_input = false; }
void KeyboardMouse_SetInput(bool has_input, bool keyboard_present) {
    g_keyboard_mouse_input = has_input;
    g_keyboard_present = keyboard_present;
}
