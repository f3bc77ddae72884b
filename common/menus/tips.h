// One-time tips of the menus: a built-in table of 11 tips, each with a mode
// and a message. Mode 0 shows its message the first time, mode 1 the first
// three times, mode 2 every time (tips of mode 2 have no message: nothing is
// shown), other modes never. The counts live in the current user profile.
#pragma once

#include <cstdint>

constexpr int32_t TIP_COUNT = 11;

// True when the tip's message was shown. Without a current profile nothing is
// shown, since there is no count to keep.
bool Tips_ShowOnce(int32_t tip_index);
