#include "basketball/ai/anm_body_ik.h"

#include <gtest/gtest.h>

#include <cmath>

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
