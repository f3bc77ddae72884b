#include "basketball/ai/bhv_catch.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/bhv_actor_data.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/bhv_test_behaviours.h"
#include "basketball/ai/con_controller.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

using CatchTestLocked = BHV_NAMED_TEST_BEHAVIOUR<KZStringCrcConst("CATCH_TEST_LOCKED")>;

class CatchWait : public ::testing::Test {
protected:
    void SetUp() override {
        AI_SetNewPlayerKind(AI_KIND_COURT_PLAYER);
        receiver_ = new AI_PLAYER(nullptr);
        stack_ = receiver_->behaviour_data;
        ASSERT_NE(stack_, nullptr);
    }
    void TearDown() override {
        CoachSatisfaction_SetActorWord(receiver_, nullptr);
        delete receiver_;
    }
    AI_PLAYER* receiver_ = nullptr;
    BHV_ACTOR_DATA* stack_ = nullptr;
};

TEST_F(CatchWait, APushLocksTheTopAndKeepsOnlyTheSprintBit) {
    Catch_PushCatchWait(nullptr);  // nothing for no receiver
    ASSERT_NE(receiver_->controller, nullptr);
    CON_CONTROLLER& controller = *receiver_->controller;
    controller.input.inputFlags = 0x1F;
    controller.input.stickSpeed = 0.7f;
    Catch_PushCatchWait(receiver_);
    EXPECT_TRUE(Bhv_IsTopBehaviour(stack_, Bhv_IsCatchWait));
    EXPECT_NE(stack_->stack_flags & BHV_STACK_TOP_LOCKED, 0u);
    EXPECT_NE(controller.flags & CATCH_WAIT_CONTROL_BIT, 0u);
    EXPECT_EQ(controller.input.inputFlags, 0x1u);
    EXPECT_FLOAT_EQ(controller.input.stickSpeed, 0.7f);

    // Released from the top: unlocked and popped, its End clears the bit.
    Catch_ReleaseCatchWait(receiver_);
    EXPECT_EQ(stack_->depth, 0);
    EXPECT_EQ(stack_->stack_flags & BHV_STACK_TOP_LOCKED, 0u);
    EXPECT_EQ(controller.flags & CATCH_WAIT_CONTROL_BIT, 0u);
}

TEST_F(CatchWait, AWaitBeneathALockedTopIsMarkedAndTheTopStaysLocked) {
    Bhv_PushBehaviour(stack_, new CatchTestLocked);
    Bhv_SetStackFlags(stack_, BHV_STACK_TOP_LOCKED);
    Catch_PushCatchWait(receiver_);  // an ordered push: beneath the locked top
    ASSERT_EQ(stack_->depth, 2);
    BHV_CATCHWAIT* wait = Bhv_AsCatchWait(stack_->stack[0]);
    ASSERT_NE(wait, nullptr);
    Catch_ReleaseCatchWait(receiver_);
    EXPECT_EQ(stack_->depth, 2);
    EXPECT_NE(stack_->stack_flags & BHV_STACK_TOP_LOCKED, 0u);
    EXPECT_EQ(wait->released, 1);
}

TEST_F(CatchWait, HoldsForFourTenthsUnlessReleasedFirst) {
    BHV_CATCHWAIT waiting(0.0f);
    Bhv_SetStackFlags(stack_, BHV_STACK_TOP_LOCKED);
    EXPECT_EQ(CatchWait_Update(&waiting, receiver_), 0);  // no game clock: time 0
    EXPECT_NE(stack_->stack_flags & BHV_STACK_TOP_LOCKED, 0u);
    BHV_CATCHWAIT late(-0.41f);
    EXPECT_EQ(CatchWait_Update(&late, receiver_), BHV_RESULT_FINISHED);
    EXPECT_EQ(stack_->stack_flags & BHV_STACK_TOP_LOCKED, 0u);
    BHV_CATCHWAIT released(0.0f);
    released.released = 1;
    EXPECT_EQ(CatchWait_Update(&released, receiver_), BHV_RESULT_FINISHED);
}

TEST_F(CatchWait, ExpectedCatchTimeComesOnlyFromATopCatch) {
    float time = -1.0f;
    EXPECT_FALSE(Catch_GetExpectedCatchTime(receiver_, &time));
    BHV_CATCH* catch_behaviour = new BHV_CATCH;
    catch_behaviour->expected_catch_time = 12.5f;
    Bhv_PushBehaviour(stack_, catch_behaviour);
    EXPECT_TRUE(Catch_IsTopCatch(receiver_));
    EXPECT_TRUE(Catch_GetExpectedCatchTime(receiver_, &time));
    EXPECT_FLOAT_EQ(time, 12.5f);
}

