// Whether the keyboard and mouse gave input this frame, and the keyboard's
// pending input (the attract mode swallows the key that ends it).
#pragma once

bool KeyboardMouse_HasInput();
bool Keyboard_IsPresent();
void Keyboard_ClearPendingInput();
// Fed by the desktop input (or a test) until the window layer reports keys.
void KeyboardMouse_SetInput(bool has_input, bool keyboard_present);
