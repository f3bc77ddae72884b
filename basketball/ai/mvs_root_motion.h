// Root-motion warping: a segment that bends an animation's own root motion
// so that it ends at a target position and direction, the pose an animation
// reaches from a start pose, the foot-phase synchronisation of a new
// locomotion cycle, the root modifier of the animation solver and the
// damping of an actor's movement.
#pragma once

#include <cstdint>

#include "basketball/ai/ai_pose_corrections.h"
#include "kzlibrary/math/kzmath_types.h"

struct ANM_ANIMATION;
class AI_ACTOR;
class ANIMATION_ACTOR;

constexpr uint32_t MVS_SEGMENT_ACTIVE = 1u << 0;
constexpr uint32_t MVS_SEGMENT_RELATIVE = 1u << 1;
constexpr uint32_t MVS_SEGMENT_KEEP_POSITION = 1u << 2;
constexpr uint32_t MVS_SEGMENT_KEEP_DIRECTION = 1u << 3;

struct MVS_ROOT_SEGMENT {
    KZVECTOR4 start_position;
    KZVECTOR4 target_position;
    uint32_t flags;
    const ANM_ANIMATION* animation;
    float start_time;
    float current_time;
    float end_time;
    float rate;
    float scale;
    int32_t start_direction;
    int32_t target_direction;
    int32_t natural_end_direction;
    int32_t easing;  // 0 linear, 1 quadratic, 2 square root, 3 smoothstep, else full weight
};

struct MVS_ROOT_STEP {
    float dt;
};

void Anm_GetRootPoseAt(const ANM_ANIMATION* animation, float from, float to, const KZVECTOR4& origin, int32_t direction,
                       float scale, KZVECTOR4* out_position, int32_t* out_direction, bool absolute);
void Anm_GetRootPositionAt(const ANM_ANIMATION* animation, float from, float to, const KZVECTOR4& origin,
                           int32_t direction, float scale, KZVECTOR4* out_position, bool absolute);

void MvsRootSegment_InitTargeted(MVS_ROOT_SEGMENT* segment, const ANM_ANIMATION* animation, float start, float end,
                                 float rate, float scale, const KZVECTOR4& start_position, int32_t start_direction,
                                 const KZVECTOR4& target_position, int32_t target_direction, int32_t easing);
void MvsRootSegment_InitNatural(MVS_ROOT_SEGMENT* segment, const ANM_ANIMATION* animation, float start, float end,
                                float rate, float scale, const KZVECTOR4& start_position, int32_t start_direction,
                                int32_t target_direction, int32_t easing);
void MvsRootSegment_Retarget(MVS_ROOT_SEGMENT* segment, float start, float end, const KZVECTOR4& start_position,
                             int32_t start_direction, const KZVECTOR4& target_position, int32_t target_direction);
bool MvsRootSegment_IsValid(const MVS_ROOT_SEGMENT* segment);
// Advances the segment; writes the steered pose unless the segment ended.
void MvsRootSegment_Step(MVS_ROOT_SEGMENT* segment, const MVS_ROOT_STEP* step, KZVECTOR4* out_position,
                         int32_t* out_direction);
void MvsRootSegment_NoteExternalMove(MVS_ROOT_SEGMENT* segment, float dx, float dz);

// The cycle method of the phase synchronisation on its own (foot tokens
// aside): the start time in `animation` for the actor's stride.
float Mvs_CycleSyncTime(const AI_ACTOR* actor, const ANM_ANIMATION* playing, const ANM_ANIMATION* animation,
                        float time);

struct MVS_ROOT_MODIFIER {
    float time_scale;
    float time_offset;
    float x_scale;
    float x_offset;
    float z_scale;
    float z_offset;
    float height;
    float vertical_speed;
    float elapsed;
    int32_t heading;
    float window_start;
    float window_middle;
    float window_end;
    float peak_height;
    float vertical_acceleration;
    uint32_t flags;  // bit 0: rotate the displacement by the heading accumulator
};
// step = (x, z, time offset, dt); x and z are replaced; answers the time change.
float Mvs_ApplyRootModifier(MVS_ROOT_MODIFIER* record, KZVECTOR4* step);

// Scales the actor's movement since the last frame by its damping weight
// and keeps its feet (and, near obstacles, its hands) where they were.
void AI_ApplyMovementDamping(AI_ACTOR* actor);
// Starts damping the actor's movement by a weight (1 none, 0 held) from now;
// the second weight 1 constrains the feet along the direction only.
void AI_SetMovementDamping(AI_ACTOR* actor, float weight, float second_weight, const KZVECTOR4& constraint_direction);

void TargetList_Set(MVS_TARGET_LIST* list, int32_t index, float weight, const KZVECTOR4& target, int32_t value);
bool TargetList_AnyActive(const MVS_TARGET_LIST* list);
void TargetList_Clear(MVS_TARGET_LIST* list);
