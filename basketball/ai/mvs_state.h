// The motion-state base: every court actor is always in exactly one motion
// state, created by move request number and replaced through
// Mvs_ChangeState. The per-actor motion data records the current and the
// previous state and the request that made the current one.
#pragma once

#include <cstdint>

#include "basketball/ai/ai_actor.h"
#include "common/media/springs.h"
#include "common/ai/ai_object.h"

class AI_QBL_ACTOR;
class MVS_STATE;

using MVS_REQUEST_ID = int32_t;
using MVS_CREATE_FUNCTION = MVS_STATE* (*)(AI_ACTOR* owner);

class MVS_STATE : public ANIMATION_EVENT_SUBSCRIBER, public AI_REFERENCE_COUNTED_OBJECT {
public:
    static constexpr KZCLASSID ClassId = KZStringCrcConst("MVS_STATE");
    KZCLASSID* GetClassId(KZCLASSID* out) const override;
    KZBASECLASS* IsKindOf(KZCLASSID id) override;
    bool DefersDeletion() const override { return true; }

    explicit MVS_STATE(AI_ACTOR* owner);
    ~MVS_STATE() override;

    virtual uint32_t GetStateNameHash() const = 0;
    virtual int32_t GetStateType() const = 0;
    // Subscribes to the owner's animation events; twice is reported.
    virtual void RegisterEventHandlers();
    virtual void UnregisterEventHandlers();
    virtual void Start() {}
    virtual void Update() {}
    // Hands the motion back to the motion request and clears the request lock.
    virtual void End();
    // Asks the controller for the next state and changes to it.
    virtual int32_t AnimOver(const ANIMATION_EVENT* event, MVS_REQUEST_ID request);
    virtual int32_t Reserved20() { return 1; }
    virtual int32_t UsesMotionModel() { return 0; }
    virtual int32_t HandleCollision(MVS_REQUEST_ID request, int32_t flag, int32_t entry) {
        (void)request, (void)flag, (void)entry;
        return 0;
    }
    virtual int32_t HandleRequest(MVS_REQUEST_ID request, int32_t flag) {
        (void)request, (void)flag;
        return 1;
    }
    virtual void Reserved24() {}
    virtual MVS_CREATE_FUNCTION GetCreateFunction() { return nullptr; }

    AI_ACTOR* owner;
    int32_t registered = 0;
};

// Motion data flag bits.
constexpr uint32_t MVS_FLAG_REQUEST_LOCK = 1u << 0;
constexpr uint32_t MVS_FLAG_HEADING_OVERRIDE = 1u << 1;
constexpr uint32_t MVS_FLAG_NODE_SELECTED = 1u << 2;
constexpr uint32_t MVS_FLAG_BLOCKS_FOCUS = 0x20000u;
// Set while the AI's defence drives the actor.
constexpr uint32_t MVS_FLAG_AI_DEFENSE = 0x8000000u;

// One of an actor's six blended reach targets (slots 0 and 1 the hands).
struct MVS_REACH_TARGET {
    int32_t state = 0;  // 0 off, 1 fading out, 2 fading in, 3 full
    KZVECTOR4 current{0, 0, 0, 0};
    KZVECTOR4 stored{0, 0, 0, 0};
    float weight = 0.0f;
    int64_t frame = 0;
    int32_t owner = 0;
};
// What the animation code reads of a reach target.
struct MVS_REACH_OUTPUT {
    float weight = 0.0f;
    KZVECTOR4 target{0, 0, 0, 0};
    int32_t owner = 0;
};
constexpr int32_t MVS_REACH_TARGET_COUNT = 6;

// A paired collision's blend of the airborne actor's height into its
// animation: the height it started at, the progress (1 ends it), two track
// values, a spare and the end time. The motion code reads it while it runs.
struct MVS_HEIGHT_TRACK {
    float start_height = 0.0f;
    float progress = 1.0f;
    float value_a = 0.0f;
    float spare = 0.0f;
    float value_b = 0.0f;
    float end_time = 0.0f;
};

