// The animated body every court actor, menu player and story figure is built
// on: where it stands and faces, how fast it moves, its skeleton, body scales
// and bone matrices, the controls through which gameplay bends root motion,
// and the animator that plays animations on it.
#pragma once

#include <cstdint>

#include "basketball/ai/anm_skeleton.h"
#include "kzlibrary/core/kzbaseclass.h"

class ANIMATION_ANIMATOR;
class ANIMATION_IK_CONTROL;
template <class T>
class AI_REF_PTR;

// Root-motion modifiers; values after AnimControls_Reset in comments.
struct ANIMATION_CONTROLS {
    uint64_t leading[2];
    float factor;       // 1
    int32_t word;       // 1
    uint64_t wide;      // 0
    float factor2;      // 1
    int32_t counters[2];
    struct {
        float factors[2];  // 1, 1
        float values[8];
        int32_t words[4];
    } alignment;
    float turn_multiplier;     // 1
    float extra_turn_rate;     // 0
    int32_t accumulated_turn;  // 0
    float x_scale, x_rate, z_scale, z_rate;  // 1, 0, 1, 0
    float height_offset;  // 0: added to the root bone's height
    float height_scale;   // 1
    float vertical_velocity, elapsed, vertical_acceleration;
    float hop_start;  // +inf while no hop window is open
    float hop_peak;
    float hop_end;  // -inf
    float hop_height;
    uint32_t flags;
    int32_t words[2];
};
void AnimControls_Reset(ANIMATION_CONTROLS* controls);

constexpr uint8_t ANIMATION_ACTOR_PLACED = 0x01;
constexpr uint8_t ANIMATION_ACTOR_VELOCITY_VALID = 0x02;
constexpr uint8_t ANIMATION_ACTOR_WORLD_VALID = 0x04;
constexpr uint8_t ANIMATION_ACTOR_CONTROLS_LOCKED = 0x08;

class ANIMATION_ACTOR : public KZBASECLASS {
    KZ_CLASS("ANIMATION_ACTOR", KZBASECLASS)

    explicit ANIMATION_ACTOR(const ANIMATION_SKELETON* skeleton = nullptr, AI_REF_PTR<ANIMATION_IK_CONTROL>* ik_controls = nullptr,
                             const ANM_ANIMATION* initial_animation = nullptr);
    ~ANIMATION_ACTOR() override;
    ANIMATION_ACTOR(const ANIMATION_ACTOR&) = delete;
    ANIMATION_ACTOR& operator=(const ANIMATION_ACTOR&) = delete;

    const ANIMATION_SKELETON* skeleton;
    // The head of the list the actor's IK controls join; the world's.
    AI_REF_PTR<ANIMATION_IK_CONTROL>* ik_controls;
    float body_scales[ANM_BODY_VALUE_COUNT];
    KZMATRIX* local_matrices = nullptr;
    KZMATRIX* world_matrices = nullptr;
    KZVECTOR4 position{0, 0, 0, 1};
    // A 16-bit angle; placement stores it sign-extended, moves add without
    // wrapping, every reader takes the low 16 bits.
    int32_t direction = 0;
    KZVECTOR4 velocity{0, 0, 0, 0};
    float turn_rate = 0.0f;
    KZVECTOR4 previous_position{0, 0, 0, 1};
    int32_t previous_direction = 0;
    KZVECTOR4 previous_velocity{0, 0, 0, 0};
    float previous_turn_rate = 0.0f;
    float frame_time = 0.0f;
    ANIMATION_ANIMATOR* animator = nullptr;
    uint8_t flags = 0;
    KZVECTOR4 velocity_history[4] = {};
    KZVECTOR4 average_velocity{0, 0, 0, 0};
    float speed = 0.0f;
    int32_t heading = 0;
    int32_t ring_index = 0;
    KZVECTOR4 body_point{0, 0, 0, 1};
    KZVECTOR4 limb_point_a{0, 0, 0, 1};
    KZVECTOR4 limb_point_b{0, 0, 0, 1};
    KZVECTOR4 body_point_velocity{0, 0, 0, 0};
    ANIMATION_CONTROLS controls{};
    uint32_t placement_block[6][12] = {};
    int32_t counters[5] = {};
};

void AnimActor_ResetControls(ANIMATION_ACTOR* actor);
void AnimActor_ClearHeightOffset(ANIMATION_ACTOR* actor);
void AnimActor_PlaceAt(ANIMATION_ACTOR* actor, const KZVECTOR4& position, int32_t direction);
void AnimActor_ResetHistory(ANIMATION_ACTOR* actor);
void AnimActor_MoveBy(ANIMATION_ACTOR* actor, const KZVECTOR4& displacement, int32_t turn);
void AnimActor_TransformWorldMatrices(ANIMATION_ACTOR* actor, const KZVECTOR4& displacement, int32_t turn);
void AnimActor_Update(ANIMATION_ACTOR* actor, float dt);
void AnimActor_UpdateVelocity(ANIMATION_ACTOR* actor);
void AnimActor_EndFrame(ANIMATION_ACTOR* actor);
void AnimActor_BuildWorldMatrices(ANIMATION_ACTOR* actor);
int32_t AnimActor_GetBoneHeading(ANIMATION_ACTOR* actor);
// Root motion of one animator step, in the animation's frame.
void AnimActor_ApplyRootMotion(ANIMATION_ACTOR* actor, const ANM_ROOT_MOTION& motion);
// The body point's world position: the body bone turned and placed.
KZVECTOR4 AnimActor_GetWorldBodyPoint(ANIMATION_ACTOR* actor);

// Where the actor will stand and face at a time.
struct ANIMATION_TRANSFORM {
    KZVECTOR4 position;
    int32_t direction;
};
double AnimActor_GetTransformAtAbsTime(ANIMATION_ACTOR* actor, double time, struct ANIMATION_POSE_SLOT* slot,
                                       ANIMATION_TRANSFORM* out);
double AnimActor_GetTransformAtTime(ANIMATION_ACTOR* actor, float layer_time, struct ANIMATION_POSE_SLOT* slot,
                                    ANIMATION_TRANSFORM* out);
double AnimActor_PredictTransformAtTime(ANIMATION_ACTOR* actor, ANIMATION_TRANSFORM* out, float layer_time);

// Root-motion services of the AI world's motion controls.
// Scales and offsets a world displacement; answers an extra turn.
int32_t AnimControls_FilterRootMotion(ANIMATION_ACTOR* actor, KZVECTOR4* displacement, float dt);
// Lets the alignment steering correct position and direction.
void AnimControls_SteerAlignment(ANIMATION_ACTOR* actor, float dt);
// The time a newly started animation should start at, given the playing one.
// The start time of a new locomotion animation that keeps the foot phase of
// the playing one at `time`.
float AnimActor_SyncTime(ANIMATION_ACTOR* actor, const ANM_ANIMATION* playing, const ANM_ANIMATION* animation,
                         float time);
float Anm_GetAutoStartTime(ANIMATION_ACTOR* actor, const ANM_ANIMATION* animation);

// The floor points of the actor's heels and toes (left heel, left toe, right
// heel, right toe) in world space.
void AnimActor_GetFootPoints(const ANIMATION_ACTOR* actor, KZVECTOR4 points[4]);
