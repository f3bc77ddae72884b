#include "qbl/gamemodes/parkhandover.h"

#include <cstddef>
#include <vector>

namespace {
std::vector<PARK_HANDOVER_CALL> g_calls;
}  // namespace

// No park game exists yet: nothing is pending to hand over; the call is kept.
void Park_HandOverUserSlot(int32_t dropped_slot, int32_t new_slot, int32_t phase) {
    g_calls.push_back({dropped_slot, new_slot, phase});
}

int32_t Park_GetHandOverCallCount() { return static_cast<int32_t>(g_calls.size()); }

const PARK_HANDOVER_CALL* Park_GetHandOverCall(int32_t index) {
    if (index < 0 || index >= Park_GetHandOverCallCount()) return nullptr;
    return &g_calls[static_cast<size_t>(index)];
}

void Park_ResetHandOverCalls() { g_calls.clear(); }
