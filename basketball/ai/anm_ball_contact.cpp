#include "basketball/ai/anm_ball_contact.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "basketball/ai/anm_body_ik.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/math/kzquat.h"

namespace {

constexpr int32_t CONTACT_NAMED_HAND_B = 17;
constexpr int32_t CONTACT_NAMED_HAND_A = 13;

bool ContactIsHold(int32_t type) { return type >= ANM_TOKEN_BALL_FIRST_HAND && type <= ANM_TOKEN_BALL_BOTH_HANDS; }

bool ContactIsContactType(int32_t type) {
    return ContactIsHold(type) || type == ANM_TOKEN_BALL_RELEASE || type == ANM_TOKEN_BALL_KEY;
}

// A token without payload belongs to participant 0, the only one of a
// single-actor animation.
uint32_t ContactParticipantOf(const ANM_TOKEN* token) {
    const uint32_t* payload = Anm_GetTokenPayload(token);
    return payload ? *payload : 0u;
}

bool ContactTokenCounts(const ANM_TOKEN* token, uint32_t participant) {
    return ContactIsContactType(token->type) && ContactParticipantOf(token) == participant;
}

KZVECTOR4 ContactAdd(const KZVECTOR4& a, const KZVECTOR4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, 0.0f}; }
KZVECTOR4 ContactSub(const KZVECTOR4& a, const KZVECTOR4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }
KZVECTOR4 ContactScale(const KZVECTOR4& a, float s) { return {a.x * s, a.y * s, a.z * s, 0.0f}; }
KZVECTOR4 ContactLerp(const KZVECTOR4& a, const KZVECTOR4& b, float w) {
    return {a.x + (b.x - a.x) * w, a.y + (b.y - a.y) * w, a.z + (b.z - a.z) * w, 0.0f};
}
KZQUAT ContactConjugate(const KZQUAT& q) { return {-q.x, -q.y, -q.z, q.w}; }

// Applies f to the seven vectors of a record.
template <typename F>
void ContactEachVector(ANM_PART_RECORD* record, F f) {
    for (KZVECTOR4& part : record->parts) f(part);
    f(record->unscaled);
    f(record->second);
}

// A pose buffer on the stack for one sample.
struct CONTACT_SCRATCH_POSE {
    ANM_POSE_SLOT slots[ANM_MAX_SLOTS];
    ANIMATION_POSE pose;
    CONTACT_SCRATCH_POSE(const ANIMATION_SKELETON* skeleton, const ANM_ANIMATION* animation, float time) {
        pose.skeleton = skeleton;
        pose.slots = slots;
        std::fill(slots, slots + ANM_MAX_SLOTS, ANM_IDENTITY_SLOT);
        if (!animation || !Anm_GetData(animation) || !skeleton) return;
        // Only the bones the record animates: the rest keep the bind pose.
        const int32_t channels = Anm_GetChannelCount(animation);
        const uint64_t animated = channels >= 64 ? ~0ull : (1ull << channels) - 1;
        Anm_SampleAnimation(animation, Anm_WrapTime(time, animation), 1.0f, AnimSkeleton_AllBones(skeleton) & animated,
                            skeleton->channel_map, slots, nullptr);
    }
};

// The participant-th attachment track named "ball", or -1.
int32_t ContactFindBallTrack(const ANM_ANIMATION* animation, uint32_t participant) {
    const string_crc ball = KZStringCrcConst("ball");
    uint32_t seen = 0;
    for (int32_t i = 0; i < Anm_GetAttachmentTrackCount(animation); ++i) {
        if (Anm_GetAttachmentTrackName(animation, i) != ball) continue;
        if (seen++ == participant) return i;
    }
    return -1;
}

// Where the ball sits in a hand that holds it without a prop channel.
KZVECTOR4 ContactDefaultBallOffset(int32_t hand) {
    if (hand == ANM_HAND_B) return {0.8f, -15.8f, 3.7f, 0.0f};
    if (hand == ANM_HAND_A) return {-0.8f, -15.8f, 3.7f, 0.0f};
    return {0.0f, -15.8f, 3.7f, 0.0f};
}

