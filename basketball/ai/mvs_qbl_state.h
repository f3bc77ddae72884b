// The game's layer over the motion-state base: every state of the game
// derives from MVS_QBL_STATE, and every actor of the game carries
// MVS_QBL_ACTOR_DATA, which adds the locomotion record and the player's
// move bookkeeping to the shared motion data.
#pragma once

#include <cstdint>

#include "basketball/ai/mvs_state.h"

struct MVS_MOTION_RECORD;
class MVS_SHOT_MODIFIERS;

class AI_QBL_ACTOR;
class AI_BALL;

// Animation token type of a ball contact: the states' ball handling.
constexpr int32_t MVS_BALL_TOKEN_TYPE = 61;

// Bits of the game's motion flag word (MVS_QBL_ACTOR_DATA::qbl_flags).
constexpr uint64_t MVS_QBL_AIRBORNE = 1ull << 0;
constexpr uint64_t MVS_QBL_PASS_UNDER_WAY = 1ull << 17;
// Marks a state holds while it runs (33 and 34 keep a busy actor choosable
// as a catch target).
constexpr uint64_t MVS_QBL_STATE_MARKS = 0xfull << 32;
constexpr uint64_t MVS_QBL_TOKEN_MARK = 1ull << 38;
constexpr uint64_t MVS_QBL_MODE_MARK = 1ull << 48;
constexpr uint64_t MVS_QBL_IN_SEQUENCE = 1ull << 49;
constexpr uint64_t MVS_QBL_IN_DOUBLE_TEAM = 1ull << 50;
constexpr uint64_t MVS_QBL_TIMED_FLAG = 1ull << 30;
constexpr uint64_t MVS_QBL_ANIM_TAGGED_115 = 1ull << 54;
constexpr uint64_t MVS_QBL_ACTION_TAKEN = 1ull << 62;
// The contact total below is kept for the actor (a flop reads it).
constexpr uint64_t MVS_QBL_CONTACT_TOTAL_KEPT = 1ull << 56;
// A new actor's motion flags: bits 2, 44 and 48.
constexpr uint64_t MVS_QBL_INITIAL_FLAGS = 0x110000000004ull;
// What a state leaves behind when it ends: the marks it may have set.
constexpr uint64_t MVS_QBL_END_CLEARED_FLAGS =
    MVS_QBL_PASS_UNDER_WAY | MVS_QBL_STATE_MARKS | MVS_QBL_TOKEN_MARK | MVS_QBL_MODE_MARK;

