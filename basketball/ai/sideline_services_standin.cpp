// The least of the arena set-up and presentation around the sideline
// actors: mascot route markers only when a test sets them, no teaser player.
#include "basketball/ai/sideline_services.h"

namespace {
KZVECTOR4 sideline_service_mascot_spots[5] = {};
int32_t sideline_service_mascot_count = 0;
}  // namespace

bool Arena_GetMascotSpot(int32_t index, KZVECTOR4* spot) {
    if (index < 0 || index >= sideline_service_mascot_count) return false;
    *spot = sideline_service_mascot_spots[index];
    return true;
}

void Arena_SetMascotSpots(const KZVECTOR4* spots, int32_t count) {
    sideline_service_mascot_count = count < 0 ? 0 : (count > 5 ? 5 : count);
    for (int32_t i = 0; i < sideline_service_mascot_count; ++i) sideline_service_mascot_spots[i] = spots[i];
}

bool TeaserPlayer_IsActive() { return false; }
