#include "basketball/ai/pass_solver.h"

#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/ball_forces.h"
#include "basketball/ai/physics_math.h"
#include "basketball/ai/physics_shapes.h"
#include "basketball/ai/physics_world.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

PHYSICS_BODY PassBall(const KZVECTOR4& position) {
    PHYSICS_BODY body;
    Phy_MakeBallBody(&body);
    PhysicsBody_SetState(&body, PHYSICS_BODY_STATE{position, {0, 0, 0, 1}, {}, {}});
    return body;
}

// Flies a launch state for the time, with the floor, and answers where the
// ball is then.
KZVECTOR4 FlyWithFloor(const PHYSICS_BODY& template_body, const PHYSICS_BODY_STATE& launch, float time) {
    PHYSICS_WORLD world;
    world.SetForceSource(Phy_CreateComputeForces().Get());
    PHYSICS_BODY ball(template_body);
    ball.collision = Phy_GetBallCollision();
    PHYSICS_BODY floor;
    floor.collision = Phy_GetFloorCollision();
    world.AddBody(&ball);
    world.AddBody(&floor);
    PhysicsBody_SetState(&ball, launch);
    world.AdvanceTo(time);
    const KZVECTOR4 end = ball.position;
    world.RemoveBody(&ball);
    world.RemoveBody(&floor);
    return end;
}

TEST(PassSolver, SpinIsBackspinByKind) {
    const KZVECTOR4 spin = Phy_PassSpin(Vec(0, 500, 300), 2);
    EXPECT_NEAR(spin.x, -25.13274f, 1e-3);
    EXPECT_EQ(spin.y, 0.0f);
    EXPECT_NEAR(spin.z, 0.0f, 1e-6);
    EXPECT_EQ(Length3(Phy_PassSpin(Vec(0, 500, 0), 2)), 0.0f);  // straight up: no axis
    EXPECT_EQ(Length3(Phy_PassSpin(Vec(100, 0, 0), 0)), 0.0f);
}

TEST(PassSolver, ReachableTargetNeedsOneFlight) {
    const PHYSICS_BODY ball = PassBall(Vec(0, 150, 0, 1));
    const KZVECTOR4 target = Vec(0, 150, 400, 1);
    PHYSICS_BODY_STATE out{};
    Phy_SolveDirectFlight(&out, ball, 1.0f, target, 0);
    EXPECT_EQ(Phy_GetLastPassFlightCount(), 1);
    EXPECT_NEAR(out.linear_velocity.z, 400.0f, 0.5f);
    EXPECT_FLOAT_EQ(out.position.y, 150.0f);
}

TEST(PassSolver, BouncePassArrivesWithinAnInch) {
    const PHYSICS_BODY ball = PassBall(Vec(0, 120, 0, 1));
    const KZVECTOR4 target = Vec(100, 110, 600, 1);
    PHYSICS_BODY_STATE out{};
    const int32_t found = Phy_SolveBouncePass(&out, ball, 0.8f, target, 1);
    ASSERT_EQ(found, 1);
    EXPECT_LT(out.linear_velocity.y, 0.0f);  // thrown at the floor
    const KZVECTOR4 arrival = FlyWithFloor(ball, out, 0.8f);
    EXPECT_LE(LengthSquared3(arrival - target), PASS_ARRIVAL_TOLERANCE_SQUARED + 0.5f);
}

TEST(PassSolver, ImpossibleBounceFallsBackToTheDirectFlight) {
    // A target below the floor: no bounce gets there, so the direct flight
    // is written and 0 answered.
    const PHYSICS_BODY ball = PassBall(Vec(0, 120, 0, 1));
    const KZVECTOR4 target = Vec(0, -100, 300, 1);
    PHYSICS_BODY_STATE out{};
    EXPECT_EQ(Phy_SolveBouncePass(&out, ball, 0.3f, target, 0), 0);
    PHYSICS_BODY_STATE direct{};
    Phy_SolveDirectFlight(&direct, ball, 0.3f, target, 0);
    EXPECT_TRUE(SameLanes(out.linear_velocity, direct.linear_velocity));
    EXPECT_TRUE(std::isfinite(Length3(out.linear_velocity)));
}

TEST(PassSolver, BounceFunctionWithoutAFallFailsCleanly) {
    PHY_BOUNCE_PASS_TARGET_FUNCTION function;
    function.launch = Vec(0, 100, 0);
    function.target = Vec(0, 100, 500);
    function.acceleration = Vec(0, 975.36f, 0);  // pushed up: never comes down
    function.flight_time = 1.0f;
    float x[3] = {0, 10, 500};
    float f[3];
    float jacobian[9];
    MATH_MATRIX j{jacobian, 3, 3, 3};
    function.Evaluate(x, f, &j);
    EXPECT_GT(f[0], 1.0e17f);
    const MATH_ROOT_SETTINGS settings{10, 100.0f, 0.0001f, 0.001f, 0.0001f};
    EXPECT_NE(Math_FindRoot(x, &function, settings, nullptr, 0.0f, nullptr, nullptr), MATH_ROOT_CONVERGED);
}

