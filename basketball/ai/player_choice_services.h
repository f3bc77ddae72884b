// What the player choice rules ask of the motion and the controllers.
#pragma once

#include "kzlibrary/math/kzmath_types.h"

class AI_PLAYER;

// Where the player's movement is taking him (his own position when still).
KZVECTOR4 Mvs_GetMovementTarget(const AI_PLAYER* player);
// Whether the user driving `player` may switch to `teammate`.
bool Con_MaySwitchTo(const AI_PLAYER* player, const AI_PLAYER* teammate);
