// How well a defender is placed between a driver and the basket: the
// cut-off (containment) score and the drive-line coverage the team help,
// stop-ball and beaten tests read.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
struct MATH_POINT;

// The defender's cut-off quality against the driver, at least 0: his
// lateral offset from the driver's line to the basket and the angles at both
// players, through the caller's two curves, the positions led by look_ahead.
float Defense_RateCutoff(const AI_ACTOR* defender, const AI_ACTOR* driver, const MATH_POINT* lateral_curve,
                         int32_t lateral_count, const MATH_POINT* angle_curve, int32_t angle_count, float look_ahead);
// Coverage 0..2 of the driver's line along the unit floor direction, -1
// when the defender is behind the driver.
float Defense_RateDriveLine(const AI_ACTOR* defender, const AI_ACTOR* driver, const KZVECTOR4& direction);
