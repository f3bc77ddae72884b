#include "common/screen/springs.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kSpringRemainingEpsilon = 1e-4f;

// A quarter of the time the current speed needs to cover the distance, kept
// between a tenth of the step (so the loop ends) and the whole step.
float SpringSubStepLength(float distance, float speed, float time_step) {
    if (speed == 0.0f) return time_step;
    const float h = std::max(distance / (4.0f * speed), time_step * 0.1f);
    return std::min(h, time_step);
}

int32_t SpringAngleDifference(int32_t target, int32_t current) {
    return static_cast<int16_t>(static_cast<uint16_t>(target - current));
}

float SpringVectorLength(const KZVECTOR4& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z + v.w * v.w); }

void SpringLane(float target, float* current, float* velocity, float stiffness, float damping, float s) {
    const float next = *velocity + (stiffness * (target - *current) - damping * *velocity) * s;
    *current += (*velocity + next) * s / 2.0f;
    *velocity = next;
}
}  // namespace

void Spring_InitScalar(SPRING_SCALAR* spring, float value, float stiffness, float damping) {
    *spring = SPRING_SCALAR{value, value, 0.0f, stiffness, damping};
}

void Spring_InitAngle(SPRING_ANGLE* spring, int32_t angle, float stiffness, float damping) {
    *spring = SPRING_ANGLE{angle, angle, 0, stiffness, damping};
}

void Spring_InitVector(SPRING_VECTOR* spring, const KZVECTOR4& vector, float stiffness, float damping) {
    *spring = SPRING_VECTOR{vector, vector, KZVECTOR4{0.0f, 0.0f, 0.0f, 0.0f}, stiffness, damping};
}

void Spring_SetScalarGains(SPRING_SCALAR* spring, float stiffness, float damping) {
    spring->stiffness = stiffness;
    spring->damping = damping;
}

void Spring_SetScalarGains(SPRING_ANGLE* spring, float stiffness, float damping) {
    spring->stiffness = stiffness;
    spring->damping = damping;
}

void Spring_SetVectorGains(SPRING_VECTOR* spring, float stiffness, float damping) {
    spring->stiffness = stiffness;
    spring->damping = damping;
}

// Every update runs at least one sub-step, even for a step below the epsilon.
void Spring_UpdateScalar(SPRING_SCALAR* spring, float time_step) {
    const float h = SpringSubStepLength(std::fabs(spring->target - spring->current), std::fabs(spring->velocity),
                                        time_step);
    float current = spring->current, velocity = spring->velocity;
    float remaining = time_step;
    do {
        SpringLane(spring->target, &current, &velocity, spring->stiffness, spring->damping, std::min(h, remaining));
        remaining -= h;
    } while (remaining > kSpringRemainingEpsilon);
    spring->current = current;
    spring->velocity = velocity;
}

void Spring_UpdateAngle(SPRING_ANGLE* spring, float time_step) {
    const float distance = static_cast<float>(std::abs(SpringAngleDifference(spring->target, spring->current)));
    const float h = SpringSubStepLength(distance, std::fabs(static_cast<float>(spring->velocity)), time_step);
    float remaining = time_step;
    do {
        const float s = std::min(h, remaining);
        const int32_t difference = SpringAngleDifference(spring->target, spring->current);
        const int32_t acceleration = static_cast<int32_t>(spring->stiffness * static_cast<float>(difference) -
                                                          spring->damping * static_cast<float>(spring->velocity));
        const int32_t next = static_cast<int32_t>(static_cast<float>(spring->velocity) +
                                                  static_cast<float>(acceleration) * s);
        spring->current += static_cast<int32_t>(static_cast<float>(spring->velocity + next) * s / 2.0f);
        spring->velocity = next;
        remaining -= h;
    } while (remaining > kSpringRemainingEpsilon);
}

void Spring_UpdateVector(SPRING_VECTOR* spring, float time_step) {
    const KZVECTOR4 gap{spring->target.x - spring->current.x, spring->target.y - spring->current.y,
                        spring->target.z - spring->current.z, spring->target.w - spring->current.w};
    const float h = SpringSubStepLength(SpringVectorLength(gap), SpringVectorLength(spring->velocity), time_step);
    float remaining = time_step;
    do {
        const float s = std::min(h, remaining);
        SpringLane(spring->target.x, &spring->current.x, &spring->velocity.x, spring->stiffness, spring->damping, s);
        SpringLane(spring->target.y, &spring->current.y, &spring->velocity.y, spring->stiffness, spring->damping, s);
        SpringLane(spring->target.z, &spring->current.z, &spring->velocity.z, spring->stiffness, spring->damping, s);
        SpringLane(spring->target.w, &spring->current.w, &spring->velocity.w, spring->stiffness, spring->damping, s);
        remaining -= h;
    } while (remaining > kSpringRemainingEpsilon);
}
