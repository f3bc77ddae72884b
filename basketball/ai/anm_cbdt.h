// Questions gameplay asks of animations before or while they play: which hand
// holds the ball at a time, where a bone will be, the phase of a stride, how
// fast the ball leaves the hands.
#pragma once

#include <cstdint>

#include "common/ai/anm_animation.h"
#include "common/ai/anm_sample.h"
#include "kzlibrary/math/kzmath_types.h"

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

// While closed (a started animation catching up on its earlier tokens) the
// controller rumble stays quiet.
bool Anm_IsRumbleGateOpen();
// For an animation started part-way: runs the ball-hand, release and
// motion-flag reactions of the tokens before the time (the first later
// ball-hand token's when none came before), quietly.
void Anm_RunBallHandTokensUpTo(ANIMATION_ACTOR* actor, const ANM_ANIMATION* animation, float time);
// The ball-hand update a catch-point token (47) asks of the actor's motion state.
void AnimActor_UpdateBallHand(ANIMATION_ACTOR* actor, const ANM_TOKEN* token);

constexpr int32_t ANM_REFERENCE_BONE_COUNT = 22;
// The animation sampled on the player skeleton into model-space matrices.
void Anm_SampleReferencePose(const ANM_ANIMATION* animation, float time, KZMATRIX* out);
void Anm_SampleReferencePoseBlend(const ANM_ANIMATION* a, const ANM_ANIMATION* b, float time_a, float time_b,
                                  float weight, uint64_t mask, KZMATRIX* out);
// A reference point's bone rotation composed with its ancestors'.
void Anm_GetReferenceBoneRotation(const ANM_POSE_SLOT* bones, int32_t point, KZQUAT* out);
// The point at time b in the root's frame at time a.
KZVECTOR4 Anm_GetReferencePointAfterRootMotion(const ANM_ANIMATION* animation, float time_a, float time_b,
                                               int32_t point);

// A participant's root displacement between two times, turned by its start angle.
KZVECTOR4 Anm_GetParticipantDisplacement(ANM_MULTI_ANIMATION* multi, int32_t participant, float time_a,
                                         float time_b);
// Where a participant stands at a time relative to participant 0's start.
void Anm_GetParticipantPlacement(ANM_MULTI_ANIMATION* multi, int32_t participant, float time, KZVECTOR4* position,
                                 int32_t* angle);

// The toe and heel points of the two feet.
struct ANM_CONTACT_POINT {
    int32_t named_slot;
    KZVECTOR4 offset;  // cm from the bone, before the actor's size
};
constexpr int32_t ANM_CONTACT_POINT_COUNT = 4;
extern const ANM_CONTACT_POINT ANM_CONTACT_POINTS[ANM_CONTACT_POINT_COUNT];
void Anm_GetContactPoints(ANIMATION_ACTOR* actor, KZVECTOR4 out[ANM_CONTACT_POINT_COUNT]);
KZVECTOR4 Anm_GetContactPoint(ANIMATION_ACTOR* actor, int32_t index);

// The phase of the actor's current animation at its time: cyclic animations
// by the fraction of their cycle (half a cycle on in a mirrored one).
float Anm_GetCurrentStridePhase(ANIMATION_ACTOR* actor);
// The sample time of a phase table nearest the actor's phase, up to the
// first unused sample or the limit.
float Anm_FindPhaseMatch(ANIMATION_ACTOR* actor, const float* phases, int32_t count, float step, float limit);
// |table phase at the time - the actor's phase|; +inf outside the table.
float Anm_GetPhaseDistanceAtTime(ANIMATION_ACTOR* actor, const float* phases, int32_t count, float step, float time);
// 1 when A at the time and B at the actor's time move their feet alike.
int32_t Anm_AreStridesCompatible(ANIMATION_ACTOR* actor, const ANM_ANIMATION* a, const ANM_ANIMATION* b,
                                 float time_a);

// A polygon of directions around a centre direction that limits where a
// look may point.
constexpr int32_t ANM_LIMIT_MAX_DIRECTIONS = 8;
struct ANM_LIMIT_POLYGON {
    int32_t count;
    KZVECTOR4 centre;
    KZVECTOR4 directions[ANM_LIMIT_MAX_DIRECTIONS];
};
int32_t AnmLimit_IsConvex(const ANM_LIMIT_POLYGON* polygon);
// 1 when the direction lay outside and was moved onto the edge (the rotation
// turns the old onto the new); 0 and the identity otherwise.
int32_t AnmLimit_Clamp(const ANM_LIMIT_POLYGON* polygon, const KZVECTOR4& direction, KZVECTOR4* out,
                       KZQUAT* rotation);
