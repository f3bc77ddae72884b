// Small operations on an actor's motion data that the actor loop, the
// locomotion, the behaviours and many states share: how long the actor has
// stood or moved, court-bound tests, the six blended reach targets, timed
// floor slides and the hand-over of one state to another.
#pragma once

#include <cstdint>

#include "basketball/ai/mvs_state.h"

// Still, ball-holding still and moving time follow the requested speed.
void Mvs_UpdateStillTimers(AI_ACTOR* actor);
// Grows while the actor steers toward a point 4 ft ahead that lies off the
// court; 0 otherwise.
void Mvs_UpdateOffCourtSteerTime(AI_ACTOR* actor);
// 1 beyond the sideline plus the margin, or beyond the baseline behind the offense.
int32_t Mvs_IsOffCourt(AI_ACTOR* actor, float margin);

// Asks a reach target slot (0-5) for the target at the weight; the weight
// fades at 10 a second, a new target fades the old one out first.
// immediate: the slot takes the target and the weight at once.
void Mvs_SetReachTarget(AI_ACTOR* actor, int32_t slot, const KZVECTOR4& target, float weight, int32_t owner,
                        int32_t immediate);
// Clears every slot outside the mask; answers the slots that were on.
uint32_t Mvs_ClearReachTargets(AI_ACTOR* actor, uint32_t keep_mask, int64_t frame);
// Fades out the masked slots nobody set this frame.
void Mvs_FadeOutReachTargets(AI_ACTOR* actor, uint32_t mask, int64_t frame);
// The slot's output weight, with its target and owner.
float Mvs_GetReachTarget(AI_ACTOR* actor, int32_t slot, KZVECTOR4* target, int32_t* owner);
// The frame number reach targets are stamped with.
int64_t Mvs_GetCurrentFrameNumber();

// A floor slide spread over a time: the actor moves by the progress
// gained each step times the slide vector.
struct MVS_TIMED_SLIDE {
    float x = 0.0f;
    float z = 0.0f;
    float progress = 0.0f;
    float elapsed = 0.0f;
    float duration = 0.0f;
};
void Mvs_InitTimedSlide(MVS_TIMED_SLIDE* slide, float x, float z, float start_elapsed, float duration);
// One step of the slide at the elapsed time; ease 0 linear, otherwise
// smooth at both ends.
void Mvs_StepTimedSlide(AI_ACTOR* actor, MVS_TIMED_SLIDE* slide, int32_t ease);
void Mvs_StepSlideByClock(AI_ACTOR* actor, MVS_TIMED_SLIDE* slide, int32_t ease);

// Makes an already set-up state current without ending the old one or
// starting the new one; any requested id counts as new afterwards.
void Mvs_HandOverState(MVS_ACTOR_DATA* data, AI_REF_PTR<MVS_STATE> state);
// Clears the state lock and changes to a fresh empty state.
void Mvs_SwitchToEmptyState(AI_ACTOR* actor);

// Flag 0x40000000 of the motion flags, counting for the given seconds.
constexpr uint32_t MVS_FLAG_EXPIRING = 0x40000000u;
void Mvs_SetExpiringFlag(MVS_ACTOR_DATA* data, float seconds);
int32_t Mvs_IsExpiringFlagRunning(const MVS_ACTOR_DATA* data);

int32_t Mvs_IsInMultiAmbientOrType67(AI_ACTOR* actor);
// Clears the state lock of an actor in one of the free-throw states; 1 when it did.
int32_t Mvs_UnlockInFreeThrowState(AI_ACTOR* actor);
int32_t Mvs_HasFlag7(uint32_t word);
// Whether a dribble may be cut short now: the stick is free (flag 0x40)
// and the hand has been checked (0x8), not in a post-up unless allowed, and
// either no beat is awaited (0x200 clear) or the ball came back (token 47)
// less than a quarter of the way to the next ball-hand token.
int32_t Mvs_CanInterruptDribble(AI_ACTOR* actor, int32_t allow_in_post_up);
int32_t BallHandler_CanBeInterrupted(AI_ACTOR* actor);
int32_t Mvs_CanInterruptDribbleInPostUp(AI_ACTOR* actor);
// 0 for band 1, 60 for band 2, 80 for the rest.
int32_t Mvs_GetBandThreshold(int32_t band);
// 1 when the reference's stored time (upper 16 bits, 1/300 s) is within
// 0.05 s of the animation's length.
int32_t Mvs_AnimRefTimeMatchesLength(uint32_t reference_word, float animation_length);
