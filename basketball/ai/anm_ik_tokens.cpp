#include "basketball/ai/anm_ik_tokens.h"

#include <algorithm>
#include <cstring>

#include "basketball/ai/animation_actor.h"
#include "basketball/ai/animation_animator.h"

namespace {

int32_t Signed6(uint32_t bits) { return static_cast<int32_t>(bits << 26) >> 26; }

float Payload(const uint32_t* payload, int index) {
    float value;
    std::memcpy(&value, payload + index, sizeof(value));
    return value;
}

}  // namespace

int32_t AnimIk_MirrorKind(int32_t kind) {
    static const int8_t kMirror[18] = {0, 1, 2, 3, 7, 8, 9, 4, 5, 6, 14, 15, 16, 17, 10, 11, 12, 13};
    return kind >= 0 && kind < 18 ? kMirror[kind] : kind;
}

int32_t AnimIk_KindPriority(int32_t kind) {
    static const int8_t kPriority[18] = {0, 5, 4, 2, 2, 1, 0, 2, 1, 0, 3, 2, 1, 0, 3, 2, 1, 0};
    return kind >= 0 && kind < 18 ? kPriority[kind] : 0;
}

ANIM_IK_TOKEN_INTERVAL AnimIk_ReadConstraintToken(const ANM_ANIMATION* animation, const ANM_TOKEN* token,
                                                  int32_t owner, bool mirrored, bool single, bool clamp) {
    ANIM_IK_TOKEN_INTERVAL in{};
    const uint32_t* payload = Anm_GetTokenPayload(token);
    const uint32_t word = payload ? payload[0] : 0u;
    const float hold = payload ? Payload(payload, 1) : 0.0f;
    const float fade_in = payload ? Payload(payload, 2) : 0.0f;
    const float fade_out = payload ? Payload(payload, 3) : 0.0f;
    in.participant_a = single ? 0 : owner;
    in.participant_b = single || (word >> 27 & 1) ? in.participant_a : Signed6(word >> 22);
    in.channel_a = Signed6(word >> 5);
    in.channel_b = Signed6(word >> 16);
    in.kind_a = static_cast<int32_t>(word & 0x1f);
    in.kind_b = static_cast<int32_t>(word >> 11 & 0x1f);
    if (mirrored) {
        in.kind_a = AnimIk_MirrorKind(in.kind_a);
        in.kind_b = AnimIk_MirrorKind(in.kind_b);
    }
    in.position = word >> 28 & 1;
    in.rotation = word >> 29 & 1;
    in.b_adjustable = word >> 30 & 1;
    in.height_only = word >> 31 & 1;
    in.a_adjustable = 1;
    in.start = token->time - fade_in;
    in.full_in = token->time;
    in.fade_out = token->time + hold;
    in.end = token->time + hold + fade_out;
    if (clamp) {
        // The ramps keep their lengths: the window slides inside the animation.
        if (in.start < 0.0f) {
            in.full_in -= in.start;
            in.start = 0.0f;
        }
        if (in.end > animation->duration) {
            in.fade_out -= in.end - animation->duration;
            in.end = animation->duration;
        }
    }
    if (in.kind_a && in.kind_b && AnimIk_KindPriority(in.kind_a) < AnimIk_KindPriority(in.kind_b)) {
        std::swap(in.participant_a, in.participant_b);
        std::swap(in.channel_a, in.channel_b);
        std::swap(in.kind_a, in.kind_b);
        std::swap(in.a_adjustable, in.b_adjustable);
    }
    return in;
}

ANIMATION_IK_CONTROL_CONSTRAINT_TOKENS::ANIMATION_IK_CONTROL_CONSTRAINT_TOKENS(const ANM_ANIMATION* animation_in,
                                                                               bool clamp)
    : animation(animation_in) {
    const bool mirrored = animation && Anm_IsMirrored(animation);
    for (const ANM_TOKEN* t = animation ? Anm_FindToken(animation, ANM_TOKEN_IK_CONSTRAINT) : nullptr; t;
         t = Anm_FindNextToken(animation, ANM_TOKEN_IK_CONSTRAINT, t))
        intervals.push_back(AnimIk_ReadConstraintToken(animation, t, 0, mirrored, true, clamp));
}

int32_t ANIMATION_IK_CONTROL_CONSTRAINT_TOKENS::Update(float) {
    if (intervals.empty()) return 0;
    return participant && participant->animator && participant->animator->primary.animation == animation ? 1 : 0;
}

void ANIMATION_IK_CONTROL_CONSTRAINT_TOKENS::AddConstraints(ANIM_IK_CONSTRAINT_LIST*) {}

int32_t ANIMATION_IK_CONTROL_CONSTRAINT_TOKENS::UsesActor(const ANIMATION_ACTOR* actor) const {
    return actor && actor == participant ? 1 : 0;
}

float ANIMATION_IK_CONTROL_CONSTRAINT_TOKENS::GetNamedBoneWeight(int32_t kind) const {
    if (!participant || !participant->animator) return 0.0f;
    const float t = participant->animator->primary.time;
    float most = 0.0f;
    for (const ANIM_IK_TOKEN_INTERVAL& in : intervals)
        if (in.kind_a == kind || in.kind_b == kind)
            most = std::max(most, AnimIk_RampWeight(t, in.start, in.full_in, in.fade_out, in.end));
    return most;
}

void AnimIk_AddTokenParticipant(ANIMATION_IK_CONTROL_CONSTRAINT_TOKENS* control, ANIMATION_ACTOR* actor) {
    if (!control || !actor || !actor->animator || control->participant) return;
    if (actor->animator->primary.animation == control->animation) control->participant = actor;
}

ANIMATION_IK_CONTROL_CONSTRAINT_TOKENS* AnimIk_CreateConstraintTokens(ANIMATION_ACTOR* actor,
                                                                      const ANM_ANIMATION* animation, bool clamp) {
    auto* control = AI_New<ANIMATION_IK_CONTROL_CONSTRAINT_TOKENS>(animation, clamp);
    if (!control) return nullptr;
    AnimIk_AddTokenParticipant(control, actor);
    AI_REF_PTR<ANIMATION_IK_CONTROL> counted(control);
    if (actor && actor->ik_controls) AnimIk_PushControl(actor->ik_controls, counted);
    return control;
}
