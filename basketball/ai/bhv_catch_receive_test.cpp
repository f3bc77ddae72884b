#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/bhv_ball_handler.h"
#include "basketball/ai/bhv_catch.h"
#include "basketball/ai/bhv_defense_test_scene.h"
#include "basketball/ai/bhv_receive.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/catch_receive_services.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/offense_services.h"

namespace {

constexpr float kCatchTestHeight = 176.784f;  // an actor without a roster record

TEST(CatchErrorHeight, LowCatchOfLevelTwoRunsFromShortToLongPasses) {
    struct Case {
        float length;
        float expected;
    } cases[] = {{300.0f, -0.45f}, {609.6f, -0.45f}, {1219.2f, -0.525f}, {1828.8f, -0.6f}, {2500.0f, -0.6f}};
    for (const Case& c : cases)
        EXPECT_NEAR(Catch_GetErrorHeightOffset(2, CATCH_ERROR_LOW, c.length), c.expected, 1e-5f) << c.length;
}

TEST(CatchErrorHeight, OnTargetAndSideErrorsAddNoHeight) {
    EXPECT_EQ(Catch_GetErrorHeightOffset(0, CATCH_ERROR_LOW, 1000.0f), 0.0f);
    EXPECT_EQ(Catch_GetErrorHeightOffset(3, 3, 1000.0f), 0.0f);
    EXPECT_NEAR(Catch_GetErrorHeightOffset(1, CATCH_ERROR_HIGH, 1219.2f), 0.15f, 1e-5f);
    EXPECT_NEAR(Catch_GetErrorHeightOffset(3, CATCH_ERROR_HIGH, 5000.0f), 0.35f, 1e-5f);
}

TEST(CatchErrorHeight, SideErrorsBecomeLowOrHighAndLoseTheirSideMiss) {
    KZRandom_Seed(11u);
    int32_t high = 0;
    for (int32_t i = 0; i < 200; ++i) {
        const int32_t direction = Catch_ResolveErrorDirection(2, 3 + i % 2, 2);
        ASSERT_TRUE(direction == CATCH_ERROR_LOW || direction == CATCH_ERROR_HIGH);
        EXPECT_EQ(Catch_GetErrorSideLength(2, direction, 1500.0f), 0.0f);
        high += direction == CATCH_ERROR_HIGH;
    }
    EXPECT_GT(high, 100);  // three in four for catch kind 2
    // Catch kind 1 below level 3 is never caught high; at level 3 it can be.
    for (int32_t i = 0; i < 50; ++i) EXPECT_EQ(Catch_ResolveErrorDirection(1, 4, 1), CATCH_ERROR_LOW);
    EXPECT_EQ(Catch_ResolveErrorDirection(2, CATCH_ERROR_HIGH, 1), CATCH_ERROR_HIGH);
    EXPECT_NEAR(Catch_GetErrorSideLength(2, 4, 1828.8f), -182.88f, 1e-3f);
}

class CatchPush : public ::testing::Test {
protected:
    void SetUp() override {
        receiver_ = scene_.Attacker(1);
        scene_.Place(receiver_, 0.0f, 0.0f);
        flight_.release_point = KZVECTOR4{0, 0, -1219.2f, 1};
        flight_.catch_point = KZVECTOR4{0, 0, 0, 1};
        flight_.flight_time = 0.8f;
    }
    BHV_CATCH* TopCatch() { return Bhv_GetTopAs<BHV_CATCH>(receiver_); }

    BHV_DEFENSE_TEST_SCENE scene_;
    AI_PLAYER* receiver_ = nullptr;
    CATCH_FLIGHT_RECORD flight_;
};

TEST_F(CatchPush, AnOnTargetPassIsCaughtAtTheBaseHeightWithNoSideOffset) {
    KZVECTOR4 target{50, 0, 50, 1};
    EXPECT_EQ(Bhv_PushCatchForFlight(receiver_, scene_.scene.ball, flight_, &target), 1);
    BHV_CATCH* pushed = TopCatch();
    ASSERT_NE(pushed, nullptr);
    EXPECT_FLOAT_EQ(target.y, 0.75f * kCatchTestHeight);
    EXPECT_FLOAT_EQ(target.x, 0.0f);
    EXPECT_FLOAT_EQ(target.z, 0.0f);
    EXPECT_EQ(pushed->side_offset.x, 0.0f);
    EXPECT_NEAR(pushed->pass_length, 1219.2f, 1e-3f);
    EXPECT_FLOAT_EQ(pushed->expected_catch_time, 100.8f);
    EXPECT_NE(Bhv_GetStack(receiver_)->stack_flags & BHV_STACK_CATCH_PENDING, 0u);
    EXPECT_NE(receiver_->controller->aiOverride & CATCH_PENDING_CONTROL_BIT, 0u);
}

TEST_F(CatchPush, ALowPassOfLevelTwoHalfwayIsCaughtLower) {
    flight_.parameters.error_level = 2;
    flight_.parameters.error_direction = CATCH_ERROR_LOW;
    flight_.parameters.catch_kind = 1;
    KZVECTOR4 target{};
    Bhv_PushCatchForFlight(receiver_, scene_.scene.ball, flight_, &target);
    EXPECT_NEAR(target.y, (0.6f - 0.525f) * kCatchTestHeight, 1e-3f);
}

TEST_F(CatchPush, AStandingReceiverOnThePointWaitsAndIsPacedAgainOnceOff) {
    receiver_->position = KZVECTOR4{30.0f, 0, 0, 1};
    KZVECTOR4 target{};
    Bhv_PushCatchForFlight(receiver_, scene_.scene.ball, flight_, &target);
    BHV_CATCH* pushed = TopCatch();
    ASSERT_NE(pushed, nullptr);
    EXPECT_EQ(pushed->close_flag, 1);
    EXPECT_EQ(pushed->speed_factor, 0.0f);
    EXPECT_EQ(receiver_->controller->input.stickSpeed, 0.0f);

    receiver_->position = KZVECTOR4{62.0f, 0, 0, 1};  // inside the 63.5 cm band: still waiting
    EXPECT_EQ(pushed->Update(receiver_), 0);
    EXPECT_EQ(pushed->close_flag, 1);
    receiver_->position = KZVECTOR4{200.0f, 0, 0, 1};
    EXPECT_EQ(pushed->Update(receiver_), 0);
    EXPECT_EQ(pushed->close_flag, 0);
    EXPECT_GT(pushed->speed_factor, 0.0f);
}

TEST_F(CatchPush, TheCatchEndsOnceTheReceiverHoldsTheBall) {
    KZVECTOR4 target{};
    Bhv_PushCatchForFlight(receiver_, scene_.scene.ball, flight_, &target);
    BHV_CATCH* pushed = TopCatch();
    ASSERT_NE(pushed, nullptr);
    scene_.scene.ball->AttachPropToActor(receiver_);
    EXPECT_EQ(pushed->Update(receiver_), BHV_RESULT_FINISHED);
    EXPECT_EQ(Bhv_GetStack(receiver_)->stack_flags & BHV_STACK_CATCH_PENDING, 0u);
    Bhv_PopTopBehaviour(receiver_);
    EXPECT_EQ(receiver_->controller->aiOverride & CATCH_PENDING_CONTROL_BIT, 0u);
}

class ReceiveSpots : public ::testing::Test {
protected:
    void SetUp() override {
        AI_SetLaneOpenness(1.0f);
        AI_SetBackCourtStateForTest(false);
        handler_ = scene_.Attacker(0);
        receiver_ = scene_.Attacker(1);
        scene_.Place(handler_, 0.0f, 700.0f);
        scene_.Place(receiver_, 300.0f, 700.0f);
        scene_.scene.ball->AttachPropToActor(handler_);
    }
    void TearDown() override { AI_SetBackCourtStateForTest(false); }

