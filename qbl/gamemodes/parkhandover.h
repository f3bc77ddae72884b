// Online park games hand a dropped user's side over to the controller that
// takes its place.
#pragma once

#include <cstdint>

// Phase 0 before the dropped slot is released, phase 1 after.
void Park_HandOverUserSlot(int32_t dropped_slot, int32_t new_slot, int32_t phase);

// The calls made so far (tests), newest last.
struct PARK_HANDOVER_CALL {
    int32_t dropped_slot;
    int32_t new_slot;
    int32_t phase;
};
int32_t Park_GetHandOverCallCount();
const PARK_HANDOVER_CALL* Park_GetHandOverCall(int32_t index);
void Park_ResetHandOverCalls();
