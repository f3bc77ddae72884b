// The motion model of an actor's free movement: speed nodes, each with
// transitions by the angle between where the actor faces and where it wants
// to go. Under the free-movement states the model picks and keeps the right
// locomotion animation, turns the actor or hands it to another state.
#pragma once

#include <cstdint>

#include "basketball/ai/mvs_state.h"

struct ANM_ANIMATION;
struct MVS_MODEL_NODE;
struct MVS_MODEL_TRANSITION;

using MVS_MODEL_RATE_FUNCTION = float (*)(AI_ACTOR* actor, const MVS_MODEL_NODE* node,
                                          const MVS_MODEL_TRANSITION* transition, const ANM_ANIMATION* animation);
using MVS_MODEL_TURN_RATE_FUNCTION = float (*)(AI_ACTOR* actor, const MVS_MODEL_NODE* node,
                                               const MVS_MODEL_TRANSITION* transition, int32_t node_kind);

// Transition kinds: 1, 2, 6, 7 turn toward the desired direction while the
// animation plays; 3 and 8 hand the actor to a state; 4 and 5 turn in
// place (5 also blends with its neighbours); others only play.
struct MVS_MODEL_TRANSITION {
    int32_t kind;
    string_crc animation_name;
    // The clip last resolved; mutable so the code-built tables can stay const.
    mutable const ANM_ANIMATION* animation;
    int32_t lower;
    int32_t upper;
    int32_t centre;
    MVS_MODEL_RATE_FUNCTION rate;
    MVS_CREATE_FUNCTION create;
    MVS_MODEL_TURN_RATE_FUNCTION turn_rate;
};

struct MVS_MODEL_NODE {
    int32_t kind;  // 1: the node keeps a moving animation
    float lower;
    float upper;
    const MVS_MODEL_TRANSITION* transitions;
    int32_t transition_count;
};

struct MVS_MODEL {
    const MVS_MODEL_NODE* nodes;
    int32_t kind;  // 1: blends between neighbouring speed nodes
    int32_t node_count;
};

// The model of an actor kind (the code-built models; never null).
const MVS_MODEL* Mvs_GetModelForActorKind(int32_t kind);

void Mvs_SetMotionModel(AI_ACTOR* actor, const MVS_MODEL* model);
void Mvs_SelectNodeAndTransition(AI_ACTOR* actor);
void Mvs_GetBlendTarget(AI_ACTOR* actor, MVS_ACTOR_DATA* data, const ANM_ANIMATION** animation, float* rate,
                        float* phase);
void Mvs_ComputeSyncTimes(AI_ACTOR* actor, const ANM_ANIMATION* animation, const ANM_ANIMATION* target, float* time,
                          float* target_time);
void Mvs_PlayTransitionNow(AI_ACTOR* actor);
// One step of the model over the frame time dt; answers the transition kind,
// or 1 when the transition changed the state.
int32_t Mvs_StepMotionModel(AI_ACTOR* actor, float dt);
// Stores the playback rate; a rate that is not finite is stored as 1.
void AnimAnimator_SetRate(ANIMATION_ANIMATOR* animator, float rate);
const ANM_ANIMATION* AnimAnimator_GetSecondary(const ANIMATION_ANIMATOR* animator);