TEST(PassSolver, BounceFunctionJacobianMatchesDifferences) {
    PHY_BOUNCE_PASS_TARGET_FUNCTION function;
    function.launch = Vec(0, 120, 0);
    function.target = Vec(50, 100, 600);
    function.acceleration = Vec(0, -975.36f, 0);
    function.bounce_change = Vec(3, 0, -4);
    function.flight_time = 0.8f;
    float x[3] = {60, -150, 700};
    float f[3];
    float jacobian[9];
    MATH_MATRIX j{jacobian, 3, 3, 3};
    function.Evaluate(x, f, &j);
    for (int c = 0; c < 3; ++c) {
        float moved[3] = {x[0], x[1], x[2]};
        moved[c] += 0.5f;
        float g[3];
        function.Evaluate(moved, g, nullptr);
        for (int r = 0; r < 3; ++r) EXPECT_NEAR((g[r] - f[r]) / 0.5f, j.At(r, c), 0.05f) << r << "," << c;
    }
}

}  // namespace

namespace {

class BankPass : public ::testing::Test {
protected:
    void SetUp() override { CourtGeometry_Set(CourtGeometry_Get(), COURT_KIND_STANDARD); }
    float Face() const { return CourtGeometry_Get()->BoardFrontZ; }
};

// Flies a launch through the whole court and answers where the ball is at
// the time.
KZVECTOR4 FlyOnCourt(const PHYSICS_BODY& template_body, const PHYSICS_BODY_STATE& launch, float time) {
    PHYSICS_WORLD world;
    world.SetForceSource(Phy_CreateComputeForces().Get());
    PHYSICS_BODY ball(template_body);
    ball.collision = Phy_GetBallCollision();
    world.AddBody(&ball);
    PHYSICS_BODY court[6];
    Phy_AddCourtBodies(&world, court);
    PhysicsBody_SetState(&ball, launch);
    world.AdvanceTo(time);
    const KZVECTOR4 end = ball.position;
    world.RemoveBody(&ball);
    for (PHYSICS_BODY& body : court) world.RemoveBody(&body);
    return end;
}

TEST_F(BankPass, ArrivesOffTheGlassOnEitherSide) {
    for (float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(side);
        const PHYSICS_BODY ball = PassBall(Vec(30, 220, side * (Face() - 450), 1));
        const KZVECTOR4 target = Vec(110, 200, side * (Face() - 300), 1);
        PHYSICS_BODY_STATE out{};
        KZVECTOR4 contact{};
        ASSERT_EQ(Phy_SolveBankPass(&out, ball, 1.0f, target, &contact), 1);
        // The glass of the target's half, on the court side of the face:
        // the plane sits at the signed front face and is turned to face in.
        EXPECT_NEAR(contact.z, side * (Face() - PHY_BALL_RADIUS), 1.0f);
        EXPECT_GT(out.linear_velocity.z * side, 0.0f);  // thrown at the glass
        EXPECT_NEAR(Length3(out.angular_velocity), 3.14159f, 1e-3);
        const KZVECTOR4 arrival = FlyOnCourt(ball, out, 1.0f);
        EXPECT_LE(LengthSquared3(arrival - target), PASS_ARRIVAL_TOLERANCE_SQUARED + 0.5f);
    }
}

TEST_F(BankPass, StoppedOnTheRealCourtFallsBackToTheDirectFlight) {
    // Off the endless plane the ball would come back through where the rim
    // stands: the check on the real court refuses it and the direct flight
    // (spin kind 1) is written.
    const PHYSICS_BODY ball = PassBall(Vec(0, 330, Face() - 400, 1));
    const KZVECTOR4 target = Vec(0, 300, CourtGeometry_Get()->BasketZ - 80.0f, 1);
    PHYSICS_BODY_STATE out{};
    EXPECT_EQ(Phy_SolveBankPass(&out, ball, 1.0f, target, nullptr), 0);
    PHYSICS_BODY_STATE direct{};
    Phy_SolveDirectFlight(&direct, ball, 1.0f, target, 1);
    EXPECT_TRUE(SameLanes(out.linear_velocity, direct.linear_velocity));
    EXPECT_TRUE(SameLanes(out.angular_velocity, direct.angular_velocity));
}

}  // namespace
