// The release timing of a jump shot: the shooter plays his shot animation
// with a release animation layered on his upper body, whose speed is set
// every frame so the ball leaves the hand close to the moment the user lets
// go of the shot input.
#pragma once

#include <cstdint>

#include "basketball/ai/mvs_scoring_state.h"

// Fills the timing record from the shot animation and the release
// animation (the shot animation when null) and marks it valid.
void ShotTiming_Init(MVS_SHOT_TIMING* timing, int32_t timing_class, const ANM_ANIMATION* shot_animation,
                     const ANM_ANIMATION* release_animation);
// The ideal release's share of the window between tokens 33 and 34.
float ShotTiming_GetTimingFactor(int32_t timing_class);
// The earliest of tokens 33, 52 and 47 raises the hand event (11 when it is
// token 47, else 10).
void ShotTiming_SetHandEvent(MVS_SHOT_RECORD* record, const ANM_ANIMATION* shot_animation);

// Whether the user no longer asks for the shot.
bool ShotTiming_IsInputReleased(const MVS_SHOT_RECORD* record, AI_ACTOR* actor);
// Whether the release layer should keep stretching for a user who holds.
bool ShotTiming_IsHolding(const MVS_SHOT_RECORD* record, AI_ACTOR* actor);
// The game time at which the ball would leave the hand on an ideal release.
float ShotTiming_GetExpectedReleaseTime(const MVS_SHOT_RECORD* record, float now);
// The release layer's rate and weight for this frame; moves the phase on.
void ShotTiming_ComputeLayerRate(MVS_SHOT_RECORD* record, bool holding, float current_rate, float* out_rate,
                                 float* out_weight);
// A layer rate that makes the release layer end together with the shot.
float ShotTiming_BlendToEnd(const MVS_SHOT_TIMING* timing, float rate);
// The per-frame timing of a shot whose animator plays both layers.
void ShotTiming_Update(MVS_SHOT_RECORD* record, AI_ACTOR* actor);
// Seconds the user's release was late (negative: early) against the ideal.
float ShotTiming_GetReleaseError(AI_ACTOR* actor, float reference_time);

// The gather side 1..3 of an actor about to gather for a shot.
int32_t Mvs_GetGatherSide(AI_ACTOR* actor, bool by_hand);
bool Mvs_IsInShotGather(AI_ACTOR* actor);

// The game's shot-gather rows: the animation and its mirrored form (the
// mirrored one plays when the row says so), side class 2, a 90-degree
// tolerance, and the animation's total turn measured at load.
struct MVS_SHOT_GATHER_ROW {
    const char* animation_name;
    int32_t mirrored;
    const char* mirrored_name;
    int32_t side_class;
    float turn_tolerance_degrees;
    const ANM_ANIMATION* animation;
    int32_t total_turn;
};
constexpr int32_t MVS_SHOT_GATHER_ROW_COUNT = 3;
MVS_SHOT_GATHER_ROW* Mvs_GetShotGatherRows();
// Resolves the rows' animations in the context and measures their turns;
// the number of rows whose animation resolved (a row without one is never
// chosen).
class KZRESOURCECONTEXT;
int32_t Mvs_LoadShotGatherAnims(KZRESOURCECONTEXT* context);
