// The key-binding sets of the keyboard-and-mouse controller: five sets of 256
// key slots by set-1 scan code (0 unbound); set 0 is built in.
#pragma once

#include "kzlibrary/core/kztypes.h"

constexpr int32_t KZKEYBINDING_SETS = 5;

// The current set. The first call selects set 0 and copies it over sets 1-4.
const int32_t* KZKeyBinding_GetCurrentSet();
// Editable access to a set (null outside 0-4) and the choice of the current one.
int32_t* KZKeyBinding_GetSet(int32_t set);
void KZKeyBinding_SelectSet(int32_t set);
// Back to the built-in set 0 everywhere (for restarts and tests).
void KZKeyBinding_Reset();
