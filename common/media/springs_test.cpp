#include "common/media/springs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Springs, ACriticallyDampedSpringSettlesWithoutOvershoot) {
    const float k = 300.0f;
    VECTOR_SPRING spring{{1.0f, 0, -2.0f, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, k, 2.0f * std::sqrt(k)};
    float largest_x = 0.0f;
    for (int i = 0; i < 60; ++i) {
        VectorSpring_Step(&spring, 1.0f / 60.0f);
        largest_x = std::max(largest_x, spring.value.x);
    }
    EXPECT_NEAR(spring.value.x, 1.0f, 1e-3f);
    EXPECT_NEAR(spring.value.z, -2.0f, 2e-3f);
    EXPECT_LE(largest_x, 1.0f + 1e-3f);
}

TEST(Springs, StiffSpringsStayStableAtTheirCallersFrameTimes) {
    // The motion request steps its stiffest spring (780 per s^2) by at
    // most a thirtieth of a second.
    SCALAR_SPRING spring{};
    ScalarSpring_Init(&spring, 0.0f, 780.0f, 2.0f * std::sqrt(780.0f));
    spring.target = 1.0f;
    for (int i = 0; i < 30; ++i) {
        ScalarSpring_Step(&spring, 1.0f / 30.0f);
        ASSERT_LT(std::fabs(spring.value), 2.0f) << "frame " << i;
    }
    EXPECT_NEAR(spring.value, 1.0f, 0.01f);
}

TEST(Springs, AnAngleSpringTakesTheShorterWayRound) {
    ANGLE_SPRING spring{};
    AngleSpring_Init(&spring, 65000, 750.0f, 55.0f);
    spring.target = 100;
    for (int i = 0; i < 60; ++i) AngleSpring_Step(&spring, 1.0f / 60.0f);
    // From 65000 the short way to 100 is up through 65536: 636 units.
    EXPECT_NEAR(static_cast<float>(spring.value), 65636.0f, 10.0f);
}

}  // namespace
