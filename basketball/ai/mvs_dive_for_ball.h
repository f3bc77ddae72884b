// Diving for a loose ball: the test the pick-up behaviour asks every frame,
// the game situations that allow a dive, the floor shot's choice of clip by
// the basket's bearing and distance, and the court overshoot of a dive's
// root motion.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
class AI_BALL;
struct ANM_ANIMATION;

// A loose ball slower than this is picked up, not dived for.
constexpr float MVS_DIVE_MIN_BALL_SPEED = 91.44f;
// An opponent this near the ball wins it; within the contest range one
// makes the dive worth it.
constexpr float MVS_DIVE_OPPONENT_TOO_NEAR = 91.44f;
constexpr float MVS_DIVE_OPPONENT_CONTEST = 182.88f;

int32_t Ball_AllowsLooseBallDive(AI_BALL* ball);
int32_t Bhv_ShouldDiveForLooseBall(AI_ACTOR* actor, AI_BALL* ball);
// An actor counts as diving while his state type is 19 or 20.
int32_t Mvs_IsDivingForBall(AI_ACTOR* actor);

// One floor-shot row: the clip and its mirror, the basket's bearing it
// shoots toward (degrees) and the distance band it serves.
struct DIVE_SHOT_ENTRY {
    const ANM_ANIMATION* animation = nullptr;
    const ANM_ANIMATION* mirrored = nullptr;
    float bearing = 0.0f;
    float min_distance = 0.0f;
    float max_distance = 0.0f;
};
constexpr int32_t DIVE_SHOT_ROW_COUNT = 19;
// The nineteen rows with their bearings and bands; their clips start null.
DIVE_SHOT_ENTRY* Mvs_GetDiveShotTable();
// The row clip whose bearing (plain, or negated mirrored) lies nearest the
// basket's bearing, strictly under 9102 units away, among the rows whose band
// holds the distance; earlier rows win ties. Null when none fits.
const ANM_ANIMATION* Mvs_ChooseDiveShotAnimation(int32_t bearing, float distance);
// Degrees to 16-bit angle units, rounded half away from zero.
int32_t Dive_DegreesToAngle(float degrees);
// Widens the overshoot by how far the point lies beyond the court shrunk by
// 76.2 cm, on each axis.
void Court_AccumulateOvershoot(const KZVECTOR4& point, KZVECTOR4* overshoot);
