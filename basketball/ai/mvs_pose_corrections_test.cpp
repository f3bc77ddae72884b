// The corrections the pose pass makes after animation: limb measures, the
// lean on the spine, movement damping and the foot lock, and the pass that
// runs them every frame.
#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/ai_foot_planting.h"
#include "basketball/ai/ai_limb_measures.h"
#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/anm_player_skeleton.h"
#include "basketball/ai/collision_data.h"
#include "basketball/ai/mvs_motion_request.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_root_motion.h"
#include "basketball/ai/phy_actor_poses.h"
#include "kzlibrary/math/kzquat.h"

namespace {

// Gives a test player the player skeleton, its own bone matrices and an
// animator holding an identity pose; takes them back afterwards.
class PoseCorrectionsPosedPlayer {
public:
    explicit PoseCorrectionsPosedPlayer(AI_PLAYER* player) : player_(player) {
        saved_skeleton_ = player->skeleton;
        saved_world_ = player->world_matrices;
        saved_animator_ = player->animator;
        player->skeleton = AnimSkeleton_GetPlayerSkeleton();
        for (KZMATRIX& m : matrices_) m = KZMATRIX{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
        player->world_matrices = matrices_;
        animator_ = new ANIMATION_ANIMATOR(player, nullptr);
        animator_->flags |= ANIMATOR_POSE_VALID;
        player->animator = animator_;
    }
    ~PoseCorrectionsPosedPlayer() {
        player_->animator = saved_animator_;
        delete animator_;
        player_->world_matrices = saved_world_;
        player_->skeleton = saved_skeleton_;
    }
    PoseCorrectionsPosedPlayer(const PoseCorrectionsPosedPlayer&) = delete;
    PoseCorrectionsPosedPlayer& operator=(const PoseCorrectionsPosedPlayer&) = delete;

    void PlaceBone(int32_t bone, const KZVECTOR4& at) {
        matrices_[bone].m[3][0] = at.x, matrices_[bone].m[3][1] = at.y, matrices_[bone].m[3][2] = at.z;
    }
    KZVECTOR4 Rotation(int32_t bone) const { return animator_->current.pose.slots[bone].rotation; }

private:
    AI_PLAYER* player_;
    const ANIMATION_SKELETON* saved_skeleton_;
    KZMATRIX* saved_world_;
    ANIMATION_ANIMATOR* saved_animator_;
    ANIMATION_ANIMATOR* animator_;
    KZMATRIX matrices_[ANM_PLAYER_BONE_COUNT];
};

TEST(LimbMeasures, ChainLengthSumsWeightedBonesUpToTheRoot) {
    const ANIMATION_SKELETON* skeleton = AnimSkeleton_GetPlayerSkeleton();
    AI_LIMB leg;
    Limb_Init(&leg, skeleton, ANM_BONE_FOOT_L, ANM_BONE_THIGH_L);
    EXPECT_FLOAT_EQ(Limb_ChainLength(&leg), 90.0f) << "shin and calf, 45 cm each";
    leg.overall = 1.1f;
    EXPECT_FLOAT_EQ(Limb_ChainLength(&leg), 99.0f);
    const float half[5] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    leg.part_weights = half;
    EXPECT_FLOAT_EQ(Limb_ChainLength(&leg), 49.5f);
    AI_LIMB missing;
    Limb_Init(&missing, skeleton, 99, 0);
    EXPECT_EQ(Limb_ChainLength(&missing), 0.0f) << "a bone outside the skeleton measures nothing";
}

TEST(LimbMeasures, LegLengthFollowsTheActorsScale) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    EXPECT_FLOAT_EQ(Limb_LegLength(player, MVS_FOOT_NODE_A, 1.0f), 90.0f) << "without a skeleton: the player's";
    EXPECT_FLOAT_EQ(Limb_LegLength(player, MVS_FOOT_NODE_B, 1.2f), 108.0f);
}

TEST(LimbMeasures, LowestFootPointIsTheLowestOfHeelToeAndBall) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    PoseCorrectionsPosedPlayer posed(player);
    posed.PlaceBone(ANM_BONE_FOOT_L, Vec(0, 10.0f, 0));
    posed.PlaceBone(ANM_BONE_TOE_L, Vec(0, 4.0f, 15.0f));
    EXPECT_NEAR(Limb_LowestFootPoint(player, MVS_FOOT_NODE_A, 1.0f), 1.4f, 1e-5f) << "the heel, 8.6 cm below";
    posed.PlaceBone(ANM_BONE_TOE_L, Vec(0, 2.0f, 15.0f));
    EXPECT_NEAR(Limb_LowestFootPoint(player, MVS_FOOT_NODE_A, 1.0f), -0.6f, 1e-5f) << "the toe, 2.6 cm below its node";
    EXPECT_NEAR(Limb_LowestFootPoint(player, MVS_FOOT_NODE_A, 0.5f), 0.7f, 1e-5f) << "points scale with the actor";
}