void ContactMidpoint(ANM_CONTACT_RECORD* out, const ANM_CONTACT_RECORD& a, const ANM_CONTACT_RECORD& b) {
    AnmContactRecord_Mix(out, a, b, 0.5f);
}

// The hand chain(s) of a hand code as a unit-body record, each starting from
// the point given per hand (or the hand itself).
void ContactHandRecord(ANM_CONTACT_RECORD* out, const ANIMATION_POSE& pose, int32_t hand, bool with_ball) {
    if (hand == ANM_HAND_B || hand == ANM_HAND_A) {
        const KZVECTOR4 ball = ContactDefaultBallOffset(hand);
        AnimPose_GetPartChainWithRotation(&pose, out, hand == ANM_HAND_B ? CONTACT_NAMED_HAND_B : CONTACT_NAMED_HAND_A,
                                          with_ball ? &ball : nullptr, -1);
    } else if (hand == ANM_HAND_BOTH) {
        ANM_CONTACT_RECORD b, a;
        const KZVECTOR4 ball_b = ContactDefaultBallOffset(ANM_HAND_B);
        const KZVECTOR4 ball_a = ContactDefaultBallOffset(ANM_HAND_A);
        AnimPose_GetPartChainWithRotation(&pose, &b, CONTACT_NAMED_HAND_B, with_ball ? &ball_b : nullptr, -1);
        AnimPose_GetPartChainWithRotation(&pose, &a, CONTACT_NAMED_HAND_A, with_ball ? &ball_a : nullptr, -1);
        ContactMidpoint(out, b, a);
    } else {
        AnmContactRecord_Clear(out);
    }
}

// The ball on the prop channel as a unit-body record; false without one.
bool ContactBallRecord(ANM_CONTACT_RECORD* out, const ANIMATION_POSE& pose, const ANM_ANIMATION* animation, float time,
                       uint32_t participant) {
    const int32_t track = ContactFindBallTrack(animation, participant);
    if (track < 0) return false;
    ANM_TRACK_SAMPLE sample;
    Anm_SampleTrack(animation, Anm_WrapTime(time, animation), 1.0f, track, &sample, nullptr);
    AnimPose_GetBonePartChain(&pose, out, sample.bone, &sample.translation, -1);
    out->rotation = KZQuat_Multiply(out->rotation, sample.rotation);
    return true;
}

// The ball relative to the hand of the code at a time.
void ContactAtTime(ANM_CONTACT_RECORD* out, const ANIMATION_SKELETON* skeleton, const ANM_ANIMATION* animation,
                   float time, int32_t hand, uint32_t participant) {
    AnmContactRecord_Clear(out);
    if (!animation) return;
    CONTACT_SCRATCH_POSE sampled(skeleton, animation, time);
    ANM_CONTACT_RECORD ball;
    if (!ContactBallRecord(&ball, sampled.pose, animation, time, participant)) {
        out->vectors.unscaled = ContactDefaultBallOffset(hand);
        return;
    }
    ANM_CONTACT_RECORD frame;
    ContactHandRecord(&frame, sampled.pose, hand, false);
    // The ball's offset from the hand does not grow with the body.
    float ratios[ANM_BODY_VALUE_COUNT];
    Anm_ComputeBodyScaleRatios(ratios, animation, skeleton);
    const KZVECTOR4 ball_point = AnmPartRecord_Point(ball.vectors, ratios);
    const KZVECTOR4 hand_point = AnmPartRecord_Point(frame.vectors, ratios);
    const KZQUAT inverse = ContactConjugate(frame.rotation);
    out->rotation = KZQuat_Multiply(inverse, ball.rotation);
    out->vectors.unscaled =
        ContactScale(KZQuat_RotateVector(inverse, ContactSub(ball_point, hand_point)), 1.0f / ratios[5]);
}

