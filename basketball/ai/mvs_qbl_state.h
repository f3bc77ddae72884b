// The game's layer over the motion-state base: every state of the game
// derives from MVS_QBL_STATE, and every actor of the game carries
// MVS_QBL_ACTOR_DATA, which adds the locomotion record and the player's
// move bookkeeping to the shared motion data.
#pragma once

#include <cstdint>

#include "basketball/ai/mvs_state.h"

struct MVS_MOTION_RECORD;

// Animation token type of a ball contact: the states' ball handling.
constexpr int32_t MVS_BALL_TOKEN_TYPE = 61;

class MVS_QBL_STATE : public MVS_STATE {
public:
    static constexpr KZCLASSID ClassId = KZStringCrcConst("MVS_QBL_STATE");
    KZCLASSID* GetClassId(KZCLASSID* out) const override;
    KZBASECLASS* IsKindOf(KZCLASSID id) override;

    explicit MVS_QBL_STATE(AI_ACTOR* owner);

    // A ball-contact token goes to HandleBallToken; other tokens are the
    // concrete states' business.
    void AnimTokenHit(const ANIMATION_EVENT* event) override;
    // Leaves the actor's locomotion and its one-shot motion flags clean for
    // whatever state follows.
    void End() override;
    // Forgets the player's pending animation, then returns the actor to the
    // state its controller asks for (its default state when it asks for none).
    int32_t AnimOver(const ANIMATION_EVENT* event, MVS_REQUEST_ID request) override;
    virtual void HandleBallToken(const ANIMATION_EVENT* event) { (void)event; }
};

// The reaction a state keeps for a player's reaction to another actor.
struct MVS_REACTION_RECORD {
    int32_t kind = 0;
    int32_t level = 0;
    float time = 0.0f;
};

class MVS_QBL_ACTOR_DATA : public MVS_ACTOR_DATA {
    KZ_CLASS("MVS_QBL_ACTOR_DATA", MVS_ACTOR_DATA)

    MVS_QBL_ACTOR_DATA();
    ~MVS_QBL_ACTOR_DATA() override;
    MVS_QBL_ACTOR_DATA(const MVS_QBL_ACTOR_DATA&) = delete;
    MVS_QBL_ACTOR_DATA& operator=(const MVS_QBL_ACTOR_DATA&) = delete;

    // The locomotion record, made zero-filled with the data; null only when
    // the AI heap had no room (the actor then cannot run its locomotion).
    MVS_MOTION_RECORD* motion_record = nullptr;
    int32_t motion_level = 1;
    float pending_time = 0.0f;
    float move_timer = 0.0f;
    int32_t action_request_kind = 0;
    int32_t action_request_argument = 0;
    float end_stamp_time = 0.0f;
    int32_t end_stamp_controller_value = 0;
    MVS_REACTION_RECORD* reaction = nullptr;
    const void* hand_targets[2] = {nullptr, nullptr};
    // The player's animation that waits to be played; cleared when a
    // state's animation ends.
    uint64_t pending_animation = 0;
    // Bit 26 cleared after each request update, 27 the fast stiffness pair,
    // 29 skips the gait clamp, 33 the game's own, 53 hand-over follows the
    // real velocity, 61 snap to the stick.
    uint64_t qbl_flags = 0;
    // Gait band 1..6.
    int32_t gait_band = 1;
    // The kind of the shot the actor's current state plays (0 none).
    int32_t current_shot_kind = 0;
};

// The game's motion data of an actor, or null.
MVS_QBL_ACTOR_DATA* Mvs_GetQblData(AI_ACTOR* actor);
// The locomotion record of an actor, or null.
MVS_MOTION_RECORD* Mvs_GetMotionRecord(AI_ACTOR* actor);

// True when the actor's body heading differs from its facing by less than
// the 16-bit tolerance.
bool AI_IsFacingWithin(AI_ACTOR* actor, int32_t tolerance);
