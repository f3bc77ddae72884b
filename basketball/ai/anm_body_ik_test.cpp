#include "basketball/ai/anm_body_ik.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "basketball/ai/animation_actor.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/anm_player_skeleton.h"

namespace {

TEST(NamedBoneTransform, ComposesTheChainScaledPerBodyPart) {
    ANIMATION_POSE pose;
    AnimPose_Create(&pose, AnimSkeleton_GetPlayerSkeleton());
    ANIM_IK_TRANSFORM head;
    EXPECT_EQ(Anm_GetNamedBoneTransform(&pose, &head, 3, nullptr, -1, ANM_UNIT_BODY_VALUES), -1);
    EXPECT_FLOAT_EQ(head.position.y, 165.0f);
    // Up to the chest only: the head's offset above the chest.
    EXPECT_EQ(Anm_GetNamedBoneTransform(&pose, &head, 3, nullptr, ANM_BONE_CHEST, ANM_UNIT_BODY_VALUES),
              ANM_BONE_CHEST);
    EXPECT_FLOAT_EQ(head.position.y, 30.0f);
    // A stop bone that is not an ancestor ends the walk above the root.
    EXPECT_EQ(Anm_GetNamedBoneTransform(&pose, &head, 3, nullptr, ANM_BONE_HAND_R, ANM_UNIT_BODY_VALUES), -1);
    // Body scale 5 scales the whole position.
    const float taller[ANM_BODY_VALUE_COUNT] = {1, 1, 1, 1, 1, 1.1f, 1};
    Anm_GetNamedBoneTransform(&pose, &head, 3, nullptr, -1, taller);
    EXPECT_NEAR(head.position.y, 181.5f, 1e-3f);
    // Rotations compose from the bone up: turning the pelvis turns the hand's frame.
    const float s = std::sqrt(0.5f);
    pose.slots[ANM_BONE_PELVIS].rotation = {0, s, 0, s};
    ANIM_IK_TRANSFORM hand;
    Anm_GetNamedBoneTransform(&pose, &hand, 13, nullptr, -1, ANM_UNIT_BODY_VALUES);
    EXPECT_NEAR(hand.rotation.y, s, 1e-6f);
    AnimPose_Destroy(&pose);
}

}  // namespace

namespace {

// A body on the player skeleton with its own pose, placed and scaled.
class BodyIk : public ::testing::Test {
protected:
    BodyIk() { AnimPose_Create(&pose_, AnimSkeleton_GetPlayerSkeleton()); }
    ~BodyIk() override { AnimPose_Destroy(&pose_); }

