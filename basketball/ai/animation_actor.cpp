#include "basketball/ai/animation_actor.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "basketball/ai/animation_animator.h"
#include "basketball/ai/anm_world.h"
#include "kzlibrary/math/kzmath.h"
#include "kzlibrary/math/kzmatrix.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/math/kzquat.h"

namespace {

constexpr float kMinimumFrameTime = 0.001f;
const KZMATRIX kIdentityMatrix = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

KZMATRIX* NewMatrices(int32_t count) {
    if (count <= 0) return nullptr;
    KZMATRIX* matrices = new (std::nothrow) KZMATRIX[count];
    if (matrices) std::fill(matrices, matrices + count, kIdentityMatrix);
    return matrices;
}

KZVECTOR4 Sub3(const KZVECTOR4& a, const KZVECTOR4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }

KZVECTOR4 WorldTranslation(const ANIMATION_ACTOR* actor, int32_t named_slot) {
    const int32_t bone = AnimSkeleton_GetNamedBone(actor->skeleton, named_slot);
    if (bone < 0 || !actor->world_matrices) return actor->position;
    const float* row = actor->world_matrices[bone].m[3];
    return {row[0], row[1], row[2], 1.0f};
}

void RefreshPose(ANIMATION_ACTOR* actor) {
    if (actor->animator && !(actor->animator->flags & ANIMATOR_POSE_VALID))
        actor->animator->UpdatePose(KZStringCrcConst("animation_actor.cpp"), __LINE__);
}

}  // namespace

void AnimControls_Reset(ANIMATION_CONTROLS* c) {
    c->factor = 1.0f;
    c->word = 1;
    c->wide = 0;
    c->factor2 = 1.0f;
    c->counters[0] = c->counters[1] = 0;
    c->alignment = {};
    c->alignment.factors[0] = c->alignment.factors[1] = 1.0f;
    c->turn_multiplier = 1.0f;
    c->extra_turn_rate = 0.0f;
    c->accumulated_turn = 0;
    c->x_scale = 1.0f;
    c->x_rate = 0.0f;
    c->z_scale = 1.0f;
    c->z_rate = 0.0f;
    c->height_offset = 0.0f;
    c->height_scale = 1.0f;
    c->vertical_velocity = c->elapsed = c->vertical_acceleration = 0.0f;
    c->hop_start = INFINITY;
    c->hop_end = -INFINITY;
    c->hop_height = 0.0f;
    c->flags = 0;
    c->words[0] = c->words[1] = 0;
}

ANIMATION_ACTOR::ANIMATION_ACTOR(const ANIMATION_SKELETON* skeleton_in, AI_REF_PTR<ANIMATION_IK_CONTROL>* ik_controls_in,
                                 const ANM_ANIMATION* initial_animation)
    : skeleton(skeleton_in), ik_controls(ik_controls_in) {
    std::fill(body_scales, body_scales + ANM_BODY_VALUE_COUNT, 1.0f);
    const int32_t bones = skeleton ? skeleton->bone_count : 0;
    local_matrices = NewMatrices(bones);
    world_matrices = NewMatrices(bones);
    AnimControls_Reset(&controls);
    animator = AI_New<ANIMATION_ANIMATOR>(this, initial_animation);
    AnimWorld_Register(this);
}

ANIMATION_ACTOR::~ANIMATION_ACTOR() {
    AnimWorld_Unregister(this);
    // Destroyed by a receiver while the animator steps: the animator finishes
    // its step without us and its Advance's caller deletes it.
    if (animator && animator->advancing) {
        animator->orphaned = true;
        animator->actor = nullptr;
    } else {
        delete animator;
    }
    delete[] local_matrices;
    delete[] world_matrices;
}

void AnimActor_ResetControls(ANIMATION_ACTOR* actor) {
    if (!(actor->flags & ANIMATION_ACTOR_CONTROLS_LOCKED)) AnimControls_Reset(&actor->controls);
}

void AnimActor_ClearHeightOffset(ANIMATION_ACTOR* actor) {
    actor->controls.height_offset = 0.0f;
    actor->controls.hop_start = INFINITY;
}

void AnimActor_PlaceAt(ANIMATION_ACTOR* actor, const KZVECTOR4& position, int32_t direction) {
    actor->turn_rate = 0.0f;
    actor->position = position;
    actor->direction = static_cast<int16_t>(static_cast<uint16_t>(direction));
    actor->velocity = {0, 0, 0, 0};
    AnimActor_ResetHistory(actor);
}

