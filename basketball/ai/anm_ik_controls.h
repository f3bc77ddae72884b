// IK controls: reference-counted objects in a world's IK control list that,
// while active, add weighted constraints to that list's solve each frame.
#pragma once

#include <cstdint>

#include "basketball/ai/anm_events.h"
#include "basketball/ai/anm_ik_solver.h"
#include "common/ai/ai_object.h"

class ANIMATION_ACTOR;

class ANIMATION_IK_CONTROL : public AI_REFERENCE_COUNTED_OBJECT {
    KZ_CLASS("ANIMATION_IK_CONTROL", AI_REFERENCE_COUNTED_OBJECT)

    ~ANIMATION_IK_CONTROL() override;
    virtual KZCLASSID GetControlKind() const;
    // Non-zero while the control stays in its list.
    virtual int32_t Update(float dt) = 0;
    virtual void AddConstraints(ANIM_IK_CONSTRAINT_LIST* list) = 0;
    virtual int32_t UsesActor(const ANIMATION_ACTOR* actor) const = 0;
    virtual void AfterSolve() {}

    AI_REF_PTR<ANIMATION_IK_CONTROL> previous;
    AI_REF_PTR<ANIMATION_IK_CONTROL> next;
};

// A list is its head: a counted reference to the first control.
using ANIMATION_IK_CONTROL_LIST = AI_REF_PTR<ANIMATION_IK_CONTROL>;

void AnimIk_PushControl(ANIMATION_IK_CONTROL_LIST* list, AI_REF_PTR<ANIMATION_IK_CONTROL> control);
void AnimIk_RemoveControl(ANIMATION_IK_CONTROL_LIST* list, AI_REF_PTR<ANIMATION_IK_CONTROL> control);
void AnimIk_ClearControls(ANIMATION_IK_CONTROL_LIST* list);
// The frame's update of one list: controls update (leaving when done) and
// add their constraints, the solver runs, each control gets a last look.
void AnimIk_UpdateControls(ANIMATION_IK_CONTROL_LIST* list, float dt);

// The weight ramp shared by control windows and constraint-token intervals:
// 0 outside (start, end), rising to 1 at full-in, 1 until fade-out, falling
// to 0 at end. A zero-length side jumps rather than dividing by zero.
float AnimIk_RampWeight(double t, double start, double full_in, double fade_out, double end);

// The feet control's weight from the ground speed (cm/s), the body root's
// tilt (sqrt(x^2 + z^2) of its world rotation) and the feet's token weight.
float AnimIk_FeetWeight(float speed, float tilt, float foot_token_weight);

// A control acting on one named bone for a while, fading in and out on the
// actor's animator clock; a new animation on the actor starts its fade-out.
class ANIMATION_IK_CONTROL_NODE_BASE : public ANIMATION_IK_CONTROL, public ANIMATION_EVENT_SUBSCRIBER {
    KZ_CLASS("ANIMATION_IK_CONTROL_NODE_BASE", ANIMATION_IK_CONTROL)

    ANIMATION_IK_CONTROL_NODE_BASE(ANIMATION_ACTOR* actor, double full_in, double fade_out, float fade_in_duration,
                                   float fade_out_duration, float weight);
    ~ANIMATION_IK_CONTROL_NODE_BASE() override;
    float GetWeight() const;
    bool IsFadingIn() const;
    int32_t UsesActor(const ANIMATION_ACTOR* other) const override { return other == actor; }
    // Non-zero while the animator's clock is before the end.
    int32_t Update(float dt) override;
    void AnimationStarted(const ANIMATION_EVENT* event) override;

    ANIMATION_ACTOR* actor;
    double start, full_in, fade_out, end;
    float weight;
};
