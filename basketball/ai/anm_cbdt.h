// Questions gameplay asks of animations before or while they play: which hand
// holds the ball at a time, where a bone will be, the phase of a stride, how
// fast the ball leaves the hands.
#pragma once

#include <cstdint>

#include "common/ai/anm_animation.h"

class ANIMATION_ACTOR;

// Ball-hand values (token types): 18 the hand of named bone 17, 19 that of
// named bone 13, 20 both, 0 none.
constexpr int32_t ANM_BALL_HAND_B = 18;
constexpr int32_t ANM_BALL_HAND_A = 19;
constexpr int32_t ANM_BALL_HAND_BOTH = 20;

int32_t Anm_GetBallHandAtTime(const ANM_ANIMATION* animation, float time, int32_t fallback);
int32_t Anm_GetFirstBallHand(const ANM_ANIMATION* animation);
int32_t Anm_GetLastBallHand(const ANM_ANIMATION* animation);
int32_t Anm_GetNextBallHand(const ANM_ANIMATION* animation, float time);
int32_t Anm_HasToken(const ANM_ANIMATION* animation, int32_t type);
const ANM_TOKEN* Anm_FindReleaseToken(const ANM_ANIMATION* animation);
const ANM_TOKEN* Anm_FindHandValueToken(const ANM_ANIMATION* animation, int32_t value, bool want_side1,
                                        bool want_side0, bool exact);
const ANM_TOKEN* Anm_FindNextHandValueToken(const ANM_ANIMATION* animation, const ANM_TOKEN* after, int32_t value,
                                            bool want_side1, bool want_side0, bool exact);

// Model-space position of a reference point (a named bone of the player
// skeleton) with the animation sampled at a time.
KZVECTOR4 Anm_GetReferencePointAtTime(const ANM_ANIMATION* animation, float time, int32_t point);

// The ball's launch over the airborne phase (take-off token 33 to landing
// token 34) of the actor's current animation. After the landing: no velocity
// and an infinite span.
void Anm_GetReleaseVelocity(ANIMATION_ACTOR* actor, float gravity, KZVECTOR4* velocity, float* since_gather,
                            float* span);

// Stride phase in [0, 1) from the feet's positions along z; half stride in
// bits 6-12 of the stride record's flags (105 cm without one).
float Anm_EstimateStridePhase(const ANM_ANIMATION* animation, const uint32_t* stride_flags, float time);
// The phase every `step` seconds; -1 past the end.
void Anm_FillStridePhases(const ANM_ANIMATION* animation, float* phases, int32_t count, float step);
