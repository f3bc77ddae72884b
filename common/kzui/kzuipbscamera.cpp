#include "common/kzui/kzuipbscamera.h"

#include <cmath>

namespace {

float PbsLength(const float v[4]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2] + v[3] * v[3]); }

void PbsCross(const float a[4], const float b[4], float out[4]) {
    const float x = a[1] * b[2] - a[2] * b[1];
    const float y = a[2] * b[0] - a[0] * b[2];
    const float z = a[0] * b[1] - a[1] * b[0];
    out[0] = x;
    out[1] = y;
    out[2] = z;
    out[3] = 0.0f;
}

}  // namespace

void KZUI_PBS_CAMERA_SIMULATION_LINEAR::Evaluate(const float state[2][4], float, float acceleration[4]) {
    const float stiffness = owner->linear_stiffness * owner->linear_scale;
    const float damping = owner->linear_damping * owner->linear_scale;
    for (int k = 0; k < 4; ++k)
        acceleration[k] = stiffness * (target[3][k] - state[0][k]) - damping * state[1][k];
}

float KZUI_RK4_INTEGRATOR::Integrate(float state[2][4], float time, float h,
                                     KZUI_NUMERICAL_ODE_INTEGRATOR_SIMULATION* simulation) {
    float a[4][4], u[4][4], probe[2][4];
    const float fractions[4] = {0.0f, 0.5f, 0.5f, 1.0f};
    for (int stage = 0; stage < 4; ++stage) {
        // Each stage looks ahead along the previous stage's slope.
        for (int k = 0; k < 4; ++k) {
            const float f = fractions[stage] * h;
            u[stage][k] = stage == 0 ? state[1][k] : state[1][k] + f * a[stage - 1][k];
            probe[0][k] = stage == 0 ? state[0][k] : state[0][k] + f * u[stage - 1][k];
            probe[1][k] = u[stage][k];
        }
        simulation->Evaluate(probe, time + fractions[stage] * h, a[stage]);
    }
    float delta[4];
    for (int k = 0; k < 4; ++k) {
        delta[k] = h / 6.0f * (u[0][k] + 2 * u[1][k] + 2 * u[2][k] + u[3][k]);
        state[0][k] += delta[k];
        state[1][k] += h / 6.0f * (a[0][k] + 2 * a[1][k] + 2 * a[2][k] + a[3][k]);
    }
    return PbsLength(delta);
}

void KZUI_PBS_CAMERA::Init() {
    frame = KZUI_PBS_CAMERA_FRAME{};
    linear_scale = angular_scale = 1.0f;
    linear_stiffness = 35.0f;
    angular_stiffness = 100.0f;
    linear_damping = 8.0f;
    angular_damping = 25.0f;
    linear_rest = 0.0002f;
    angular_rest = 0.0001f;
    unused_one = 1.0f;
    for (int k = 0; k < 4; ++k) linear_velocity[k] = forward_velocity[k] = up_velocity[k] = 0.0f;
    integrator = &rk4_;
    linear = &linear_simulation_;
    angular = &angular_simulation_;
    linear->owner = angular->owner = this;
}

void KZUI_PBS_CAMERA::Release() { integrator = nullptr, linear = nullptr, angular = nullptr; }

bool KZUI_PBS_CAMERA::StepAxis(float axis[4], float velocity[4], const float target_axis[4]) const {
    float delta[4];
    for (int k = 0; k < 4; ++k) delta[k] = target_axis[k] - axis[k];
    if (PbsLength(delta) < angular_rest) {
        for (int k = 0; k < 4; ++k) {
            velocity[k] = 0.0f;
            axis[k] = target_axis[k];
        }
        return false;
    }
    for (int k = 0; k < 4; ++k) {
        velocity[k] += kStep * (angular_scale * angular_stiffness * delta[k] - angular_damping * angular_scale * velocity[k]);
        axis[k] += kStep * velocity[k];
    }
    const float length = PbsLength(axis);
    if (length > 0.0f)
        for (int k = 0; k < 4; ++k) axis[k] = axis[k] != 0.0f ? axis[k] / length : 0.0f;
    return true;
}

int KZUI_PBS_CAMERA::Step(const KZUI_PBS_CAMERA_FRAME& target, bool snap) {
    if (!integrator) Init();
    linear->target = angular->target = target.rows;
    if (snap) {
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k) frame.rows[r][k] = target.rows[r][k];
        return 1;
    }
    bool moving = false;
    float state[2][4];
    for (int k = 0; k < 4; ++k) {
        state[0][k] = frame.rows[3][k];
        state[1][k] = linear_velocity[k];
    }
    if (integrator->Integrate(state, 0.0f, kStep, linear) >= linear_rest) {
        for (int k = 0; k < 4; ++k) {
            frame.rows[3][k] = state[0][k];
            linear_velocity[k] = state[1][k];
        }
        moving = true;
    } else {
        for (int k = 0; k < 4; ++k) {
            linear_velocity[k] = 0.0f;
            frame.rows[3][k] = target.rows[3][k];
        }
    }
    moving |= StepAxis(frame.rows[2], forward_velocity, target.rows[2]);
    moving |= StepAxis(frame.rows[1], up_velocity, target.rows[1]);
    // Springs bend the axes apart: rebuild a right-handed orthogonal frame.
    PbsCross(frame.rows[1], frame.rows[2], frame.rows[0]);
    PbsCross(frame.rows[2], frame.rows[0], frame.rows[1]);
    frame.parameter = target.parameter;
    return moving ? 1 : 0;
}
