#include "basketball/ai/phy_actor_poses.h"

#include <cmath>

#include "basketball/ai/ai_foot_planting.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/collision_data.h"
#include "basketball/ai/mvs_motion_request.h"
#include "basketball/ai/mvs_root_motion.h"
#include "basketball/ai/phy_storyscene_props.h"
#include "kzlibrary/math/kzquat.h"

namespace {

constexpr int8_t kPoseJointParents[PHY_JOINT_COUNT] = {-1, 0, 1, 2, 3, 4, 3, 6, 7, 8, 3,
                                                        10, 11, 12, 0, 14, 15, 16, 0, 18, 19, 20};
constexpr float kPoseAngleToRadians = 3.14159265f / 32768.0f;
// Below this squared speed (cm/s squared) the actor's facing stands for
// his motion.
constexpr float kPoseStillSpeedSquared = 45.72f;
constexpr float kPoseDropSeparation = 12.0f;
constexpr float kPoseHoldSeparation = 18.0f;
constexpr float kPoseSpreadFloor = 70.0f;
constexpr float kPoseSpreadSpeedFactor = 30.0f / 548.64f;

float PoseDot(const KZVECTOR4& a, const KZVECTOR4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

KZVECTOR4 PoseSub(const KZVECTOR4& a, const KZVECTOR4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }

// A joint's world position; the actor's own position when the pose has no
// such joint.
KZVECTOR4 PoseJointPosition(const AI_ACTOR* actor, int32_t joint) {
    if (!actor->world_matrices || !actor->skeleton || joint >= actor->skeleton->bone_count) return actor->position;
    const float* row = actor->world_matrices[joint].m[3];
    return {row[0], row[1], row[2], 1.0f};
}

float PoseHorizontalSpeed(const AI_ACTOR* actor) {
    return std::sqrt(actor->velocity.x * actor->velocity.x + actor->velocity.z * actor->velocity.z);
}

bool PoseIsTeamCourtPlayer(AI_QBL_ACTOR* actor) { return actor->kind == AI_KIND_COURT_PLAYER; }

}  // namespace

void Phy_BuildJointRotations(KZQUAT out[PHY_JOINT_COUNT], const KZQUAT local[PHY_JOINT_COUNT], int32_t facing) {
    out[0] = KZQuat_FromAxisAngle(KZVECTOR4{0, 1, 0, 0}, static_cast<float>(facing) * kPoseAngleToRadians);
    for (int32_t joint = 1; joint < PHY_JOINT_COUNT; ++joint)
        out[joint] = KZQuat_Multiply(out[kPoseJointParents[joint]], local[joint]);
}

float Phy_GetJointSpread(AI_ACTOR* actor) {
    KZVECTOR4 along{actor->velocity.x, 0.0f, actor->velocity.z, 0.0f};
    const float speed_squared = along.x * along.x + along.z * along.z;
    if (speed_squared >= kPoseStillSpeedSquared) {
        const float length = std::sqrt(speed_squared);
        along = {along.x / length, 0.0f, along.z / length, 0.0f};
    } else {
        const float angle = static_cast<float>(actor->direction & 0xffff) * kPoseAngleToRadians;
        along = {std::sin(angle), 0.0f, std::cos(angle), 0.0f};
    }
    return PoseDot(PoseSub(PoseJointPosition(actor, 24), PoseJointPosition(actor, 36)), along);
}

uint32_t Phy_NextLimbProximityMask(uint32_t mask, float separation, float reference_projection) {
    if (mask == PHY_JOINT_MASK_LIMBS_CLOSE)
        return separation < kPoseHoldSeparation ? PHY_JOINT_MASK_LIMBS_CLOSE : PHY_JOINT_MASK_ALL;
    if (mask == PHY_JOINT_MASK_ALL && separation < kPoseDropSeparation && separation < reference_projection)
        return PHY_JOINT_MASK_LIMBS_CLOSE;
    return mask;
}

void Phy_UpdateLimbProximityMask(AI_ACTOR* actor, const KZVECTOR4& reference) {
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    COL_ACTOR_DATA* record = qbl ? qbl->collision : nullptr;
    if (!record) return;
    KZVECTOR4 axis = PoseSub(PoseJointPosition(actor, 28), PoseJointPosition(actor, 16));
    const float length = std::sqrt(PoseDot(axis, axis));
    if (length > 0.0f) axis = {axis.x / length, axis.y / length, axis.z / length, 0.0f};
    const float separation = std::fabs(PoseDot(PoseSub(PoseJointPosition(actor, 20), PoseJointPosition(actor, 32)), axis));
    record->mask_word = Phy_NextLimbProximityMask(record->mask_word, separation, std::fabs(PoseDot(axis, reference)));
}

int32_t Phy_ApplyPoseCorrections(AI_ACTOR* actor, float dt) {
    Mvs_ApplyLean(actor, dt);
    AI_ApplyMovementDamping(actor);
    const int32_t moved = Mvs_UpdateFootPlant(actor) ? PHY_POSE_MASK_MOVED : 0;
    if (moved) AnimActor_BuildWorldMatrices(actor);
    return moved;
}

void Phy_UpdatePoseChange(AI_ACTOR* actor, float spread) {
    const float change = spread - actor->stride_spread;
    const float last = actor->stride_spread_change;
    const float m = actor->stride_scale;
    const bool same_sign = (change >= 0.0f) == (last >= 0.0f);
    actor->stride_pose_changed = same_sign && std::fabs(change) < std::fabs(last) &&
                                 std::fabs(spread) > kPoseSpreadFloor * m &&
                                 std::fabs(change) < PoseHorizontalSpeed(actor) * kPoseSpreadSpeedFactor * m;
    actor->stride_spread_change = change;
    actor->stride_spread = spread;
}

void Phy_UpdatePlayerPoses(float dt) {
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor)) {
        if (!PoseIsTeamCourtPlayer(actor)) continue;
        Phy_ApplyPoseCorrections(actor, dt);
        Phy_UpdateLimbProximityMask(actor, PoseSub(PoseJointPosition(actor, 8), PoseJointPosition(actor, 5)));
        Phy_UpdatePoseChange(actor, Phy_GetJointSpread(actor));
    }
}

void Phy_UpdateActorPoses(float dt) {
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor))
        AI_UpdateFootPlanting(actor, dt);
    Phy_UpdatePlayerPoses(dt);
    Phy_PlaceGenericProps();
    PHY_StorySceneUpdateProps();
}
