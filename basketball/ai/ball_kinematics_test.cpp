#include "basketball/ai/ball_kinematics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/physics_body.h"
#include "basketball/ai/physics_shapes.h"
#include "basketball/ai/world_start.h"
#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

PHYSICS_BODY MakeBall(const KZVECTOR4& position, const KZVECTOR4& velocity) {
    PHYSICS_BODY body;
    body.SetMassProperties(Vec(PHY_BALL_MOMENT, PHY_BALL_MOMENT, PHY_BALL_MOMENT, PHY_BALL_MASS));
    PhysicsBody_SetState(&body, PHYSICS_BODY_STATE{position, {0, 0, 0, 1}, velocity, {0, 0, 0, 0}});
    return body;
}

class BallKinematicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        CourtGeometry_Set(CourtGeometry_Get(), COURT_KIND_STANDARD);
        KZRandom_Seed(AI_GetRandom(), 4242u);
    }
    float BasketZ() const { return CourtGeometry_Get()->BasketZ; }
};

TEST_F(BallKinematicsTest, AdvanceWithZeroTimeOnlyCopies) {
    PHYSICS_BODY source = MakeBall(Vec(10, 200, 30), Vec(100, 50, -20));
    source.angular_velocity = Vec(3, 0, 0);
    PHYSICS_BODY body = MakeBall(Vec(0, 0, 0), Vec(0, 0, 0));
    Ball_Advance(&body, source, 0.0f, false, true);
    EXPECT_TRUE(SameLanes(body.position, source.position));
    EXPECT_TRUE(SameLanes(body.linear_velocity, source.linear_velocity));
    EXPECT_EQ(body.orientation.w, source.orientation.w);
}

TEST_F(BallKinematicsTest, AdvanceFallsUnderGravityAndTurnsUnlessKept) {
    PHYSICS_BODY source = MakeBall(Vec(0, 300, 0), Vec(100, 0, 0));
    PhysicsBody_SetState(&source, PHYSICS_BODY_STATE{Vec(0, 300, 0), {0, 0, 0, 1}, Vec(100, 0, 0), Vec(0, 5, 0)});
    PHYSICS_BODY body;
    Ball_AdvanceWithGravity(&body, source, 0.5f, false);
    EXPECT_NEAR(body.position.x, 50.0f, 1e-3);
    EXPECT_NEAR(body.position.y, 300.0f - 0.5f * 975.36f * 0.25f, 1e-2);
    EXPECT_NEAR(body.linear_velocity.y, -487.68f, 1e-2);
    EXPECT_LT(body.orientation.w, 0.99f);
    Ball_Advance(&body, source, 0.5f, true, false);
    EXPECT_FLOAT_EQ(body.position.y, 300.0f);
    EXPECT_FLOAT_EQ(body.orientation.w, 1.0f);
    EXPECT_NEAR(Ball_SpeedFromDrop(100.0f), std::sqrt(2.0f * 975.36f * 100.0f), 1e-3);
}

TEST_F(BallKinematicsTest, BounceOffTheFloorUsesTheMinimumApproachSpeed) {
    const BALL_CONTACT_MATERIAL& floor = Ball_GetPredictorFloorMaterial();
    struct Case {
        float minimum_approach;  // c; the floor's scale k is 1.25
        float leaving;
    } cases[] = {{100.0f, 240.0f}, {320.0f, 420.0f}};
    for (const Case& c : cases) {
        const PHYSICS_BODY before = MakeBall(Vec(0, 11.92548f, 0), Vec(0, -300, 0));
        PHYSICS_BODY body = before;
        body.Bounce(before, 0.0f, 0.0f, c.minimum_approach, Vec(0, 1, 0), floor, false);
        EXPECT_NEAR(body.linear_velocity.y, c.leaving, 1e-2) << c.minimum_approach;
        EXPECT_NEAR(body.position.y, 11.92548f + 0.005f, 1e-4);
    }
}

TEST_F(BallKinematicsTest, BounceOfASeparatingBallOnlyMovesItToTheContact) {
    const PHYSICS_BODY before = MakeBall(Vec(0, 20, 0), Vec(0, 100, 0));
    PHYSICS_BODY body = MakeBall(Vec(0, 40, 0), Vec(0, 100, 0));
    body.Bounce(before, 0.0f, 0.5f, 0.0f, Vec(0, 1, 0), Ball_GetPredictorFloorMaterial(), false);
    EXPECT_NEAR(body.position.y, 30.005f, 1e-3);
    EXPECT_FLOAT_EQ(body.linear_velocity.y, 100.0f);
}

