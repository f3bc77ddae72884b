#include "basketball/ai/anm_shot_tokens.h"

#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/shots_test_support.h"

TEST(AnmShotTokens, ReleaseTimeTellsTokenLoneLandingAndNone) {
    const ANM_TEST_RECORD with_release = ShotsTest_Clip(1.2f, {{33, 0.35f}, {34, 0.9f}});
    const ANM_TEST_RECORD landing_only = ShotsTest_Clip(1.2f, {{34, 0.9f}});
    const ANM_TEST_RECORD neither = ShotsTest_Clip(1.2f, {{22, 0.5f}});
    EXPECT_FLOAT_EQ(Anm_GetReleaseTime(with_release.Get()), 0.35f);
    EXPECT_EQ(Anm_GetReleaseTime(landing_only.Get()), 0.0f);
    EXPECT_TRUE(std::isinf(Anm_GetReleaseTime(neither.Get())));
}

TEST(AnmShotTokens, FirstBallTokenIsAnyBallContactKind) {
    const ANM_TEST_RECORD clip = ShotsTest_Clip(1.2f, {{33, 0.3f}, {23, 0.55f}, {61, 0.7f}});
    ASSERT_NE(Anm_FindFirstBallToken(clip.Get()), nullptr);
    EXPECT_EQ(Anm_FindFirstBallToken(clip.Get())->type, 23);
    EXPECT_FLOAT_EQ(Anm_GetFirstBallTokenTime(clip.Get()), 0.55f);
    const ANM_TEST_RECORD none = ShotsTest_Clip(1.0f, {{33, 0.3f}});
    EXPECT_EQ(Anm_GetFirstBallTokenTime(none.Get()), 0.0f);
}

TEST(AnmShotTokens, LandingFallsBackToTheLengthAndReleaseEndTakesTheLaterToken) {
    const ANM_TEST_RECORD clip = ShotsTest_Clip(1.2f, {{35, 0.1f}, {33, 0.3f}, {52, 0.5f}, {35, 0.6f}});
    EXPECT_NEAR(Anm_GetLandTimeOrLength(clip.Get()), 1.2f, 1e-4f);
    // The token 35 before the release does not count.
    EXPECT_FLOAT_EQ(Anm_GetReleaseEndTime(clip.Get()), 0.6f);
}

TEST(AnmShotTokens, TimeToAnimTimeAtRateZeroAndAtTheTarget) {
    EXPECT_EQ(Mvs_TimeToAnimTime(0.5f, 0.0f, 0.5f, INFINITY, nullptr), 0.0f);
    EXPECT_EQ(Mvs_TimeToAnimTime(0.5f, 0.0f, 0.7f, INFINITY, nullptr), INFINITY);
    EXPECT_EQ(Mvs_TimeToAnimTime(0.5f, 0.0f, 0.3f, INFINITY, nullptr), -INFINITY);
    EXPECT_FLOAT_EQ(Mvs_TimeToAnimTime(0.2f, 2.0f, 0.6f, INFINITY, nullptr), 0.2f);
}

TEST(AnmShotTokens, TimeToAnimTimeRunsAtRateOneAfterTheRelease) {
    // Rate 2 up to the release at 0.4, then rate 1 to 0.6.
    EXPECT_NEAR(Mvs_TimeToAnimTime(0.2f, 2.0f, 0.6f, 0.4f, nullptr), 0.1f + 0.2f, 1e-5f);
    // A ramp from 1 to 2 over 0.2 s: the animation gains 0.3 during it.
    const MVS_RATE_RAMP_VIEW ramp{1.0f, 2.0f, 0.0f, 0.2f};
    EXPECT_NEAR(Mvs_TimeToAnimTime(0.0f, 1.0f, 0.5f, 10.0f, &ramp), 0.2f + 0.2f / 2.0f, 1e-5f);
    // Inside the ramp: t + t^2 * 2.5 = 0.1 -> t = (-1 + sqrt(2)) / 5.
    EXPECT_NEAR(Mvs_TimeToAnimTime(0.0f, 1.0f, 0.1f, 10.0f, &ramp), (std::sqrt(2.0f) - 1.0f) / 5.0f, 1e-5f);
}
