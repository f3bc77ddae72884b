#include "basketball/ai/anm_ik_tokens.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "basketball/ai/animation_actor.h"
#include "basketball/ai/animation_animator.h"
#include "kzlibrary/math/kzquat.h"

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

namespace {

KZQUAT TokenIkConjugate(const KZQUAT& q) { return {-q.x, -q.y, -q.z, q.w}; }

KZQUAT TokenIkRotY(int32_t direction) {
    const float half = 0.5f * static_cast<float>(direction) * 9.58738e-5f;
    return {0.0f, std::sin(half), 0.0f, std::cos(half)};
}

// One side of an interval: its node in the actor's snapshot model and its
// transform in the actor's frame as the animation shows it.
bool TokenIkSide(ANIMATION_ANIMATOR* animator, int32_t kind, int32_t channel, int32_t* node,
                 ANIM_IK_TRANSFORM* out) {
    const ANIMATION_SKELETON* skeleton = animator->actor->skeleton;
    if (kind) {
        *node = AnimSkeleton_GetNamedBone(skeleton, kind);
        if (*node < 0) return false;
        float ratios[ANM_BODY_VALUE_COUNT];
        Anm_ComputeBodyScaleRatios(ratios, animator->primary.animation, skeleton);
        Anm_GetNamedBoneTransform(&animator->current.pose, out, kind, nullptr, -1, ratios);
        return true;
    }
    if (channel < 0 || channel >= animator->current.prop_count) return false;
    *node = animator->snapshot.body.GetNodeCount() + channel;
    const ANM_PROP_CHANNEL& prop = animator->current.props[channel];
    *out = {prop.rotation, {prop.position.x, prop.position.y, prop.position.z, 0.0f}};
    return true;
}

uint32_t TokenIkRowFlags(const ANIM_IK_TOKEN_INTERVAL& in) {
    uint32_t flags = (in.position ? ANIM_IK_POSITION_ROWS : 0u) | (in.rotation ? ANIM_IK_ROTATION_ROWS : 0u);
    if (in.height_only) flags &= ~(0x08u | 0x20u);
    return flags;
}

// The actor's overall size against the body its animation was recorded on.
float TokenIkSizeRatio(const ANIMATION_ANIMATOR* animator) {
    float ratios[ANM_BODY_VALUE_COUNT];
    Anm_ComputeBodyScaleRatios(ratios, animator->primary.animation, animator->actor->skeleton);
    return animator->actor->body_scales[5] / ratios[5];
}

void TokenIkFreeRoot(ANIMATION_ANIMATOR* animator, const ANIM_IK_TOKEN_INTERVAL& in) {
    animator->snapshot.body.FreeDofs(ANIM_IK_FREE_ROOT_TRANSLATION | (in.rotation ? ANIM_IK_FREE_ROOT_ROTATION : 0u));
}

// A single world-space root constraint at full weight is met by writing the
// root's pose directly, sparing the solve.
void TokenIkMeetRootDirectly(ANIM_IK_CONSTRAINT_LIST* list, ANIMATION_ANIMATOR* animator,
                             ANIMATION_IK_CONSTRAINT_WORLD_SPACE* root) {
    const uint32_t rotation_rows = root->flags & ANIM_IK_ROTATION_ROWS;
    const uint32_t position_rows = root->flags & ANIM_IK_POSITION_ROWS;
    if ((rotation_rows && rotation_rows != ANIM_IK_ROTATION_ROWS) ||
        (position_rows && position_rows != ANIM_IK_POSITION_ROWS))
        return;
    ANIMATION_ACTOR* actor = animator->actor;
    ANM_POSE_SLOT& slot = animator->current.pose.slots[0];
    const KZQUAT back = TokenIkRotY(-actor->direction);
    if (rotation_rows) {
        slot.rotation = KZQuat_Multiply(back, root->target_rotation);
        animator->snapshot.body.LockDofs(ANIM_IK_FREE_ROOT_ROTATION);
    }
    if (position_rows) {
        const KZVECTOR4 offset = KZQuat_RotateVector(
            back, {root->target_position.x - actor->position.x, root->target_position.y - actor->position.y,
                   root->target_position.z - actor->position.z, 0.0f});
        const ANIMATION_SKELETON* skeleton = actor->skeleton;
        const float s = actor->body_scales[AnimSkeleton_PartOfBone(skeleton, 0)] * actor->body_scales[5];
        const KZVECTOR4& bind = skeleton->bind_translations[0];
        slot.translation = {offset.x / s - bind.x, offset.y / s - bind.y, offset.z / s - bind.z, 1.0f};
        animator->snapshot.body.LockDofs(ANIM_IK_FREE_ROOT_TRANSLATION);
    }
    AnimIk_RemoveConstraint(list, root);
}

}  // namespace

