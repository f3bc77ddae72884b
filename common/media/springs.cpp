#include "common/media/springs.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kSpringTimeLeftEpsilon = 1e-4f;

// Sub-step length: a quarter of the time the current rate needs to cover the
// distance, but at least a tenth of the step so the loop always ends.
float SpringSubStep(float distance, float rate, float dt) {
    if (rate == 0.0f) return dt;
    return std::clamp(distance / (4.0f * rate), dt / 10.0f, dt);
}

// One trapezoidal sub-step of one lane.
void SpringLaneStep(float target, float* value, float* rate, float stiffness, float damping, float h) {
    const float next_rate = ((target - *value) * stiffness - damping * *rate) * h + *rate;
    *value += (*rate + next_rate) * h * 0.5f;
    *rate = next_rate;
}

float Length3Of(const KZVECTOR4& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

}  // namespace

void VectorSpring_Step(VECTOR_SPRING* spring, float dt) {
    float left = dt;
    while (left >= kSpringTimeLeftEpsilon) {
        const KZVECTOR4 gap{spring->target.x - spring->value.x, spring->target.y - spring->value.y,
                            spring->target.z - spring->value.z, 0.0f};
        const float h = std::min(left, SpringSubStep(Length3Of(gap), Length3Of(spring->rate), dt));
        SpringLaneStep(spring->target.x, &spring->value.x, &spring->rate.x, spring->stiffness, spring->damping, h);
        SpringLaneStep(spring->target.y, &spring->value.y, &spring->rate.y, spring->stiffness, spring->damping, h);
        SpringLaneStep(spring->target.z, &spring->value.z, &spring->rate.z, spring->stiffness, spring->damping, h);
        left -= h;
    }
}

void ScalarSpring_Init(SCALAR_SPRING* spring, float value, float stiffness, float damping) {
    *spring = SCALAR_SPRING{value, value, 0.0f, stiffness, damping};
}

void ScalarSpring_Step(SCALAR_SPRING* spring, float dt) {
    float left = dt;
    while (left >= kSpringTimeLeftEpsilon) {
        const float h = std::min(left, SpringSubStep(std::fabs(spring->target - spring->value),
                                                     std::fabs(spring->rate), dt));
        SpringLaneStep(spring->target, &spring->value, &spring->rate, spring->stiffness, spring->damping, h);
        left -= h;
    }
}

void AngleSpring_Init(ANGLE_SPRING* spring, int32_t value, float stiffness, float damping) {
    *spring = ANGLE_SPRING{value, value, 0.0f, stiffness, damping};
}

void AngleSpring_Step(ANGLE_SPRING* spring, float dt) {
    // Stepped as a float over the signed difference, so the value takes the
    // shorter way round and never wraps mid-step.
    const float gap = static_cast<float>(static_cast<int16_t>(static_cast<uint16_t>(spring->target - spring->value)));
    SCALAR_SPRING lane{gap, 0.0f, spring->rate, spring->stiffness, spring->damping};
    ScalarSpring_Step(&lane, dt);
    spring->rate = lane.rate;
    spring->value += static_cast<int32_t>(std::lround(lane.value));
}