// The ball point at a key time in the actor's frame at the start time.
void ContactKeyRecord(ANM_PART_RECORD* out, const ANIMATION_SKELETON* skeleton, const ANM_ANIMATION* animation,
                      float start, float key_time, int32_t hand, uint32_t participant) {
    AnmPartRecord_Clear(out);
    if (!animation) return;
    CONTACT_SCRATCH_POSE sampled(skeleton, animation, key_time);
    ANM_CONTACT_RECORD record;
    if (hand != ANM_HAND_NONE || !ContactBallRecord(&record, sampled.pose, animation, key_time, participant))
        ContactHandRecord(&record, sampled.pose, hand, true);
    *out = record.vectors;
    ANM_ROOT_MOTION motion;
    Anm_GetRootMotionDeltaLooped(&motion, animation, start, key_time);
    AnmPartRecord_Turn(out, motion.turn);
    // Root motion grows with the body part 0 and the height, like the scale
    // factor the animator moves an actor by.
    float ratios[ANM_BODY_VALUE_COUNT];
    Anm_ComputeBodyScaleRatios(ratios, animation, skeleton);
    out->parts[0] = ContactAdd(out->parts[0], ContactScale(motion.displacement, 1.0f / (ratios[0] * ratios[5])));
}

struct CONTACT_SOURCE {
    const ANM_ANIMATION* animation;
    float start;
    float rate;
};

// A key record of A, mixed with B's at its own time when a pair plays.
void ContactKeyOfPair(ANM_PART_RECORD* out, const ANIMATION_SKELETON* skeleton, const CONTACT_SOURCE& a, float time_a,
                      const CONTACT_SOURCE* b, float time_b, float weight, int32_t hand, uint32_t participant) {
    ContactKeyRecord(out, skeleton, a.animation, a.start, time_a, hand, participant);
    if (!b) return;
    ANM_PART_RECORD other;
    ContactKeyRecord(&other, skeleton, b->animation, b->start, time_b, hand, participant);
    AnmPartRecord_Lerp(out, *out, other, weight);
}

float ContactTimeTo(float from, float to, float rate) { return rate == 0.0f ? FLT_MAX : (to - from) / rate; }

void BuildTarget(ANIM_TARGET* target, const ANIMATION_SKELETON* skeleton, const CONTACT_SOURCE& a,
                 const CONTACT_SOURCE* b, float weight, ANM_CONTACT_WINDOW window, uint32_t participant) {
    *target = ANIM_TARGET{};
    AnmContactRecord_Clear(&target->second);
    AnmContactRecord_Clear(&target->hand_a);
    AnmContactRecord_Clear(&target->hand_b);
    if (a.rate < 0.0f) {
        std::swap(window.hand_now, window.hand_next);
        std::swap(window.t[0], window.t[2]);
        std::swap(window.t[3], window.t[5]);
    }
    target->hand_start = window.released ? ANM_HAND_NONE : window.hand_now;
    target->hand_end = window.hand_next;

    ContactAtTime(&target->relative, skeleton, a.animation, a.start, target->hand_start, participant);
    if (b) {
        ANM_CONTACT_RECORD other;
        ContactAtTime(&other, skeleton, b->animation, b->start, target->hand_start, participant);
        AnmContactRecord_Mix(&target->relative, target->relative, other, weight);
    }
    // The key points: where the hand that holds the ball then has it.
    ContactKeyOfPair(&target->keys[0], skeleton, a, window.t[0], b, window.t[3], weight, window.hand_now, participant);
    ContactKeyOfPair(&target->keys[1], skeleton, a, window.t[2], b, window.t[5], weight, window.hand_next, participant);
    target->time_since_key0 = a.rate == 0.0f ? FLT_MAX : (a.start - window.t[0]) / a.rate;
    target->time_to_key1 = ContactTimeTo(a.start, window.t[2], a.rate);
    target->time_to_key2 = -FLT_MAX;
    if (window.has_key) {
        ContactKeyOfPair(&target->key2, skeleton, a, window.t[1], b, window.t[4], weight, window.hand_next,
                         participant);
        if (a.rate != 0.0f) target->time_to_key2 = (window.t[1] - a.start) / a.rate;
    }
}

