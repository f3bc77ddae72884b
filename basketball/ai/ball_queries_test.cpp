#include "basketball/ai/ball_queries.h"

#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ball_future.h"
#include "basketball/ai/physics_shapes.h"
#include "basketball/ai/physics_test_helpers.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/settings/gamesettings.h"

namespace {

class BallQueriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        CourtGeometry_Set(CourtGeometry_Get(), COURT_KIND_STANDARD);
        AI_SetOffenseDirection(1);
        Phy_MakeBallBody(&ball_.body);
        ball_.state = AIBALL_STATE_SHOT;
    }
    void TearDown() override {
        BallFuture_Reset();
        AI_SetOffenseDirection(1);
        GameSettings_Reset();
    }
    void Place(const KZVECTOR4& position, const KZVECTOR4& velocity) {
        PhysicsBody_SetState(&ball_.body, PHYSICS_BODY_STATE{position, {0, 0, 0, 1}, velocity, {}});
    }
    float BasketZ() const { return CourtGeometry_Get()->BasketZ; }

    AI_BALL ball_;
};

TEST_F(BallQueriesTest, TimeToHeightPicksTheLandingNearerTheWantedTime) {
    Place(Vec(0, 200, 0, 1), Vec(0, 0, 0));
    int32_t bounced = -1;
    const float direct = std::sqrt(100.0f / 487.68f);
    EXPECT_NEAR(Ball_PredictTimeToHeight(ball_.body, 100.0f, 0.2f, &bounced), direct, 1e-4);
    EXPECT_EQ(bounced, 0);
    // Asked for later: the ball comes back up through the height after the
    // floor bounce.
    float floor_time = 0.0f;
    ASSERT_TRUE(Ball_FindFloorTime(ball_.body, &floor_time));
    const float later = Ball_PredictTimeToHeight(ball_.body, 100.0f, 1.0f, &bounced);
    EXPECT_EQ(bounced, 1);
    EXPECT_GT(later, floor_time);
    KZVECTOR4 position{};
    KZVECTOR4 velocity{};
    Ball_PredictStateAfter(&position, &velocity, ball_.body, later);
    EXPECT_NEAR(position.y, 100.0f, 1.0f);
}

TEST_F(BallQueriesTest, ABallWithNoLandingAheadAnswersTheDirectRoot) {
    // Resting on the floor: no landing ahead, no root up to the height, so
    // the apex time (0).
    Place(Vec(0, PHY_BALL_RADIUS, 0, 1), Vec(0, 0, 0));
    int32_t bounced = -1;
    EXPECT_EQ(Ball_PredictTimeToHeight(ball_.body, 100.0f, 1.0f, &bounced), 0.0f);
    EXPECT_EQ(bounced, 0);
    // A height below the ball's radius counts as the radius.
    Place(Vec(0, 100, 0, 1), Vec(0, 0, 0));
    EXPECT_NEAR(Ball_PredictTimeToHeight(ball_.body, 0.0f, 0.0f, &bounced),
                std::sqrt((100.0f - PHY_BALL_RADIUS) / 487.68f), 1e-4);
}

TEST_F(BallQueriesTest, StateAfterBouncesOnceOffTheFloor) {
    Place(Vec(10, 150, 20, 1), Vec(100, 0, -50));
    KZVECTOR4 position{};
    KZVECTOR4 velocity{};
    Ball_PredictStateAfter(&position, &velocity, ball_.body, 0.3f);
    EXPECT_NEAR(position.x, 40.0f, 1e-3);
    EXPECT_NEAR(position.y, 150.0f - 487.68f * 0.09f, 1e-3);
    EXPECT_NEAR(velocity.y, -975.36f * 0.3f, 1e-3);
    Ball_PredictStateAfter(&position, &velocity, ball_.body, 0.6f);
    EXPECT_GT(position.y, PHY_BALL_RADIUS);  // back in the air
    EXPECT_GT(velocity.y, 0.0f);
}

TEST_F(BallQueriesTest, LookupOutsideThePredictionAnswersTheCurrentState) {
    Place(Vec(0, 250, 300, 1), Vec(0, 300, 400));
    KZVECTOR4 position{};
    KZVECTOR4 velocity{};
    EXPECT_EQ(AI_LookupPredictedBallState(&position, &velocity, &ball_, 0.0f), 0);  // no prediction runs
    BallFuture_Start(&ball_);
    BallFuture_Extend(&ball_, 0.0f);
    EXPECT_EQ(AI_LookupPredictedBallState(&position, &velocity, &ball_, -0.1f), 0);
    EXPECT_TRUE(SameLanes(position, ball_.body.position));
    EXPECT_TRUE(SameLanes(velocity, ball_.body.linear_velocity));
    EXPECT_EQ(AI_LookupPredictedBallState(&position, &velocity, &ball_, 0.25f), 1);
    EXPECT_NEAR(position.z, 300.0f + 400.0f * 0.25f, 2.0f);
    AI_BALL other;
    Phy_MakeBallBody(&other.body);
    EXPECT_EQ(AI_LookupPredictedBallState(&position, &velocity, &other, 0.25f), 0);
}

