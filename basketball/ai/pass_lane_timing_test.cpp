#include "basketball/ai/pass_lane_timing.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/hur_pass.h"
#include "basketball/ai/pass_lane.h"
#include "basketball/ai/pass_record.h"
#include "basketball/ai/pass_testing.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

using PassLaneTimingTest = PassSceneTest;

TEST_F(PassLaneTimingTest, LaneLengthLimitsByKindAndSituation) {
    Place(0, 0.0f, 0.0f);
    Face(0, 0);
    PASS_LANE_ANALYSIS analysis;
    auto allowed = [&](float length, int32_t kind, int32_t situation) {
        LaneAnalysis_Init(&analysis, {0, 0, 0, 1}, {0, 0, length, 1});
        analysis.passer = Player(0);
        analysis.kind = kind;
        return Hur_IsLaneLengthAllowed(&analysis, situation);
    };
    for (int32_t situation : {0, 1, 2}) EXPECT_TRUE(allowed(900.0f, 0, situation)) << situation;
    EXPECT_TRUE(allowed(950.0f, 1, 2));
    EXPECT_FALSE(allowed(950.0f, 1, 0));
    EXPECT_FALSE(allowed(500.0f, 2, 2));
    EXPECT_FALSE(allowed(500.0f, 0, 3));
    EXPECT_FALSE(allowed(150.0f, 0, 0));
    // A passer turned away from the catch point closes the lane.
    Face(0, 32768);
    EXPECT_FALSE(allowed(500.0f, 0, 0));
}

TEST_F(PassLaneTimingTest, DefenderSpeedAfterHalfASecondNearThePlay) {
    Place(1, 0.0f, 0.0f);
    scene_.DropBall(0.0f, 100.0f, 100.0f);
    AI_SetGameBall(scene_.ball);
    // Default ratings: cap 228.6 and acceleration 304.8.
    EXPECT_NEAR(Hur_GetDefenderSpeedAfter(Player(1), 0.5f), 152.4f, 1e-3f);
    EXPECT_NEAR(Hur_GetDefenderSpeedAfter(Player(1), 5.0f), 228.6f, 1e-3f);
    // Already faster: keeps his speed.
    Place(1, 0.0f, 0.0f, 300.0f, 0.0f);
    EXPECT_NEAR(Hur_GetDefenderSpeedAfter(Player(1), 0.5f), 300.0f, 1e-3f);
    // Far from the ball along the court he may reach his top speed.
    Place(1, 0.0f, 1100.0f);
    EXPECT_NEAR(Hur_GetDefenderSpeedAfter(Player(1), 5.0f), 640.08f, 1e-3f);
    AI_SetGameBall(nullptr);
}

TEST_F(PassLaneTimingTest, LanePointsOfADefenderBesideAndBehindTheLane) {
    const KZVECTOR4 release{0, 0, 0, 1};
    const KZVECTOR4 catch_point{0, 0, 600, 1};
    Place(1, 30.0f, 300.0f);
    KZVECTOR4 threat{};
    KZVECTOR4 closest{};
    KZVECTOR4 second{};
    Hur_GetDefenderLanePoints(Player(1), Player(0), release, catch_point, &threat, &closest, &second);
    EXPECT_NEAR(closest.x, 0.0f, 1e-4f);
    EXPECT_NEAR(closest.z, 300.0f, 1e-4f);
    // Behind the release point: his predicted point stays the threat point.
    Place(1, 10.0f, -200.0f);
    Hur_GetDefenderLanePoints(Player(1), Player(0), release, catch_point, &threat, &closest, &second);
    EXPECT_FLOAT_EQ(threat.z, -200.0f);
    EXPECT_FLOAT_EQ(closest.z, 0.0f);
}

TEST_F(PassLaneTimingTest, RunnerAtTheBallBeforeTheReleaseMeetsItThere) {
    const KZVECTOR4 runner{0, 0, 100, 1};
    const KZVECTOR4 ball{0, 0, 0, 1};
    const KZVECTOR4 velocity{0, 0, 1000, 0};
    EXPECT_NEAR(Math_SolveDelayedIntercept(runner, 400.0f, ball, velocity, 0.5f), 0.25f, 1e-5f);
    // Too slow to get there first: he meets the flying ball later (or never).
    // Too slow to get there first: he meets the flying ball on its way,
    // 1000 (t - 0.5) + 400 t = 600.
    EXPECT_NEAR(Math_SolveDelayedIntercept({0, 0, 600, 1}, 400.0f, ball, velocity, 0.5f), 1100.0f / 1400.0f, 1e-4f);
}

TEST_F(PassLaneTimingTest, OffTargetAmountSets) {
    KZRANDOM random;
    KZRandom_Seed(&random, 7);
    PASS_RECORD record = PassRecord_Zero();
    record.origin = {0, 0, 0, 1};
    for (KZVECTOR4& t : record.target) t = {0, 0, 500, 1};
    for (int32_t code : {0, 11, 12, 16, 18})
        for (int32_t i = 0; i < 50; ++i) EXPECT_EQ(Hur_ChooseOffTargetAmount(&record, code, &random), 2) << code;
    // Code 19 has no amount set: none is drawn.
    EXPECT_EQ(Hur_ChooseOffTargetAmount(&record, 19, &random), 0);
    // Code 3 at 457.2 cm: amount 1 with 0.6, 2 with 0.2, else 3 or 4.
    int32_t counts[5] = {};
    record.target[0] = {0, 0, 457.2f, 1};
    for (int32_t i = 0; i < 4000; ++i) ++counts[Hur_ChooseOffTargetAmount(&record, 3, &random)];
    EXPECT_NEAR(counts[1] / 4000.0, 0.6, 0.04);
    EXPECT_NEAR(counts[2] / 4000.0, 0.2, 0.04);
    EXPECT_NEAR((counts[3] + counts[4]) / 4000.0, 0.2, 0.04);
}

TEST_F(PassLaneTimingTest, DefenderNearTheLanesEnd) {
    Place(0, 0.0f, 0.0f);
    PASS_RECORD record = PassRecord_Zero();
    record.origin = {0, 0, 0, 1};
    for (KZVECTOR4& t : record.target) t = {0, 0, 600, 1};
    Place(1, 50.0f, 500.0f);
    EXPECT_TRUE(Hur_IsDefenderNearLaneEnd(Player(0), &record));
    Place(1, 50.0f, 650.0f);  // beyond the catch point
    EXPECT_FALSE(Hur_IsDefenderNearLaneEnd(Player(0), &record));
}

TEST_F(PassLaneTimingTest, BasketStructureBlocksAPassAcrossTheBaseline) {
    const float board = 1300.0f;
    EXPECT_TRUE(Hur_IsPassBlockedByBasket({-300, 0, board + 40.0f, 1}, {300, 0, board + 40.0f, 1}) ||
                Hur_IsPassBlockedByBasket({-300, 0, 1380, 1}, {300, 0, 1380, 1}));
    EXPECT_FALSE(Hur_IsPassBlockedByBasket({-300, 0, 500, 1}, {300, 0, 500, 1}));
}

}  // namespace
