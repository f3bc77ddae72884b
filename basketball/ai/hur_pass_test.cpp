#include "basketball/ai/hur_pass.h"

#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/pass_record.h"
#include "basketball/ai/pass_testing.h"
#include "common/ai/ai_report.h"

namespace {

using HurPassTest = PassSceneTest;

TEST_F(HurPassTest, EarlyCatchPointTooCloseToThePasserMovesTo127) {
    const KZVECTOR4 passer{0.0f, 0.0f, 0.0f, 1.0f};
    const KZVECTOR4 receiver{0.0f, 0.0f, 400.0f, 1.0f};
    KZVECTOR4 early{0.0f, 0.0f, 100.0f, 1.0f};
    KZVECTOR4 late{0.0f, 0.0f, 600.0f, 1.0f};
    Hur_KeepLeadWindowClearOfPasser(&early, &late, passer, receiver);
    EXPECT_NEAR(Hur_FloorDistance(early, passer), 127.0f, 1e-3f);
    EXPECT_NEAR(early.x, 0.0f, 1e-3f);
    // A passer on the point itself (under 0.01) leaves it where it is.
    KZVECTOR4 on{0.005f, 0.0f, 0.0f, 1.0f};
    KZVECTOR4 far{0.0f, 0.0f, 600.0f, 1.0f};
    Hur_KeepLeadWindowClearOfPasser(&on, &far, passer, receiver);
    EXPECT_FLOAT_EQ(on.x, 0.005f);
    EXPECT_FLOAT_EQ(on.z, 0.0f);
}

TEST_F(HurPassTest, InterceptSearchLowersTheFastSpeedByHalvesWhenNothingSolves) {
    // The receiver runs away from the passer faster than any pass.
    const KZVECTOR4 passer{0.0f, 0.0f, 0.0f, 1.0f};
    const KZVECTOR4 receiver{0.0f, 0.0f, 300.0f, 1.0f};
    const KZVECTOR4 velocity{0.0f, 0.0f, 2000.0f, 0.0f};
    KZVECTOR4 early{};
    KZVECTOR4 late{};
    Hur_SolvePassInterceptWindow(&early, &late, passer, HUR_PASS_FAST_SPEED, HUR_PASS_SLOW_SPEED, 0.3f, receiver, velocity);
    const float* speeds = nullptr;
    const int32_t count = Hur_GetLastInterceptFastSpeeds(&speeds);
    ASSERT_GE(count, 3);
    EXPECT_FLOAT_EQ(speeds[0], 1950.72f);
    EXPECT_NEAR(speeds[0] - speeds[1], 875.3856f, 1e-3f);
    EXPECT_NEAR(speeds[1] - speeds[2], 437.6928f, 1e-3f);
    // Nothing solved: both points stay on the receiver.
    EXPECT_FLOAT_EQ(early.z, 300.0f);
    EXPECT_FLOAT_EQ(late.z, 300.0f);
}

TEST_F(HurPassTest, InterceptWindowOfACatchableRunner) {
    const KZVECTOR4 passer{0.0f, 0.0f, 0.0f, 1.0f};
    const KZVECTOR4 receiver{400.0f, 0.0f, 0.0f, 1.0f};
    const KZVECTOR4 velocity{0.0f, 0.0f, 400.0f, 0.0f};
    KZVECTOR4 early{};
    KZVECTOR4 late{};
    Hur_SolvePassInterceptWindow(&early, &late, passer, HUR_PASS_FAST_SPEED, HUR_PASS_SLOW_SPEED, 0.0f, receiver, velocity);
    // The fastest ball meets him early on his path; the slow search gives up
    // (a 200 cm/s ball never catches a 400 cm/s runner) and keeps his spot.
    EXPECT_GT(early.z, 0.0f);
    EXPECT_LT(early.z, 120.0f);
    EXPECT_FLOAT_EQ(early.x, 400.0f);
    const float t = early.z / 400.0f;
    EXPECT_NEAR(std::hypot(early.x, early.z), 1950.72f * t, 0.5f);
}

TEST_F(HurPassTest, StandingReceiverGetsAShortLeadAlongHisFacing) {
    Place(0, 0.0f, 0.0f);
    Place(2, 0.0f, 200.0f);
    Face(2, 0);
    PASS_RECORD record = PassRecord_Zero();
    KZVECTOR4 velocity{};
    const float lead = Hur_CalculateReceiverPassLeadVelocity(&velocity, Player(0), Player(2), &record, Player(2)->position,
                                                             Player(2)->position, false, false);
    EXPECT_NEAR(std::hypot(velocity.x, velocity.z), std::max(3.048f, lead), 1e-3f);
    EXPECT_NEAR(velocity.x, 0.0f, 1e-3f);
    EXPECT_GT(velocity.z, 0.0f);
    EXPECT_EQ(velocity.y, 0.0f);
}

TEST_F(HurPassTest, MissingRunSpeedIsReportedAndReplaced) {
    PassServices_SetRunSpeeds(0.0f, 640.08f);
    Place(0, 0.0f, 0.0f);
    Place(2, 0.0f, 200.0f);
    PASS_RECORD record = PassRecord_Zero();
    KZVECTOR4 velocity{};
    const int32_t reports = AI_GetReportCount();
    const float lead = Hur_CalculateReceiverPassLeadVelocity(&velocity, Player(0), Player(2), &record, Player(2)->position,
                                                             Player(2)->position, false, true);
    EXPECT_EQ(AI_GetReportCount(), reports + 1);
    EXPECT_FLOAT_EQ(lead, 457.2f);  // the full-speed lead is the replaced run speed
}

TEST_F(HurPassTest, RaiseKeepsCloseStandingReceiversAndCapsAtTheFactor) {
    Place(0, 0.0f, 0.0f);
    Place(2, 0.0f, 250.0f);
    const KZVECTOR4 ahead{0.0f, 0.0f, 1.0f, 0.0f};
    EXPECT_FLOAT_EQ(Hur_RaiseLeadSpeed(Player(0), Player(2), 100.0f, ahead, 0.7f, 640.0f, false), 100.0f);
    Place(2, 0.0f, 457.2f);
    // 0.4 x 640 raises 100 to 356, under the cap of 0.7 x 640 = 448.
    EXPECT_NEAR(Hur_RaiseLeadSpeed(Player(0), Player(2), 100.0f, ahead, 0.7f, 640.0f, false), 356.0f, 1e-3f);
    EXPECT_NEAR(Hur_RaiseLeadSpeed(Player(0), Player(2), 100.0f, ahead, 0.5f, 640.0f, false), 320.0f, 1e-3f);
    EXPECT_FLOAT_EQ(Hur_RaiseLeadSpeed(Player(0), Player(2), 500.0f, ahead, 0.7f, 640.0f, false), 500.0f);
}

TEST_F(HurPassTest, CatchPointBeyondTheRangeIsPulledIn) {
    const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
    Place(2, basket.x, basket.z - 650.0f);
    KZVECTOR4 point{basket.x, 0.0f, basket.z - 770.0f, 1.0f};
    EXPECT_TRUE(Hur_ClampLeadToShootingRange(&point, Player(2), basket, false));
    EXPECT_NEAR(Hur_FloorDistance(point, basket), 766.572f, 1e-2f);
    KZVECTOR4 inside{basket.x, 0.0f, basket.z - 500.0f, 1.0f};
    EXPECT_FALSE(Hur_ClampLeadToShootingRange(&inside, Player(2), basket, false));
}

TEST_F(HurPassTest, StandingOpponentBesideTheLeadCutsIt) {
    Place(2, 0.0f, 0.0f);
    const KZVECTOR4 start{0.0f, 0.0f, 0.0f, 1.0f};
    const KZVECTOR4 end{0.0f, 0.0f, 600.0f, 1.0f};
    Place(1, 50.0f, 300.0f);
    KZVECTOR4 cut{};
    EXPECT_TRUE(Hur_CutLeadAtStandingOpponent(&cut, Player(2), start, end));
    EXPECT_NEAR(cut.z, 300.0f, 1e-3f);
    // The same opponent on the move does not.
    Place(1, 50.0f, 300.0f, 200.0f, 0.0f);
    EXPECT_FALSE(Hur_CutLeadAtStandingOpponent(&cut, Player(2), start, end));
    EXPECT_FLOAT_EQ(cut.z, 600.0f);
}

TEST_F(HurPassTest, TurnTimeGrowsWithTheTurn) {
    Place(2, 0.0f, 0.0f, 0.0f, 300.0f);
    EXPECT_FLOAT_EQ(Hur_GetReceiverTurnTime(Player(2), {0.0f, 0.0f, 500.0f, 1.0f}), 0.0f);
    EXPECT_NEAR(Hur_GetReceiverTurnTime(Player(2), {500.0f, 0.0f, 0.0f, 1.0f}), 0.15f, 1e-3f);
    EXPECT_NEAR(Hur_GetReceiverTurnTime(Player(2), {0.0f, 0.0f, -500.0f, 1.0f}), 0.4f, 1e-3f);
}

TEST_F(HurPassTest, TurningLeadSpeedIsCappedBeyondFortyFiveDegrees) {
    float speed = 400.0f;
    KZVECTOR4 velocity{0.0f, 0.0f, 400.0f, 0.0f};
    Hur_CapTurningLeadSpeed(8192, &speed, &velocity);
    EXPECT_FLOAT_EQ(speed, 400.0f);
    Hur_CapTurningLeadSpeed(8193, &speed, &velocity);
    EXPECT_FLOAT_EQ(speed, 152.4f);
    EXPECT_NEAR(velocity.z, 152.4f, 1e-3f);
}

}  // namespace
