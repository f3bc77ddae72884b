// Ball contact windows and animation targets. Animations that take, hold,
// pass or release the ball say with tokens which hand holds it when; a
// contact window is that hold around a time, and an animation target keeps
// the hand and ball points at the window's key times in a body-independent
// form, moved by the root motion, so the ball can be put into the right hand
// of any body or flown on an arc between two key points.
#pragma once

#include <cstdint>

#include "basketball/ai/anm_skeleton.h"

// Contact token types.
constexpr int32_t ANM_TOKEN_BALL_FIRST_HAND = 18;
constexpr int32_t ANM_TOKEN_BALL_SECOND_HAND = 19;
constexpr int32_t ANM_TOKEN_BALL_BOTH_HANDS = 20;
constexpr int32_t ANM_TOKEN_BALL_RELEASE = 21;
constexpr int32_t ANM_TOKEN_BALL_KEY = 47;

// Hand codes.
constexpr int32_t ANM_HAND_NONE = 1;  // the ball is free (or on the "ball" prop channel)
constexpr int32_t ANM_HAND_B = 2;     // the hand of named bone 17
constexpr int32_t ANM_HAND_A = 3;     // the hand of named bone 13
constexpr int32_t ANM_HAND_BOTH = 4;

// Half the gravity of the ball's flight, cm/s^2.
constexpr float ANM_BALL_HALF_GRAVITY = 487.68f;
constexpr int32_t ANM_CONTACT_TOKEN_CAPACITY = 64;

struct ANM_CONTACT_TOKEN {
    int32_t type;
    float time;
};

struct ANM_CONTACT_WINDOW {
    float t[6];  // start, key, end in the animation's time; the same three in a paired animation's
    int32_t hand_now;
    int32_t hand_next;
    int32_t released;
    int32_t has_key;
};

struct ANIM_TARGET {
    int32_t hand_start;
    int32_t hand_end;
    ANM_CONTACT_RECORD relative;  // the ball in the hand's frame, unit body
    ANM_CONTACT_RECORD second;
    ANM_PART_RECORD offset;
    ANM_PART_RECORD keys[2];  // ball points at key 0 and key 1, in the actor's frame at the start
    float time_since_key0;
    float time_to_key1;
    float time_to_key2;  // lowest float without a third key
    ANM_PART_RECORD key2;
    ANM_CONTACT_RECORD hand_b;  // named bone 17
    ANM_CONTACT_RECORD hand_a;  // named bone 13
};

struct ANM_TARGET_POINT {
    KZQUAT rotation;
    KZVECTOR4 point;
};

// The hand code a hold token gives (mirroring swaps the hands); 1 for any
// other type.
int32_t ContactToken_HandCode(const ANM_ANIMATION* animation, int32_t type);
// The contact tokens of a participant in time order, the neighbouring
// cycles' holds included for a looping animation; answers the count.
int32_t ContactTokens_Collect(const ANM_ANIMATION* animation, ANM_CONTACT_TOKEN* out, int32_t capacity,
                              uint32_t participant);
// Non-zero when the window got an end from a hand change, a release or a key.
int32_t ContactWindow_Compute(ANM_CONTACT_WINDOW* window, const ANM_ANIMATION* animation, float time,
                              int32_t default_type, uint32_t participant);

void Anm_PlayAnimationOnTarget(ANIM_TARGET* target, const ANIMATION_SKELETON* skeleton, const ANM_ANIMATION* animation,
                               float start, float rate, int32_t default_type, uint32_t participant, bool snap);
// Two animations mixed by the weight (B's share); the window comes from A (B
// first when the weight is at least 1) and is converted into the other's time.
void Anm_PlayPairOnTarget(ANIM_TARGET* target, const ANIMATION_SKELETON* skeleton, const ANM_ANIMATION* a,
                          float start_a, float rate_a, const ANM_ANIMATION* b, float start_b, float rate_b,
                          float weight, int32_t default_type, uint32_t participant);
// Moves the target's clock: the key times count from now.
void AnimTarget_Advance(ANIM_TARGET* target, float seconds);
// The ball's rotation and point for an actual body in the actor's frame.
void AnimTarget_ComputeAdjustedPoints(const ANIM_TARGET* target, ANM_TARGET_POINT* out, const ANIMATION_POSE* pose,
                                      const float body[ANM_BODY_VALUE_COUNT]);
// The hand contact as a record: the stored one for a free ball, else the
// pose's hand chain (both hands: their midpoint).
void AnimTarget_GetContact(const ANIM_TARGET* target, ANM_CONTACT_RECORD* out, const ANIMATION_POSE* pose);
void AnimTarget_CopyContact(ANIM_TARGET* target, const ANIMATION_POSE* pose);
void AnimTarget_Blend(ANIM_TARGET* out, const ANIM_TARGET* a, const ANIM_TARGET* b, const ANIMATION_POSE* pose,
                      float w);

// Record arithmetic.
void AnmContactRecord_Rebase(ANM_CONTACT_RECORD* out, const ANM_CONTACT_RECORD& record,
                             const ANM_CONTACT_RECORD& frame);
void AnmContactRecord_Mix(ANM_CONTACT_RECORD* out, const ANM_CONTACT_RECORD& a, const ANM_CONTACT_RECORD& b, float w);
void AnmPartRecord_Lerp(ANM_PART_RECORD* out, const ANM_PART_RECORD& a, const ANM_PART_RECORD& b, float w);
void AnmPartRecord_Turn(ANM_PART_RECORD* record, int32_t angle);
void AnmContactRecord_Compose(ANM_PART_RECORD* out, const KZQUAT& rotation, const ANM_PART_RECORD& record,
                              const ANM_PART_RECORD& offsets);
