// Pass-planning and shot-release helpers that need no planner records: the
// lane nudge around a defender, who stands behind a point, how a turn
// slows a pass, the danger and contest factors of defenders in a corridor,
// the release band of a timed shot and the teams' shot bags.
#pragma once

#include <cstdint>

#include "basketball/ai/pass_helpers.h"
#include "kzlibrary/math/kzmath_types.h"

struct KZRANDOM;

// Moves the point 60.96 cm along the lane point's direction to the target
// when it stands on the lane between the actor and the target; 1 when moved.
int32_t Pass_AdjustLane(KZVECTOR4* point, const KZVECTOR4& target, const AI_ACTOR* actor, const KZVECTOR4& lane_point,
                        const KZVECTOR4& reference);
// 1 when the actor is within a foot of the point, the reference (ball or
// catch point) within 3.5 ft of it, or the reference on the actor's side.
int32_t Actor_IsBehindPoint(const AI_ACTOR* actor, const KZVECTOR4& point, const KZVECTOR4& reference);
// Passes of types 4 and 5 take longer the more the passer turns: 1 up to
// 90 degrees between body heading and pass direction, 2 at 180.
float Pass_GetAngleFactor(int32_t body_heading, int32_t pass_heading, int32_t type);

// A defender's factors in a pass corridor: sideways offset x, depth d along
// the pass, and how far beyond a pass of the length he stands.
float PassDanger_Lateral(float x);
float PassDanger_Depth(float d);
float PassDanger_Beyond(float d, float length);
// The same for a shot's contest.
float ShotContest_Lateral(float x);
float ShotContest_Depth(float d);

// How much of the timing window a release of the quality earns.
float Shot_GetReleaseQualityFactor(float quality);
// The band (1 early .. 5 late) of a release offset in the window scaled by
// the quality's factor; a poor release (quality below 0.37) cannot land in
// the ideal band and is pushed just outside it on its side.
void Shot_ClassifyReleaseInWindow(const SHOT_TIMING_WINDOW& window, float quality, float offset, int32_t* band,
                                  float* out_offset);

// Each team's bag of ten ranges: a draw takes a random range out and picks
// a value in it; two ranges or fewer left refills the bag.
struct SHOT_BAG {
    int32_t count = 0;
    uint8_t ranges[10] = {};
};
// The value of range n (0..9): within [n / 10, (n + 1) / 10).
float Shot_DrawFromBag(SHOT_BAG* bag, KZRANDOM* random);
