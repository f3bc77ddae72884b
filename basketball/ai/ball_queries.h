// What actors ask of the ball's flight: when it comes down to a height,
// where it is after a time, whether the cached prediction still agrees with
// the real ball, whether a launch would miss, and whether a touch now would be
// interference with a shot near the basket.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class PHYSICS_BODY;

class AI_ACTOR;
class AI_BALL;

// The time the ball reaches the height (at least its radius) falling
// freely, or after one floor bounce when that lands nearer the wanted time;
// bounced tells which.
float Ball_PredictTimeToHeight(const PHYSICS_BODY& body, float height, float wanted_time, int32_t* bounced);
// Position and velocity after the time, with at most one floor bounce.
void Ball_PredictStateAfter(KZVECTOR4* position, KZVECTOR4* velocity, const PHYSICS_BODY& body, float time);
// The time the ball's centre comes down to the floor moving ballistically;
// false when it never does.
bool Ball_FindFloorTime(const PHYSICS_BODY& body, float* time);

// The predicted state at now plus the time and 1; the ball's current state
// and 0 when the prediction does not cover it.
int32_t AI_LookupPredictedBallState(KZVECTOR4* position, KZVECTOR4* velocity, const AI_BALL* ball, float time);
// Rim contacts the prediction still expects.
int32_t Ball_GetRemainingRimContacts(const AI_BALL* ball);
bool Ball_IsPredictionInStep(const AI_BALL* ball);
// Whether the shot, launched with these velocities toward the offense's
// basket, would miss.
bool Ball_WouldMiss(const AI_BALL* ball, const KZVECTOR4& linear_velocity, const KZVECTOR4& angular_velocity);

// The two rule variants of the interference test (rule set 0 and 1).
bool Ball_IsInterferenceTouch(const AI_BALL* ball, AI_ACTOR* actor);
bool Ball_IsInterferenceTouchAlt(const AI_BALL* ball, AI_ACTOR* actor);
// The ball's position against the area above the basket: inside the
// cylinder around the ring, over the ring itself, and the wide cylinder.
struct BALL_INTERFERENCE_ZONES {
    bool cylinder;
    bool over_ring;
    bool wide;
};
BALL_INTERFERENCE_ZONES Ball_GetInterferenceZones(const KZVECTOR4& position);

// Copies the ball's physics prop part and its whole flight bookkeeping.
void Ball_CopyFlightRecord(AI_BALL* destination, const AI_BALL& source);