class MVS_ACTOR_DATA : public AI_DYNAMICALLY_ALLOCATED_OBJECT {
    KZ_CLASS("MVS_ACTOR_DATA", AI_DYNAMICALLY_ALLOCATED_OBJECT)

    AI_REF_PTR<MVS_STATE> current_state;
    AI_REF_PTR<MVS_STATE> previous_state;
    MVS_REQUEST_ID last_request_id = -1;
    float time_in_state = 0.0f;
    uint32_t steering_direction = 0;
    uint32_t heading_override = 0;
    int32_t model_changed = 0;
    const void* motion_model = nullptr;
    const void* current_node = nullptr;
    const void* current_transition = nullptr;
    uint32_t flags = 0;
    float time_in_previous_state = 0.0f;
    int32_t last_transition_kind = 0;
    float desired_speed = 0.0f;
    uint32_t desired_direction = 0;
    int32_t countdown = 0;
    uint32_t second_flags = 0;
    // The locomotion's speed class: 0-2 slow, 3 moving, 4 and above fast.
    int32_t speed_class = 0;
    // Positive while the locomotion runs a fast movement.
    float fast_movement = 0.0f;
    // Ball-handling bits: 1 and 2 the dribble bits that match a held ball's
    // two states, 3 the animation decides.
    uint32_t state_flags = 0;

    // The motion request's velocity spring: its value is the desired
    // velocity (length the desired speed, direction the desired direction).
    VECTOR_SPRING velocity_spring{};
    // Foot record: the tracked points of foot B (node 9) and foot A (node 6).
    KZVECTOR4 foot_point_b{0, 0, 0, 1};
    KZVECTOR4 foot_point_a{0, 0, 0, 1};
    // Bit 0 locomotion running, 1 lean applied to the pose, 2 speed-up lean,
    // 3 slow-down lean, 4 no lean started since the last pose pass.
    uint32_t motion_flags = 0;
    // 0 none, 1 both feet tracked, 2 foot B planted, 3 foot A planted.
    int32_t plant_phase = 0;
    float plant_weight_b = 0.0f;
    float plant_weight_a = 0.0f;
    // Lean record.
    float lean_timer = 0.0f;
    int32_t lean_direction = 0;
    ANGLE_SPRING lean_angle{};
    SCALAR_SPRING lean_height{};
    int32_t last_turn = 0;
    // How long the actor has stood, stood holding the ball, moved, and
    // steered toward a point off the court, seconds.
    float still_time = 0.0f;
    float ball_still_time = 0.0f;
    float moving_time = 0.0f;
    float off_court_steer_time = 0.0f;
    // The last pass request and the receiver's position number 1-5.
    MVS_REQUEST_ID last_pass_request = 0;
    int32_t last_pass_receiver = 0;
    // Set with 0x40000000 of the flags; the flag counts until this game time.
    double expiring_flag_until = 0.0;
    // How the actor wants to face (a facing-mode index 0-16; 13 holds the
    // facing angle below) and the seconds it stays busy with a move.
    int32_t facing_mode = 0;
    uint32_t facing_angle = 0;
    float busy_time = 0.0f;
    MVS_REACH_TARGET reach_targets[MVS_REACH_TARGET_COUNT];
    MVS_REACH_OUTPUT reach_outputs[MVS_REACH_TARGET_COUNT];
    MVS_HEIGHT_TRACK height_track;
};

// The one way an actor changes state; owns the state reference it is given.
void Mvs_ChangeState(AI_REF_PTR<MVS_STATE> state, int32_t keep_only_if_run);
// The per-frame motion update of one actor.
void Mvs_UpdateActor(AI_ACTOR* actor, float dt);
int32_t Mvs_HandleAnimationOver(AI_ACTOR* actor, const ANIMATION_EVENT* event);

// Gives the actor motion data and the null state; false (reported) when
// the AI heap has no room, leaving the actor without motion data.
bool Mvs_CreateActorData(AI_ACTOR* actor);
void Mvs_DestroyActorData(AI_ACTOR* actor);

// The motion state of the actor, or null.
MVS_STATE* Mvs_GetCurrentState(AI_ACTOR* actor);