// The nearest time around the start at which a hand closes on the ball.
bool ContactSnapTime(const ANM_ANIMATION* animation, float start, float* out) {
    static constexpr int32_t kBefore[] = {13, 14, 22, 23, 24, 25, 61, 111};
    static constexpr int32_t kAfter[] = {16, 110};
    float best = FLT_MAX;
    for (int32_t type : kBefore)
        if (const ANM_TOKEN* token = Anm_FindLastTokenBeforeTime(animation, type, start))
            if (start - token->time < std::fabs(best - start)) best = token->time;
    for (int32_t type : kAfter)
        if (const ANM_TOKEN* token = Anm_FindTokenAfterTime(animation, type, start))
            if (token->time - start < std::fabs(best - start)) best = token->time;
    if (best == FLT_MAX) return false;
    *out = best;
    return true;
}

float ContactMixTime(float a, float b, float w) {
    if (std::fabs(a) == FLT_MAX || std::fabs(b) == FLT_MAX) return w >= 0.5f ? b : a;
    return a + (b - a) * w;
}

}  // namespace

int32_t ContactToken_HandCode(const ANM_ANIMATION* animation, int32_t type) {
    const bool mirrored = animation && Anm_IsMirrored(animation);
    if (type == ANM_TOKEN_BALL_FIRST_HAND) return mirrored ? ANM_HAND_A : ANM_HAND_B;
    if (type == ANM_TOKEN_BALL_SECOND_HAND) return mirrored ? ANM_HAND_B : ANM_HAND_A;
    if (type == ANM_TOKEN_BALL_BOTH_HANDS) return ANM_HAND_BOTH;
    return ANM_HAND_NONE;
}

int32_t ContactTokens_Collect(const ANM_ANIMATION* animation, ANM_CONTACT_TOKEN* out, int32_t capacity,
                              uint32_t participant) {
    int32_t count = 0;
    auto add = [&](const ANM_TOKEN* token, float shift) {
        if (count < capacity) out[count++] = {token->type, token->time + shift};
    };
    if (!animation) return 0;
    const float duration = animation->duration;
    const bool looping = Anm_IsLooping(animation);
    if (looping) {
        // The previous cycle from its last hold on.
        const ANM_TOKEN* last_hold = nullptr;
        for (const ANM_TOKEN* t = Anm_GetFirstToken(animation); t; t = Anm_GetNextToken(animation, t))
            if (ContactTokenCounts(t, participant) && ContactIsHold(t->type)) last_hold = t;
        for (const ANM_TOKEN* t = last_hold; t; t = Anm_GetNextToken(animation, t))
            if (ContactTokenCounts(t, participant)) add(t, -duration);
    }
    for (const ANM_TOKEN* t = Anm_GetFirstToken(animation); t; t = Anm_GetNextToken(animation, t))
        if (ContactTokenCounts(t, participant)) add(t, 0.0f);
    if (looping) {
        // The next cycle up to its first hold.
        for (const ANM_TOKEN* t = Anm_GetFirstToken(animation); t; t = Anm_GetNextToken(animation, t)) {
            if (!ContactTokenCounts(t, participant)) continue;
            add(t, duration);
            if (ContactIsHold(t->type)) break;
        }
    }
    return count;
}

int32_t ContactWindow_Compute(ANM_CONTACT_WINDOW* window, const ANM_ANIMATION* animation, float time,
                              int32_t default_type, uint32_t participant) {
    *window = ANM_CONTACT_WINDOW{};
    window->hand_now = ANM_HAND_NONE;
    if (!animation) return 0;
    ANM_CONTACT_TOKEN tokens[ANM_CONTACT_TOKEN_CAPACITY];
    const int32_t count = ContactTokens_Collect(animation, tokens, ANM_CONTACT_TOKEN_CAPACITY, participant);
    bool hold_seen = false;
    int32_t i = 0;
    // The hold (or release) in force at the time; before the first hold the
    // walk runs on to it.
    for (; i < count && (tokens[i].time <= time || !hold_seen); ++i) {
        const ANM_CONTACT_TOKEN& token = tokens[i];
        if (ContactIsHold(token.type)) {
            window->hand_now = ContactToken_HandCode(animation, token.type);
            window->t[0] = std::min(time, token.time);
            window->released = 0;
            hold_seen = true;
        } else if (token.type == ANM_TOKEN_BALL_RELEASE) {
            window->released = 1;
            window->t[0] = token.time;
        } else {
            window->t[1] = token.time;
            window->has_key = 1;
        }
    }
    if (!hold_seen) {
        window->hand_now = ContactToken_HandCode(animation, default_type);
        window->t[0] = 0.0f;
    }
    window->hand_next = window->hand_now;
    window->t[2] = window->t[0];
    for (; i < count; ++i) {
        const ANM_CONTACT_TOKEN& token = tokens[i];
        if (ContactIsHold(token.type)) {
            window->hand_next = ContactToken_HandCode(animation, token.type);
            window->t[2] = token.time;
            return 1;
        }
        if (token.type == ANM_TOKEN_BALL_RELEASE) {
            window->t[2] = token.time;
            return 1;
        }
        window->t[1] = token.time;
        window->has_key = 1;
    }
    window->hand_next = window->hand_now;
    window->released = 0;
    window->t[2] = animation->duration;
    return hold_seen || window->has_key;
}