TEST_F(BallQueriesTest, PredictionInStepFollowsTheRealBall) {
    AI_BALL other;
    EXPECT_TRUE(Ball_IsPredictionInStep(&other));  // not the predicted ball
    Place(Vec(0, 250, 300, 1), Vec(0, 300, 400));
    BallFuture_Start(&ball_);
    EXPECT_TRUE(Ball_IsPredictionInStep(&ball_));
    ball_.body.position.x += 0.9f;
    EXPECT_TRUE(Ball_IsPredictionInStep(&ball_));
    ball_.body.position.x += 0.2f;
    EXPECT_FALSE(Ball_IsPredictionInStep(&ball_));
    ball_.body.position.x -= 1.1f;
    ball_.state = AIBALL_STATE_HELD;
    EXPECT_FALSE(Ball_IsPredictionInStep(&ball_));
    ball_.state = AIBALL_STATE_IN_NET;
    EXPECT_FALSE(Ball_IsPredictionInStep(&ball_));
}

TEST_F(BallQueriesTest, RemainingRimContactsComeFromTheNewestEntry) {
    EXPECT_EQ(Ball_GetRemainingRimContacts(&ball_), 0);
    // Dropped onto the front of the ring: the prediction meets the rim.
    Place(Vec(0, 400, BasketZ() - 23.495f, 1), Vec(0, 0, 0));
    BallFuture_Start(&ball_);
    for (int frame = 0; frame < 4; ++frame) BallFuture_Extend(&ball_, 0.0f);
    EXPECT_GT(Ball_GetRemainingRimContacts(&ball_), 0);
    ball_.rim_contact_count = BallFuture_Get()->latest_rim_count;
    EXPECT_EQ(Ball_GetRemainingRimContacts(&ball_), 0);
}

TEST_F(BallQueriesTest, WouldMissFliesTheLaunch) {
    // Dropped through the middle of the ring it goes in; thrown away from
    // the basket it does not.
    Place(Vec(0, 380, BasketZ(), 1), Vec(0, 0, 0));
    EXPECT_FALSE(Ball_WouldMiss(&ball_, Vec(0, 0, 0), Vec(0, 0, 0)));
    EXPECT_TRUE(Ball_WouldMiss(&ball_, Vec(0, 0, -400), Vec(0, 0, 0)));
    EXPECT_TRUE(SameLanes(ball_.body.linear_velocity, Vec(0, 0, 0)));  // the live ball is untouched
}

TEST_F(BallQueriesTest, CylinderStartsAboveTheRing) {
    const float z = BasketZ() + 20.0f;  // 20 cm from the basket's axis
    EXPECT_TRUE(Ball_GetInterferenceZones(Vec(0, 304, z, 1)).cylinder);
    EXPECT_FALSE(Ball_GetInterferenceZones(Vec(0, 303, z, 1)).cylinder);
    EXPECT_FALSE(Ball_GetInterferenceZones(Vec(0, 304, BasketZ() + 29.1f, 1)).cylinder);
    EXPECT_TRUE(Ball_GetInterferenceZones(Vec(0, 304, BasketZ() + 29.0f, 1)).cylinder);
    // The wide cylinder reaches 41.135 cm.
    EXPECT_TRUE(Ball_GetInterferenceZones(Vec(0, 304, BasketZ() + 41.0f, 1)).wide);
    EXPECT_FALSE(Ball_GetInterferenceZones(Vec(0, 304, BasketZ() + 41.2f, 1)).wide);
}

TEST_F(BallQueriesTest, OverTheRingSpansTheRingOnly) {
    // The area over the ring runs from the near to the far side of the ring,
    // 23.495 cm either side of the basket centre, on either basket.
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    EXPECT_FLOAT_EQ(court->InterferenceMinZ, BasketZ() - 23.495f);
    EXPECT_FLOAT_EQ(court->InterferenceMaxZ, BasketZ() + 23.495f);
    for (int direction : {1, -1}) {
        SCOPED_TRACE(direction);
        AI_SetOffenseDirection(direction);
        const float s = static_cast<float>(direction);
        EXPECT_TRUE(Ball_GetInterferenceZones(Vec(5, 310, s * (BasketZ() + 23.0f), 1)).over_ring);
        EXPECT_TRUE(Ball_GetInterferenceZones(Vec(-7.62f, 310, s * (BasketZ() - 23.0f), 1)).over_ring);
        EXPECT_FALSE(Ball_GetInterferenceZones(Vec(0, 310, s * (BasketZ() + 30.0f), 1)).over_ring);
        EXPECT_FALSE(Ball_GetInterferenceZones(Vec(0, 310, s * (BasketZ() - 30.0f), 1)).over_ring);
        EXPECT_FALSE(Ball_GetInterferenceZones(Vec(8, 310, s * BasketZ(), 1)).over_ring);
        EXPECT_FALSE(Ball_GetInterferenceZones(Vec(0, 304, s * BasketZ(), 1)).over_ring);
        // The other basket is never the one over which the test looks.
        EXPECT_FALSE(Ball_GetInterferenceZones(Vec(0, 310, -s * BasketZ(), 1)).over_ring);
    }
}

