// Where the rebounders will catch the ball: the recorded flight when there
// is one (tests hand in a record), free fall and a random spot otherwise.
#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include "basketball/ai/ai_math.h"
#include "basketball/ai/ball_catch.h"
#include "basketball/ai/rebound_services.h"
#include "basketball/ai/shot_flight.h"
#include "basketball/ai/teamai_test_scene.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

class BallCatchTest : public ::testing::Test {
protected:
    BallCatchTest() {
        saved_direction_ = AI_GetOffenseDirection();
        AI_SetOffenseDirection(1);
        ball_ = AI_GetGameBall();
        ball_->state = AIBALL_STATE_SHOT;
        ball_->made = 0;
        ball_->flags = 0;
        Ball_ResetReboundInterestRefreshes();
    }
    ~BallCatchTest() override {
        ShotFlight_SetRecord(nullptr);
        AI_SetOffenseDirection(saved_direction_);
        ball_->state = AIBALL_STATE_AT_REST;
        ball_->flags = 0;
        Ball_ResetReboundInterestRefreshes();
    }
    static float BasketZ() { return CourtGeometry_Get()->BasketZ; }
    float Now() const { return static_cast<float>(AI_GetGameClock()->time); }
    void SetBall(float y, float vy) {
        PhysicsBody_SetState(&ball_->body,
                             PHYSICS_BODY_STATE{{30, y, BasketZ() - 150, 1}, {0, 0, 0, 1}, {0, vy, 0, 0}, {}});
    }
    // A flight falling straight down from 400 cm at 200 cm/s from now on.
    void RecordFalling(int32_t contacts) {
        record_.ball = ball_;
        record_.start_time = Now();
        record_.contacts = contacts;
        record_.first_contact_time = Now() + 0.2f;
        record_.sample_count = SHOT_FLIGHT_SAMPLES;
        for (int32_t i = 0; i < SHOT_FLIGHT_SAMPLES; ++i)
            record_.samples[i] = PHYSICS_BODY_STATE{
                {10, 400.0f - 6.25f * static_cast<float>(i), BasketZ() - 40, 1}, {0, 0, 0, 1}, {0, -200, 0, 0}, {}};
        ShotFlight_SetRecord(&record_);
    }

    TEAMAI_TEST_SCENE world;
    AI_BALL* ball_ = nullptr;
    int saved_direction_ = 1;
    SHOT_FLIGHT_RECORD record_{};
};

TEST_F(BallCatchTest, ARecordedFlightIsCaughtWhereItFallsThroughTheCatchHeight) {
    SetBall(400, 0);
    RecordFalling(0);
    Ball_PredictCatchPoint(ball_);
    // 228.6 cm is passed at sample 28 (225 cm).
    EXPECT_EQ(ball_->rebound_predicted, BALL_PREDICTION_SAMPLED);
    EXPECT_NEAR(ball_->rebound_landing.y, 225.0f, 1e-3f);
    EXPECT_FLOAT_EQ(ball_->rebound_landing.w, 0.0f);
    EXPECT_NEAR(ball_->rebound_landing_time, Now() + 28.0f / 32.0f, 1e-4f);
    EXPECT_NEAR(ball_->rebound_come_down_time, Now() + 28.0f / 32.0f, 1e-4f);
    // Off the rim it is caught higher, at 274.32 cm (sample 21, 268.75 cm);
    // the descent is timed from the first contact.
    RecordFalling(1);
    Ball_PredictCatchPoint(ball_);
    EXPECT_NEAR(ball_->rebound_landing.y, 268.75f, 1e-3f);
    EXPECT_NEAR(ball_->rebound_landing_time, Now() + 21.0f / 32.0f, 1e-4f);
    EXPECT_NEAR(ball_->rebound_come_down_time, Now() + 0.2f, 1e-4f);
    // Every court actor's rebound interest is refreshed, the offense's by
    // the offensive evaluator.
    EXPECT_EQ(Ball_GetReboundInterestRefreshes(true), 10);
    EXPECT_EQ(Ball_GetReboundInterestRefreshes(false), 10);
}

TEST_F(BallCatchTest, AMadeShotTakesTheAnalyticSpotAsAKindOnePrediction) {
    SetBall(400, 0);
    RecordFalling(0);
    for (int32_t variant = 0; variant < 3; ++variant) {
        ball_->state = variant == 0 ? AIBALL_STATE_IN_NET : AIBALL_STATE_SHOT;
        ball_->made = variant == 1 ? 1 : 0;
        record_.made = variant == 2 ? 1 : 0;
        Ball_PredictCatchPoint(ball_);
        EXPECT_EQ(ball_->rebound_predicted, BALL_PREDICTION_SAMPLED) << variant;
        EXPECT_FLOAT_EQ(ball_->rebound_landing.y, 0.0f) << variant;
        EXPECT_FLOAT_EQ(ball_->rebound_landing_time, 3.4028235e38f) << variant;
    }
}

TEST_F(BallCatchTest, WithoutARecordTheBallFallsFreely) {
    SetBall(400, 0);
    Ball_PredictCatchPoint(ball_);
    EXPECT_EQ(ball_->rebound_predicted, BALL_PREDICTION_ESTIMATED);
    EXPECT_NEAR(ball_->rebound_come_down_time, Now() + std::sqrt(171.4f / 487.68f), 1e-4f);
    EXPECT_FLOAT_EQ(ball_->rebound_landing_time, 3.4028235e38f);
    // Rising too slowly to ever reach 228.6 cm: the descent is now.
    SetBall(100, 50);
    Ball_PredictCatchPoint(ball_);
    EXPECT_FLOAT_EQ(ball_->rebound_come_down_time, Now());
    // So it is whatever the flight while the ball's bit 7 is set.
    SetBall(400, 300);
    ball_->flags = AIBALL_FLAG_CLEARED_ON_PLAYER_ATTACH;
    Ball_PredictCatchPoint(ball_);
    EXPECT_FLOAT_EQ(ball_->rebound_come_down_time, Now());
}

TEST_F(BallCatchTest, TheAnalyticSpotLiesNearTheBasketTurnedAwayFromTheBall) {
    const float basket_z = BasketZ();
    for (int32_t i = 0; i < 300; ++i) {
        const float x = -300.0f + 2.0f * static_cast<float>(i);
        PhysicsBody_SetState(&ball_->body, PHYSICS_BODY_STATE{{x, 350, basket_z - 200, 1}, {0, 0, 0, 1}, {}, {}});
        const KZVECTOR4 spot = Ball_GetRandomReboundSpot(ball_);
        const float distance = std::hypot(spot.x, spot.z - basket_z);
        EXPECT_GE(distance, 91.44f - 1e-3f);
        EXPECT_LE(distance, 213.36f + 1e-3f);
        EXPECT_FLOAT_EQ(spot.y, 0.0f);
        const int32_t turn = std::abs(AI_AngleDifference(AI_HeadingOf(spot.x, spot.z - basket_z),
                                                         AI_HeadingOf(x, -200.0f)));
        EXPECT_GE(static_cast<float>(turn) * 360.0f / 65536.0f, 20.0f - 0.05f) << x;
        EXPECT_LE(static_cast<float>(turn) * 360.0f / 65536.0f, 50.0f + 0.05f) << x;
    }
}

}  // namespace
