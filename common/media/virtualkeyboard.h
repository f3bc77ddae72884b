// Whether the on-screen keyboard is open.
#pragma once

bool VirtualKeyboard_IsActive();
void VirtualKeyboard_SetActive(bool active);