void AnimActor_ResetHistory(ANIMATION_ACTOR* actor) {
    AnimActor_ResetControls(actor);
    if (actor->animator) actor->animator->CancelBlend();
    actor->flags |= ANIMATION_ACTOR_PLACED;
    if (actor->flags & ANIMATION_ACTOR_WORLD_VALID) AnimActor_BuildWorldMatrices(actor);
    const KZVECTOR4 moved = Sub3(actor->position, actor->previous_position);
    actor->previous_position = actor->position;
    actor->previous_direction = actor->direction;
    actor->previous_velocity = actor->velocity;
    actor->previous_turn_rate = actor->turn_rate;
    for (KZVECTOR4* point : {&actor->body_point, &actor->limb_point_a, &actor->limb_point_b}) {
        point->x += moved.x;
        point->y += moved.y;
        point->z += moved.z;
    }
}

void AnimActor_MoveBy(ANIMATION_ACTOR* actor, const KZVECTOR4& displacement, int32_t turn) {
    actor->position = {actor->position.x + displacement.x, actor->position.y + displacement.y,
                       actor->position.z + displacement.z, actor->position.w + displacement.w};
    actor->direction += turn;
    if (actor->flags & ANIMATION_ACTOR_VELOCITY_VALID) AnimActor_UpdateVelocity(actor);
    if (actor->flags & ANIMATION_ACTOR_WORLD_VALID) AnimActor_TransformWorldMatrices(actor, displacement, turn);
}

void AnimActor_TransformWorldMatrices(ANIMATION_ACTOR* actor, const KZVECTOR4& displacement, int32_t turn) {
    if (!actor->world_matrices) return;
    const KZVECTOR4 pivot = actor->position;
    for (int32_t i = 0; i < actor->skeleton->bone_count; ++i) {
        float* row = actor->world_matrices[i].m[3];
        if (turn == 0) {
            row[0] += displacement.x, row[1] += displacement.y, row[2] += displacement.z;
            continue;
        }
        // Turn about the actor's new position.
        row[0] -= pivot.x - displacement.x, row[1] -= pivot.y - displacement.y, row[2] -= pivot.z - displacement.z;
        KZMatrix_RotateYAngle16(&actor->world_matrices[i], static_cast<float>(static_cast<int16_t>(turn)));
        row[0] += pivot.x, row[1] += pivot.y, row[2] += pivot.z;
    }
}

void AnimActor_Update(ANIMATION_ACTOR* actor, float dt) {
    actor->frame_time += dt;
    ANIMATION_ANIMATOR* animator = actor->animator;
    if (animator && !animator->Advance(dt)) {
        delete animator;  // the actor is gone
        return;
    }
    AnimActor_UpdateVelocity(actor);
    AnimActor_BuildWorldMatrices(actor);
}

KZVECTOR4 AnimActor_GetWorldBodyPoint(ANIMATION_ACTOR* actor) {
    if (!actor->animator || !actor->skeleton) return actor->position;
    RefreshPose(actor);
    KZVECTOR4 model;
    Anm_GetBoneRootPosition(&actor->animator->current.pose, &model, ANM_NAMED_BODY, nullptr, -1, actor->body_scales);
    const KZVECTOR4 turned = Anm_TurnXZ(model, actor->direction);
    return {turned.x + actor->position.x, turned.y + actor->position.y, turned.z + actor->position.z, 1.0f};
}

void AnimActor_UpdateVelocity(ANIMATION_ACTOR* actor) {
    if (actor->frame_time < kMinimumFrameTime) return;
    const float k = 1.0f / actor->frame_time;
    const KZVECTOR4 moved = Sub3(actor->position, actor->previous_position);
    actor->velocity = {moved.x * k, moved.y * k, moved.z * k, 0.0f};
    // The 16-bit difference: a placement that crossed the 0/65536 seam is no spin.
    const int16_t turned = static_cast<int16_t>(static_cast<uint16_t>(actor->direction - actor->previous_direction));
    actor->turn_rate = turned * k;
    const KZVECTOR4 body = AnimActor_GetWorldBodyPoint(actor);
    const KZVECTOR4 body_moved = Sub3(body, actor->body_point);
    actor->body_point_velocity = {body_moved.x * k, body_moved.y * k, body_moved.z * k, 0.0f};
    actor->velocity_history[actor->ring_index] = actor->velocity;
    KZVECTOR4 sum = {0, 0, 0, 0};
    for (const KZVECTOR4& v : actor->velocity_history) sum = {sum.x + v.x, sum.y + v.y, sum.z + v.z, 0.0f};
    actor->average_velocity = {sum.x * 0.25f, sum.y * 0.25f, sum.z * 0.25f, 0.0f};
    actor->speed = std::sqrt(actor->average_velocity.x * actor->average_velocity.x +
                             actor->average_velocity.z * actor->average_velocity.z);
    actor->heading = static_cast<int32_t>(KZMath_Atan2Angle16(actor->average_velocity.x, actor->average_velocity.z));
    actor->flags |= ANIMATION_ACTOR_VELOCITY_VALID;
}

