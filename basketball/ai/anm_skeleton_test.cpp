#include "basketball/ai/anm_skeleton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "basketball/ai/anm_player_skeleton.h"
#include "common/ai/anm_test_records.h"

namespace {

// One second at 30 fps, moving 300 cm/s along z while turning a quarter turn.
ANM_TEST_RECORD TurningLoop() {
    ANM_CLIP_SOURCE clip = AnmTest_RootClip(31, 300.0f);
    clip.looping = true;
    for (int k = 0; k < 31; ++k) clip.root[k].angle = 16384 * k / 30;
    return AnmTest_Build(clip);
}

void ExpectSameMotion(const ANM_ROOT_MOTION& a, const ANM_ROOT_MOTION& b) {
    EXPECT_NEAR(a.displacement.x, b.displacement.x, 1e-2f);
    EXPECT_NEAR(a.displacement.z, b.displacement.z, 1e-2f);
    EXPECT_EQ(a.turn, b.turn);
    EXPECT_NEAR(a.time, b.time, 1e-6f);
}

TEST(RootMotionLooped, CrossingTheLoopPointAppendsBothPieces) {
    ANM_TEST_RECORD loop = TurningLoop();
    ASSERT_NE(loop.Get(), nullptr);
    const float d = loop.Get()->duration;
    ANM_ROOT_MOTION across, before, after, expected;
    Anm_GetRootMotionDeltaLooped(&across, loop.Get(), 0.9f * d, 1.1f * d);
    Anm_GetRootMotionDeltaLooped(&before, loop.Get(), 0.9f * d, d);
    Anm_GetRootMotionDeltaLooped(&after, loop.Get(), 0.0f, 0.1f * d);
    RootMotion_Append(&expected, before, after);
    ExpectSameMotion(across, expected);
    // Backwards it is the inverse.
    ANM_ROOT_MOTION back, undone;
    Anm_GetRootMotionDeltaLooped(&back, loop.Get(), 1.1f * d, 0.9f * d);
    RootMotion_Append(&undone, across, back);
    EXPECT_NEAR(undone.displacement.x, 0.0f, 1e-2f);
    EXPECT_NEAR(undone.displacement.z, 0.0f, 1e-2f);
    EXPECT_EQ(undone.turn, 0);
    ANM_ROOT_MOTION none;
    Anm_GetRootMotionDeltaLooped(&none, loop.Get(), 0.3f, 0.3f);
    EXPECT_EQ(none.turn, 0);
    EXPECT_FLOAT_EQ(none.time, 0.0f);
}

TEST(RootMotionLooped, LoopsAreCappedAt1024) {
    ANM_TEST_RECORD loop = TurningLoop();
    ASSERT_NE(loop.Get(), nullptr);
    const float d = loop.Get()->duration;
    ANM_ROOT_MOTION many, more;
    Anm_GetRootMotionDeltaLooped(&many, loop.Get(), 0.0f, 1000.0f * d);
    Anm_GetRootMotionDeltaLooped(&more, loop.Get(), 0.0f, 3000.0f * d);
    EXPECT_NEAR(many.turn, 1000 * 16384, 1000);
    // 1024 whole loops are appended, then one last partial piece at most.
    EXPECT_LE(more.turn, 1026 * 16384 + 1000);
    EXPECT_GT(more.turn, 1000 * 16384);
}

TEST(RootMotionRecords, InvertAndMixUndoAndBlend) {
    const ANM_ROOT_MOTION m = {{10, 0, 20, 0}, 16384, 0.5f};
    ANM_ROOT_MOTION both;
    RootMotion_Append(&both, m, RootMotion_Invert(m));
    EXPECT_NEAR(both.displacement.x, 0.0f, 1e-4f);
    EXPECT_NEAR(both.displacement.z, 0.0f, 1e-4f);
    EXPECT_EQ(both.turn, 0);
    ANM_ROOT_MOTION mixed;
    RootMotion_Mix(&mixed, {{0, 0, 0, 0}, 1, 0.0f}, {{10, 0, 0, 0}, 2, 1.0f}, 0.5f);
    EXPECT_EQ(mixed.turn, 2);
    EXPECT_FLOAT_EQ(mixed.displacement.x, 5.0f);
    // Forward (local +z) facing a quarter turn left is world +x.
    const KZVECTOR4 turned = Anm_TurnXZ({0, 0, 10, 0}, 16384);
    EXPECT_NEAR(turned.x, 10.0f, 1e-4f);
    EXPECT_NEAR(turned.z, 0.0f, 1e-4f);
}

TEST(SkeletonScaling, RatiosCompareTheRecordedBodyWithTheSkeleton) {
    const ANIMATION_SKELETON* skeleton = AnimSkeleton_GetPlayerSkeleton();
    ASSERT_TRUE(AnimSkeleton_Validate(skeleton));
    ANM_CLIP_SOURCE clip = AnmTest_RootClip(3, 0.0f);
    clip.channel_count = skeleton->bone_count;
    clip.rotation_mask = 1;
    clip.references.assign(skeleton->bind_translations, skeleton->bind_translations + skeleton->bone_count);
    ANM_TEST_RECORD same = AnmTest_Build(clip);
    float ratios[ANM_BODY_VALUE_COUNT];
    Anm_ComputeBodyScaleRatios(ratios, same.Get(), skeleton);
    for (float r : ratios) EXPECT_NEAR(r, 1.0f, 1e-5f);
    // Arms recorded 20% longer: part 2/3 ratios grow, height stays.
    for (int bone : {ANM_BONE_UPPER_ARM_L, ANM_BONE_FOREARM_L, ANM_BONE_HAND_L, ANM_BONE_UPPER_ARM_R,
                     ANM_BONE_FOREARM_R, ANM_BONE_HAND_R}) {
        KZVECTOR4& ref = clip.references[bone];
        ref = {ref.x * 1.2f, ref.y * 1.2f, ref.z * 1.2f, 0.0f};
    }
    ANM_TEST_RECORD long_arms = AnmTest_Build(clip);
    Anm_ComputeBodyScaleRatios(ratios, long_arms.Get(), skeleton);
    EXPECT_NEAR(ratios[3], 1.2f, 1e-4f);
    EXPECT_NEAR(ratios[5], 1.0f, 1e-5f);
    // Another bone count: all ratios 1, the factor is the body's own.
    ANM_TEST_RECORD other = AnmTest_Build(AnmTest_RootClip(3, 0.0f));
    Anm_ComputeBodyScaleRatios(ratios, other.Get(), skeleton);
    EXPECT_FLOAT_EQ(ratios[3], 1.0f);
    const float body[ANM_BODY_VALUE_COUNT] = {1.1f, 1, 1, 1, 1, 0.9f, 1};
    EXPECT_FLOAT_EQ(Anm_ScaleFactorForBody(body, other.Get(), skeleton), 0.99f);
}

TEST(SkeletonScaling, LongerArmsReachFurther) {
    const ANIMATION_SKELETON* skeleton = AnimSkeleton_GetPlayerSkeleton();
    float values[ANM_BODY_VALUE_COUNT] = {1, 1, 1, 1, 1, 1, 1};
    EXPECT_NEAR(AnimBody_ReachMeasure(skeleton, values, 1.0f), skeleton->reference_reach, 1e-3f);
    EXPECT_NEAR(AnimBody_HeightMeasure(skeleton, values, 1.0f), skeleton->reference_height, 1e-3f);
    values[3] = 1.5f;  // forearms and hands: 58 cm of each arm grows by half
    EXPECT_NEAR(AnimBody_ReachMeasure(skeleton, values, 1.0f), skeleton->reference_reach + 58.0f, 1e-3f);
}

TEST(SkeletonScaling, FittingMeetsTheHeightAndReachTheBodyAsksFor) {
    const ANIMATION_SKELETON* skeleton = AnimSkeleton_GetPlayerSkeleton();
    // A longer chest and a tall, long-armed player.
    float values[ANM_BODY_VALUE_COUNT] = {1, 1.3f, 1, 1, 1, 1.05f, 1.1f};
    const float reach = AnimBody_FitScales(values, skeleton);
    EXPECT_NEAR(AnimBody_HeightMeasure(skeleton, values, values[5]), 1.05f * skeleton->reference_height, 0.01f);
    EXPECT_LT(values[0], 1.0f) << "the legs give back what the chest took";
    EXPECT_NEAR(reach, 1.1f * skeleton->reference_reach, 0.01f);
    EXPECT_GT(values[3], 1.0f);

    // A height nothing can reach: part 0 is not on the chain, so the search
    // walks up in steps of 0.1 and stops after 16 rounds.
    ANIMATION_SKELETON no_legs = *skeleton;
    const uint8_t kinds[ANM_PLAYER_BONE_COUNT] = {2, 2, 2, 3, 3, 3, 4, 5, 6, 6, 7, 8, 9, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    no_legs.part_kinds = kinds;
    no_legs.base_height = 0.0f;
    float short_body[ANM_BODY_VALUE_COUNT] = {1, 0.5f, 1, 1, 1, 1, 1};
    AnimBody_FitScales(short_body, &no_legs);
    EXPECT_NEAR(short_body[0], 2.6f, 1e-4f);
}

TEST(SkeletonScaling, BrokenSkeletonsAreRefused) {
    ANIMATION_SKELETON broken = *AnimSkeleton_GetPlayerSkeleton();
    broken.pose_bone_count = 64;
    EXPECT_FALSE(AnimSkeleton_Validate(&broken));
    broken = *AnimSkeleton_GetPlayerSkeleton();
    const int8_t backwards[2] = {-1, 1};
    broken.parents = backwards;
    broken.bone_count = broken.pose_bone_count = 2;
    for (int32_t& named : broken.named_bones) named = -1;
    broken.channel_map = nullptr;
    EXPECT_FALSE(AnimSkeleton_Validate(&broken));
}

TEST(SkeletonPoses, BonePositionsFollowTheChainToTheRoot) {
    ANIMATION_POSE pose;
    AnimPose_Create(&pose, AnimSkeleton_GetPlayerSkeleton());
    ASSERT_EQ(AnimPose_SlotCount(&pose), ANM_PLAYER_BONE_COUNT);
    KZVECTOR4 head, hand;
    Anm_GetBoneRootPosition(&pose, &head, ANM_NAMED_HEIGHT_CHAIN, nullptr, -1, ANM_UNIT_BODY_VALUES);
    EXPECT_FLOAT_EQ(head.y, 165.0f);
    // Turning the pelvis a quarter turn about y carries the left hand to -z.
    const float s = std::sqrt(0.5f);
    pose.slots[ANM_BONE_PELVIS].rotation = {0, s, 0, s};
    Anm_GetBoneRootPosition(&pose, &hand, ANM_NAMED_HAND_A, nullptr, -1, ANM_UNIT_BODY_VALUES);
    EXPECT_NEAR(hand.x, 0.0f, 1e-3f);
    EXPECT_NEAR(hand.z, -20.0f, 1e-3f);
    // A named slot the skeleton lacks gives the origin.
    ANIMATION_SKELETON partial = *AnimSkeleton_GetPlayerSkeleton();
    partial.named_bones[ANM_NAMED_HAND_A] = -1;
    pose.skeleton = &partial;
    Anm_GetBoneRootPosition(&pose, &hand, ANM_NAMED_HAND_A, nullptr, -1, ANM_UNIT_BODY_VALUES);
    EXPECT_FLOAT_EQ(hand.y, 0.0f);
    AnimPose_Destroy(&pose);
}

TEST(SkeletonPoses, WrapTimeLoopsOrClamps) {
    ANM_TEST_RECORD loop = TurningLoop();
    ANM_TEST_RECORD once = AnmTest_Build(AnmTest_RootClip(31, 0.0f));
    EXPECT_NEAR(Anm_WrapTime(1.25f, loop.Get()), 0.25f, 1e-5f);
    EXPECT_NEAR(Anm_WrapTime(-0.25f, loop.Get()), 0.75f, 1e-5f);
    EXPECT_FLOAT_EQ(Anm_WrapTime(1.25f, once.Get()), 1.0f);
    EXPECT_FLOAT_EQ(Anm_WrapTime(-1.0f, once.Get()), 0.0f);
    int32_t angle = 0;
    const float s = std::sqrt(0.5f);
    EXPECT_FALSE(Anm_HeadingDifference({s, 0, 0, s}, {0, 0, 0, 1}, &angle)) << "forward points straight up";
    EXPECT_TRUE(Anm_HeadingDifference({0, s, 0, s}, {0, 0, 0, 1}, &angle));
    EXPECT_EQ(angle, 16384);
}

}  // namespace

namespace {

TEST(MultiActorAlignment, OffsetIsSeenFromTheSecondParticipant) {
    // Two standing participants: a at the origin facing +z, b 100 cm ahead facing a.
    std::vector<uint8_t> item(sizeof(ANM_MULTI_ANIMATION) + 2 * sizeof(ANM_MULTI_PARTICIPANT));
    ANM_TEST_RECORD a = AnmTest_Build(AnmTest_RootClip(4, 0.0f)), b = AnmTest_Build(AnmTest_RootClip(4, 0.0f));
    auto* multi = reinterpret_cast<ANM_MULTI_ANIMATION*>(item.data());
    multi->participant_count = 2;
    multi->Participants()[0] = {reinterpret_cast<uintptr_t>(a.Get()), 0.0f, 0.0f, 0, 0};
    multi->Participants()[1] = {reinterpret_cast<uintptr_t>(b.Get()), 0.0f, 100.0f, 32768, 0};
    ANM_ROOT_MOTION offset;
    Anm_GetMultiAnimRelativeOffset(&offset, multi, 0.05f, 0, 1);
    EXPECT_NEAR(offset.displacement.x, 0.0f, 1e-3f);
    EXPECT_NEAR(offset.displacement.z, 100.0f, 1e-3f) << "a stands straight ahead of b";
    EXPECT_EQ(static_cast<int16_t>(offset.turn), -32768);
}

}  // namespace
