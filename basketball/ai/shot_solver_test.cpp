#include "basketball/ai/shot_solver.h"

#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/physics_math.h"
#include "basketball/ai/physics_shapes.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

class ShotSolverTest : public ::testing::Test {
protected:
    void SetUp() override { CourtGeometry_Set(CourtGeometry_Get(), COURT_KIND_STANDARD); }
    KZVECTOR4 RimCentre() const { return Vec(0.0f, PHY_RIM_CENTRE_HEIGHT, CourtGeometry_Get()->BasketZ, 1.0f); }
    PHYSICS_BODY BallAt(const KZVECTOR4& position) {
        PHYSICS_BODY body;
        Phy_MakeBallBody(&body);
        PhysicsBody_SetState(&body, PHYSICS_BODY_STATE{position, {0, 0, 0, 1}, {}, {}});
        return body;
    }
};

TEST_F(ShotSolverTest, LaunchAnglesFollowTheTables) {
    struct Case {
        float distance;
        float height;  // above the rim
        bool bank, close;
        int32_t index;
        uint32_t expected;
    } cases[] = {
        {740.0f, -50.0f, false, false, 0, 8192u},        // 45 degrees
        {30.0f, 0.0f, false, true, 0, 7282u},            // close row 0 clamped: 50 degrees above
        {300.0f, -60.0f, false, false, 3, 8192u},        // no kind offset at this distance
        {5.0f, -20.0f, false, false, 3, 65536u - 910u},  // within the few-cm bounds: 80 + 15 degrees
    };
    for (const Case& c : cases) {
        const KZVECTOR4 ball = Vec(0.0f, 304.8f + c.height, 0.0f, 1.0f);
        const KZVECTOR4 aim = Vec(0.0f, 304.8f, c.distance, 1.0f);
        EXPECT_EQ(Phy_GetShotLaunchAngle(ball, aim, c.index, c.bank, c.close), c.expected & 0xFFFFu) << c.distance;
    }
}

TEST_F(ShotSolverTest, LevelAimGivesTheClosedFormFlightTime) {
    PHYSICS_BODY body = BallAt(Vec(0, 250, 0, 1));
    const KZVECTOR4 aim = Vec(0, 250, 500, 1);
    ASSERT_EQ(Phy_SolveLaunchForAngle(&body, aim, 8192u), 1);
    // At 45 degrees the vertical and horizontal speeds are equal.
    EXPECT_NEAR(body.linear_velocity.y, body.linear_velocity.z, 1e-2);
    const float t = 500.0f / body.linear_velocity.z;
    EXPECT_NEAR(t * t * t * t, -4.0f * 500.0f * 500.0f / (-975.36f * 975.36f), 1e-2);
    EXPECT_NEAR(body.linear_momentum.z, body.linear_velocity.z * PHY_BALL_MASS, 1e-3);
}

TEST_F(ShotSolverTest, HorizontalLaunchFailsWithoutTouchingTheBall) {
    PHYSICS_BODY body = BallAt(Vec(0, 250, 0, 1));
    body.linear_velocity = Vec(1, 2, 3);
    EXPECT_EQ(Phy_SolveLaunchForAngle(&body, Vec(0, 250, 500, 1), 16384u), 0);
    EXPECT_FLOAT_EQ(body.linear_velocity.z, 3.0f);
    EXPECT_EQ(Phy_SolveDirectShot(&body, Vec(0, 250, 500, 1), 16384u, 10.0f, 0), 0);
}

TEST_F(ShotSolverTest, DirectShotThroughTheRimCentreGoesIn) {
    const KZVECTOR4 rim = RimCentre();
    PHYSICS_BODY body = BallAt(Vec(0, 240, rim.z - 500.0f, 1));
    const uint32_t angle = Phy_GetShotLaunchAngle(body.position, rim, 0, false, false);
    ASSERT_EQ(Phy_SolveDirectShot(&body, rim, angle, 12.566371f, 0), 1);
    EXPECT_TRUE(std::isfinite(Length3(body.linear_velocity)));
    EXPECT_GT(Length3(body.angular_velocity), 12.0f);
    const PHYSICS_BODY_STATE launch = body.GetState();
    SHOT_LAUNCH outcome{};
    Phy_SimulateShotOutcome(&outcome, body, 1);
    EXPECT_EQ(outcome.make, 1);
    // The launch state comes back, not the ball in the net.
    EXPECT_FLOAT_EQ(outcome.state.position.z, launch.position.z);
    EXPECT_FLOAT_EQ(outcome.state.linear_velocity.y, launch.linear_velocity.y);
}

TEST_F(ShotSolverTest, ShotAimedShortMisses) {
    const KZVECTOR4 rim = RimCentre();
    PHYSICS_BODY body = BallAt(Vec(0, 240, rim.z - 500.0f, 1));
    const KZVECTOR4 short_aim = rim - Vec(0, 0, 45.0f);
    ASSERT_EQ(Phy_SolveDirectShot(&body, short_aim, 8192u, 12.566371f, 0), 1);
    SHOT_LAUNCH outcome{};
    Phy_SimulateShotOutcome(&outcome, body, 1);
    EXPECT_EQ(outcome.make, 0);
}

TEST_F(ShotSolverTest, BankShotOffTheGlassGoesIn) {
    const KZVECTOR4 rim = RimCentre();
    PHYSICS_BODY body = BallAt(Vec(200, 240, rim.z - 200.0f, 1));
    const uint32_t angle = Phy_GetShotLaunchAngle(body.position, rim, 0, true, false);
    ASSERT_EQ(Phy_SolveBankShot(&body, rim, angle, 18.849556f, 0), 1);
    // Aimed behind the glass: the ball leaves toward the board.
    EXPECT_GT(body.linear_velocity.z, 0.0f);
    SHOT_LAUNCH outcome{};
    Phy_SimulateShotOutcome(&outcome, body, 1);
    EXPECT_EQ(outcome.bank, 1);
}

TEST_F(ShotSolverTest, SpinIsBackspinExceptForTheSpinningIndex) {
    const KZVECTOR4 spin = Phy_ShotSpin(Vec(0, 500, 300), 10.0f, 0);
    EXPECT_NEAR(spin.x, -10.0f, 1e-4);
    EXPECT_TRUE(SameLanes(Phy_ShotSpin(Vec(0, 500, 300), 10.0f, 6), Vec(0, 10, 0)));
}

}  // namespace