void Anm_PlayAnimationOnTarget(ANIM_TARGET* target, const ANIMATION_SKELETON* skeleton, const ANM_ANIMATION* animation,
                               float start, float rate, int32_t default_type, uint32_t participant, bool snap) {
    ANM_CONTACT_WINDOW window;
    ContactWindow_Compute(&window, animation, start, default_type, participant);
    BuildTarget(target, skeleton, {animation, start, rate}, nullptr, 0.0f, window, participant);
    float contact_time = 0.0f;
    if (snap && !window.released && animation && ContactSnapTime(animation, start, &contact_time))
        ContactAtTime(&target->relative, skeleton, animation, contact_time, target->hand_start, participant);
}

void Anm_PlayPairOnTarget(ANIM_TARGET* target, const ANIMATION_SKELETON* skeleton, const ANM_ANIMATION* a,
                          float start_a, float rate_a, const ANM_ANIMATION* b, float start_b, float rate_b,
                          float weight, int32_t default_type, uint32_t participant) {
    CONTACT_SOURCE first{a, start_a, rate_a};
    CONTACT_SOURCE second{b, start_b, rate_b};
    const bool from_b = weight >= 1.0f;
    ANM_CONTACT_WINDOW window;
    const CONTACT_SOURCE* source = from_b ? &second : &first;
    const CONTACT_SOURCE* other = from_b ? &first : &second;
    if (!ContactWindow_Compute(&window, source->animation, source->start, default_type, participant)) {
        ANM_CONTACT_WINDOW fallback;
        if (ContactWindow_Compute(&fallback, other->animation, other->start, default_type, participant)) {
            window = fallback;
            std::swap(source, other);
        }
    }
    // The other animation's times for the window's keys.
    float converted[3] = {0.0f, 0.0f, 0.0f};
    if (source->rate != 0.0f && other->animation) {
        for (int k = 0; k < 3; ++k) {
            const float t = other->start + (window.t[k] - source->start) / source->rate * other->rate;
            converted[k] = std::clamp(t, 0.0f, other->animation->duration);
        }
        if (!window.has_key) converted[1] = 0.0f;
    }
    ANM_CONTACT_WINDOW placed = window;
    float* times_a = placed.t;
    float* times_b = placed.t + 3;
    const float* own = window.t;
    if (source == &first) {
        std::copy(converted, converted + 3, times_b);
    } else {
        std::copy(own, own + 3, times_b);
        std::copy(converted, converted + 3, times_a);
    }
    BuildTarget(target, skeleton, first, b ? &second : nullptr, weight, placed, participant);
}

void AnimTarget_Advance(ANIM_TARGET* target, float seconds) {
    if (target->time_since_key0 != FLT_MAX) target->time_since_key0 += seconds;
    if (target->time_to_key1 != FLT_MAX) target->time_to_key1 -= seconds;
    if (target->time_to_key2 != -FLT_MAX) target->time_to_key2 -= seconds;
}

