#include "common/screen/springs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
TEST(DampedSprings, ASpringAtRestOnItsTargetStaysThere) {
    SPRING_SCALAR scalar{};
    Spring_InitScalar(&scalar, 3.0f, 100.0f, 20.0f);
    SPRING_ANGLE angle{};
    Spring_InitAngle(&angle, 1234, 100.0f, 20.0f);
    for (int i = 0; i < 10; ++i) {
        Spring_UpdateScalar(&scalar, 1.0f / 60.0f);
        Spring_UpdateAngle(&angle, 1.0f / 60.0f);
    }
    EXPECT_EQ(scalar.current, 3.0f);
    EXPECT_EQ(scalar.velocity, 0.0f);
    EXPECT_EQ(angle.current, 1234);
    EXPECT_EQ(angle.velocity, 0);
}

TEST(DampedSprings, AnAngleSpringTurnsTheShortWayThroughZero) {
    SPRING_ANGLE spring{};
    Spring_InitAngle(&spring, 65000, 200.0f, 2.0f * std::sqrt(200.0f));
    spring.target = 500;
    Spring_UpdateAngle(&spring, 1.0f / 30.0f);
    EXPECT_GT(spring.velocity, 0);
    EXPECT_GT(spring.current, 65000);
    for (int i = 0; i < 120; ++i) Spring_UpdateAngle(&spring, 1.0f / 30.0f);
    // 1,036 units forward: 65,536 - 65,000 + 500.
    EXPECT_NEAR(static_cast<float>(spring.current - 65000), 1036.0f, 5.0f);
}

TEST(DampedSprings, AStepBelowTheEpsilonStillTakesOneSubStep) {
    SPRING_SCALAR spring{};
    Spring_InitScalar(&spring, 0.0f, 100.0f, 0.0f);
    spring.target = 1.0f;
    Spring_UpdateScalar(&spring, 5e-5f);
    EXPECT_FLOAT_EQ(spring.velocity, 100.0f * 5e-5f);
}

TEST(DampedSprings, WithoutStiffnessTheVelocityDecaysByTheDampingEachSubStep) {
    SPRING_VECTOR spring{};
    Spring_InitVector(&spring, KZVECTOR4{0.0f, 0.0f, 0.0f, 0.0f}, 0.0f, 2.0f);
    spring.velocity = KZVECTOR4{1.0f, 0.0f, 0.0f, 0.0f};
    spring.target = spring.current;
    // The target sits on the value, so h is a tenth of the step: ten sub-steps.
    Spring_UpdateVector(&spring, 0.1f);
    EXPECT_NEAR(spring.velocity.x, std::pow(1.0f - 2.0f * 0.01f, 10.0f), 1e-4f);
}

TEST(DampedSprings, AStiffScalarSpringSettlesOnItsTarget) {
    SPRING_SCALAR spring{};
    Spring_InitScalar(&spring, 0.0f, 780.0f, 2.0f * std::sqrt(780.0f));
    Spring_SetScalarGains(&spring, 780.0f, 2.0f * std::sqrt(780.0f));
    spring.target = 1.0f;
    for (int i = 0; i < 30; ++i) {
        Spring_UpdateScalar(&spring, 1.0f / 30.0f);
        ASSERT_LT(std::fabs(spring.current), 2.0f) << "frame " << i;
    }
    EXPECT_NEAR(spring.current, 1.0f, 0.01f);
}
}  // namespace
