#include "basketball/ai/ball_future.h"

#include <gtest/gtest.h>

#include "basketball/ai/physics_shapes.h"
#include "basketball/ai/physics_test_helpers.h"

namespace {

class BallFutureTest : public ::testing::Test {
protected:
    void SetUp() override {
        CourtGeometry_Set(CourtGeometry_Get(), COURT_KIND_STANDARD);
        ball_.body.SetMassProperties(Vec(PHY_BALL_MOMENT, PHY_BALL_MOMENT, PHY_BALL_MOMENT, PHY_BALL_MASS));
        ball_.body.collision = Phy_GetBallCollision();
        ball_.state = AIBALL_STATE_SHOT;
    }
    void TearDown() override { BallFuture_Reset(); }

    void Launch(const PHYSICS_BODY_STATE& state) {
        PhysicsBody_SetState(&ball_.body, state);
        BallFuture_Start(&ball_);
    }

    AI_BALL ball_;
    BALL_FUTURE_SAMPLE sample_;
    float short_ = -1.0f;
};

TEST_F(BallFutureTest, LookupAtZeroRightAfterTheStartIsTheLaunchState) {
    Launch(StateAt(0, 200, 0, 100, 300, 0));
    EXPECT_EQ(BallFuture_Lookup(&sample_, &short_, &ball_, 0.0f), 1);
    EXPECT_FLOAT_EQ(sample_.body.position.y, 200.0f);
    EXPECT_FLOAT_EQ(sample_.body.linear_velocity.y, 300.0f);
    EXPECT_EQ(short_, 0.0f);
}

TEST_F(BallFutureTest, LookupBeyondTheNewestEntryAnswersTheShortfall) {
    Launch(StateAt(0, 200, 0, 100, 300, 0));
    BallFuture_Extend(&ball_, 0.0f);
    ASSERT_EQ(BallFuture_Get()->count, 17);
    EXPECT_EQ(BallFuture_Lookup(&sample_, &short_, &ball_, 1.0f), 0);
    EXPECT_FLOAT_EQ(short_, 0.5f);
    // The newest entry is the free flight half a second on.
    EXPECT_NEAR(sample_.body.position.x, 50.0f, 0.5f);
    EXPECT_NEAR(sample_.body.position.y, 200.0f + 150.0f - 0.5f * 975.36f * 0.25f, 1.0f);
}

TEST_F(BallFutureTest, LookupBetweenEntriesInterpolates) {
    Launch(StateAt(0, 200, 0, 100, 300, 0));
    BallFuture_Extend(&ball_, 0.0f);
    ASSERT_EQ(BallFuture_Lookup(&sample_, &short_, &ball_, 0.25f + 1.0f / 64.0f), 1);
    EXPECT_NEAR(sample_.body.position.x, 100.0f * (0.25f + 1.0f / 64.0f), 0.2f);
}

TEST_F(BallFutureTest, NegativeTimesAndOtherBallsAreNotAnswered) {
    Launch(StateAt(0, 200, 0, 100, 300, 0));
    EXPECT_EQ(BallFuture_Lookup(&sample_, &short_, &ball_, -0.1f), 0);
    EXPECT_EQ(short_, 0.0f);
    AI_BALL other;
    EXPECT_EQ(BallFuture_Lookup(&sample_, &short_, &other, 0.0f), 0);
    BallFuture_Extend(&other, 0.1f);
    EXPECT_EQ(BallFuture_Get()->count, 1);
    BallFuture_Reset();
    EXPECT_EQ(BallFuture_Lookup(&sample_, &short_, &ball_, 0.0f), 0);
}

TEST_F(BallFutureTest, AFullRingWaitsUntilTheSecondOldestEntryIsPast) {
    Launch(StateAt(0, 2000, 0, 0, 0, 0));  // far above everything: free fall
    for (int frame = 0; frame < 6; ++frame) BallFuture_Extend(&ball_, 0.0f);
    BALL_FUTURE* future = BallFuture_Get();
    ASSERT_EQ(future->count, BALL_FUTURE_ENTRIES);
    const float end = future->end;
    BallFuture_Extend(&ball_, 0.0f);
    EXPECT_EQ(future->end, end);  // now is still 0: nothing added
    // Once now passes the second-oldest entry (1/32 s), the oldest goes.
    BallFuture_Extend(&ball_, 0.04f);
    EXPECT_FLOAT_EQ(future->end, end + BALL_FUTURE_STEP);
    EXPECT_EQ(future->count, BALL_FUTURE_ENTRIES);
}

TEST_F(BallFutureTest, AMadeShotStaysMadeInTheFuture) {
    // Dropped straight through the ring from above.
    const float basket_z = CourtGeometry_Get()->BasketZ;
    Launch(StateAt(0, 340, basket_z, 0, -100, 0));
    for (int frame = 0; frame < 6; ++frame) BallFuture_Extend(&ball_, 0.5f);
    BALL_FUTURE* future = BallFuture_Get();
    EXPECT_EQ(future->made, 1);
    const int32_t newest = (future->next + BALL_FUTURE_ENTRIES - 1) % BALL_FUTURE_ENTRIES;
    EXPECT_NE(future->entries[newest].ball_state, AIBALL_STATE_IN_NET);
}

}  // namespace