void AnimTarget_ComputeAdjustedPoints(const ANIM_TARGET* target, ANM_TARGET_POINT* out, const ANIMATION_POSE* pose,
                                      const float body[ANM_BODY_VALUE_COUNT]) {
    KZQUAT rotation = {0, 0, 0, 1};
    KZVECTOR4 point;
    if (target->hand_start == ANM_HAND_NONE) {
        KZVECTOR4 a = AnmPartRecord_Point(target->keys[0], body);
        KZVECTOR4 b = AnmPartRecord_Point(target->keys[1], body);
        float d = target->time_since_key0;
        float e = target->time_to_key1;
        if (target->time_to_key2 != -FLT_MAX) {
            const KZVECTOR4 key = AnmPartRecord_Point(target->key2, body);
            if (target->time_to_key2 >= 0.0f) {
                b = key;
                e = target->time_to_key2;
            } else {
                a = key;
                d = -target->time_to_key2;
            }
        }
        if (d == FLT_MAX || e == FLT_MAX) {
            point = a;  // a stopped animation: the ball stays at its first key
        } else {
            // A ballistic flight from A to B taking d + e seconds.
            const float span = d + e;
            KZVECTOR4 velocity = span > 0.0f ? ContactScale(ContactSub(b, a), 1.0f / span) : KZVECTOR4{0, 0, 0, 0};
            velocity.y += ANM_BALL_HALF_GRAVITY * span;
            point = ContactAdd(a, ContactScale(velocity, d));
            point.y -= ANM_BALL_HALF_GRAVITY * d * d;
        }
    } else {
        ANIM_IK_TRANSFORM hand;
        if (target->hand_start == ANM_HAND_B || target->hand_start == ANM_HAND_A) {
            Anm_GetNamedBoneTransform(pose, &hand,
                                      target->hand_start == ANM_HAND_B ? CONTACT_NAMED_HAND_B : CONTACT_NAMED_HAND_A,
                                      nullptr, -1, body);
        } else if (target->hand_start == ANM_HAND_BOTH) {
            ANIM_IK_TRANSFORM other;
            Anm_GetNamedBoneTransform(pose, &hand, CONTACT_NAMED_HAND_B, nullptr, -1, body);
            Anm_GetNamedBoneTransform(pose, &other, CONTACT_NAMED_HAND_A, nullptr, -1, body);
            hand.position = ContactLerp(hand.position, other.position, 0.5f);
            hand.rotation = {0, 0, 0, 1};
        } else {
            hand.rotation = target->second.rotation;
            hand.position = AnmPartRecord_Point(target->second.vectors, body);
        }
        rotation = KZQuat_Multiply(hand.rotation, target->relative.rotation);
        point = ContactAdd(hand.position,
                           KZQuat_RotateVector(hand.rotation, AnmPartRecord_Point(target->relative.vectors, body)));
    }
    out->rotation = KZQuat_Multiply(target->second.rotation, rotation);
    out->point = ContactAdd(point, AnmPartRecord_Point(target->offset, body));
}

void AnimTarget_GetContact(const ANIM_TARGET* target, ANM_CONTACT_RECORD* out, const ANIMATION_POSE* pose) {
    if (target->hand_start == ANM_HAND_NONE) {
        out->rotation = KZQuat_Multiply(target->second.rotation, target->relative.rotation);
        AnmContactRecord_Compose(&out->vectors, target->second.rotation, target->relative.vectors,
                                 target->second.vectors);
        return;
    }
    ContactHandRecord(out, *pose, target->hand_start, false);
}

void AnimTarget_CopyContact(ANIM_TARGET* target, const ANIMATION_POSE* pose) {
    AnimPose_GetPartChainWithRotation(pose, &target->hand_b, CONTACT_NAMED_HAND_B, nullptr, -1);
    AnimPose_GetPartChainWithRotation(pose, &target->hand_a, CONTACT_NAMED_HAND_A, nullptr, -1);
}

