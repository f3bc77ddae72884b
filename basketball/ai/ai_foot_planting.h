// Foot planting: blended locomotion lets feet slide over the floor; this
// record weighs each foot by how firmly it stands and moves the whole actor
// so the weighted feet stop sliding, at a capped speed. It also keeps a
// single step within the leg's reach and short.
#pragma once

#include <cstdint>

#include "common/ai/ai_object.h"
#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;

class AI_FOOT_PLANTING : public AI_DYNAMICALLY_ALLOCATED_OBJECT {
    KZ_CLASS("AI_FOOT_PLANTING", AI_DYNAMICALLY_ALLOCATED_OBJECT)

    explicit AI_FOOT_PLANTING(AI_ACTOR* owner);

    bool IsSuspended() const;
    // One frame of planting; dt in seconds. Answers 1.
    int32_t Update(float dt);
    // Cuts a step of the moving foot toward the target so the stride stays
    // within the leg and short; writes the used fraction back.
    KZVECTOR4 LimitStep(KZVECTOR4* out_step, float* fraction, const KZVECTOR4& target, int32_t fixed_node,
                        int32_t moving_node) const;

    int32_t mode = 0;
    AI_ACTOR* owner;
    int32_t enabled = 1;
    float weightB = 0.0f;
    float weightA = 0.0f;
    KZVECTOR4 offsetB{0, 0, 0, 0};
    KZVECTOR4 offsetA{0, 0, 0, 0};
    KZVECTOR4 extra[3]{{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}};
    float timers[2] = {0.0f, 0.0f};
    KZVECTOR4 pointB{0, 0, 0, 1};
    KZVECTOR4 pointA{0, 0, 0, 1};
    KZVECTOR4 previousB{0, 0, 0, 1};
    KZVECTOR4 previousA{0, 0, 0, 1};
    KZVECTOR4 previousPosition{0, 0, 0, 1};
};

// The target weight of a foot: 1 when it is firmly down and near its
// planted offset, fading to 0 as it lifts or strays.
float FootPlanting_TargetWeight(float height, float offset_length);
// Caps a correction velocity (cm/s) at the planting speed for the shot kind.
KZVECTOR4 FootPlanting_CapCorrection(const KZVECTOR4& correction, int32_t shot_kind);

// Back to mode 1 with neutral rotations.
void AiFootPlanting_Reset(AI_FOOT_PLANTING* planting);

// Gives the actor a foot-planting record when it has none; a failed
// allocation leaves it without one.
void AI_CreateFootPlanting(AI_ACTOR* actor);
void AI_DestroyFootPlanting(AI_ACTOR* actor);

// The frame's planting of one actor: tracks the feet, runs the record while
// a court player moves freely in live play (mode 2), otherwise lets go of
// both feet (mode 1), and keeps the feet and position for the next frame.
void AI_UpdateFootPlanting(AI_ACTOR* actor, float dt);
