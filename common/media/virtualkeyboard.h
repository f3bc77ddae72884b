// Whether the on-screen keyboard is open.
#pragma once

bool VirtualKeyboard_IsActive();
void VirtualKeyboard_SetActive(bool active);

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

// Runs the on-screen keyboard modally over the text buffer (capacity in
// characters, ending zero included); 1 when the user accepted a text, 0 when
// the keyboard was cancelled.
int32_t VirtualKeyboard_RunModal(kzwchar* buffer, int32_t capacity, int32_t option);
// Tests: the answers of the next modal runs, in order (null: cancelled).
void VirtualKeyboard_QueueAnswer(const kzwchar* text);
void VirtualKeyboard_ClearAnswers();
