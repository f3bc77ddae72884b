#include "common/ai/anm_rootmotion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/ai/anm_test_records.h"

namespace {

TEST(AnmRootMotion, ConstantSpeedSamplesExactlyWithItsVelocity) {
    ANM_TEST_RECORD record = AnmTest_Build(AnmTest_RootClip(31, 300.0f));  // 1 s at 30 fps
    ASSERT_NE(record.Get(), nullptr);
    for (float time : {0.0f, 0.01f, 0.5f, 0.99f, 1.0f}) {
        ANM_ROOT_SAMPLE sample, velocity;
        Anm_GetRootSampleWithVelocity(record.Get(), time, 1.0f, &sample, &velocity);
        EXPECT_NEAR(sample.z, 300.0f * time, 1e-3f) << time;
        EXPECT_FLOAT_EQ(sample.time, time);
        EXPECT_NEAR(velocity.z, 300.0f, 1e-2f) << time;
        EXPECT_NEAR(velocity.x, 0.0f, 1e-4f);
    }
}

TEST(AnmRootMotion, EncodingsWithoutAnAngleNeverTurn) {
    for (int encoding : {1, 3}) {
        ANM_CLIP_SOURCE clip = AnmTest_RootClip(4, 120.0f, encoding);
        for (ANM_ROOT_KEY& key : clip.root) key.angle = 5000;
        ANM_TEST_RECORD record = AnmTest_Build(clip);
        ASSERT_NE(record.Get(), nullptr);
        EXPECT_EQ(Anm_GetRootDirectionAtTime(record.Get(), 0.05f), 0) << encoding;
        ANM_ROOT_SAMPLE sample;
        Anm_GetRootSample(record.Get(), 0.1f, &sample);
        EXPECT_NEAR(sample.z, 12.0f, 0.125f) << encoding;
    }
}

TEST(AnmRootMotion, EncodingZeroStoresEighthsOfAnAngle) {
    ANM_CLIP_SOURCE clip = AnmTest_RootClip(3, 0.0f, 0);
    for (ANM_ROOT_KEY& key : clip.root) key.angle = 98304;  // one and a half turns
    ANM_TEST_RECORD record = AnmTest_Build(clip);
    ASSERT_NE(record.Get(), nullptr);
    EXPECT_EQ(Anm_GetRootDirectionAtTime(record.Get(), 0.03f), 98304);
}

TEST(AnmRootMotion, MirroredRecordsReflectThePath) {
    ANM_CLIP_SOURCE clip = AnmTest_RootClip(4, 0.0f);
    for (int k = 0; k < 4; ++k) clip.root[k] = {10.0f * k, 20.0f * k, 1000 * k};
    ANM_TEST_RECORD plain = AnmTest_Build(clip);
    clip.mirrored = true;
    ANM_TEST_RECORD mirrored = AnmTest_Build(clip);
    ASSERT_NE(plain.Get(), nullptr);
    ASSERT_NE(mirrored.Get(), nullptr);
    ANM_ROOT_SAMPLE a, b;
    Anm_GetRootSample(plain.Get(), 0.05f, &a);
    Anm_GetRootSample(mirrored.Get(), 0.05f, &b);
    EXPECT_FLOAT_EQ(b.x, -a.x);
    EXPECT_FLOAT_EQ(b.z, a.z);
    EXPECT_EQ(b.angle, -a.angle);
}

TEST(AnmRootMotion, DeltaIsExpressedInTheStartingFrame) {
    // Facing a quarter turn at the start, moving 10 cm along world x: that is
    // straight ahead, local +z.
    ANM_CLIP_SOURCE clip = AnmTest_RootClip(2, 0.0f);
    clip.root = {{0, 0, 16384}, {10, 0, 16384}};
    ANM_TEST_RECORD record = AnmTest_Build(clip);
    ASSERT_NE(record.Get(), nullptr);
    ANM_ROOT_SAMPLE delta;
    Anm_GetRootMotionDelta(record.Get(), 0.0f, 1.0f / 30.0f, &delta);
    EXPECT_NEAR(delta.x, 0.0f, 1e-4f);
    EXPECT_NEAR(delta.z, 10.0f, 1e-4f);
    EXPECT_EQ(delta.angle, 0);

    Anm_GetRootMotionDelta(record.Get(), 0.02f, 0.02f, &delta);
    EXPECT_FLOAT_EQ(delta.x, 0.0f);
    EXPECT_FLOAT_EQ(delta.z, 0.0f);
    EXPECT_FLOAT_EQ(delta.time, 0.0f);

    ANM_ROOT_SAMPLE between;
    EXPECT_NEAR(Anm_GetRootMotionBetween(record.Get(), 0.0f, 1.0f / 30.0f, &between), 0.0f, 1e-5f);
    EXPECT_NEAR(between.x, 10.0f, 1e-4f);
}

TEST(AnmRootMotion, LerpRoundsTheAngleAwayFromZero) {
    const ANM_ROOT_SAMPLE a{0, 0, 1, 0}, b{10, 4, 2, 1};
    ANM_ROOT_SAMPLE out;
    Anm_LerpRootSamples(&a, &b, 0.5f, 0.5f, &out);
    EXPECT_EQ(out.angle, 2);
    EXPECT_FLOAT_EQ(out.x, 5.0f);
    const ANM_ROOT_SAMPLE c{0, 0, -1, 0}, d{0, 0, -2, 0};
    Anm_LerpRootSamples(&c, &d, 0.5f, 0.5f, &out);
    EXPECT_EQ(out.angle, -2);
}

ANM_TRACK_SOURCE TurningTrack(int keys, int32_t bone) {
    ANM_TRACK_SOURCE track;
    track.name = 0xba11u;
    track.bone = bone;
    for (int k = 0; k < keys; ++k) {
        const float half = 0.05f * k;  // 0.1 rad a key about y
        track.keys.push_back({{0, std::sin(half), 0, std::cos(half)}, {2.0f * k, 50, 0, 1}});
    }
    return track;
}

TEST(AnmRootMotion, AttachmentTracksTurnSmoothlyWithTheirVelocity) {
    ANM_CLIP_SOURCE clip = AnmTest_RootClip(6, 0.0f);
    clip.tracks = {TurningTrack(6, -1)};
    ANM_TEST_RECORD record = AnmTest_Build(clip);
    ASSERT_NE(record.Get(), nullptr);
    ANM_TRACK_SAMPLE sample, velocity;
    Anm_SampleTrack(record.Get(), 2.5f / 30.0f, 1.0f, 0, &sample, &velocity);
    // Halfway between keys 2 and 3: 0.25 rad about y.
    EXPECT_NEAR(sample.rotation.y, std::sin(0.125f), 2e-3f);
    EXPECT_NEAR(sample.rotation.w, std::cos(0.125f), 2e-3f);
    EXPECT_NEAR(sample.translation.x, 5.0f, 0.07f);
    EXPECT_NEAR(sample.translation.y, 50.0f, 0.07f);
    // 0.1 rad a frame at 30 fps; 2 cm a frame.
    EXPECT_NEAR(velocity.rotation.y, 3.0f, 0.05f);
    EXPECT_NEAR(velocity.rotation.x, 0.0f, 1e-3f);
    EXPECT_NEAR(velocity.translation.x, 60.0f, 0.5f);
    // Bit 11 of the bone field set: not attached to a bone.
    EXPECT_LT(sample.bone, 0);
}

TEST(AnmRootMotion, TrackLerpKeepsTheFirstBone) {
    ANM_TRACK_SAMPLE a{{0, 0, 0, 1}, {0, 0, 0, 1}, 3}, b{{0, 1, 0, 0}, {10, 0, 0, 1}, 7};
    ANM_TRACK_SAMPLE av{{1, 0, 0, 0}, {2, 0, 0, 0}, 3}, bv{{3, 0, 0, 0}, {4, 0, 0, 0}, 7};
    ANM_TRACK_SAMPLE out, out_velocity;
    Anm_LerpTrackSamples(&a, &av, &b, &bv, 0.5f, &out, &out_velocity);
    EXPECT_EQ(out.bone, 3);
    EXPECT_FLOAT_EQ(out.translation.x, 5.0f);
    EXPECT_FLOAT_EQ(out_velocity.rotation.x, 2.0f);
    EXPECT_FLOAT_EQ(out_velocity.translation.x, 3.0f);
}

}  // namespace