// A ball let go by the ball token: the push away from the body, and the
// caps on its speed (a steal defence only taps the ball loose).
constexpr float MVS_BALL_TOKEN_PUSH = 91.44f;
constexpr float MVS_BALL_TOKEN_SPEED_CAP = 1828.8f;
constexpr float MVS_BALL_TOKEN_STEAL_SPEED_CAP = 914.4f;
constexpr int32_t MVS_STATE_TYPE_STEAL_DEFENSE = 52;
// How long the owner ignores the ball he just let go.
constexpr float MVS_BALL_TOKEN_IGNORE_TIME = 0.13333334f;
constexpr uint32_t MVS_BALL_TOKEN_IGNORE_MASK = 0x33000u;
constexpr int32_t MVS_BALL_TOKEN_IGNORE_KIND = 8;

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
    // Lets go of a held ball with a push away from the body.
    virtual void HandleBallToken(const ANIMATION_EVENT* event);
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
    // The bits are the MVS_QBL_* constants above.
    uint64_t qbl_flags = MVS_QBL_INITIAL_FLAGS;
    // Game-clock time the actor left the floor.
    float airborne_time = 3.402823466e+38f;
    // Per-hand hold words of the hold token; 0 is no hold.
    int32_t hand_holds[2] = {0, 0};

    // Kept by the per-frame motion pass.
    // The current animation's speed class (0..6), the game time it last
    // changed and the animation it was taken from.
    int32_t anim_speed_class = 0;
    double speed_class_time = 0.0;
    const void* speed_class_animation = nullptr;
    // Game time the actor was last in a pick-collision state (type 42).
    double pick_state_time = 0.0;
    float stopped_time = 0.0f;
    float moving_time = 0.0f;
    // Time spent at speed class 4 and above.
    float fast_time = 0.0f;
    float stick_idle_time = 0.0f;
    float stick_active_time = 0.0f;
    float idle_with_ball_time = 0.0f;
    // Game time bit 30 of the motion flags ends.
    double timed_flag_end = 0.0;

    // Gait band 1..6.
    int32_t gait_band = 1;
    // The kind of the shot the actor's current state plays (0 none).
    int32_t current_shot_kind = 0;
    // Set by animation tokens: the two hand values (0 none, 2 a one-hand
    // hold) and the motion-mode type (0 free movement).
    int32_t hand_values[2] = {0, 0};
    int32_t motion_mode_type = 0;
    // Game time the actor's last post-up ended; long ago at first.
    double postup_end_time = -1.0e9;
    // Game time until which the actor's last denial still counts as recent.
    double deny_end_time = -1.0e9;

    // Game-clock stamp of the air timed flag (bit 0 of qbl_flags): the flag
    // counts for 10 s after it; +infinity once it has lapsed.
    double air_timed_stamp = 3.402823466e+38;
    // A ball handler's reach window: when its last new entry came, and the
    // actors (bit = roster index mod 32) that reached for his ball in it.
    double reach_window_time = -1.0e9;
    uint32_t reach_window_mask = 0;
    // The ball the actor's loose-ball move goes after (null: the game ball).
    AI_BALL* loose_ball_target = nullptr;
    // The ballistic record a fall or an airborne move gives the actor: floor
    // start and velocity, start height, elapsed time, vertical velocity,
    // gravity and end time (+infinity: open). The motion code integrates it.
    struct BALLISTIC {
        float x_start = 0.0f;
        float x_velocity = 0.0f;
        float z_start = 0.0f;
        float z_velocity = 0.0f;
        float start_height = 0.0f;
        float elapsed = 0.0f;
        float y_velocity = 0.0f;
        float spare = 0.0f;
        float gravity = 0.0f;
        float end_time = 0.0f;
    } ballistic;
    // Game time before which the actor does not body up again.
    double bodyup_cooldown_end = -1.0e9;
    // The strength of the contacts the actor took, while bit 56 is set.
    float contact_total = 0.0f;
    // A player's shot modifiers, made when first asked for; owned.
    MVS_SHOT_MODIFIERS* shot_modifiers = nullptr;
};

// The player who last let the ball go through the ball token; null when
// nobody did (cleared when a player gains the ball).
extern AI_ACTOR* AI_LastLooseBallPlayer;

// The actor a state drives, as a game actor (null for another actor).
AI_QBL_ACTOR* MvsState_GetActor(MVS_STATE* state);
// Stores the action request the motion interface turns into the next
// locomotion action, and marks it as not taken yet.
void Mvs_SetActionRequest(MVS_QBL_ACTOR_DATA* data, int32_t kind, int32_t argument);
// Whether the state is a catch state or a double-team state (or derives
// from one); false for none. The reference is the test's own.
bool MvsState_IsCatchBallState(AI_REF_PTR<MVS_STATE> state);
bool MvsState_IsDoubleTeamState(AI_REF_PTR<MVS_STATE> state);
// Ends a steering override: the overriding direction becomes the motion's.
void Mvs_EndDirectionOverride(AI_ACTOR* actor);

// The game's motion data of an actor, or null.
MVS_QBL_ACTOR_DATA* Mvs_GetQblData(AI_ACTOR* actor);
// The locomotion record of an actor, or null.
MVS_MOTION_RECORD* Mvs_GetMotionRecord(AI_ACTOR* actor);

// True when the actor's body heading differs from its facing by less than
// the 16-bit tolerance.
bool AI_IsFacingWithin(AI_ACTOR* actor, int32_t tolerance);