TEST(PoseCorrections, FootPlantingMeasuresTheFootAboveTheFloor) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    AI_CreateFootPlanting(player);
    PoseCorrectionsPosedPlayer posed(player);
    // Both feet 2 cm up at the heel: planted; then one foot lifted high.
    for (int32_t bone : {ANM_BONE_FOOT_L, ANM_BONE_FOOT_R}) posed.PlaceBone(bone, Vec(0, 10.6f, 0));
    for (int32_t bone : {ANM_BONE_TOE_L, ANM_BONE_TOE_R}) posed.PlaceBone(bone, Vec(0, 30.0f, 15.0f));
    posed.PlaceBone(ANM_BONE_FOOT_R, Vec(0, 30.0f, 0));
    AI_FOOT_PLANTING* planting = player->foot_planting;
    for (int32_t frame = 0; frame < 30; ++frame) planting->Update(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(planting->weightA, 1.0f) << "foot A (left) stands";
    EXPECT_FLOAT_EQ(planting->weightB, 0.0f) << "foot B (right) is lifted";
}

TEST(PoseCorrections, LeanTiltsTheBodyTowardTheLeanAndKeepsTheLegsUpright) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    PoseCorrectionsPosedPlayer posed(player);
    MVS_ACTOR_DATA* data = player->motion_data;
    player->direction = 0x4000;  // facing +x
    Mvs_SetLocomotionFlags(player, 1);
    data->lean_direction = 0x4000;  // leaning the way he faces
    data->lean_angle.value = data->lean_angle.target = 8192;
    data->motion_flags &= ~MVS_MOTION_NO_NEW_LEAN;
    EXPECT_EQ(Mvs_ApplyLean(player, 1.0f / 60.0f), 1);
    const KZVECTOR4 up = KZQuat_RotateVector(posed.Rotation(ANM_BONE_PELVIS), Vec(0, 1, 0));
    EXPECT_GT(up.z, 0.3f) << "in the actor's frame forward is +z";
    EXPECT_NEAR(up.x, 0.0f, 1e-5f);
    const KZVECTOR4 thigh_world =
        KZQuat_Multiply(posed.Rotation(ANM_BONE_PELVIS), posed.Rotation(ANM_BONE_THIGH_R));
    EXPECT_NEAR(thigh_world.w, 1.0f, 1e-5f) << "the legs keep their world orientation";
}

TEST(PoseCorrections, LeanHeightMovesTheBodyAndKeepsTheFeetDown) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    MVS_ACTOR_DATA* data = player->motion_data;
    Mvs_SetLocomotionFlags(player, 1);
    data->lean_height.value = data->lean_height.target = -2.0f;
    data->motion_flags &= ~MVS_MOTION_NO_NEW_LEAN;
    const float before = player->position.y;
    EXPECT_EQ(Mvs_ApplyLean(player, 1.0f / 60.0f), 1);
    EXPECT_NEAR(player->position.y - before, -2.0f, 1e-4f);
    for (const AI_FOOT_OFFSET& foot : player->pose_corrections.feet) {
        EXPECT_EQ(foot.weight, 1.0f);
        EXPECT_NEAR(foot.offset.y, 2.0f, 1e-4f);
    }
    Mvs_SetLocomotionFlags(player, 0);  // running, but not applied to the pose
    const float held = player->position.y;
    EXPECT_EQ(Mvs_ApplyLean(player, 1.0f / 60.0f), 0);
    EXPECT_EQ(player->position.y, held);
}

TEST(PoseCorrections, DampingScalesTheMovementAndBlendsInTheFeet) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    player->previous_position = Vec(0, 0, 0, 1);
    player->position = Vec(10.0f, 0, 20.0f, 1);
    AI_ApplyMovementDamping(player);
    EXPECT_FLOAT_EQ(player->position.x, 10.0f) << "weight 1 changes nothing";
    AI_SetMovementDamping(player, 0.0f, 0.5f, Vec(0, 0, 1));
    player->pose_corrections.damping_start -= 0.1f;  // half way through the blend-in
    AI_ApplyMovementDamping(player);
    EXPECT_FLOAT_EQ(player->position.x, 0.0f) << "weight 0 holds the actor where he was";
    EXPECT_FLOAT_EQ(player->position.z, 0.0f);
    for (const AI_FOOT_OFFSET& foot : player->pose_corrections.feet) {
        EXPECT_NEAR(foot.weight, 0.5f, 1e-4f);
        EXPECT_EQ(foot.source, AI_FOOT_OFFSET_BY_DAMPING);
    }
    EXPECT_FALSE(TargetList_AnyActive(&player->pose_corrections.hand_targets)) << "nothing near the hands";
}