TEST_F(CatchWait, SpeedAdaptsToTheBallsArrival) {
    receiver_->position = {0, 0, 0, 1};
    struct Case {
        float distance;
        int32_t close_flag, far_flag;
        float factor, ball_time, receiver_time, expected;
    } cases[] = {
        {20.0f, 1, 0, 0.7f, 0.5f, 0.5f, 0.0f},    // at the point, told to stop
        {20.0f, 0, 0, 0.7f, 0.5f, 0.5f, 0.4f},    // at the point
        {100.0f, 1, 0, 0.7f, 0.5f, 0.5f, 0.4f},   // within 106.68 cm
        {300.0f, 0, 0, 0.7f, 1.5f, 0.5f, 1.0f},   // the ball is far off
        {300.0f, 0, 1, 0.7f, 0.5f, 0.5f, 1.0f},   // the far flag
        {300.0f, 0, 0, 0.7f, 0.5f, 0.8f, 1.0f},   // late by more than 0.2 s
        {300.0f, 0, 0, 0.7f, 0.8f, 0.5f, 0.67f},  // early: slow down a step
        {300.0f, 0, 0, 0.44f, 0.8f, 0.5f, 0.43f}, // never below 0.43
        {300.0f, 0, 0, 1.0f, 0.8f, 0.5f, 0.99f},  // from full speed
        {300.0f, 0, 0, 0.7f, 0.5f, 0.65f, 0.75f}, // late by 0.15 s: speed up
        {300.0f, 0, 0, 0.98f, 0.5f, 0.65f, 1.0f}, // capped at 1
        {300.0f, 0, 0, 0.3f, 0.5f, 0.55f, 0.4f},  // on time: at least 0.4
    };
    for (const Case& c : cases) {
        const KZVECTOR4 point{c.distance, 0, 0, 1};
        EXPECT_NEAR(Catch_AdaptSpeed(receiver_, point, c.factor, c.close_flag, c.far_flag, c.ball_time,
                                     c.receiver_time),
                    c.expected, 1e-5f)
            << c.distance << " " << c.factor << " " << c.ball_time << " " << c.receiver_time;
    }
}

TEST_F(CatchWait, ACatchPointNearTheSidelineIsPulledIn) {
    const float half_width = CourtGeometry_Get()->HalfWidth;
    KZVECTOR4 point{half_width - 50.0f, 120.0f, 300.0f, 1.0f};
    Catch_AdjustCatchPoint(receiver_, &point, nullptr);
    EXPECT_FLOAT_EQ(point.x, half_width - 91.44f);
    KZVECTOR4 other_side{-(half_width - 50.0f), 120.0f, 300.0f, 1.0f};
    Catch_AdjustCatchPoint(receiver_, &other_side, nullptr);
    EXPECT_FLOAT_EQ(other_side.x, -(half_width - 91.44f));
}

TEST_F(CatchWait, ALateReceiverShortensHisCatchAndThePassTargetFollows) {
    receiver_->position = {0, 0, 0, 1};
    receiver_->velocity = {0, 0, 0, 0};
    BHV_CATCH catch_behaviour;
    catch_behaviour.catch_point = {0, 0, 1000.0f, 1};
    KZVECTOR4 target{0, 120.0f, 1000.0f, 1};
    AI_PLAYER passer(nullptr);
    // Standing: 0.2 of his top speed over 0.5 s falls far short of 1000 cm.
    ASSERT_EQ(Catch_LeadPassTarget(&catch_behaviour, &passer, receiver_, 0.5f, &target), 1);
    EXPECT_LT(catch_behaviour.catch_point.z, 1000.0f);
    EXPECT_GT(catch_behaviour.catch_point.z, 0.0f);
    EXPECT_FLOAT_EQ(target.z, catch_behaviour.catch_point.z);
    EXPECT_FLOAT_EQ(target.y, 120.0f);
    // The no-lead mode never moves it.
    catch_behaviour.catch_mode = CATCH_MODE_NO_LEAD;
    EXPECT_EQ(Catch_LeadPassTarget(&catch_behaviour, &passer, receiver_, 0.5f, &target), 0);
    CoachSatisfaction_SetActorWord(&passer, nullptr);
}

}  // namespace
