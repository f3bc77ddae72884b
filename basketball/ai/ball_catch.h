// Where and when a shot in the air, or a miss off the rim, comes down to a
// height at which the rebounders can catch it. The recorded flight of the
// shot answers when there is one; otherwise free fall and a random spot
// near the basket.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_BALL;

constexpr float BALL_CATCH_HEIGHT = 228.6f;
constexpr float BALL_CATCH_HEIGHT_AFTER_CONTACT = 274.32f;
constexpr int32_t BALL_PREDICTION_SAMPLED = 1;
constexpr int32_t BALL_PREDICTION_ESTIMATED = 2;

// Writes the ball's catch point, catch time, descent time and prediction kind.
void Ball_PredictCatchPoint(AI_BALL* ball);
// A floor spot 91.44-213.36 cm from the offense basket, turned 20-50
// degrees (either way) from the line from the basket to the ball.
KZVECTOR4 Ball_GetRandomReboundSpot(const AI_BALL* ball);
// Seconds until a body at height y0 rising at vy falls back through the
// height (the later root of free fall); 0 when it never gets there.
float Ball_GetFallTimeToHeight(float y0, float vy, float height);
