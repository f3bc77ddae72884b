#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/physics_events.h"
#include "basketball/ai/physics_shapes.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"
#include "basketball/ai/ai_trace_testing.h"
#include "common/ai/ai_calltrace.h"

namespace {

// A ball outside any world: each test moves its body and calls the ball's
// physics handlers as the world would after a step or at a contact.
class BallFlightTest : public ::testing::Test {
protected:
    void SetUp() override {
        CourtGeometry_Set(CourtGeometry_Get(), COURT_KIND_STANDARD);
        AiTrace_Clear();
        ball.body.SetMassProperties(KZVECTOR4{59.13386f, 59.13386f, 59.13386f, 0.6237f});
    }
    void TearDown() override { AiTrace_Clear(); }

    // Moves the ball from `from` to `to` with velocity v and reports the step.
    void Step(const KZVECTOR4& from, const KZVECTOR4& to, const KZVECTOR4& v) {
        PHYSICS_BODY_STATE previous{};
        previous.position = from;
        ball.body.position = to;
        ball.body.linear_velocity = v;
        ball.body.linear_momentum = ball.body.MomentumOf(v);
        ball.PhysicsBodyUpdated(&ball.body, &previous);
    }

    void Contact(string_crc material, const KZVECTOR4& normal) {
        static const float kValues[3] = {0.5f, 0.5f, 0.0f};
        const PHYSICS_MATERIAL other{material, kValues};
        auto* contact = new PHYSICS_CONTACT_DATA;
        contact->first_body = &ball.body;
        auto* event = new PHYSICS_COLLISION_EVENT;
        event->contact = AI_REF_PTR<PHYSICS_CONTACT_DATA>(contact);
        event->second_material = &other;
        event->normal = normal;
        ball.PhysicsEvent(AI_REF_PTR<PHYSICS_EVENT>(event));
    }

