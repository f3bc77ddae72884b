// Court and defence helpers the behaviours and motion states share.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class ANIMATION_ACTOR;

// Where across the court an actor (or, without one, the game ball) stands:
// -1 at x = -762 cm, 1 at 762 cm, clamped beyond.
float Defense_GetLateralRatio(const ANIMATION_ACTOR* actor);
// Whether the point lies inside the court enlarged by the margin. The output
// always receives the point clamped to the court enlarged by the extra
// (w = 1), inside or not, so callers never read an unset point.
int32_t Court_ClampIntoBounds(const KZVECTOR4& point, float margin, float extra, KZVECTOR4* out);