TEST_F(BallQueriesTest, InterferenceVariantsDifferJustAboveTheCylinderFloor) {
    AI_ACTOR defender;
    // Coming down inside the cylinder: interference in both variants.
    Place(Vec(0, 320, BasketZ() + 10.0f, 1), Vec(0, -200, 0));
    EXPECT_TRUE(Ball_IsInterferenceTouch(&ball_, &defender));
    EXPECT_TRUE(Ball_IsInterferenceTouchAlt(&ball_, &defender));
    // At 304 cm the cylinder holds it, but the second variant wants the ball
    // above the ring's top.
    Place(Vec(0, 304, BasketZ() + 10.0f, 1), Vec(0, -200, 0));
    EXPECT_TRUE(Ball_IsInterferenceTouch(&ball_, &defender));
    EXPECT_FALSE(Ball_IsInterferenceTouchAlt(&ball_, &defender));
    // Below the cylinder and not a decided make: no interference.
    Place(Vec(0, 290, BasketZ() + 10.0f, 1), Vec(0, -200, 0));
    EXPECT_FALSE(Ball_IsInterferenceTouch(&ball_, &defender));
    EXPECT_FALSE(Ball_IsInterferenceTouchAlt(&ball_, &defender));
}

TEST_F(BallQueriesTest, InterferenceAwayFromTheRing) {
    AI_ACTOR defender;
    AI_ACTOR shooter;
    // High above the floor but far from the ring, still rising and the glass
    // untouched: a clean block.
    Place(Vec(0, 340, BasketZ() - 200.0f, 1), Vec(0, 100, 500));
    ball_.flags = AIBALL_FLAG_RISING;
    EXPECT_FALSE(Ball_IsInterferenceTouch(&ball_, &defender));
    // Off the glass on the way: interference unless the special game mode.
    ball_.flags = AIBALL_FLAG_RISING | AIBALL_FLAG_BACKBOARD_TOUCHED;
    EXPECT_TRUE(Ball_IsInterferenceTouch(&ball_, &defender));
    GameSettings_GetInterferenceRuleWords()->game_mode = 6;
    EXPECT_FALSE(Ball_IsInterferenceTouch(&ball_, &defender));
    GameSettings_GetInterferenceRuleWords()->game_mode = 0;
    // Last touched by someone else and outside the ring's area: no.
    ball_.previous_holder = &shooter;
    EXPECT_FALSE(Ball_IsInterferenceTouch(&ball_, &defender));
    // Falling toward the ring with no rim contact ahead: nothing to protect.
    ball_.previous_holder = nullptr;
    ball_.flags = 0;
    Place(Vec(0, 330, BasketZ() - 60.0f, 1), Vec(0, -100, 100));
    EXPECT_FALSE(Ball_IsInterferenceTouch(&ball_, &defender));
    // A decided make counts anywhere above the cylinder floor.
    ball_.made = 1;
    EXPECT_TRUE(Ball_IsInterferenceTouch(&ball_, &defender));
    EXPECT_TRUE(Ball_IsInterferenceTouchAlt(&ball_, &defender));
    // ... unless, in the second variant, the shot carries its flag bit 1.
    ball_.shot_flags = 0x2;
    EXPECT_FALSE(Ball_IsInterferenceTouchAlt(&ball_, &defender));
}

TEST_F(BallQueriesTest, CopyFlightRecordTakesTheBookkeeping) {
    Place(Vec(1, 2, 3, 1), Vec(4, 5, 6));
    ball_.flags = 0x9;
    ball_.made = 1;
    ball_.shot_flags = 0x20;
    ball_.rim_contact_count = 2;
    ball_.backboard_contact_count = 1;
    ball_.last_rim_contact_time = 1.5;
    AI_BALL copy;
    Ball_CopyFlightRecord(&copy, ball_);
    EXPECT_TRUE(SameLanes(copy.body.position, ball_.body.position));
    EXPECT_TRUE(SameLanes(copy.body.linear_velocity, ball_.body.linear_velocity));
    EXPECT_EQ(copy.state, AIBALL_STATE_SHOT);
    EXPECT_EQ(copy.flags, 0x9u);
    EXPECT_EQ(copy.made, 1);
    EXPECT_EQ(copy.shot_flags, 0x20);
    EXPECT_EQ(copy.rim_contact_count, 2);
    EXPECT_EQ(copy.backboard_contact_count, 1);
    EXPECT_EQ(copy.last_rim_contact_time, 1.5);
}

}  // namespace