    BHV_DEFENSE_TEST_SCENE scene_;
    AI_PLAYER* handler_ = nullptr;
    AI_PLAYER* receiver_ = nullptr;
};

TEST_F(ReceiveSpots, TheScoreOnlyPenalisesSpotsFarFromTheReceiver) {
    const KZVECTOR4 at = receiver_->position;
    EXPECT_FLOAT_EQ(Bhv_ScoreReceiveSpot(KZVECTOR4{at.x + 182.88f, 0, at.z, 1}, handler_, receiver_), 1.0f);
    EXPECT_NEAR(Bhv_ScoreReceiveSpot(KZVECTOR4{at.x, 0, at.z + 548.64f, 1}, handler_, receiver_), 0.925f, 1e-5f);
    EXPECT_NEAR(Bhv_ScoreReceiveSpot(KZVECTOR4{at.x, 0, at.z - 2000.0f, 1}, handler_, receiver_), 0.85f, 1e-5f);
}

TEST_F(ReceiveSpots, TheHalfCourtGridNeverOffersTheHandlersOwnSpot) {
    // The receiver stands on the handler: every nearer spot would be his own.
    receiver_->position = handler_->position;
    BHV_RECEIVE_RECORD record;
    ASSERT_EQ(Bhv_FindReceiveSpot(&record, handler_, receiver_, RECEIVE_MODE_HALF_COURT), 1);
    EXPECT_FALSE(record.spot.x == handler_->position.x && record.spot.z == handler_->position.z);
    EXPECT_NEAR(std::hypot(record.spot.x - handler_->position.x, record.spot.z - handler_->position.z), 182.88f,
                1e-3f);
}

TEST_F(ReceiveSpots, WithoutAValidSpotTheReceiverHeadsBesideTheHandlerAndTriesAgain) {
    // Deep in the back court no half-court spot lies beyond half court.
    scene_.Place(handler_, 0.0f, -1250.0f);
    scene_.Place(receiver_, 0.0f, -800.0f);
    BHV_RECEIVE_RECORD record;
    Bhv_MoveToReceivePass(receiver_, handler_, &record);
    EXPECT_EQ(record.recompute, 1);
    EXPECT_NEAR(record.spot.x, 0.0f, 1e-3f);
    EXPECT_NEAR(record.spot.z, -1250.0f + 182.88f, 1e-3f);
}

TEST_F(ReceiveSpots, AheadOfTheBallTheRowsLieTowardTheAttackedEnd) {
    AI_SetBackCourtStateForTest(true);
    scene_.Place(handler_, 0.0f, -900.0f);
    BHV_RECEIVE_RECORD record;
    Bhv_MoveToReceivePass(receiver_, handler_, &record);
    EXPECT_EQ(record.mode, RECEIVE_MODE_AHEAD);
    EXPECT_GT(record.spot.z, handler_->position.z);
}

TEST_F(ReceiveSpots, ComeGetBallKeepsAFrontCourtPlayerWhereHeStands) {
    BHV_COMEGETBALL come;
    receiver_->controller->input.stickSpeed = 0.7f;
    EXPECT_EQ(come.Update(receiver_), 0);
    EXPECT_EQ(receiver_->controller->input.stickSpeed, 0.0f);
    scene_.Place(receiver_, 0.0f, -600.0f);
    EXPECT_EQ(come.Update(receiver_), 0);
    EXPECT_GT(receiver_->controller->input.stickSpeed, 0.0f);
    EXPECT_EQ(come.Update(handler_), BHV_RESULT_FINISHED);
}

}  // namespace
