// IK intervals carried by animation tokens (type 117): during a window of the
// animation a body node or prop keeps the relation to another node the
// animation shows, or stays where the animation puts it.
#pragma once

#include <cstdint>
#include <vector>

#include "basketball/ai/anm_ik_controls.h"
#include "common/ai/anm_animation.h"

constexpr int16_t ANM_TOKEN_IK_CONSTRAINT = 117;

struct ANIM_IK_TOKEN_INTERVAL {
    int32_t participant_a, participant_b;
    int32_t channel_a, channel_b;  // prop channels, -1 none
    int32_t kind_a, kind_b;        // body-part kinds 1-17, 0 none
    int32_t rotation, position, height_only;
    int32_t a_adjustable, b_adjustable;
    int32_t sized;
    float start, full_in, fade_out, end;  // on the animation's local time
};

// The body-part kind seen through a mirrored animation.
int32_t AnimIk_MirrorKind(int32_t kind);
// The priority of a body-part kind: the side nearer the body root ranks higher.
int32_t AnimIk_KindPriority(int32_t kind);
// Reads one type-117 token of an animation owned by participant `owner`:
// sides, flags and the time window, clamped into the animation when asked,
// the side nearer the body root first.
ANIM_IK_TOKEN_INTERVAL AnimIk_ReadConstraintToken(const ANM_ANIMATION* animation, const ANM_TOKEN* token,
                                                  int32_t owner, bool mirrored, bool single, bool clamp);

class ANIMATION_IK_CONTROL_CONSTRAINT_TOKENS : public ANIMATION_IK_CONTROL {
    KZ_CLASS("ANIMATION_IK_CONTROL_CONSTRAINT_TOKENS", ANIMATION_IK_CONTROL)

    ANIMATION_IK_CONTROL_CONSTRAINT_TOKENS(const ANM_ANIMATION* animation, bool clamp_to_duration);
    int32_t Update(float dt) override;
    // The open intervals as weighted constraints on the participant's
    // snapshot model; a lone full-weight world root constraint is met
    // directly in the pose instead.
    void AddConstraints(ANIM_IK_CONSTRAINT_LIST* list) override;
    int32_t UsesActor(const ANIMATION_ACTOR* actor) const override;
    // The largest open weight of the intervals involving a kind.
    float GetNamedBoneWeight(int32_t kind) const;

    const ANM_ANIMATION* animation;
    ANIMATION_ACTOR* participant = nullptr;
    std::vector<ANIM_IK_TOKEN_INTERVAL> intervals;
};

void AnimIk_AddTokenParticipant(ANIMATION_IK_CONTROL_CONSTRAINT_TOKENS* control, ANIMATION_ACTOR* actor);
// Builds the control for the actor's animation and links it into the
// actor's IK control list; null when the allocation fails.
ANIMATION_IK_CONTROL_CONSTRAINT_TOKENS* AnimIk_CreateConstraintTokens(ANIMATION_ACTOR* actor,
                                                                      const ANM_ANIMATION* animation, bool clamp);
