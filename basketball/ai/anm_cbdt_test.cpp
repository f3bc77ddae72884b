#include "basketball/ai/anm_cbdt.h"

#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/animation_actor.h"
#include "basketball/ai/animation_animator.h"
#include "common/ai/anm_test_records.h"

namespace {

ANM_TEST_RECORD Tokens(std::vector<ANM_TOKEN_SOURCE> tokens, float speed = 0.0f) {
    ANM_CLIP_SOURCE clip = AnmTest_RootClip(31, speed);
    clip.tokens = std::move(tokens);
    return AnmTest_Build(clip);
}

TEST(BallHandQueries, LastHandAtOrBeforeTheTimeElseTheFirstLaterOne) {
    ANM_TEST_RECORD later_only = Tokens({{5, 0.1f, {}}, {19, 0.6f, {}}});
    EXPECT_EQ(Anm_GetBallHandAtTime(later_only.Get(), 0.2f, 7), 19);
    ANM_TEST_RECORD none = Tokens({{5, 0.1f, {}}});
    EXPECT_EQ(Anm_GetBallHandAtTime(none.Get(), 0.2f, 7), 7);
    ANM_TEST_RECORD sequence = Tokens({{18, 0.1f, {}}, {20, 0.3f, {}}, {19, 0.6f, {}}});
    EXPECT_EQ(Anm_GetBallHandAtTime(sequence.Get(), 0.3f, 0), 20);
    EXPECT_EQ(Anm_GetBallHandAtTime(sequence.Get(), 0.5f, 0), 20);
    EXPECT_EQ(Anm_GetFirstBallHand(sequence.Get()), 18);
    EXPECT_EQ(Anm_GetLastBallHand(sequence.Get()), 19);
    EXPECT_EQ(Anm_GetNextBallHand(sequence.Get(), 0.2f), 20);
    EXPECT_EQ(Anm_GetNextBallHand(sequence.Get(), 0.7f), 0);
    EXPECT_EQ(Anm_HasToken(nullptr, 18), 0);
    EXPECT_EQ(Anm_HasToken(sequence.Get(), 18), 1);
    EXPECT_EQ(Anm_FindReleaseToken(sequence.Get()), nullptr);
}

TEST(BallHandQueries, HandValueTokensFilterBySide) {
    ANM_TEST_RECORD clip = Tokens({{50, 0.1f, {0, 4}}, {50, 0.2f, {1, 4}}, {50, 0.3f, {2, 4}}, {22, 0.4f, {}}});
    EXPECT_FLOAT_EQ(Anm_FindHandValueToken(clip.Get(), 4, false, false, false)->time, 0.1f);
    EXPECT_FLOAT_EQ(Anm_FindHandValueToken(clip.Get(), 4, true, false, false)->time, 0.2f);
    EXPECT_FLOAT_EQ(Anm_FindHandValueToken(clip.Get(), 4, true, true, true)->time, 0.3f);
    EXPECT_EQ(Anm_FindHandValueToken(clip.Get(), 5, false, false, false), nullptr);
    EXPECT_EQ(Anm_FindReleaseToken(clip.Get())->type, 22);
}

TEST(ReleaseVelocity, AirbornePhaseGivesTheLaunch) {
    // Take-off at 0.2 s, landing at 0.7 s, moving 300 cm/s.
    ANM_TEST_RECORD jump = Tokens({{33, 0.2f, {}}, {34, 0.7f, {}}}, 300.0f);
    ANIMATION_ACTOR actor;
    AnimActor_SetAnimation(&actor, jump.Get(), 0.45f, 1.0f);
    KZVECTOR4 velocity;
    float since = 0.0f, span = 0.0f;
    Anm_GetReleaseVelocity(&actor, -980.0f, &velocity, &since, &span);
    EXPECT_NEAR(span, 0.5f, 1e-5f);
    EXPECT_NEAR(since, 0.25f, 1e-5f);
    EXPECT_NEAR(velocity.z, 300.0f * 0.0328084f, 1e-3f);
    EXPECT_NEAR(velocity.y, 0.0f, 1e-3f) << "half way through the flight";
    // Past the landing: nothing to launch.
    AnimActor_SetAnimation(&actor, jump.Get(), 0.8f, 1.0f);
    Anm_GetReleaseVelocity(&actor, -980.0f, &velocity, &since, &span);
    EXPECT_FLOAT_EQ(velocity.z, 0.0f);
    EXPECT_EQ(span, INFINITY);
}

TEST(StridePhase, SamplesPastTheEndAreMarked) {
    ANM_TEST_RECORD clip = Tokens({});
    float phases[6];
    Anm_FillStridePhases(clip.Get(), phases, 6, 0.3f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_GE(phases[i], 0.0f);
        EXPECT_LT(phases[i], 1.0f);
    }
    EXPECT_FLOAT_EQ(phases[4], -1.0f);
    EXPECT_FLOAT_EQ(phases[5], -1.0f);
}

}  // namespace