void AnimActor_EndFrame(ANIMATION_ACTOR* actor) {
    if (actor->animator) actor->animator->EndFrame();
    actor->previous_position = actor->position;
    actor->previous_direction = actor->direction;
    actor->previous_velocity = actor->velocity;
    actor->previous_turn_rate = actor->turn_rate;
    actor->flags &= static_cast<uint8_t>(
        ~(ANIMATION_ACTOR_PLACED | ANIMATION_ACTOR_VELOCITY_VALID | ANIMATION_ACTOR_WORLD_VALID));
    actor->frame_time = 0.0f;
    actor->body_point = AnimActor_GetWorldBodyPoint(actor);
    actor->limb_point_a = WorldTranslation(actor, ANM_NAMED_FOOT_B);
    actor->limb_point_b = WorldTranslation(actor, ANM_NAMED_FOOT_A);
    actor->ring_index = (actor->ring_index + 1) % 4;
}

void AnimActor_BuildWorldMatrices(ANIMATION_ACTOR* actor) {
    if (!actor->skeleton || !actor->local_matrices || !actor->world_matrices || !actor->animator) return;
    RefreshPose(actor);
    const ANIMATION_POSE& pose = actor->animator->current.pose;
    if (!pose.slots) return;
    Anm_PoseToMatrices(actor->local_matrices, pose.slots, actor->skeleton->bone_count);
    AnimSkeleton_ApplyRootTransform(actor->skeleton, actor->local_matrices, actor->body_scales, actor->body_scales[5]);
    KZMATRIX transform;
    KZMatrix_FromRotationYAngle16(&transform, static_cast<float>(static_cast<int16_t>(actor->direction)));
    transform.m[3][0] = actor->position.x;
    transform.m[3][1] = actor->position.y;
    transform.m[3][2] = actor->position.z;
    transform.m[3][3] = 1.0f;
    AnimSkeleton_ToWorld(actor->skeleton, actor->world_matrices, actor->local_matrices, transform);
    actor->flags |= ANIMATION_ACTOR_WORLD_VALID;
}

int32_t AnimActor_GetBoneHeading(ANIMATION_ACTOR* actor) {
    if (!actor->animator || !actor->skeleton) return static_cast<uint16_t>(actor->direction);
    RefreshPose(actor);
    const int32_t bone = AnimSkeleton_GetNamedBone(actor->skeleton, ANM_NAMED_BODY);
    const KZQUAT rotation = AnimPose_GetChainRotation(&actor->animator->current.pose, bone, -1);
    const KZVECTOR4 forward = KZQuat_RotateVector(rotation, {0, 0, 1, 0});
    const int32_t heading = static_cast<int32_t>(KZMath_Atan2Angle16(forward.x, forward.z));
    return static_cast<uint16_t>(heading + actor->direction);
}

void AnimActor_ApplyRootMotion(ANIMATION_ACTOR* actor, const ANM_ROOT_MOTION& motion) {
    KZVECTOR4 displacement = Anm_TurnXZ(motion.displacement, actor->direction);
    const int32_t extra = AnimControls_FilterRootMotion(actor, &displacement, motion.time);
    actor->position.x += displacement.x;
    actor->position.z += displacement.z;
    actor->direction = static_cast<uint16_t>(actor->direction + motion.turn + extra);
    AnimControls_SteerAlignment(actor, motion.time);
}

double AnimActor_GetTransformAtAbsTime(ANIMATION_ACTOR* actor, double time, ANIMATION_POSE_SLOT* slot,
                                       ANIMATION_TRANSFORM* out) {
    ANM_ROOT_MOTION motion{};
    const double reached = actor->animator->SampleAtTime(time, slot, out ? &motion : nullptr);
    if (out) {
        const KZVECTOR4 turned = Anm_TurnXZ(motion.displacement, actor->direction);
        out->position = {actor->position.x + turned.x, actor->position.y, actor->position.z + turned.z, 1.0f};
        out->direction = static_cast<uint16_t>(actor->direction + motion.turn);
    }
    return reached;
}

double AnimActor_GetTransformAtTime(ANIMATION_ACTOR* actor, float layer_time, ANIMATION_POSE_SLOT* slot,
                                    ANIMATION_TRANSFORM* out) {
    ANIMATION_ANIMATOR* animator = actor->animator;
    const float rate = animator->primary.rate;
    const double now = animator->CurrentTime();
    if (rate == 0.0f) {
        RefreshPose(actor);
        if (slot) AnimPoseSlot_Copy(slot, animator->current);
        if (out) *out = {actor->position, actor->direction};
        return now;
    }
    double time = now + (layer_time - animator->primary.time) / rate;
    const ANM_ANIMATION* animation = animator->primary.animation;
    if (time < now && animation && Anm_IsLooping(animation)) time += animation->duration / std::fabs(rate);
    return AnimActor_GetTransformAtAbsTime(actor, time, slot, out);
}

double AnimActor_PredictTransformAtTime(ANIMATION_ACTOR* actor, ANIMATION_TRANSFORM* out, float layer_time) {
    return AnimActor_GetTransformAtTime(actor, layer_time, nullptr, out);
}
