#include "basketball/ai/phy_actor_poses.h"

#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/generic_props.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "kzlibrary/math/kzquat.h"

namespace {

TEST(PhyActorPoses, JointMaskNarrowsWhileTwoLimbsAreClose) {
    struct Step {
        float separation;
        uint32_t expected;
    };
    // The projection of the reference stays above every separation here.
    const Step steps[] = {{20.0f, 2047}, {12.0f, 2047}, {11.0f, 487}, {17.9f, 487}, {18.0f, 2047}, {17.9f, 2047}};
    uint32_t mask = PHY_JOINT_MASK_ALL;
    for (const Step& step : steps) {
        mask = Phy_NextLimbProximityMask(mask, step.separation, 30.0f);
        EXPECT_EQ(mask, step.expected) << step.separation;
    }
    EXPECT_EQ(Phy_NextLimbProximityMask(PHY_JOINT_MASK_ALL, 11.0f, 10.0f), PHY_JOINT_MASK_ALL)
        << "a separation beyond the reference's projection keeps every capsule";
}

TEST(PhyActorPoses, StandingActorsSpreadIsMeasuredAlongHisFacing) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    player->direction = 0x4000;  // facing +x
    player->velocity = Vec(6.0f, 0, 0);  // 36 (cm/s)^2: too slow to count as moving
    // A pose of 40 joints, all at the origin but the two measured.
    ANIMATION_SKELETON skeleton{};
    skeleton.bone_count = 40;
    KZMATRIX matrices[40]{};
    const ANIMATION_SKELETON* own_skeleton = player->skeleton;
    KZMATRIX* own_matrices = player->world_matrices;
    player->skeleton = &skeleton;
    player->world_matrices = matrices;
    const KZVECTOR4 offsets[2] = {Vec(0, 0, 25.0f), Vec(40.0f, 0, 0)};
    for (const KZVECTOR4& offset : offsets) {
        player->world_matrices[24].m[3][0] = offset.x;
        player->world_matrices[24].m[3][2] = offset.z;
        player->world_matrices[36].m[3][0] = 0.0f;
        player->world_matrices[36].m[3][2] = 0.0f;
        EXPECT_NEAR(Phy_GetJointSpread(player), offset.x, 1e-3f);
    }
    player->velocity = Vec(0, 0, -100.0f);  // moving: along -z
    EXPECT_NEAR(Phy_GetJointSpread(player), 0.0f, 1e-3f);
    player->world_matrices[24].m[3][2] = -30.0f;
    EXPECT_NEAR(Phy_GetJointSpread(player), 30.0f, 1e-3f);
    player->skeleton = own_skeleton;
    player->world_matrices = own_matrices;
}

TEST(PhyActorPoses, PoseChangeFlagsASettlingSpread) {
    AI_TEST_SCENE scene(1);
    AI_PLAYER* player = scene.players[0];
    player->stride_scale = 1.0f;
    player->velocity = Vec(0, 0, 548.64f);  // allows changes below 30
    player->stride_spread = 80.0f;
    player->stride_spread_change = 20.0f;
    Phy_UpdatePoseChange(player, 90.0f);  // smaller change, same sign, beyond 70
    EXPECT_EQ(player->stride_pose_changed, 1);
    EXPECT_FLOAT_EQ(player->stride_spread_change, 10.0f);
    EXPECT_FLOAT_EQ(player->stride_spread, 90.0f);
    Phy_UpdatePoseChange(player, 85.0f);  // the sign turned
    EXPECT_EQ(player->stride_pose_changed, 0);
    Phy_UpdatePoseChange(player, 60.0f);  // inside 70
    EXPECT_EQ(player->stride_pose_changed, 0);
}

TEST(PhyActorPoses, JointRotationsChainFromTheFacing) {
    KZQUAT local[PHY_JOINT_COUNT];
    for (KZQUAT& q : local) q = KZQuat_FromAxisAngle(KZVECTOR4{1, 0, 0, 0}, 0.1f);
    KZQUAT out[PHY_JOINT_COUNT];
    Phy_BuildJointRotations(out, local, 0x4000);
    EXPECT_NEAR(out[0].y, std::sin(3.14159265f / 4.0f), 1e-5f) << "a quarter turn about the vertical";
    // Joint 5 hangs from 4, 3, 2, 1, 0: five local turns after the facing.
    const KZQUAT expected = KZQuat_Multiply(out[0], KZQuat_FromAxisAngle(KZVECTOR4{1, 0, 0, 0}, 0.5f));
    EXPECT_NEAR(out[5].x, expected.x, 1e-5f);
    EXPECT_NEAR(out[5].w, expected.w, 1e-5f);
    // Joint 14 hangs from the root directly: one local turn.
    const KZQUAT fourteen = KZQuat_Multiply(out[0], local[14]);
    EXPECT_NEAR(out[14].x, fourteen.x, 1e-5f);
}

}  // namespace

namespace {

void PoseTestPlacement(AI_GENERIC_PROP*, PHYSICS_BODY* body) { body->position = Vec(7, 8, 9, 1); }

TEST(PhyGenericProps, ScenePropsUseTheirCallbackCarriedPropsTheirCarrierOthersStayPut) {
    AI_TEST_SCENE scene(1);
    AI_CreateGenericProps();
    AI_GENERIC_PROP* loose = AI_GetGenericProp(0);
    AI_GENERIC_PROP* handed = AI_GetGenericProp(1);
    AI_GENERIC_PROP* carried = AI_GetGenericProp(2);
    ASSERT_TRUE(loose && handed && carried);
    loose->body.position = Vec(1, 2, 3, 1);
    loose->body.linear_velocity = Vec(4, 5, 6);
    handed->placement = PoseTestPlacement;
    scene.players[0]->position = Vec(300, 0, -200, 1);
    carried->AttachPropToActor(scene.players[0]);
    Phy_PlaceGenericProps();
    EXPECT_FLOAT_EQ(loose->body.position.y, 2.0f) << "no callback, no carrier: the body stays";
    EXPECT_FLOAT_EQ(loose->body.linear_velocity.z, 6.0f);
    EXPECT_FLOAT_EQ(handed->body.position.z, 9.0f);
    EXPECT_FLOAT_EQ(carried->body.position.x, 300.0f) << "at the carrier";
    EXPECT_FLOAT_EQ(carried->body.position.z, -200.0f);
    carried->DetachPropFromActor();
    handed->placement = nullptr;
    AI_DestroyGenericProps();
}

}  // namespace
