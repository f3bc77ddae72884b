// Per-defender geometry and timing of a pass lane: where a defender's body
// comes closest to it, how fast he can be after a time, when the passer
// lets the ball go, where and when each defender can reach the ball in
// flight, and the small lane tests (the basket in the way, a defender at
// the lane's end, the lane length by pass kind, the passer turned away, the
// error amount of an off-target pass).
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
struct PASS_LANE_ANALYSIS;
struct PASS_RECORD;
struct KZRANDOM;

float Hur_GetPassReleaseTime(AI_ACTOR* passer, const KZVECTOR4& catch_point);
float Hur_GetDefenderSpeedAfter(AI_ACTOR* defender, float time);
void Hur_GetDefenderLanePoints(AI_ACTOR* actor, AI_ACTOR* passer_side, const KZVECTOR4& release_point,
                               const KZVECTOR4& catch_point, KZVECTOR4* threat, KZVECTOR4* closest,
                               KZVECTOR4* second);
bool Hur_ReachLanePoint(AI_ACTOR* defender, const PASS_LANE_ANALYSIS* analysis, const KZVECTOR4& start, float speed,
                        const KZVECTOR4& target, float available, KZVECTOR4* out, float* spare);
void Hur_TimeLaneDefenders(PASS_LANE_ANALYSIS* analysis);
bool Hur_IsPassBlockedByBasket(const KZVECTOR4& start, const KZVECTOR4& end);
bool Hur_TestBasketObstruction(PASS_LANE_ANALYSIS* analysis, const PASS_RECORD* record);
// The error amount (1..4) of an off-target pass of the difficulty code; 0
// for a code without an amount set (19).
int32_t Hur_ChooseOffTargetAmount(const PASS_RECORD* record, int32_t code, KZRANDOM* random);
bool Hur_IsDefenderNearLaneEnd(AI_ACTOR* actor, const PASS_RECORD* record);
bool Hur_IsLaneLengthAllowed(const PASS_LANE_ANALYSIS* analysis, int32_t situation);
bool Hur_IsPasserTurnedFromTarget(const PASS_LANE_ANALYSIS* analysis, int32_t situation);
bool Hur_IsReceiverOffBasketLine(const PASS_LANE_ANALYSIS* analysis, bool flag);
bool Hur_IsShortLaneToCatch(const PASS_LANE_ANALYSIS* analysis, const PASS_LANE_ANALYSIS* second);
// The meeting time of a runner from a point at a speed with a ball that
// waits at its position until a delay and then flies with its velocity; a
// negative time when they never meet.
float Math_SolveDelayedIntercept(const KZVECTOR4& runner, float speed, const KZVECTOR4& ball,
                                 const KZVECTOR4& velocity, float delay);
