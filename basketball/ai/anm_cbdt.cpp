#include "basketball/ai/anm_cbdt.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "basketball/ai/animation_actor.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/anm_events.h"
#include "basketball/ai/anm_player_skeleton.h"
#include "kzlibrary/math/kzquat.h"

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

namespace {
void SampleReferenceSlots(const ANM_ANIMATION* animation, float time, ANM_POSE_SLOT* slots);
}  // namespace

KZVECTOR4 Anm_GetReferencePointAtTime(const ANM_ANIMATION* animation, float time, int32_t point) {
    const ANIMATION_SKELETON* skeleton = AnimSkeleton_GetPlayerSkeleton();
    ANM_POSE_SLOT slots[ANM_MAX_SLOTS];
    SampleReferenceSlots(animation, time, slots);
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

// ---------------------------------------------------------------------------
// Catching up on tokens

namespace {

bool g_rumble_gate_open = true;

bool CatchUpRunsReaction(int32_t type) {
    return IsBallHand(type) || type == 21 || type == 38 || type == 39 || type == 81 || (type >= 96 && type <= 98);
}

void CatchUpReact(const ANM_TOKEN* token, const ANM_ANIMATION* animation, ANIMATION_ACTOR* actor) {
    const ANM_TOKEN_REACTION* reaction = Anm_GetTokenReaction(token->type);
    if (reaction && reaction->callback) reaction->callback(token, animation, actor, reaction);
}

}  // namespace

bool Anm_IsRumbleGateOpen() { return g_rumble_gate_open; }

void Anm_RunBallHandTokensUpTo(ANIMATION_ACTOR* actor, const ANM_ANIMATION* animation, float time) {
    if (!animation) return;
    g_rumble_gate_open = false;
    bool ran_ball_hand = false;
    const ANM_TOKEN* t = Anm_GetFirstToken(animation);
    for (; t && t->time < time; t = Anm_GetNextToken(animation, t)) {
        if (t->type == 47) AnimActor_UpdateBallHand(actor, t);
        if (!CatchUpRunsReaction(t->type)) continue;
        ran_ball_hand |= IsBallHand(t->type);
        CatchUpReact(t, animation, actor);
    }
    // Without an earlier hand the first later one says who holds the ball.
    for (; t && !ran_ball_hand; t = Anm_GetNextToken(animation, t)) {
        if (!IsBallHand(t->type)) continue;
        CatchUpReact(t, animation, actor);
        ran_ball_hand = true;
    }
    g_rumble_gate_open = true;
}

// ---------------------------------------------------------------------------
// Reference poses and trajectories

namespace {

// The bones an animation animates on the player skeleton: slots beyond its
// channels keep the bind pose.
uint64_t ReferenceMask(const ANM_ANIMATION* animation) {
    const int32_t channels = std::min(Anm_GetChannelCount(animation), ANM_REFERENCE_BONE_COUNT);
    return channels >= 64 ? ~0ull : (1ull << channels) - 1;
}

void SampleReferenceSlots(const ANM_ANIMATION* animation, float time, ANM_POSE_SLOT* slots) {
    std::fill(slots, slots + ANM_MAX_SLOTS, ANM_IDENTITY_SLOT);
    if (!animation || !Anm_GetData(animation)) return;
    const ANIMATION_SKELETON* skeleton = AnimSkeleton_GetPlayerSkeleton();
    Anm_SampleAnimation(animation, time, 1.0f, ReferenceMask(animation), skeleton->channel_map, slots, nullptr);
}

void ReferenceSlotsToModel(const ANM_POSE_SLOT* slots, KZMATRIX* out) {
    const ANIMATION_SKELETON* skeleton = AnimSkeleton_GetPlayerSkeleton();
    KZMATRIX local[ANM_REFERENCE_BONE_COUNT];
    Anm_PoseToMatrices(local, slots, ANM_REFERENCE_BONE_COUNT);
    const KZMATRIX identity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    AnimSkeleton_ToWorld(skeleton, out, local, identity);
}

}  // namespace

void Anm_SampleReferencePose(const ANM_ANIMATION* animation, float time, KZMATRIX* out) {
    ANM_POSE_SLOT slots[ANM_MAX_SLOTS];
    SampleReferenceSlots(animation, time, slots);
    ReferenceSlotsToModel(slots, out);
}

void Anm_SampleReferencePoseBlend(const ANM_ANIMATION* a, const ANM_ANIMATION* b, float time_a, float time_b,
                                  float weight, uint64_t mask, KZMATRIX* out) {
    ANM_POSE_SLOT first[ANM_MAX_SLOTS], second[ANM_MAX_SLOTS];
    SampleReferenceSlots(a, time_a, first);
    SampleReferenceSlots(b, time_b, second);
    const ANIMATION_SKELETON* skeleton = AnimSkeleton_GetPlayerSkeleton();
    Anm_BlendPoses(first, second, mask & AnimSkeleton_AllBones(skeleton), skeleton->channel_map, weight, first);
    ReferenceSlotsToModel(first, out);
}

void Anm_GetReferenceBoneRotation(const ANM_POSE_SLOT* bones, int32_t point, KZQUAT* out) {
    const ANIMATION_SKELETON* skeleton = AnimSkeleton_GetPlayerSkeleton();
    const ANIMATION_POSE pose{skeleton, const_cast<ANM_POSE_SLOT*>(bones)};
    *out = AnimPose_GetChainRotation(&pose, AnimSkeleton_GetNamedBone(skeleton, point), -1);
}

KZVECTOR4 Anm_GetReferencePointAfterRootMotion(const ANM_ANIMATION* animation, float time_a, float time_b,
                                               int32_t point) {
    const KZVECTOR4 at_b = Anm_GetReferencePointAtTime(animation, time_b, point);
    ANM_ROOT_MOTION motion;
    Anm_GetRootMotionDeltaLooped(&motion, animation, time_a, time_b);
    const KZVECTOR4 turned = Anm_TurnXZ(at_b, motion.turn);
    return {turned.x + motion.displacement.x, turned.y, turned.z + motion.displacement.z, 0.0f};
}

KZVECTOR4 Anm_GetParticipantDisplacement(ANM_MULTI_ANIMATION* multi, int32_t participant, float time_a,
                                         float time_b) {
    const ANM_ANIMATION* animation = Anm_GetParticipantAnimation(multi, participant);
    if (!animation) return {0, 0, 0, 0};
    ANM_ROOT_MOTION motion;
    Anm_GetRootMotionDeltaLooped(&motion, animation, time_a, time_b);
    const int32_t start = static_cast<int32_t>(multi->Participants()[participant].direction);
    return Anm_TurnXZ(motion.displacement, start);
}

void Anm_GetParticipantPlacement(ANM_MULTI_ANIMATION* multi, int32_t participant, float time, KZVECTOR4* position,
                                 int32_t* angle) {
    *position = {0, 0, 0, 0};
    *angle = 0;
    const ANM_ANIMATION* lead = Anm_GetParticipantAnimation(multi, 0);
    const ANM_ANIMATION* own = Anm_GetParticipantAnimation(multi, participant);
    if (!lead || !own) return;
    const ANM_MULTI_PARTICIPANT& entry = multi->Participants()[participant];
    ANM_ROOT_MOTION lead_motion;
    Anm_GetRootMotionDeltaLooped(&lead_motion, lead, 0.0f, std::min({time, lead->duration, own->duration}));
    const KZVECTOR4 moved = Anm_GetParticipantDisplacement(multi, participant, 0.0f, time);
    *position = {entry.x + lead_motion.displacement.x + moved.x, 0.0f, entry.z + lead_motion.displacement.z + moved.z,
                 0.0f};
    *angle = lead_motion.turn + static_cast<int32_t>(entry.direction);
}

// ---------------------------------------------------------------------------
// Contact points

const ANM_CONTACT_POINT ANM_CONTACT_POINTS[ANM_CONTACT_POINT_COUNT] = {
    {ANM_NAMED_FOOT_B, {3, -8, 24, 0}},
    {ANM_NAMED_FOOT_B, {-1, -8, -7, 0}},
    {ANM_NAMED_FOOT_A, {-3, -8, 24, 0}},
    {ANM_NAMED_FOOT_A, {1, -8, -7, 0}},
};

KZVECTOR4 Anm_GetContactPoint(ANIMATION_ACTOR* actor, int32_t index) {
    if (index < 0 || index >= ANM_CONTACT_POINT_COUNT || !actor->animator) return actor->position;
    ANIMATION_ANIMATOR* animator = actor->animator;
    animator->UpdatePose(0, 0);
    const ANM_CONTACT_POINT& contact = ANM_CONTACT_POINTS[index];
    // The offset grows with the actor: height scale times skeleton scale.
    const float size = actor->body_scales[5] * animator->scale_factor;
    const KZVECTOR4 offset = {contact.offset.x * size, contact.offset.y * size, contact.offset.z * size, 0.0f};
    KZVECTOR4 local;
    Anm_GetBoneRootPosition(&animator->current.pose, &local, contact.named_slot, &offset, -1, actor->body_scales);
    const KZVECTOR4 turned = Anm_TurnXZ(local, actor->direction);
    return {actor->position.x + turned.x, actor->position.y + turned.y, actor->position.z + turned.z, 1.0f};
}

void Anm_GetContactPoints(ANIMATION_ACTOR* actor, KZVECTOR4 out[ANM_CONTACT_POINT_COUNT]) {
    for (int32_t i = 0; i < ANM_CONTACT_POINT_COUNT; ++i) out[i] = Anm_GetContactPoint(actor, i);
}

// ---------------------------------------------------------------------------
// Stride phases

namespace {

// The two feet's z difference now and its change over the look-ahead.
void StrideFeet(const ANM_ANIMATION* animation, float time, float* now, float* change) {
    const float t = std::max(0.0f, std::min(time, animation->duration - kStrideLookAhead));
    auto difference = [animation](float at) {
        return Anm_GetReferencePointAtTime(animation, at, ANM_NAMED_FOOT_A).z -
               Anm_GetReferencePointAtTime(animation, at, ANM_NAMED_FOOT_B).z;
    };
    *now = difference(t);
    *change = difference(t + kStrideLookAhead) - *now;
}

}  // namespace

float Anm_GetCurrentStridePhase(ANIMATION_ACTOR* actor) {
    const ANIMATION_ANIMATOR* animator = actor->animator;
    const ANM_ANIMATION* animation = animator ? animator->primary.animation : nullptr;
    if (!animation) return 0.0f;
    const float time = animator->primary.time;
    if (!Anm_IsLooping(animation)) return Anm_EstimateStridePhase(animation, nullptr, time);
    const float cycle = animation->duration / static_cast<float>(Anm_GetCycleCount(animation));
    if (cycle <= 0.0f) return 0.0f;
    float phase = time / cycle - std::floor(time / cycle);
    if (Anm_IsMirrored(animation)) phase = phase >= 0.5f ? phase - 0.5f : phase + 0.5f;
    return phase;
}

float Anm_FindPhaseMatch(ANIMATION_ACTOR* actor, const float* phases, int32_t count, float step, float limit) {
    const float current = Anm_GetCurrentStridePhase(actor);
    float best_time = 0.0f, best = FLT_MAX;
    for (int32_t i = 0; i < count; ++i) {
        const float time = i * step;
        if (phases[i] < 0.0f || time > limit) break;
        const float distance = std::fabs(phases[i] - current);
        if (distance < best) {
            best = distance;
            best_time = time;
        }
    }
    return best_time;
}

float Anm_GetPhaseDistanceAtTime(ANIMATION_ACTOR* actor, const float* phases, int32_t count, float step, float time) {
    if (step <= 0.0f || time < 0.0f) return INFINITY;
    const float position = time / step;
    const int32_t i = static_cast<int32_t>(position);
    if (i >= count) return INFINITY;
    const int32_t j = std::min(i + 1, count - 1);
    if (phases[i] < 0.0f || phases[j] < 0.0f) return INFINITY;
    const float phase = phases[i] + (phases[j] - phases[i]) * (position - static_cast<float>(i));
    return std::fabs(phase - Anm_GetCurrentStridePhase(actor));
}

int32_t Anm_AreStridesCompatible(ANIMATION_ACTOR* actor, const ANM_ANIMATION* a, const ANM_ANIMATION* b,
                                 float time_a) {
    if (!a || !b || !actor->animator) return 0;
    float now_a, change_a, now_b, change_b;
    StrideFeet(a, time_a, &now_a, &change_a);
    StrideFeet(b, actor->animator->primary.time, &now_b, &change_b);
    const bool same_direction = (change_a > 0.0f) == (change_b > 0.0f);
    const bool same_lead = (now_a > 0.0f) == (now_b > 0.0f);
    // The two feet's spreads, taken as a 2-D point each.
    const float apart = std::hypot(now_a - now_b, change_a - change_b);
    return same_direction && same_lead && apart <= 60.96f ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Direction limits

namespace {

KZVECTOR4 LimitCross(const KZVECTOR4& a, const KZVECTOR4& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}
float LimitDot(const KZVECTOR4& a, const KZVECTOR4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
KZVECTOR4 LimitNormalize(const KZVECTOR4& v) {
    const float n = std::sqrt(LimitDot(v, v));
    return n > 0.0f ? KZVECTOR4{v.x / n, v.y / n, v.z / n, 0.0f} : v;
}

// +1 or -1: the way the polygon turns around its centre.
float LimitWinding(const ANM_LIMIT_POLYGON* polygon) {
    return LimitDot(polygon->centre, LimitCross(polygon->directions[0], polygon->directions[1])) > 0.0f ? 1.0f : -1.0f;
}

// The nearest point of the arc from a to b to a direction (all unit).
KZVECTOR4 LimitNearestOnArc(const KZVECTOR4& a, const KZVECTOR4& b, const KZVECTOR4& direction) {
    const KZVECTOR4 normal = LimitNormalize(LimitCross(a, b));
    const float off = LimitDot(direction, normal);
    KZVECTOR4 p = LimitNormalize({direction.x - normal.x * off, direction.y - normal.y * off,
                                  direction.z - normal.z * off, 0.0f});
    // Inside the arc when p lies on the b side of a and the a side of b.
    if (LimitDot(LimitCross(a, p), normal) < 0.0f) return a;
    if (LimitDot(LimitCross(p, b), normal) < 0.0f) return b;
    return p;
}

}  // namespace

int32_t AnmLimit_IsConvex(const ANM_LIMIT_POLYGON* polygon) {
    const int32_t n = polygon->count;
    if (n < 3 || n > ANM_LIMIT_MAX_DIRECTIONS) return 0;
    for (int32_t i = 0; i < n; ++i)
        if (LimitDot(polygon->directions[i], polygon->directions[i]) == 0.0f) return 0;
    const float winding = LimitWinding(polygon);
    for (int32_t i = 0; i < n; ++i) {
        const KZVECTOR4 turn = LimitCross(polygon->directions[i], polygon->directions[(i + 1) % n]);
        if (LimitDot(polygon->centre, turn) * winding <= 0.0f) return 0;
    }
    return 1;
}

int32_t AnmLimit_Clamp(const ANM_LIMIT_POLYGON* polygon, const KZVECTOR4& direction, KZVECTOR4* out,
                       KZQUAT* rotation) {
    *out = direction;
    *rotation = {0, 0, 0, 1};
    if (!AnmLimit_IsConvex(polygon)) return 0;
    const int32_t n = polygon->count;
    const float winding = LimitWinding(polygon);
    const KZVECTOR4 d = LimitNormalize(direction);
    bool inside = true;
    for (int32_t i = 0; i < n && inside; ++i)
        inside = LimitDot(LimitCross(polygon->directions[i], polygon->directions[(i + 1) % n]), d) * winding >= 0.0f;
    if (inside) return 0;
    KZVECTOR4 best = d;
    float best_dot = -2.0f;
    for (int32_t i = 0; i < n; ++i) {
        const KZVECTOR4 a = LimitNormalize(polygon->directions[i]);
        const KZVECTOR4 b = LimitNormalize(polygon->directions[(i + 1) % n]);
        const KZVECTOR4 p = LimitNearestOnArc(a, b, d);
        if (LimitDot(p, d) > best_dot) {
            best_dot = LimitDot(p, d);
            best = p;
        }
    }
    *out = best;
    *rotation = KZQuat_FromToRotation(d, best);
    return 1;
}