void AnimTarget_Blend(ANIM_TARGET* out, const ANIM_TARGET* a, const ANIM_TARGET* b, const ANIMATION_POSE* pose,
                      float w) {
    if (w <= 0.0f || w >= 1.0f) {
        const ANIM_TARGET copy = w <= 0.0f ? *a : *b;
        *out = copy;
    } else {
        ANIM_TARGET mixed = *a;
        AnmContactRecord_Mix(&mixed.relative, a->relative, b->relative, w);
        AnmContactRecord_Mix(&mixed.second, a->second, b->second, w);
        AnmPartRecord_Lerp(&mixed.offset, a->offset, b->offset, w);
        for (int k = 0; k < 2; ++k) AnmPartRecord_Lerp(&mixed.keys[k], a->keys[k], b->keys[k], w);
        AnmPartRecord_Lerp(&mixed.key2, a->key2, b->key2, w);
        mixed.time_since_key0 = ContactMixTime(a->time_since_key0, b->time_since_key0, w);
        mixed.time_to_key1 = ContactMixTime(a->time_to_key1, b->time_to_key1, w);
        mixed.time_to_key2 = ContactMixTime(a->time_to_key2, b->time_to_key2, w);
        const bool one_and_both = (a->hand_start == ANM_HAND_BOTH) != (b->hand_start == ANM_HAND_BOTH) &&
                                  a->hand_start != ANM_HAND_NONE && b->hand_start != ANM_HAND_NONE;
        if (a->hand_start == b->hand_start)
            mixed.hand_start = a->hand_start;
        else if (one_and_both)
            mixed.hand_start = w >= 0.5f ? b->hand_start : a->hand_start;
        else
            mixed.hand_start = ANM_HAND_NONE;  // the hands disagree: the ball flies between the mixed points
        *out = mixed;
    }
    out->hand_end = w >= 0.5f ? b->hand_end : a->hand_end;
    if (pose) AnimTarget_CopyContact(out, pose);
}

void AnmContactRecord_Rebase(ANM_CONTACT_RECORD* out, const ANM_CONTACT_RECORD& record,
                             const ANM_CONTACT_RECORD& frame) {
    const KZQUAT inverse = ContactConjugate(frame.rotation);
    ANM_CONTACT_RECORD result;
    result.rotation = KZQuat_Multiply(inverse, record.rotation);
    for (int k = 0; k < 5; ++k)
        result.vectors.parts[k] =
            KZQuat_RotateVector(inverse, ContactSub(record.vectors.parts[k], frame.vectors.parts[k]));
    result.vectors.unscaled = KZQuat_RotateVector(inverse, ContactSub(record.vectors.unscaled, frame.vectors.unscaled));
    result.vectors.second = KZQuat_RotateVector(inverse, ContactSub(record.vectors.second, frame.vectors.second));
    *out = result;
}

void AnmContactRecord_Mix(ANM_CONTACT_RECORD* out, const ANM_CONTACT_RECORD& a, const ANM_CONTACT_RECORD& b, float w) {
    const KZQUAT rotation = KZQuat_Slerp(a.rotation, b.rotation, w);
    AnmPartRecord_Lerp(&out->vectors, a.vectors, b.vectors, w);
    out->rotation = rotation;
}

void AnmPartRecord_Lerp(ANM_PART_RECORD* out, const ANM_PART_RECORD& a, const ANM_PART_RECORD& b, float w) {
    ANM_PART_RECORD result;
    for (int k = 0; k < 5; ++k) result.parts[k] = ContactLerp(a.parts[k], b.parts[k], w);
    result.unscaled = ContactLerp(a.unscaled, b.unscaled, w);
    result.second = ContactLerp(a.second, b.second, w);
    *out = result;
}

void AnmPartRecord_Turn(ANM_PART_RECORD* record, int32_t angle) {
    ContactEachVector(record, [angle](KZVECTOR4& v) {
        const float y = v.y;
        v = Anm_TurnXZ(v, angle);
        v.y = y;
    });
}

void AnmContactRecord_Compose(ANM_PART_RECORD* out, const KZQUAT& rotation, const ANM_PART_RECORD& record,
                              const ANM_PART_RECORD& offsets) {
    ANM_PART_RECORD result;
    for (int k = 0; k < 5; ++k)
        result.parts[k] = ContactAdd(KZQuat_RotateVector(rotation, record.parts[k]), offsets.parts[k]);
    result.unscaled = ContactAdd(KZQuat_RotateVector(rotation, record.unscaled), offsets.unscaled);
    result.second = ContactAdd(KZQuat_RotateVector(rotation, record.second), offsets.second);
    *out = result;
}