TEST_F(BallKinematicsTest, ContactFrictionTurnsSlideIntoSpinWithinTheBudget) {
    PHYSICS_BODY body = MakeBall(Vec(0, 12, 0), Vec(300, 0, 0));
    BALL_CONTACT_MATERIAL material{0.8f, 0.5f, 0.0f, 1.0f, 1.0f, 0.0f};
    // A small impulse budget: the slide is only slowed by the budget.
    Ball_ApplyContactFriction(&body, Vec(0, 1, 0), 10.0f, material);
    EXPECT_NEAR(body.linear_velocity.x, 300.0f - 5.0f / PHY_BALL_MASS, 1e-2);
    EXPECT_NEAR(body.linear_velocity.y, 0.0f, 1e-4);
    // The floor pushes back at the contact below: the ball starts rolling
    // forward, spinning about -z.
    EXPECT_LT(body.angular_velocity.z, 0.0f);
    // A large budget cancels the contact point's slide exactly.
    PHYSICS_BODY rolling = MakeBall(Vec(0, 12, 0), Vec(300, 0, 0));
    Ball_ApplyContactFriction(&rolling, Vec(0, 1, 0), 1.0e6f, material);
    const KZVECTOR4 contact_velocity =
        rolling.linear_velocity + Cross3(rolling.angular_velocity, Vec(0, -11.92548f, 0));
    EXPECT_NEAR(contact_velocity.x, 0.0f, 1e-2);
}

TEST_F(BallKinematicsTest, RimClampPullsInOnlyBeyondTheRimRadius) {
    struct Case {
        float offset;
        float answer;
    } cases[] = {{30.0f, 22.86f}, {21.0f, 21.0f}};
    for (const Case& c : cases) {
        PHYSICS_BODY_STATE state{Vec(c.offset, 310, BasketZ()), {0, 0, 0, 1}, {}, {}};
        EXPECT_NEAR(Ball_ClampToRimRadius(&state, 1), c.answer, 1e-4);
        EXPECT_NEAR(state.position.x, c.answer, 1e-4);
        EXPECT_FLOAT_EQ(state.position.z, BasketZ());
    }
    // Toward the other basket the axis lies at -BasketZ.
    PHYSICS_BODY_STATE other{Vec(0, 310, -BasketZ() + 40.0f), {0, 0, 0, 1}, {}, {}};
    EXPECT_NEAR(Ball_ClampToRimRadius(&other, -1), 22.86f, 1e-4);
    EXPECT_NEAR(other.position.z, -BasketZ() + 22.86f, 1e-3);
}

TEST_F(BallKinematicsTest, SlowBallOffTheRimGetsNoEnergyAndTheSlowestLaunch) {
    const PHYSICS_BODY source = MakeBall(Vec(20, 315, BasketZ()), Vec(0, -200, 100));
    PHYSICS_BODY_STATE out{};
    float energy = -1.0f;
    Ball_LaunchOffRim(&out, source, 1, &energy);
    EXPECT_EQ(energy, 0.0f);
    EXPECT_NEAR(Length3(out.linear_velocity), 300.0f, 1e-2);
    EXPECT_TRUE(std::isfinite(out.linear_velocity.x) && std::isfinite(out.linear_velocity.z));
}

TEST_F(BallKinematicsTest, FastBallOffTheRimKeepsEnergyWithinItsBounds) {
    const PHYSICS_BODY source = MakeBall(Vec(20, 315, BasketZ()), Vec(0, -800, 100));
    PHYSICS_BODY_STATE out{};
    float energy = -1.0f;
    Ball_LaunchOffRim(&out, source, 1, &energy);
    EXPECT_GT(energy, 0.0f);
    EXPECT_LE(energy, 1.0f);
    EXPECT_NEAR(Length3(out.linear_velocity), 300.0f + 700.0f * energy, 0.05f);
}

TEST_F(BallKinematicsTest, LaunchTowardRimAimsAtTheRingFromAnyRow) {
    for (int i = 0; i < 24; ++i) {
        const PHYSICS_BODY source = MakeBall(Vec(0, 250, BasketZ() - 100.0f), Vec(0, 0, 0));
        PHYSICS_BODY_STATE out{};
        Ball_LaunchTowardRim(&out, source, nullptr, 1);
        const float speed = Length3(out.linear_velocity);
        EXPECT_TRUE(std::fabs(speed - 600) < 0.1f || std::fabs(speed - 700) < 0.1f || std::fabs(speed - 900) < 0.1f)
            << speed;
        EXPECT_GT(out.linear_velocity.y, 0.0f);
    }
}

