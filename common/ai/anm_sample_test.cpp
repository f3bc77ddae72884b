#include "common/ai/anm_sample.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/ai/anm_test_records.h"

namespace {

// One translated bone whose x counts the key number x 10.
ANM_CLIP_SOURCE CountingClip(std::vector<uint8_t> spacing) {
    ANM_CLIP_SOURCE clip;
    clip.channel_count = 1;
    clip.translation_mask = 1;
    clip.bone_encoding = 2;
    clip.spacing = std::move(spacing);
    for (size_t k = 0; k <= clip.spacing.size(); ++k) {
        clip.translations.push_back({{10.0f * k, 0, 0, 1}});
        clip.root.push_back({0, 0, 0});
    }
    return clip;
}

TEST(AnmSampling, IntervalSearchFollowsTheSpacingTable) {
    ANM_TEST_RECORD record = AnmTest_Build(CountingClip({2, 0, 4}));  // keys at frames 0, 3, 4, 9
    ASSERT_NE(record.Get(), nullptr);
    struct CASE {
        float time;
        int32_t interval;
        float t;
    } cases[] = {
        {0.0f, 0, 0.0f},           // time 0 is key 0 exactly
        {0.1f, 0, 1.0f},           // frame 3, on key 1: the interval before it, t = 1
        {0.12f, 1, 0.6f},          // frame 3.6
        {5.0f / 30.0f, 2, 0.2f},   // frame 5
        {1.0f, 2, 1.0f},           // past the end: the last key, never wrapping
    };
    for (const CASE& c : cases) {
        const ANM_INTERVAL interval = Anm_FindInterval(record.Get(), c.time);
        EXPECT_EQ(interval.index, c.interval) << c.time;
        EXPECT_NEAR(interval.t, c.t, 1e-5f) << c.time;
    }
    const ANM_INTERVAL middle = Anm_FindInterval(record.Get(), 0.12f);
    EXPECT_FLOAT_EQ(middle.dp, 3.0f);
    EXPECT_FLOAT_EQ(middle.dc, 1.0f);
    EXPECT_FLOAT_EQ(middle.dn, 5.0f);

    ANM_POSE_SLOT pose[1];
    Anm_SampleAnimation(record.Get(), 1.0f, 1.0f, 1, nullptr, pose, nullptr);
    EXPECT_NEAR(pose[0].translation.x, 30.0f, 1e-4f);
    Anm_SampleAnimation(record.Get(), 0.1f, 1.0f, 1, nullptr, pose, nullptr);
    EXPECT_NEAR(pose[0].translation.x, 10.0f, 1e-4f);
}

TEST(AnmSampling, HalfRateReachesKeysTwiceAsLate) {
    ANM_CLIP_SOURCE clip = CountingClip({0, 0, 0});
    clip.rate = 8192;
    ANM_TEST_RECORD record = AnmTest_Build(clip);
    ASSERT_NE(record.Get(), nullptr);
    EXPECT_FLOAT_EQ(record.Get()->duration, 0.2f);
    ANM_POSE_SLOT pose[1];
    Anm_SampleAnimation(record.Get(), 2.0f / 30.0f, 1.0f, 1, nullptr, pose, nullptr);
    EXPECT_NEAR(pose[0].translation.x, 10.0f, 1e-4f);
}

TEST(AnmSampling, HermiteSplineOfFourKeys) {
    struct CASE {
        float keys[4];
        float dp, dc, dn, t, expected;
    } cases[] = {
        {{0, 10, 20, 30}, 1, 1, 1, 0.5f, 15.0f},
        {{0, 0, 10, 10}, 1, 1, 1, 0.25f, 2.03125f},
        {{0, 10, 20, 30}, 1, 2, 1, 0.25f, 12.8125f},
        {{0, 10, 20, 30}, 1, 1, 1, 3.0f, 20.0f},  // t above 1 counts as 1
    };
    for (const CASE& c : cases) {
        ANM_POSE_SLOT k[4][1], out[1];
        for (int i = 0; i < 4; ++i) k[i][0] = {{0, 0, 0, 1}, {c.keys[i], 0, 0, 1}};
        Anm_SplinePoses(k[0], k[1], k[2], k[3], 1, nullptr, c.dp, c.dc, c.dn, c.t, out);
        EXPECT_NEAR(out[0].translation.x, c.expected, 1e-5f);
    }
}

TEST(AnmSampling, RootTranslationIsCorrectedByItsShift) {
    ANM_CLIP_SOURCE clip = CountingClip({0});
    clip.bone_encoding = 1;
    clip.translation_shift = 4;
    clip.root_shift = 1;  // bone 0 is stored with more range, less precision
    clip.translations = {{{300.0f, 0, 0, 1}}, {{300.0f, 0, 0, 1}}};
    ANM_TEST_RECORD record = AnmTest_Build(clip);
    ASSERT_NE(record.Get(), nullptr);
    ANM_POSE_SLOT pose[1];
    Anm_SampleAnimation(record.Get(), 0.0f, 1.0f, 1, nullptr, pose, nullptr);
    EXPECT_FLOAT_EQ(pose[0].translation.x, 300.0f);
}

TEST(AnmSampling, VelocityOfAConstantMotion) {
    ANM_CLIP_SOURCE clip = CountingClip({0, 0, 0, 0});  // 10 cm a frame at 30 fps
    ANM_TEST_RECORD record = AnmTest_Build(clip);
    ASSERT_NE(record.Get(), nullptr);
    ANM_POSE_SLOT pose[1], velocity[1];
    for (float time : {0.0f, 0.05f, 0.1f}) {
        Anm_SampleAnimation(record.Get(), time, 1.0f, 1, nullptr, pose, velocity);
        EXPECT_NEAR(velocity[0].translation.x, 300.0f, 1e-3f) << time;
    }
}

TEST(AnmSampling, UnselectedSlotsKeepTheirContents) {
    ANM_CLIP_SOURCE clip = CountingClip({0});
    clip.channel_count = 2;
    clip.translation_mask = 3;
    clip.translations = {{{1, 0, 0, 1}, {2, 0, 0, 1}}, {{1, 0, 0, 1}, {2, 0, 0, 1}}};
    ANM_TEST_RECORD record = AnmTest_Build(clip);
    ASSERT_NE(record.Get(), nullptr);
    ANM_POSE_SLOT pose[2] = {{{9, 9, 9, 9}, {9, 9, 9, 9}}, {{9, 9, 9, 9}, {9, 9, 9, 9}}};
    Anm_SampleAnimation(record.Get(), 0.0f, 1.0f, 2, nullptr, pose, nullptr);
    EXPECT_FLOAT_EQ(pose[0].translation.x, 9.0f);
    EXPECT_FLOAT_EQ(pose[1].translation.x, 2.0f);
}

TEST(AnmPoseMath, BlendIsSlerpClampedToItsEnds) {
    const float s = std::sqrt(0.5f);
    ANM_POSE_SLOT from[1] = {ANM_IDENTITY_SLOT}, to[1] = {{{0, s, 0, s}, {10, 0, 0, 1}}}, out[1];
    Anm_BlendPoses(from, to, 1, nullptr, 0.5f, out);
    EXPECT_NEAR(out[0].rotation.y, 0.382683f, 1e-6f);
    EXPECT_NEAR(out[0].rotation.w, 0.923880f, 1e-6f);
    EXPECT_FLOAT_EQ(out[0].translation.x, 5.0f);
    // A negative weight would extrapolate: it counts as 0; above 1 as 1.
    Anm_BlendPoses(from, to, 1, nullptr, -0.5f, out);
    EXPECT_FLOAT_EQ(out[0].translation.x, 0.0f);
    EXPECT_FLOAT_EQ(out[0].rotation.w, 1.0f);
    Anm_BlendPoses(from, to, 1, nullptr, 2.0f, out);
    EXPECT_FLOAT_EQ(out[0].translation.x, 10.0f);
    const float per_bone[1] = {-1.0f};
    Anm_BlendPosesPerBone(from, to, 1, nullptr, per_bone, out);
    EXPECT_FLOAT_EQ(out[0].translation.x, 0.0f);
}

TEST(AnmPoseMath, NearlyEqualRotationsBlendLinearly) {
    ANM_POSE_SLOT from[1] = {{{0, 0, 0, 1}, {0, 0, 0, 1}}}, to[1] = {{{0, 0.01f, 0, 0.99995f}, {0, 0, 0, 1}}}, out[1];
    Anm_BlendPoses(from, to, 1, nullptr, 0.5f, out);
    EXPECT_FLOAT_EQ(out[0].rotation.y, 0.005f);
    EXPECT_FLOAT_EQ(out[0].rotation.w, 0.5f * (1.0f + 0.99995f));
}

ANM_POSE_SLOT WeightSet(std::initializer_list<ANM_WEIGHT_PAIR> pairs) {
    ANM_POSE_SLOT slot{};
    int i = 0;
    for (const ANM_WEIGHT_PAIR& p : pairs) Anm_WeightPairs(&slot)[i++] = p;
    return slot;
}

TEST(AnmPoseMath, WeightSetsMergeByWeight) {
    const ANM_POSE_SLOT a = WeightSet({{200, 3}, {55, 7}}), b = WeightSet({{255, 7}});
    ANM_POSE_SLOT out;
    Anm_BlendWeightSets(&out, &a, &b, 0.5f);
    const ANM_WEIGHT_PAIR* pairs = Anm_WeightPairs(&out);
    EXPECT_EQ(pairs[0].weight, 155);
    EXPECT_EQ(pairs[0].pose, 7);
    EXPECT_EQ(pairs[1].weight, 100);
    EXPECT_EQ(pairs[1].pose, 3);
    EXPECT_EQ(pairs[2].weight, 0);

    const ANM_POSE_SLOT empty{};
    Anm_BlendWeightSets(&out, &empty, &empty, 0.3f);
    EXPECT_EQ(Anm_WeightPairs(&out)[0].weight, 0);
}

TEST(AnmPoseMath, WeightTrackInterpolatesInTicks) {
    // Pose 2 at tick 0, pose 5 at tick 30, then the terminator.
    const uint32_t track[] = {2u | (0u << 8), 5u | (30u << 8), 5u | (300u << 8)};
    struct CASE {
        float time;
        ANM_WEIGHT_PAIR first, second;
    } cases[] = {
        {0.05f, {128, 2}, {127, 5}},
        {16.0f / 300.0f, {136, 5}, {119, 2}},
        {0.5f, {255, 5}, {0, 0}},   // both neighbours hold pose 5
        {-1.0f, {255, 2}, {0, 5}},  // before the first entry: clamped, never above 255
    };
    for (const CASE& c : cases) {
        ANM_POSE_SLOT out;
        Anm_SampleWeightTrack(track, c.time, &out, 300);
        const ANM_WEIGHT_PAIR* pairs = Anm_WeightPairs(&out);
        EXPECT_EQ(pairs[0].weight, c.first.weight) << c.time;
        EXPECT_EQ(pairs[0].pose, c.first.pose) << c.time;
        EXPECT_EQ(pairs[1].weight, c.second.weight) << c.time;
        if (c.second.weight) {
            EXPECT_EQ(pairs[1].pose, c.second.pose) << c.time;
        }
    }
    // Two entries at the same time: the later one holds, no division by zero.
    const uint32_t same_time[] = {2u | (30u << 8), 6u | (30u << 8), 6u | (300u << 8)};
    ANM_POSE_SLOT out;
    Anm_SampleWeightTrack(same_time, 0.0f, &out, 300);
    EXPECT_EQ(Anm_WeightPairs(&out)[0].weight, 255);
    EXPECT_EQ(Anm_WeightPairs(&out)[0].pose, 6);
}

TEST(AnmPoseMath, RecordWeightTracksFillWeightSetSlots) {
    ANM_CLIP_SOURCE clip = CountingClip({0, 0, 0});
    clip.weight_tracks = {{{2, 0}, {5, 30}}};
    ANM_TEST_RECORD record = AnmTest_Build(clip);
    ASSERT_NE(record.Get(), nullptr);
    // Slot 1 is a weight-set slot fed by weight track 0 (map value 1 = channel count + 0).
    const ANM_CHANNEL_MAP map[3] = {{0, 0, 0}, {1, 1, 1}, {1, 2, 2}};
    ANM_POSE_SLOT pose[3];
    pose[2] = WeightSet({{9, 9}});
    Anm_SampleAnimation(record.Get(), 0.05f, 1.0f, 7, map, pose, nullptr);
    EXPECT_EQ(Anm_WeightPairs(&pose[1])[0].weight, 128);
    EXPECT_EQ(Anm_WeightPairs(&pose[1])[0].pose, 2);
    // Slot 2 names a track the record does not have: an empty set.
    EXPECT_EQ(Anm_WeightPairs(&pose[2])[0].weight, 0);
}

TEST(AnmPoseMath, PoseTableWeightsBlendFromTheIdentity) {
    ANM_TEST_RECORD table = AnmTest_Build(CountingClip({0, 0}));  // keys x = 0, 10, 20
    ASSERT_NE(table.Get(), nullptr);
    ANM_POSE_SLOT out[1];
    const ANM_POSE_SLOT full = WeightSet({{255, 2}});
    Anm_EvaluatePoseTable(table.Get(), &full, 1, nullptr, out);
    EXPECT_FLOAT_EQ(out[0].translation.x, 20.0f);
    const ANM_POSE_SLOT half = WeightSet({{128, 1}});
    Anm_EvaluatePoseTable(table.Get(), &half, 1, nullptr, out);
    EXPECT_NEAR(out[0].translation.x, 10.0f * 128.0f / 255.0f, 1e-4f);
    // An index past the table's keys is skipped rather than read.
    const ANM_POSE_SLOT past = WeightSet({{255, 40}});
    Anm_EvaluatePoseTable(table.Get(), &past, 1, nullptr, out);
    EXPECT_FLOAT_EQ(out[0].translation.x, 0.0f);
}

TEST(AnmPoseMath, PoseToMatricesWritesExactlyTheCount) {
    const float s = std::sqrt(0.5f);
    ANM_POSE_SLOT pose[5];
    for (ANM_POSE_SLOT& slot : pose) slot = {{0, s, 0, s}, {1, 2, 3, 1}};
    for (int count : {1, 4, 5}) {
        KZMATRIX matrices[6];
        for (KZMATRIX& m : matrices) m.m[0][0] = 77.0f;
        Anm_PoseToMatrices(matrices, pose, count);
        for (int i = 0; i < count; ++i) {
            EXPECT_NEAR(matrices[i].m[0][2], -1.0f, 1e-6f);
            EXPECT_NEAR(matrices[i].m[2][0], 1.0f, 1e-6f);
            EXPECT_NEAR(matrices[i].m[0][0], 0.0f, 1e-6f);
            EXPECT_FLOAT_EQ(matrices[i].m[3][2], 3.0f);
        }
        EXPECT_FLOAT_EQ(matrices[count].m[0][0], 77.0f);
    }
}

TEST(AnmPoseMath, RotationVectorExponential) {
    KZQUAT q;
    Anm_QuatFromRotationVector(&q, {0, 0, 0, 0});
    EXPECT_FLOAT_EQ(q.w, 1.0f);
    Anm_QuatFromRotationVector(&q, {0, 0.5f * 3.14159265f / 2.0f, 0, 0});  // half of a quarter turn
    EXPECT_NEAR(q.y, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(q.w, std::sqrt(0.5f), 1e-5f);
}

TEST(AnmPoseMath, ChannelMapsAreCheckedAgainstThePose) {
    const ANM_CHANNEL_MAP good[2] = {{0, 0, 1}, {0, 1, 0}};
    EXPECT_TRUE(Anm_ValidateChannelMap(good, 2, 2));
    const ANM_CHANNEL_MAP past[2] = {{0, 0, 1}, {0, 2, 0}};
    EXPECT_FALSE(Anm_ValidateChannelMap(past, 2, 2));
    const ANM_CHANNEL_MAP bad_kind[1] = {{2, 0, 0}};
    EXPECT_FALSE(Anm_ValidateChannelMap(bad_kind, 1, 1));
    EXPECT_FALSE(Anm_ValidateChannelMap(good, 2, 64));
}

}  // namespace
