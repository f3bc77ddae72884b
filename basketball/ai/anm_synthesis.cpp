#include "basketball/ai/anm_synthesis.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "basketball/ai/animation_actor.h"
#include "basketball/ai/animation_animator.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/math/kzmath.h"
#include "kzlibrary/math/kzquat.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr float kTwoPi = 6.28318531f;
constexpr float kAngleToRadians = kTwoPi / 65536.0f;
constexpr float kDribbleTurnRate = 1820.0f * 3.3333333f;  // 16-bit units a second
constexpr int16_t kTokenTakeOff = 33;
constexpr int16_t kTokenLanding = 34;

KZQUAT AboutX(int32_t angle) {
    const float half = static_cast<float>(angle) * kAngleToRadians * 0.5f;
    return {std::sin(half), 0.0f, 0.0f, std::cos(half)};
}


void Set(ANM_SYNTHESIS_CORRECTION* c, int32_t entry, const KZQUAT& q, float weight) {
    c[entry] = {q, weight, 1};
}

// The bone an entry corrects.
int32_t EntryBone(const ANIMATION_SKELETON* skeleton, int32_t entry) {
    const int32_t bone = AnimSkeleton_GetNamedBone(skeleton, entry);
    if (bone < 0) return -1;
    return entry == 2 || entry == 3 ? skeleton->parents[bone] : bone;
}

}  // namespace

ANM_SYNTHESIS::ANM_SYNTHESIS(ANIMATION_ACTOR* owner) : actor(owner) {}

ANM_SYNTHESIS::~ANM_SYNTHESIS() { delete previous; }

void AnmSynthesis_Restart(ANM_SYNTHESIS* synthesis, float fade_time) {
    synthesis->fade_time = fade_time;
    synthesis->active = 1;
}

void AnmSynthesis_TakeOver(ANM_SYNTHESIS* fresh, ANM_SYNTHESIS* old, float cross_time) {
    if (fresh->previous && fresh->previous != old) delete fresh->previous;
    old->fade_time = 0.12f;
    old->active = 0;
    fresh->previous = old;
    fresh->fade_weight = 0.0f;
    fresh->cross_time = cross_time;
}

KZQUAT AnmSynthesis_RotateToward(const KZQUAT& current, const KZQUAT& target, float fraction) {
    const float dot = current.x * target.x + current.y * target.y + current.z * target.z + current.w * target.w;
    if ((current.w < 0.0f) != (target.w < 0.0f) && dot > -0.995f) {
        const KZQUAT a = current.w < 0.0f ? KZQUAT{-current.x, -current.y, -current.z, -current.w} : current;
        const KZQUAT b = target.w < 0.0f ? KZQUAT{-target.x, -target.y, -target.z, -target.w} : target;
        const KZQUAT between = KZQuat_Multiply(b, KZQuat_Conjugate(a));
        const float length = std::sqrt(between.x * between.x + between.y * between.y + between.z * between.z);
        if (length == 0.0f) return a;
        const float angle = kTwoPi * KZMath_AcosTurns(std::clamp(between.w, -1.0f, 1.0f)) * fraction;
        const KZQUAT turn = {between.x / length * std::sin(angle), between.y / length * std::sin(angle),
                             between.z / length * std::sin(angle), std::cos(angle)};
        return KZQuat_Multiply(turn, a);
    }
    return KZQuat_Slerp(current, target, fraction);
}

bool AnmSynthesis_ApplyCorrections(ANM_SYNTHESIS* synthesis, const ANM_SYNTHESIS_CORRECTION* corrections,
                                   float weight) {
    ANIMATION_ACTOR* actor = synthesis->actor;
    if (!actor || !actor->animator || !actor->skeleton) return false;
    ANIMATION_ANIMATOR* animator = actor->animator;
    bool changed = false;
    for (int32_t i = 0; i < ANM_SYNTHESIS_ENTRIES; ++i) {
        const int32_t bone = EntryBone(actor->skeleton, i);
        if (!corrections[i].enabled || bone < 0 || bone >= AnimPose_SlotCount(&animator->current.pose)) continue;
        if (!(animator->flags & ANIMATOR_POSE_VALID)) animator->UpdatePose(KZStringCrcConst("anm_synthesis.cpp"), __LINE__);
        const float c = weight * synthesis->fade_weight * synthesis->cross_weight;
        if (c <= 0.0f) continue;
        KZQUAT& rotation = animator->current.pose.slots[bone].rotation;
        const KZQUAT target = KZQuat_Multiply(rotation, corrections[i].rotation);
        rotation = AnmSynthesis_RotateToward(rotation, target, c * corrections[i].weight);
        changed = true;
    }
    return changed;
}

