// What the sideline actors' behaviours ask of the arena set-up and the
// presentation: the mascot's route markers and whether the teaser player
// runs. Settable until the arena data carries them.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

// Marker 0-4 of the mascot's route; false when the arena has none.
bool Arena_GetMascotSpot(int32_t index, KZVECTOR4* spot);
void Arena_SetMascotSpots(const KZVECTOR4* spots, int32_t count);
bool TeaserPlayer_IsActive();
