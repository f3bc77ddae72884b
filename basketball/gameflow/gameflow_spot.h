// The game flow's reference spot: where the ball is put back in play (the
// inbound spot during an inbound), on the floor.
#pragma once

#include "kzlibrary/math/kzmath_types.h"

KZVECTOR4 GameFlow_GetReferenceSpot();
void GameFlow_SetReferenceSpot(const KZVECTOR4& spot);
