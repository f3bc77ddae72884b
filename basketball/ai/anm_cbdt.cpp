#include "basketball/ai/anm_cbdt.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "basketball/ai/animation_actor.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/anm_player_skeleton.h"

namespace {

constexpr int16_t kTokenHandValue = 50;
constexpr int16_t kTokenTakeOff = 33;
constexpr int16_t kTokenLanding = 34;
constexpr float kCentimetresToFeet = 0.0328084f;
constexpr float kStrideLookAhead = 0.15f;
constexpr float kDefaultHalfStride = 105.0f;

bool IsBallHand(int32_t type) { return type >= ANM_BALL_HAND_B && type <= ANM_BALL_HAND_BOTH; }

// Which sides a type-50 token's side passes for the filter.
bool SidePasses(uint32_t side, bool want1, bool want0, bool exact) {
    if (!want1 && !want0) return true;
    if (side == 0) return want0 && !(exact && want1);
    if (side == 1) return want1 && !(exact && want0);
    if (side == 2) return exact ? (want0 && want1) : (want0 || want1);
    return false;
}

}  // namespace

int32_t Anm_GetBallHandAtTime(const ANM_ANIMATION* animation, float time, int32_t fallback) {
    int32_t hand = fallback;
    bool seen = false;
    for (const ANM_TOKEN* t = Anm_GetFirstToken(animation); t; t = Anm_GetNextToken(animation, t)) {
        if (seen && t->time > time) break;
        if (IsBallHand(t->type)) {
            hand = t->type;
            seen = true;
        }
    }
    return hand;
}

int32_t Anm_GetFirstBallHand(const ANM_ANIMATION* animation) {
    for (const ANM_TOKEN* t = Anm_GetFirstToken(animation); t; t = Anm_GetNextToken(animation, t))
        if (IsBallHand(t->type)) return t->type;
    return 0;
}

int32_t Anm_GetLastBallHand(const ANM_ANIMATION* animation) {
    for (const ANM_TOKEN* t = Anm_GetLastToken(animation); t; t = Anm_GetPrevToken(animation, t))
        if (IsBallHand(t->type)) return t->type;
    return 0;
}

int32_t Anm_GetNextBallHand(const ANM_ANIMATION* animation, float time) {
    int32_t hand = 0;
    for (const ANM_TOKEN* t = Anm_GetLastToken(animation); t && t->time > time; t = Anm_GetPrevToken(animation, t))
        if (IsBallHand(t->type)) hand = t->type;
    return hand;
}

int32_t Anm_HasToken(const ANM_ANIMATION* animation, int32_t type) {
    return animation && Anm_FindToken(animation, type) ? 1 : 0;
}

const ANM_TOKEN* Anm_FindReleaseToken(const ANM_ANIMATION* animation) {
    for (const ANM_TOKEN* t = Anm_GetFirstToken(animation); t; t = Anm_GetNextToken(animation, t))
        if (t->type == 22 || t->type == 23) return t;
    return nullptr;
}

const ANM_TOKEN* Anm_FindNextHandValueToken(const ANM_ANIMATION* animation, const ANM_TOKEN* after, int32_t value,
                                            bool want_side1, bool want_side0, bool exact) {
    const ANM_TOKEN* t = after ? Anm_GetNextToken(animation, after) : Anm_GetFirstToken(animation);
    for (; t; t = Anm_GetNextToken(animation, t)) {
        const uint32_t* payload = Anm_GetTokenPayload(t);
        if (t->type != kTokenHandValue || !payload) continue;
        if (static_cast<int32_t>(payload[1]) == value && SidePasses(payload[0], want_side1, want_side0, exact)) return t;
    }
    return nullptr;
}

const ANM_TOKEN* Anm_FindHandValueToken(const ANM_ANIMATION* animation, int32_t value, bool want_side1,
                                        bool want_side0, bool exact) {
    return Anm_FindNextHandValueToken(animation, nullptr, value, want_side1, want_side0, exact);
}