void ANIMATION_IK_CONTROL_CONSTRAINT_TOKENS::AddConstraints(ANIM_IK_CONSTRAINT_LIST* list) {
    if (!participant || !participant->animator || !participant->skeleton) return;
    ANIMATION_ANIMATOR* animator = participant->animator;
    ANIMATION_IK_CONSTRAINT_WORLD_SPACE* root = nullptr;
    int32_t root_count = 0;
    const float t = animator->primary.time;
    for (const ANIM_IK_TOKEN_INTERVAL& in : intervals) {
        if (!in.kind_a && in.channel_a < 0) continue;
        if (!(in.start < t && t < in.end)) continue;
        const float weight = std::min(1.0f, AnimIk_RampWeight(t, in.start, in.full_in, in.fade_out, in.end));
        animator->UpdatePose(0, 0);
        const bool relative = in.kind_b || in.channel_b >= 0;
        if ((relative ? in.kind_a == 1 && in.kind_b == 1 : in.kind_a == 1)) TokenIkFreeRoot(animator, in);
        if (!in.rotation && !in.position) continue;
        int32_t node_a = -1, node_b = -1;
        ANIM_IK_TRANSFORM a, b;
        if (!TokenIkSide(animator, in.kind_a, in.channel_a, &node_a, &a)) continue;
        const uint32_t flags = TokenIkRowFlags(in);
        ANIMATION_SNAPSHOT_IK* model = &animator->snapshot;
        if (relative) {
            // Head-to-head intervals without position turn heads after the solve.
            if (in.kind_a == 3 && in.kind_b == 3 && !in.position) continue;
            if (!TokenIkSide(animator, in.kind_b, in.channel_b, &node_b, &b)) continue;
            const KZQUAT inverse = TokenIkConjugate(a.rotation);
            ANIM_IK_TRANSFORM target;
            target.rotation = KZQuat_Multiply(inverse, b.rotation);
            target.position = KZQuat_RotateVector(
                inverse, {b.position.x - a.position.x, b.position.y - a.position.y, b.position.z - a.position.z, 0.0f});
            if (in.sized) {
                const float ratio = TokenIkSizeRatio(animator);
                target.position = {target.position.x * ratio, target.position.y * ratio, target.position.z * ratio, 0.0f};
            }
            AnimIk_AddConstraint(list,
                                 new ANIMATION_IK_CONSTRAINT_RELATIVE(model, node_a, model, node_b, &target,
                                                                      in.a_adjustable != 0, in.b_adjustable != 0, flags),
                                 weight);
            continue;
        }
        if (!in.kind_a) {
            const float s = animator->scale_factor;
            a.position = {a.position.x * s, a.position.y * s, a.position.z * s, 0.0f};
        }
        const KZQUAT turn = TokenIkRotY(participant->direction);
        const KZVECTOR4 turned = KZQuat_RotateVector(turn, a.position);
        const KZVECTOR4 world = {participant->position.x + turned.x, participant->position.y + turned.y,
                                 participant->position.z + turned.z, 1.0f};
        auto* constraint =
            new ANIMATION_IK_CONSTRAINT_WORLD_SPACE(model, node_a, world, KZQuat_Multiply(turn, a.rotation), flags);
        AnimIk_AddConstraint(list, constraint, weight);
        if (in.kind_a == 1) {
            ++root_count;
            if (weight == 1.0f) root = constraint;
        }
    }
    if (root_count == 1 && root) TokenIkMeetRootDirectly(list, animator, root);
}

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