    float basket_z = CourtGeometry_Get()->BasketZ;
    AI_BALL ball;
};

TEST_F(BallFlightTest, AnUntouchedShotDiesBelowTheRimAndTurnsLooseLower) {
    ball.state = AIBALL_STATE_SHOT;
    Step({0, 265, 1000, 1}, {0, 262, 1000, 1}, {0, -100, 0, 0});
    EXPECT_EQ(ball.state, AIBALL_STATE_SHOT) << "still above 261.62";
    Step({0, 262, 1000, 1}, {0, 261, 1000, 1}, {0, -100, 0, 0});
    EXPECT_EQ(ball.state, AIBALL_STATE_MISSED);
    Step({0, 261, 1000, 1}, {0, 229, 1000, 1}, {0, -100, 0, 0});
    EXPECT_EQ(ball.state, AIBALL_STATE_MISSED) << "still above 228.6";
    Step({0, 229, 1000, 1}, {0, 228.6f, 1000, 1}, {0, -100, 0, 0});
    EXPECT_EQ(ball.state, AIBALL_STATE_LOOSE);
}

TEST_F(BallFlightTest, ARisingShotBelowTheRimHeightStaysAShot) {
    ball.state = AIBALL_STATE_SHOT;
    Step({0, 240, 1000, 1}, {0, 250, 1000, 1}, {0, 100, 0, 0});
    EXPECT_EQ(ball.state, AIBALL_STATE_SHOT);
}

TEST_F(BallFlightTest, AShotRollingOffTheRimTowardMidCourtDiesAboveTheRim) {
    ball.state = AIBALL_STATE_SHOT;
    ball.flags |= AIBALL_FLAG_RIM_TOUCHED;
    Step({0, 320, basket_z - 30, 1}, {0, 320, basket_z - 37, 1}, {0, 10, -200, 0});
    EXPECT_EQ(ball.state, AIBALL_STATE_MISSED);
}

TEST_F(BallFlightTest, DownThroughTheRimSlowsTheBallScoresAndLeavesTheNetLower) {
    ball.state = AIBALL_STATE_SHOT;
    Step({0, 305, basket_z, 1}, {0, 290, basket_z, 1}, {0, -400, 0, 0});
    EXPECT_EQ(ball.state, AIBALL_STATE_IN_NET);
    EXPECT_NEAR(ball.body.linear_velocity.y, -360.0f, 1e-3);
    Step({0, 290, basket_z, 1}, {0, 275, basket_z, 1}, {0, -360, 0, 0});
    EXPECT_EQ(ball.state, AIBALL_STATE_IN_NET);
    Step({0, 275, basket_z, 1}, {0, 274.32f, basket_z, 1}, {0, -360, 0, 0});
    EXPECT_EQ(ball.state, AIBALL_STATE_THROUGH_NET);
    EXPECT_TRUE(AiTrace_HasCall("TeamAi_OnMadeBasket"));
}

TEST_F(BallFlightTest, ASlowFallThroughTheRimKeepsItsVerticalSpeed) {
    ball.state = AIBALL_STATE_SHOT;
    Step({0, 305, basket_z, 1}, {0, 290, basket_z, 1}, {300, -300, 0, 0});
    EXPECT_NEAR(ball.body.linear_velocity.y, -300.0f, 1e-3);
    EXPECT_NEAR(ball.body.linear_velocity.x, 152.4f, 1e-3);
}

TEST_F(BallFlightTest, AFloorContactBouncesFromExactlyTheBounceSpeedAndSettlesBelowIt) {
    struct CASE {
        float up_speed;
        int32_t bounces;
        int32_t state;
    };
    for (const CASE& c : {CASE{33.02f, 1, AIBALL_STATE_LOOSE}, CASE{33.0f, 0, AIBALL_STATE_ROLLING}}) {
        ball.state = AIBALL_STATE_LOOSE;
        ball.floor_bounce_count = 0;
        ball.body.position = KZVECTOR4{0, PHY_BALL_RADIUS, 0, 1};
        ball.body.linear_velocity = KZVECTOR4{0, c.up_speed, 0, 0};
        Contact(PHY_MATERIAL_FLOOR, {0, 1, 0, 0});
        EXPECT_EQ(ball.floor_bounce_count, c.bounces) << c.up_speed;
        EXPECT_EQ(ball.state, c.state) << c.up_speed;
    }
}

TEST_F(BallFlightTest, ABouncePassStaysAPassAndAChestPassTurnsLoose) {
    for (const bool no_bounce : {false, true}) {
        ball.state = AIBALL_STATE_PASS;
        ball.flags = no_bounce ? AIBALL_FLAG_PASS_NO_BOUNCE : 0u;
        ball.body.position = KZVECTOR4{0, PHY_BALL_RADIUS, 0, 1};
        ball.body.linear_velocity = KZVECTOR4{0, 200, 300, 0};
        Contact(PHY_MATERIAL_FLOOR, {0, 1, 0, 0});
        EXPECT_EQ(ball.state, no_bounce ? AIBALL_STATE_LOOSE : AIBALL_STATE_PASS) << no_bounce;
    }
}

TEST_F(BallFlightTest, RimAndBoardContactsCountAndAPassOffTheRimTurnsLoose) {
    ball.state = AIBALL_STATE_PASS;
    ball.body.position = KZVECTOR4{0, 305, basket_z, 1};
    ball.body.linear_velocity = KZVECTOR4{0, -100, 50, 0};
    Contact(PHY_MATERIAL_RIM, {0, 1, 0, 0});
    EXPECT_EQ(ball.rim_contact_count, 1);
    EXPECT_TRUE(ball.flags & AIBALL_FLAG_RIM_TOUCHED);
    EXPECT_TRUE(ball.flags & AIBALL_FLAG_CONTACT_REPORTED);
    EXPECT_EQ(ball.state, AIBALL_STATE_LOOSE);
    EXPECT_FLOAT_EQ(ball.first_rim_contact_velocity.z, 50.0f);
    EXPECT_TRUE(AiTrace_HasCall("Basket_RimReaction"));
}

TEST_F(BallFlightTest, AShotOffTheSideEdgeOfTheBoardIsDead) {
    ball.state = AIBALL_STATE_SHOT;
    ball.body.position = KZVECTOR4{91, 330, basket_z + 40, 1};
    Contact(PHY_MATERIAL_BACKBOARD, {1, 0, 0, 0});
    EXPECT_EQ(ball.state, AIBALL_STATE_MISSED);
    EXPECT_EQ(ball.backboard_contact_count, 1);
    EXPECT_TRUE(ball.flags & AIBALL_FLAG_BACKBOARD_FROM_BEHIND) << "a normal across the court is not toward mid-court";
}

TEST_F(BallFlightTest, ABodyTouchKillsAShotAndLoosensAnythingElse) {
    ball.state = AIBALL_STATE_SHOT;
    Contact(PHY_MATERIAL_ACTORS, {0, 0, 1, 0});
    EXPECT_EQ(ball.state, AIBALL_STATE_MISSED);
    ball.state = AIBALL_STATE_PASS;
    Contact(PHY_MATERIAL_ACTORS, {0, 0, 1, 0});
    EXPECT_EQ(ball.state, AIBALL_STATE_LOOSE);
    EXPECT_EQ(ball.actor_contact_count, 2);
}

TEST_F(BallFlightTest, ABallLyingOnTheRimIsNudgedSidewaysAfterASecond) {
    ball.state = AIBALL_STATE_LOOSE;
    const KZVECTOR4 on_rim{-10, 310, basket_z + 10, 1};
    for (int frame = 0; frame < 60; ++frame) Step(on_rim, on_rim, {0, 0, 0, 0});
    EXPECT_FLOAT_EQ(ball.body.linear_velocity.x, 0.0f) << "not yet: exactly one second";
    Step(on_rim, on_rim, {0, 0, 0, 0});
    EXPECT_NEAR(ball.body.linear_velocity.x, -30.48f, 1e-3) << "away from the long axis";
    EXPECT_NEAR(ball.body.linear_velocity.z, 0.0f, 1e-4);
    EXPECT_FLOAT_EQ(ball.slow_time, 0.0f);
}

TEST_F(BallFlightTest, AStillLooseBallOnTheFloorIsNudgedAtTheSameSpeedInSomeDirection) {
    ball.state = AIBALL_STATE_LOOSE;
    const KZVECTOR4 on_floor{100, PHY_BALL_RADIUS, 200, 1};
    for (int frame = 0; frame < 61; ++frame) Step(on_floor, on_floor, {0, 0, 0, 0});
    const KZVECTOR4& v = ball.body.linear_velocity;
    EXPECT_NEAR(std::sqrt(v.x * v.x + v.z * v.z), 30.48f, 1e-3);
}

TEST_F(BallFlightTest, ABallAtRestStaysAtRest) {
    ball.state = AIBALL_STATE_AT_REST;
    Step({0, PHY_BALL_RADIUS, 0, 1}, {0, PHY_BALL_RADIUS, 0, 1}, {10, 0, 10, 0});
    EXPECT_FLOAT_EQ(ball.body.linear_velocity.x, 0.0f);
    EXPECT_FLOAT_EQ(ball.body.linear_momentum.z, 0.0f);
}

TEST_F(BallFlightTest, AnEventWithoutTheBallIsIgnored) {
    ball.state = AIBALL_STATE_PASS;
    auto* contact = new PHYSICS_CONTACT_DATA;
    auto* event = new PHYSICS_COLLISION_EVENT;
    event->contact = AI_REF_PTR<PHYSICS_CONTACT_DATA>(contact);
    ball.PhysicsEvent(AI_REF_PTR<PHYSICS_EVENT>(event));
    EXPECT_EQ(ball.state, AIBALL_STATE_PASS);
    EXPECT_EQ(ball.actor_contact_count + ball.rim_contact_count + ball.floor_bounce_count, 0);
}

}  // namespace