KZVECTOR4 Anm_GetReferencePointAtTime(const ANM_ANIMATION* animation, float time, int32_t point) {
    const ANIMATION_SKELETON* skeleton = AnimSkeleton_GetPlayerSkeleton();
    ANM_POSE_SLOT slots[ANM_MAX_SLOTS];
    std::fill(slots, slots + ANM_MAX_SLOTS, ANM_IDENTITY_SLOT);
    Anm_SampleAnimation(animation, time, 1.0f, AnimSkeleton_AllBones(skeleton), skeleton->channel_map, slots, nullptr);
    const ANIMATION_POSE pose{skeleton, slots};
    KZVECTOR4 position;
    Anm_GetBoneRootPosition(&pose, &position, point, nullptr, -1, ANM_UNIT_BODY_VALUES);
    return position;
}

void Anm_GetReleaseVelocity(ANIMATION_ACTOR* actor, float gravity, KZVECTOR4* velocity, float* since_gather,
                            float* span) {
    const ANIMATION_ANIMATOR* animator = actor->animator;
    const ANM_ANIMATION* animation = animator->primary.animation;
    const float now = animator->primary.time;
    const float take_off = std::max(0.0f, Anm_GetTokenTime(animation, kTokenTakeOff));
    const float landing = Anm_GetTokenTime(animation, kTokenLanding);
    if (!animation || !(landing > now)) {
        *velocity = {0, 0, 0, 0};
        *since_gather = 0.0f;
        *span = INFINITY;
        return;
    }
    ANIMATION_TRANSFORM at_take_off, at_landing;
    AnimActor_PredictTransformAtTime(actor, &at_take_off, take_off);
    AnimActor_PredictTransformAtTime(actor, &at_landing, landing);
    *span = landing - take_off;
    const float size = actor->body_scales[0] * actor->body_scales[5];
    // Horizontal speed in feet per second, per unit of body size.
    const float k = *span > 0.0f && size > 0.0f ? kCentimetresToFeet / (*span * size) : 0.0f;
    const float elapsed = std::max(now - take_off, 0.0f);
    *velocity = {(at_landing.position.x - at_take_off.position.x) * k, gravity * (elapsed - *span * 0.5f),
                 (at_landing.position.z - at_take_off.position.z) * k, 0.0f};
    *since_gather = elapsed;
}

float Anm_EstimateStridePhase(const ANM_ANIMATION* animation, const uint32_t* stride_flags, float time) {
    const float t = std::max(0.0f, std::min(time, animation->duration - kStrideLookAhead));
    const float now = Anm_GetReferencePointAtTime(animation, t, ANM_NAMED_FOOT_A).z -
                      Anm_GetReferencePointAtTime(animation, t, ANM_NAMED_FOOT_B).z;
    const float later = Anm_GetReferencePointAtTime(animation, t + kStrideLookAhead, ANM_NAMED_FOOT_A).z -
                        Anm_GetReferencePointAtTime(animation, t + kStrideLookAhead, ANM_NAMED_FOOT_B).z;
    const float g = later - now;
    float f = now, sign, base;
    if (f > 0.0f) {
        sign = g > 0.0f ? 1.0f : -1.0f;
        base = g > 0.0f ? 0.0f : 0.5f;
    } else {
        f = -f;
        sign = g > 0.0f ? -1.0f : 1.0f;
        base = g > 0.0f ? 1.0f : 0.5f;
    }
    const float half_stride = stride_flags ? static_cast<float>((*stride_flags >> 6) & 0x7fu) : kDefaultHalfStride;
    const float phase = base + sign * 0.25f * std::min(half_stride > 0.0f ? f / half_stride : 1.0f, 1.0f);
    return phase >= 1.0f ? phase - 1.0f : phase;
}

void Anm_FillStridePhases(const ANM_ANIMATION* animation, float* phases, int32_t count, float step) {
    for (int32_t i = 0; i < count; ++i) {
        const float time = i * step;
        phases[i] = time > animation->duration ? -1.0f : Anm_EstimateStridePhase(animation, nullptr, time);
    }
}