int32_t Anm_DribbleTargetAngle(int32_t style, int32_t pitch) {
    if (style == 2) return std::max(9102 - pitch, 0);
    if (style == 1) return std::min(7282 - pitch, 0);
    return pitch >= 7283 && pitch <= 9101 ? 8192 - pitch : 0;
}

ANM_DRIBBLE_SYNTHESIS::ANM_DRIBBLE_SYNTHESIS(ANIMATION_ACTOR* owner, int32_t style_in)
    : ANM_SYNTHESIS(owner), style(style_in & 3) {}

void ANM_DRIBBLE_SYNTHESIS::StepToward(int32_t target, float dt) {
    const int32_t most = static_cast<int32_t>(dt * kDribbleTurnRate);
    const int32_t difference = static_cast<int16_t>(static_cast<uint16_t>(target - angle));
    if (std::abs(difference) <= most) angle = target;
    else angle += difference > 0 ? most : -most;
}

void ANM_DRIBBLE_SYNTHESIS::Update(float dt) {
    if (!dribbling && active) {
        active = 0;
        fade_time = 0.17f;
    }
    const ANIMATION_SKELETON* skeleton = actor ? actor->skeleton : nullptr;
    if (!skeleton || !actor->animator || !AnimPose_SlotCount(&actor->animator->current.pose)) return;
    ANIMATION_ANIMATOR* animator = actor->animator;
    if (!(animator->flags & ANIMATOR_POSE_VALID)) animator->UpdatePose(KZStringCrcConst("anm_synthesis.cpp"), __LINE__);
    const int32_t forearm = EntryBone(skeleton, 2), body = AnimSkeleton_GetNamedBone(skeleton, 1);
    if (forearm < 0 || body < 0) return;
    const ANM_POSE_SLOT* slots = animator->current.pose.slots;
    const KZQUAT q = KZQuat_Multiply(slots[forearm].rotation, slots[body].rotation);
    KZVECTOR4 v = KZQuat_RotateVector(q, {0, 0, 1, 0});
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    const float y = length > 0.0f ? v.y / length : 0.0f;
    const int32_t pitch = static_cast<int32_t>(-KZMath_AsinTurns(y) * 65536.0f);
    StepToward(Anm_DribbleTargetAngle(style, pitch), dt);
}

void ANM_DRIBBLE_SYNTHESIS::FillCorrections(ANM_SYNTHESIS_CORRECTION* c) {
    if (angle == 0) return;
    const int32_t half = static_cast<int32_t>(angle * 0.5f);
    const KZQUAT up = AboutX(half), down = AboutX(-half);
    Set(c, 1, up, 1.0f);
    Set(c, 2, up, 1.0f);
    Set(c, 4, KZQuat_Conjugate(up), 1.0f);
    Set(c, 7, KZQuat_Conjugate(up), 1.0f);
    for (int32_t entry : {10, 11, 14, 15}) Set(c, entry, down, 1.0f);
    Set(c, 3, AboutX(-angle), 1.0f);
}

ANM_LAYUP_SYNTHESIS::ANM_LAYUP_SYNTHESIS(ANIMATION_ACTOR* owner, const KZQUAT prepared[4]) : ANM_SYNTHESIS(owner) {
    std::copy(prepared, prepared + 4, rotations);
}

void ANM_LAYUP_SYNTHESIS::Update(float dt) { AnmSynthesis_StepReleaseRamp(actor, &weight, dt); }

void ANM_LAYUP_SYNTHESIS::FillCorrections(ANM_SYNTHESIS_CORRECTION* c) {
    if (weight <= 0.0f) return;
    float cosine;
    const float e = KZMath_SinCosQuarterTurns(weight, &cosine);
    const int32_t entries[4] = {7, 4, 8, 5};
    for (int i = 0; i < 4; ++i) Set(c, entries[i], rotations[i], e);
}