TEST_F(BallKinematicsTest, DeflectionGuardsKeepTheBallSane) {
    const PHYSICS_BODY source = MakeBall(Vec(0, 150, 0), Vec(0, 0, 200));
    BALL_DEFLECTION_REQUEST request{Vec(1, 150, 2), Vec(0, 0, -1), Vec(0, 0, -1), Vec(0, 0, 0), 0.0f, 2};
    PHYSICS_BODY body;
    Ball_Deflect(&body, source, request);
    EXPECT_TRUE(SameLanes(body.position, request.position));
    // A hand in the ball's path turns it back, slower.
    EXPECT_LT(body.linear_velocity.z, 0.0f);
    EXPECT_LT(Length3(body.linear_velocity), 200.0f);
    EXPECT_LE(Length3(body.angular_velocity), 12.566371f + 1e-3f);
    // A pusher far faster than the ball: the result is capped at the pusher's
    // speed, which is both above 1219.2 and at least twice the incoming
    // speed, so the ball keeps its incoming velocity.
    const PHYSICS_BODY slow = MakeBall(Vec(0, 150, 0), Vec(0, 0, 100));
    BALL_DEFLECTION_REQUEST shove{Vec(0, 150, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 3000), 0.0f, 0};
    Ball_Deflect(&body, slow, shove);
    EXPECT_NEAR(body.linear_velocity.z, 100.0f, 1e-3);
    // A NaN request never reaches the ball.
    BALL_DEFLECTION_REQUEST broken{Vec(0, 150, 0), Vec(NAN, 0, 0), Vec(0, 0, 1), Vec(0, 0, 0), 0.0f, 0};
    Ball_Deflect(&body, slow, broken);
    EXPECT_TRUE(std::isfinite(Length3(body.linear_velocity)));
}

TEST_F(BallKinematicsTest, DeflectionLimitsTheUpwardKick) {
    const PHYSICS_BODY source = MakeBall(Vec(0, 150, 0), Vec(0, -900, 0));
    BALL_DEFLECTION_REQUEST request{Vec(0, 150, 0), Vec(0, 1, 0), Vec(0, 1, 0), Vec(0, 0, 0), 0.0f, 0};
    PHYSICS_BODY body;
    Ball_Deflect(&body, source, request);
    EXPECT_LE(body.linear_velocity.y, -900.0f + 400.0f + 1e-3f);
}

TEST_F(BallKinematicsTest, RandomisedVelocityStaysWithinTheDefaultLimits) {
    for (int i = 0; i < 16; ++i) {
        PHYSICS_BODY body = MakeBall(Vec(0, 100, 0), Vec(300, 100, -200));
        Ball_RandomiseVelocity(&body, 0.0f, -1.0f);
        const float speed = Length3(body.linear_velocity);
        EXPECT_GE(speed, 243.84f - 1e-2f);
        EXPECT_LE(speed, 365.76f + 1e-2f);
        EXPECT_NEAR(body.linear_momentum.x, body.linear_velocity.x * PHY_BALL_MASS, 1e-2);
    }
}

TEST_F(BallKinematicsTest, DrawsComeFromTheWorldsGeneratorOnly) {
    // Same AI seed, same result, whatever the engine's global generator does.
    auto run = [](uint32_t global_seed) {
        KZRandom_Seed(AI_GetRandom(), 99u);
        KZRandom_Seed(KZRandom_GetGlobal(), global_seed);
        PHYSICS_BODY body = MakeBall(Vec(0, 100, 0), Vec(300, 100, -200));
        Ball_RandomiseVelocity(&body, 0.0f, 0.0f);
        return body.linear_velocity;
    };
    const KZVECTOR4 first = run(1u);
    const KZVECTOR4 second = run(2u);
    EXPECT_TRUE(SameLanes(first, second));
    KZRandom_Seed(AI_GetRandom(), 100u);
    PHYSICS_BODY body = MakeBall(Vec(0, 100, 0), Vec(300, 100, -200));
    Ball_RandomiseVelocity(&body, 0.0f, 0.0f);
    EXPECT_FALSE(SameLanes(first, body.linear_velocity));
}

TEST_F(BallKinematicsTest, BeginFlightResetsTheContactBookkeeping) {
    AI_BALL ball;
    ball.flags = 0xFFFFFFFFu & ~BALL_FLAG_RISING & ~BALL_FLAG_BANK_SHOT;
    ball.rim_contact_count = 3;
    ball.floor_bounce_count = 2;
    ball.backboard_contact_count = 1;
    ball.actor_contact_count = 4;
    Ball_BeginFlight(&ball, 1, true);
    EXPECT_EQ(ball.flags & 0x1009Au, BALL_FLAG_BANK_SHOT);
    EXPECT_NE(ball.flags & BALL_FLAG_RISING, 0u);
    EXPECT_NE(ball.flags & 0x20u, 0u);  // unrelated bits stay
    EXPECT_EQ(
        ball.rim_contact_count + ball.floor_bounce_count + ball.backboard_contact_count + ball.actor_contact_count, 0);
    EXPECT_EQ(ball.made, 1);
}

}  // namespace
