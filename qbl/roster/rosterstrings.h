// The roster's editable string pool (one EditableStringData record): a
// count of used characters and room for 32000 wide characters. Strings are
// appended and never freed.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

constexpr uint32_t ROSTER_STRING_POOL_CHARS = 32000;

// A copy of at most n - 1 characters and a terminator, n characters reserved;
// null without a roster or pool, or when the pool would reach its end.
kzwchar* Roster_AllocString(const kzwchar* text, int n);
// The address lies in the used part of the pool.
bool Roster_IsPoolString(const void* address);