TEST(PoseCorrections, DampedHandsReachForANearObstacle) {
    AI_TEST_SCENE scene(2);
    AI_PLAYER* player = scene.players[0];
    AI_PLAYER* other = scene.players[1];
    Col_CreateActorCollisionData(other);
    COL_ACTOR_DATA* obstacle = other->collision;
    for (int32_t i = 0; i < obstacle->placed_set.count; ++i) obstacle->placed[i] = {Vec(0, 0, 1e5f, 1), 1.0f, 0};
    // Without a pose the hands stand at the actor's position.
    obstacle->placed[0] = COL_SPHERE{player->position + Vec(20.0f, 0, 0), 4.76f, 0};
    AI_SetMovementDamping(player, 0.5f, 0.0f, Vec(0, 0, 1));
    player->pose_corrections.damping_start -= 1.0f;
    player->previous_position = player->position;
    AI_ApplyMovementDamping(player);
    const MVS_TARGET_ENTRY& hand = player->pose_corrections.hand_targets.entries[AI_HAND_TARGET_B];
    EXPECT_NEAR(hand.weight, 1.0f - 15.24f / 30.48f, 1e-4f);
    delete other->collision;
    other->collision = nullptr;
}

TEST(PoseCorrections, ConstrainedDampingHoldsTheFeetAlongTheDirectionOnly) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    PoseCorrectionsPosedPlayer posed(player);
    player->position = Vec(0, 0, 0, 1);
    player->previous_position = player->position;
    posed.PlaceBone(ANM_BONE_FOOT_R, Vec(10.0f, 10.0f, 30.0f));
    AI_SetMovementDamping(player, 0.5f, 1.0f, Vec(0, 0, 2.0f));
    player->pose_corrections.damping_start -= 1.0f;
    AI_ApplyMovementDamping(player);
    EXPECT_FLOAT_EQ(Length3(player->pose_corrections.constraint_direction), 1.0f) << "normalised once";
    const AI_FOOT_OFFSET& foot_b = player->pose_corrections.feet[AI_FOOT_OFFSET_B];
    EXPECT_NEAR(foot_b.offset.z, -15.0f, 1e-4f);
    EXPECT_EQ(foot_b.offset.x, 0.0f);
    EXPECT_EQ(foot_b.weight, 1.0f);
}

TEST(PoseCorrections, PlantedFootDriftIsTakenUpByItsOffsetOnceAndByTheBody) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    PoseCorrectionsPosedPlayer posed(player);
    MVS_ACTOR_DATA* data = player->motion_data;
    player->animator->flags |= 2u;  // root motion applied
    Mvs_UpdateFootPlant(player);    // tracks both feet
    Mvs_SetFootPlantPhase(player, 2);
    const KZVECTOR4 before = player->position;
    posed.PlaceBone(ANM_BONE_FOOT_R, Vec(-10.0f, 0, 0));  // foot B slid 10 cm toward -x
    EXPECT_EQ(Mvs_UpdateFootPlant(player), 1);
    EXPECT_NEAR(player->position.x - before.x, 7.5f, 1e-4f) << "the body takes 75% of the drift";
    const AI_FOOT_OFFSET& foot = player->pose_corrections.feet[AI_FOOT_OFFSET_B];
    EXPECT_NEAR(foot.offset.x, 3.0f, 1e-4f) << "the offset 30%, the first time";
    EXPECT_EQ(foot.weight, 1.0f);
    (void)data;
}

TEST(PoseCorrections, ThePosePassRunsTheLeanAndPlantingEveryFrame) {
    AI_TEST_SCENE scene(2);
    AI_PLAYER* player = scene.players[0];
    AI_CreateFootPlanting(player);
    MVS_ACTOR_DATA* data = player->motion_data;
    Mvs_SetLocomotionFlags(player, 1);
    data->lean_height.value = data->lean_height.target = 3.0f;
    data->motion_flags &= ~MVS_MOTION_NO_NEW_LEAN;
    player->foot_planting->weightA = 0.7f;
    const float before = player->position.y;
    Phy_UpdateActorPoses(1.0f / 60.0f);
    EXPECT_NEAR(player->position.y - before, 3.0f, 1e-4f) << "the lean moved the body";
    EXPECT_NE(data->motion_flags & MVS_MOTION_NO_NEW_LEAN, 0u) << "the lean was stepped";
    EXPECT_EQ(player->foot_planting->mode, 1) << "outside live play planting lets go";
    EXPECT_EQ(player->foot_planting->weightA, 0.0f);
    EXPECT_EQ(player->foot_planting->previousPosition.y, before) << "planting runs before the players' poses";
}

}  // namespace