    ANIMATION_POSE pose_;
    KZVECTOR4 position_{100, 0, -50, 1};
    int32_t direction_ = 0;
    float scales_[ANM_BODY_VALUE_COUNT] = {1, 1, 1, 1, 1, 1, 1};
};

constexpr int32_t kPlayerUnknowns = 61;  // 6 at the root, 1 per hinge, 3 per other bone

TEST_F(BodyIk, FreedomFlagsOpenAndCloseBodyParts) {
    ANIMATION_BODY_POSITION_IK body(&pose_, &position_, &direction_, scales_);
    EXPECT_EQ(body.GetParameterCount(), kPlayerUnknowns);
    EXPECT_EQ(body.GetRotationDofCount(0), 3);
    EXPECT_EQ(body.GetTranslationDofCount(0), 3);
    EXPECT_EQ(body.GetRotationDofCount(ANM_BONE_CALF_L), 1);
    body.rotation_free = body.translation_free = 0;
    body.FreeDofs(ANIM_IK_FREE_ALL_BUT_ROOT);
    EXPECT_EQ(body.GetParameterCount(), kPlayerUnknowns - 6);
    EXPECT_EQ(body.GetRotationDofCount(0), 0);
    body.FreeDofs(ANIM_IK_FREE_ROOT_TRANSLATION | ANIM_IK_FREE_ROOT_ROTATION);
    EXPECT_EQ(body.GetParameterCount(), kPlayerUnknowns);
    body.LockDofs(0x08);  // body part 1: the chest
    EXPECT_EQ(body.GetParameterCount(), kPlayerUnknowns - 3);
    EXPECT_EQ(body.GetRotationDofCount(ANM_BONE_CHEST), 0);
    EXPECT_EQ(body.GetRotationDofCount(0), 3) << "the root is never a body-part bone";
    EXPECT_TRUE(body.IsAncestor(ANM_BONE_HAND_L, ANM_BONE_CHEST));
    EXPECT_FALSE(body.IsAncestor(ANM_BONE_CHEST, ANM_BONE_HAND_L));
    EXPECT_FALSE(body.IsAncestor(ANM_BONE_HAND_L, ANM_BONE_HAND_L));
}

TEST_F(BodyIk, ZeroUnknownsReproduceThePose) {
    pose_.slots[ANM_BONE_SPINE].rotation = {0.1f, 0.2f, 0.0f, std::sqrt(0.95f)};
    pose_.slots[ANM_BONE_FOREARM_L].translation = {1, 2, 3, 0};
    direction_ = 5000;
    scales_[2] = 1.2f;
    scales_[5] = 1.1f;
    ANIMATION_BODY_POSITION_IK body(&pose_, &position_, &direction_, scales_);
    body.Prepare();
    ANIM_IK_TRANSFORM prepared[ANM_PLAYER_BONE_COUNT];
    for (int32_t i = 0; i < ANM_PLAYER_BONE_COUNT; ++i) body.GetNodeTransform(i, &prepared[i]);
    // The hand lies where the named-bone walk puts it, turned and placed.
    ANIM_IK_TRANSFORM walk;
    Anm_GetNamedBoneTransform(&pose_, &walk, 13, nullptr, -1, scales_);
    const KZVECTOR4 turned = Anm_TurnXZ(walk.position, direction_);
    EXPECT_NEAR(prepared[ANM_BONE_HAND_L].position.x, turned.x + 100.0f, 1e-3f);
    EXPECT_NEAR(prepared[ANM_BONE_HAND_L].position.z, turned.z - 50.0f, 1e-3f);

    const float zeros[kPlayerUnknowns] = {};
    body.SetParameters(zeros);
    for (int32_t i = 0; i < ANM_PLAYER_BONE_COUNT; ++i) {
        ANIM_IK_TRANSFORM now;
        body.GetNodeTransform(i, &now);
        EXPECT_NEAR(now.position.y, prepared[i].position.y, 1e-4f) << i;
        EXPECT_NEAR(now.rotation.w, prepared[i].rotation.w, 1e-6f) << i;
    }
    const ANM_POSE_SLOT before = pose_.slots[ANM_BONE_FOREARM_L];
    body.Apply(zeros);
    EXPECT_NEAR(pose_.slots[ANM_BONE_FOREARM_L].translation.y, before.translation.y, 1e-4f);
    EXPECT_FLOAT_EQ(pose_.slots[ANM_BONE_FOREARM_L].translation.w, 1.0f);
    EXPECT_NEAR(pose_.slots[ANM_BONE_SPINE].rotation.x, 0.1f, 1e-6f);
}

// The unknowns of one bone set, all others zero.
std::vector<float> UnknownsFor(ANIMATION_BODY_POSITION_IK& body, int32_t bone, std::vector<float> values) {
    std::vector<float> x(body.GetParameterCount(), 0.0f);
    int32_t offset = 0;
    for (int32_t i = 0; i < bone; ++i) offset += body.GetRotationDofCount(i) + body.GetTranslationDofCount(i);
    std::copy(values.begin(), values.end(), x.begin() + offset);
    return x;
}

TEST_F(BodyIk, UnknownsTurnJointsAndMoveTheRootInTheActorsFrame) {
    ANIMATION_BODY_POSITION_IK body(&pose_, &position_, &direction_, scales_);
    body.Prepare();
    const float s = std::sqrt(0.5f);
    // A hinge given pi/2 turns a quarter about its axis.
    std::vector<float> x = UnknownsFor(body, ANM_BONE_CALF_L, {1.5707964f});
    body.SetParameters(x.data());
    ANIM_IK_TRANSFORM calf;
    body.GetNodeTransform(ANM_BONE_CALF_L, &calf);
    EXPECT_NEAR(calf.rotation.x, s, 1e-5f);
    EXPECT_NEAR(calf.rotation.w, s, 1e-5f);
    // A free joint given (pi/4, 0, 0) turns a quarter about x.
    x = UnknownsFor(body, ANM_BONE_CHEST, {0.7853982f, 0, 0});
    body.SetParameters(x.data());
    ANIM_IK_TRANSFORM chest;
    body.GetNodeTransform(ANM_BONE_CHEST, &chest);
    EXPECT_NEAR(chest.rotation.x, s, 1e-5f);

    // Facing a quarter turn, a root unknown (1, 0, 0) moves 50 cm along the actor's own x.
    direction_ = 16384;
    body.Prepare();
    ANIM_IK_TRANSFORM root_before, root_after;
    body.GetNodeTransform(0, &root_before);
    x = UnknownsFor(body, 0, {0, 0, 0, 1, 0, 0});
    body.SetParameters(x.data());
    body.GetNodeTransform(0, &root_after);
    const KZVECTOR4 along = Anm_TurnXZ({50, 0, 0, 0}, direction_);
    EXPECT_NEAR(root_after.position.x - root_before.position.x, along.x, 1e-3f);
    EXPECT_NEAR(root_after.position.z - root_before.position.z, along.z, 1e-3f);
    body.Apply(x.data());
    EXPECT_NEAR(pose_.slots[0].translation.x, 50.0f, 1e-3f) << "applied in the actor's frame";
}

TEST_F(BodyIk, DerivativesMatchTheChangeOfTheNode) {
    pose_.slots[ANM_BONE_SPINE].rotation = {0.1f, 0.2f, 0.0f, std::sqrt(0.95f)};
    direction_ = 3000;
    ANIMATION_BODY_POSITION_IK body(&pose_, &position_, &direction_, scales_);
    body.Prepare();
    std::vector<float> x(body.GetParameterCount(), 0.02f);
    body.SetParameters(x.data());
    ANIM_IK_DERIVATIVES d;
    ASSERT_TRUE(body.GetNodeDerivatives(ANM_BONE_HAND_L, ANM_BONE_CHEST, &d));
    EXPECT_FALSE(body.GetNodeDerivatives(ANM_BONE_CHEST, ANM_BONE_HAND_L, nullptr));
    int32_t offset = 0;
    for (int32_t i = 0; i < ANM_BONE_CHEST; ++i) offset += body.GetRotationDofCount(i) + body.GetTranslationDofCount(i);
    ANIM_IK_TRANSFORM base;
    body.GetNodeTransform(ANM_BONE_HAND_L, &base);
    for (int k = 0; k < 3; ++k) {
        std::vector<float> moved = x;
        moved[offset + k] += 1e-3f;
        body.SetParameters(moved.data());
        ANIM_IK_TRANSFORM next;
        body.GetNodeTransform(ANM_BONE_HAND_L, &next);
        EXPECT_NEAR((next.position.y - base.position.y) / 1e-3f, d.position_by_rotation[1][k], 0.5f) << k;
        EXPECT_NEAR((next.position.z - base.position.z) / 1e-3f, d.position_by_rotation[2][k], 0.5f) << k;
        EXPECT_NEAR((next.rotation.x - base.rotation.x) / 1e-3f, d.rotation[0][k], 5e-3f) << k;
        body.SetParameters(x.data());
    }
}

TEST_F(BodyIk, TheSolverBringsAHandOntoItsTarget) {
    ANIMATION_BODY_POSITION_IK body(&pose_, &position_, &direction_, scales_);
    body.rotation_free = body.translation_free = 0;
    body.FreeDofs(ANIM_IK_FREE_ALL_BUT_ROOT);
    body.Prepare();
    ANIM_IK_TRANSFORM hand;
    body.GetNodeTransform(ANM_BONE_HAND_L, &hand);
    const KZVECTOR4 target = {hand.position.x - 10.0f, hand.position.y + 15.0f, hand.position.z + 10.0f, 1.0f};
    ANIM_IK_CONSTRAINT_LIST list;
    AnimIk_AddConstraint(&list,
                         new ANIMATION_IK_CONSTRAINT_WORLD_SPACE(&body, ANM_BONE_HAND_L, target, {0, 0, 0, 1},
                                                                 ANIM_IK_POSITION_ROWS),
                         1.0f);
    AnimIk_SolveConstraintList(&list);
    ANIM_IK_TRANSFORM solved;
    Anm_GetNamedBoneTransform(&pose_, &solved, 13, nullptr, -1, scales_);
    EXPECT_NEAR(solved.position.x + position_.x, target.x, 0.5f);
    EXPECT_NEAR(solved.position.y + position_.y, target.y, 0.5f);
    EXPECT_NEAR(solved.position.z + position_.z, target.z, 0.5f);
    EXPECT_FLOAT_EQ(pose_.slots[0].translation.x, 0.0f) << "the locked root stays";
}

TEST_F(BodyIk, APropMovesInTheActorsFrameAndStoresUnscaled) {
    ANIMATION_BODY_POSITION_IK body(&pose_, &position_, &direction_, scales_);
    direction_ = 16384;
    ANM_PROP_CHANNEL channel{0, {0, 0, 0, 1}, {10, 120, 5, 0}};
    ANIMATION_PROP_DATA_IK prop;
    prop.channel = &channel;
    prop.body = &body;
    prop.scale = 0.5f;
    prop.Prepare();
    const float x[6] = {0, 0, 0, 0, 0.2f, 0};
    prop.SetParameters(x);
    ANIM_IK_TRANSFORM world;
    prop.GetNodeTransform(0, &world);
    EXPECT_NEAR(world.position.y, 60.0f + 10.0f, 1e-4f);
    float weights[6];
    prop.GetParameterWeights(weights);
    EXPECT_FLOAT_EQ(weights[5], 10.0f);
    prop.Apply(x);
    EXPECT_NEAR(channel.position.y, 140.0f, 1e-4f);
    EXPECT_NEAR(channel.position.x, 10.0f, 1e-4f);
}

TEST(AnimatorSnapshotIk, EachFrameStartsWithEveryBoneButTheRootFree) {
    ANIMATION_ACTOR actor(AnimSkeleton_GetPlayerSkeleton());
    ANIMATION_BODY_POSITION_IK& body = actor.animator->snapshot.body;
    EXPECT_EQ(body.GetParameterCount(), kPlayerUnknowns);
    body.LockDofs(0x48);
    AnimActor_EndFrame(&actor);
    EXPECT_EQ(body.GetParameterCount(), kPlayerUnknowns - 6);
    EXPECT_EQ(body.GetTranslationDofCount(0), 0);
    EXPECT_EQ(actor.animator->snapshot.GetNodeCount(), ANM_PLAYER_BONE_COUNT);
}

TEST(AnimatorSnapshotIk, APropChannelPastTheCountAnswersTheActorsOwnTransform) {
    ANIMATION_ACTOR actor(AnimSkeleton_GetPlayerSkeleton());
    AnimActor_PlaceAt(&actor, {30, 0, -40, 1}, 16384);
    ANIM_IK_TRANSFORM out;
    EXPECT_FALSE(AnimActor_GetPropChannelTransform(&actor, &out, 0));
    EXPECT_FLOAT_EQ(out.position.x, 30.0f);
    EXPECT_FLOAT_EQ(out.position.z, -40.0f);
    EXPECT_NEAR(out.rotation.y, std::sqrt(0.5f), 1e-5f);
    EXPECT_FALSE(AnimActor_FindPropChannelTransform(&actor, &out, 0x1234u));
    KZVECTOR4 velocity;
    EXPECT_FLOAT_EQ(AnimActor_GetAnimationVelocity(&actor, &velocity), 0.0f) << "nothing plays";
}

}  // namespace
