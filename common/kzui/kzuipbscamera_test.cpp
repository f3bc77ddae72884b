#include "common/kzui/kzuipbscamera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A spring that pulls toward 0 with acceleration -x: one step of h from
// (1, 0) lands where the fourth-order series of cos and -sin put it.
struct HARMONIC final : KZUI_NUMERICAL_ODE_INTEGRATOR_SIMULATION {
    void Evaluate(const float state[2][4], float, float acceleration[4]) override {
        for (int k = 0; k < 4; ++k) acceleration[k] = -state[0][k];
    }
};

TEST(UiSpringCamera, TheRungeKuttaStepFollowsTheFourthOrderSeries) {
    KZUI_RK4_INTEGRATOR rk4;
    HARMONIC spring;
    float state[2][4] = {{1, 0, 0, 0}, {0, 0, 0, 0}};
    const float h = 0.5f;
    const float moved = rk4.Integrate(state, 0.0f, h, &spring);
    const float x = 1 - h * h / 2 + h * h * h * h / 24;  // cos to fourth order
    const float v = -(h - h * h * h / 6);                 // -sin to the same order
    EXPECT_NEAR(state[0][0], x, 1e-6);
    EXPECT_NEAR(state[1][0], v, 1e-6);
    EXPECT_NEAR(moved, 1 - x, 1e-6);
}

TEST(UiSpringCamera, TheCameraGlidesToItsTargetAndComesToRest) {
    KZUI_PBS_CAMERA camera;
    camera.Init();
    KZUI_PBS_CAMERA_FRAME target;
    // A target equal to the camera: at rest at once, every velocity zero
    // (axes already on their targets drop their spin).
    camera.forward_velocity[1] = camera.up_velocity[2] = 5.0f;
    EXPECT_EQ(camera.Step(target, false), 0);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(camera.linear_velocity[k], 0.0f);
        EXPECT_EQ(camera.forward_velocity[k], 0.0f);
        EXPECT_EQ(camera.up_velocity[k], 0.0f);
    }

    // Moved 100 along x and turned a quarter about y: the first step moves
    // part of the way; the camera settles on the target within a few seconds.
    target.rows[3][0] = 100.0f;
    target.rows[0][0] = 0, target.rows[0][2] = -1;  // right
    target.rows[2][0] = 1, target.rows[2][2] = 0;   // forward
    target.parameter = 50.0f;
    EXPECT_EQ(camera.Step(target, false), 1);
    EXPECT_GT(camera.frame.rows[3][0], 0.0f);
    EXPECT_LT(camera.frame.rows[3][0], 100.0f);
    EXPECT_FLOAT_EQ(camera.frame.parameter, 50.0f);
    int steps = 1;
    while (camera.Step(target, false) && steps < 1000) ++steps;
    EXPECT_LT(steps, 300);
    EXPECT_FLOAT_EQ(camera.frame.rows[3][0], 100.0f);
    EXPECT_NEAR(camera.frame.rows[2][0], 1.0f, 1e-3);
    // The axes stay a right-handed orthogonal frame: right = up x forward.
    EXPECT_NEAR(camera.frame.rows[0][2], -1.0f, 1e-3);
    EXPECT_NEAR(camera.frame.rows[1][1], 1.0f, 1e-3);

    // A snap takes the target's rows at once and counts as moving.
    KZUI_PBS_CAMERA_FRAME away;
    away.rows[3][1] = -7.0f;
    EXPECT_EQ(camera.Step(away, true), 1);
    EXPECT_EQ(camera.frame.rows[3][1], -7.0f);
    EXPECT_EQ(camera.frame.rows[3][0], 0.0f);
    camera.Release();
    EXPECT_EQ(camera.integrator, nullptr);
}

}  // namespace
