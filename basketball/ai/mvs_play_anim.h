// States that play one animation and hand the actor back: in place
// (MVS_PLAY_ANIM_STATE), or carried to a target while it plays
// (MVS_PLAY_AUGMENTED_ANIM_STATE). They are given to an actor directly,
// never made from a request.
#pragma once

#include <cstdint>

#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_state_identity.h"

struct ANM_ANIMATION;

// Set in the game's motion flags while a one-animation state plays.
constexpr uint64_t MVS_QBL_ONE_ANIMATION = 0x8000ull;
// A stick push above this strength ends an interruptible animation.
constexpr float MVS_PLAY_ANIM_INTERRUPT_STRENGTH = 0.25f;
constexpr uint32_t MVS_PLAY_ANIM_PUSH_IGNORED_FLAG = 0x10;
constexpr float MVS_PLAY_ANIM_BLEND = 1.0f / 3.0f;

class MVS_PLAY_ANIM_STATE : public MVS_QBL_STATE {
    MVS_STATE_IDENTITY(MVS_PLAY_ANIM_STATE, MVS_QBL_STATE)
    uint32_t GetStateNameHash() const override { return KZStringCrcConst("Play Anim State"); }
    int32_t GetStateType() const override { return 1; }
    static MVS_STATE* Create(AI_ACTOR* actor) { return AI_New<MVS_PLAY_ANIM_STATE>(actor); }
    void Start() override;
    void Update() override;
    void End() override;

    float rate = 1.0f;
    // Negative: where the actor's current pose matches.
    float start_time = 0.0f;
    const ANM_ANIMATION* animation = nullptr;
    int32_t interruptible = 0;
};

class MVS_PLAY_AUGMENTED_ANIM_STATE : public MVS_QBL_STATE {
    MVS_STATE_IDENTITY(MVS_PLAY_AUGMENTED_ANIM_STATE, MVS_QBL_STATE)
    uint32_t GetStateNameHash() const override { return KZStringCrcConst("Play Augmented Anim State"); }
    int32_t GetStateType() const override { return 1; }
    static MVS_STATE* Create(AI_ACTOR* actor) { return AI_New<MVS_PLAY_AUGMENTED_ANIM_STATE>(actor); }
    void Start() override;

    float rate = 1.0f;
    const ANM_ANIMATION* animation = nullptr;
    float slide_duration = 0.0f;
    float start_time = 0.0f;
    KZVECTOR4 start_position{0, 0, 0, 1};
    int32_t start_direction = 0;
    KZVECTOR4 target{0, 0, 0, 0};
    int32_t mode = 0;
    int32_t option = 0;
};

// Plays the animation in a one-animation state unless the actor is locked;
// 0 without an animation (nothing changes).
int32_t Mvs_PlayAnimationState(AI_ACTOR* actor, const ANM_ANIMATION* animation, float rate, int32_t interruptible,
                               float start_time);
// The slide lasts the given time, or without one the clip's length less
// 0.3 s but at least 0.2 s; never under 0.01 s.
float Mvs_AugmentedSlideDuration(float requested, float animation_length);
int32_t Mvs_PlayAugmentedAnimationState(AI_ACTOR* actor, const ANM_ANIMATION* animation, float rate,
                                        const KZVECTOR4& target, int32_t mode, float slide_duration,
                                        float start_time, int32_t option);
bool Mvs_IsPlayAnimState(MVS_STATE* state);
bool Mvs_IsInPlayAnimState(AI_ACTOR* actor);
bool Mvs_IsPlayAugmentedAnimState(MVS_STATE* state);
bool Mvs_IsPlayingAugmentedAnim(AI_ACTOR* actor);
// Whether a stick push of that strength ends an interruptible animation.
bool Mvs_PlayAnimPushEnds(float strength, uint32_t request_flags);

// A cheerleader or mascot may be cut off unless his locked animation is
// between its hold tokens (43 and 44) or he is colliding or moving.
int32_t Mvs_IsPerformerInterruptible(AI_ACTOR* actor);
int32_t Mvs_IsSidelinePerformerInterruptible(AI_ACTOR* actor);