bool AnmSynthesis_StepReleaseRamp(const ANIMATION_ACTOR* actor, float* weight, float dt) {
    const ANIMATION_ANIMATOR* animator = actor ? actor->animator : nullptr;
    const ANM_ANIMATION* animation = animator ? animator->primary.animation : nullptr;
    if (!animation) return false;
    const float a = animator->primary.time;
    const bool has_take_off = Anm_FindToken(animation, kTokenTakeOff) != nullptr;
    const bool has_landing = Anm_FindToken(animation, kTokenLanding) != nullptr;
    // Without either token the ramp never starts.
    const float b = has_take_off ? Anm_GetTokenTime(animation, kTokenTakeOff) : has_landing ? 0.0f : INFINITY;
    const float c = has_landing ? Anm_GetTokenTime(animation, kTokenLanding) : animation->duration;
    const float m = 0.5f * (b + c);
    const float rate = animator->primary.rate;
    bool rising = false;
    if (a > m && c > m) {
        *weight -= dt * rate / (c - m);
    } else if (a > b && m > b) {
        *weight += dt * rate / (m - b);
        rising = true;
    }
    *weight = std::clamp(*weight, 0.0f, 1.0f);
    return rising;
}

// ---------------------------------------------------------------------------
// Shot synthesis

namespace {

constexpr float kShotStillSpeed = 60.96f;  // cm/s
// Offsets of a shot taken standing and unguarded shrink to a fifth.
constexpr float kShotSettledShare = 0.2f;

KZQUAT ShotAboutZ(int32_t angle) {
    const float half = static_cast<float>(angle) * kAngleToRadians * 0.5f;
    return {0.0f, 0.0f, std::sin(half), std::cos(half)};
}

}  // namespace

ANM_SHOT_SYNTHESIS::ANM_SHOT_SYNTHESIS(ANIMATION_ACTOR* owner, bool left_handed_in, bool defender_in_front)
    : ANM_SYNTHESIS(owner), left_handed(left_handed_in) {
    KZRANDOM* random = KZRandom_GetGlobal();
    const float r = KZRandom_ToUnitFloat(KZRandom_Next(random));
    const float r2 = KZRandom_ToUnitFloat(KZRandom_Next(random));
    pitch_offset = static_cast<int32_t>(r * 5461.0f - 3641.0f);
    yaw_offset = static_cast<int32_t>(r2 * 2366.0f - 1820.0f);
    const KZVECTOR4 v = owner ? owner->velocity : KZVECTOR4{0, 0, 0, 0};
    if (std::sqrt(v.x * v.x + v.z * v.z) < kShotStillSpeed && !defender_in_front) {
        pitch_offset = static_cast<int32_t>(static_cast<float>(pitch_offset) * kShotSettledShare);
        yaw_offset = static_cast<int32_t>(static_cast<float>(yaw_offset) * kShotSettledShare);
    }
}

void ANM_SHOT_SYNTHESIS::Update(float dt) {
    if (!live_shot) return;
    if (AnmSynthesis_StepReleaseRamp(actor, &weight_a, dt)) weight_b = weight_a;
    weight_b = std::clamp(weight_b, 0.0f, 1.0f);
}

void ANM_SHOT_SYNTHESIS::FillCorrections(ANM_SYNTHESIS_CORRECTION* c) {
    if (weight_a <= 0.0f && weight_b <= 0.0f) return;
    float cosine;
    const float ea = KZMath_SinCosQuarterTurns(weight_a, &cosine);
    const float eb = KZMath_SinCosQuarterTurns(weight_b, &cosine);
    const int32_t yaw = static_cast<int32_t>(static_cast<float>(yaw_offset) * eb);
    const KZQUAT pitch = AboutX(static_cast<int32_t>(static_cast<float>(pitch_offset) * ea));
    const KZQUAT shooting_yaw = ShotAboutZ(left_handed ? yaw : -yaw);
    const KZQUAT other_yaw = ShotAboutZ(left_handed ? -yaw : yaw);
    // Entry 7 is the right arm's, 4 the left's.
    Set(c, left_handed ? 4 : 7, KZQuat_Multiply(pitch, shooting_yaw), 1.0f);
    Set(c, left_handed ? 7 : 4, other_yaw, 1.0f);
}
