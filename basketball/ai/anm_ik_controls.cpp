#include "basketball/ai/anm_ik_controls.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/animation_actor.h"
#include "basketball/ai/animation_animator.h"

namespace {

constexpr float kFeetSlowest = 50.0f;   // cm/s: no stride correction below
constexpr float kFeetFull = 100.0f;     // cm/s: full weight from here
constexpr float kTiltNone = 0.67560f;   // half-angle sine of an 85-degree tilt
constexpr float kTiltFull = 0.49997f;   // of a 60-degree tilt

}  // namespace

ANIMATION_IK_CONTROL::~ANIMATION_IK_CONTROL() = default;

KZCLASSID ANIMATION_IK_CONTROL::GetControlKind() const {
    KZCLASSID id = 0;
    GetClassId(&id);
    return id;
}

void AnimIk_PushControl(ANIMATION_IK_CONTROL_LIST* list, AI_REF_PTR<ANIMATION_IK_CONTROL> control) {
    if (!control) return;
    control->previous.Release();
    control->next = *list;
    if (*list) (*list)->previous = control;
    *list = control;
}

void AnimIk_RemoveControl(ANIMATION_IK_CONTROL_LIST* list, AI_REF_PTR<ANIMATION_IK_CONTROL> control) {
    if (!control) return;
    if (list->Get() == control.Get()) *list = control->next;
    if (control->previous) control->previous->next = control->next;
    if (control->next) control->next->previous = control->previous;
    control->previous.Release();
    control->next.Release();
}

void AnimIk_ClearControls(ANIMATION_IK_CONTROL_LIST* list) {
    while (*list) AnimIk_RemoveControl(list, *list);
}

void AnimIk_UpdateControls(ANIMATION_IK_CONTROL_LIST* list, float dt) {
    ANIM_IK_CONSTRAINT_LIST constraints;
    // The walk holds the control and its successor, so a control that leaves
    // (or is released by its own update) does not break it.
    for (AI_REF_PTR<ANIMATION_IK_CONTROL> control = *list; control;) {
        AI_REF_PTR<ANIMATION_IK_CONTROL> next = control->next;
        if (control->Update(dt)) control->AddConstraints(&constraints);
        else AnimIk_RemoveControl(list, control);
        control = next;
    }
    if (constraints.count) AnimIk_SolveConstraintList(&constraints);
    for (AI_REF_PTR<ANIMATION_IK_CONTROL> control = *list; control; control = AI_REF_PTR<ANIMATION_IK_CONTROL>(control->next))
        control->AfterSolve();
}

float AnimIk_RampWeight(double t, double start, double full_in, double fade_out, double end) {
    if (t <= start || t >= end) return 0.0f;
    if (t < full_in) return full_in > start ? static_cast<float>((t - start) / (full_in - start)) : 1.0f;
    if (t <= fade_out) return 1.0f;
    return end > fade_out ? static_cast<float>((end - t) / (end - fade_out)) : 0.0f;
}

float AnimIk_FeetWeight(float speed, float tilt, float foot_token_weight) {
    float weight = speed <= kFeetSlowest ? 0.0f : speed >= kFeetFull ? 1.0f : (speed - kFeetSlowest) * 0.02f;
    if (tilt >= kTiltNone) weight = 0.0f;
    else if (tilt > kTiltFull) weight *= (kTiltNone - tilt) / (kTiltNone - kTiltFull);
    return weight * (1.0f - foot_token_weight);
}

ANIMATION_IK_CONTROL_NODE_BASE::ANIMATION_IK_CONTROL_NODE_BASE(ANIMATION_ACTOR* actor_in, double full_in_in,
                                                               double fade_out_in, float fade_in_duration,
                                                               float fade_out_duration, float weight_in)
    : actor(actor_in),
      start(full_in_in - fade_in_duration),
      full_in(full_in_in),
      fade_out(fade_out_in),
      end(fade_out_in + fade_out_duration),
      weight(weight_in) {
    if (actor && actor->animator) actor->animator->events.AddSubscriber(this);
}

ANIMATION_IK_CONTROL_NODE_BASE::~ANIMATION_IK_CONTROL_NODE_BASE() {
    if (actor && actor->animator) actor->animator->events.RemoveSubscriber(this);
}

float ANIMATION_IK_CONTROL_NODE_BASE::GetWeight() const {
    // The piecewise ramp: a zero-length fade-out ends the window at once
    // instead of zeroing it whole.
    return weight * AnimIk_RampWeight(actor->animator->CurrentTime(), start, full_in, fade_out, end);
}

bool ANIMATION_IK_CONTROL_NODE_BASE::IsFadingIn() const { return actor->animator->CurrentTime() < full_in; }

int32_t ANIMATION_IK_CONTROL_NODE_BASE::Update(float) { return actor->animator->CurrentTime() < end ? 1 : 0; }

void ANIMATION_IK_CONTROL_NODE_BASE::AnimationStarted(const ANIMATION_EVENT*) {
    const ANIMATION_ANIMATOR* animator = actor->animator;
    const double now = animator->CurrentTime();
    const double shift = std::max(static_cast<float>(fade_out - now), 0.0f);
    fade_out -= shift;
    end -= shift;
    if (animator->primary.rate > 0.0f) end = std::min(end, fade_out + animator->blend_duration);
}
