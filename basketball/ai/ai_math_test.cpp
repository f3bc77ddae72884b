#include "basketball/ai/ai_math.h"

#include <gtest/gtest.h>

#include "basketball/ai/physics_math.h"

namespace {

TEST(AiMath, PiecewiseLinearLookup) {
    const MATH_POINT points[] = {{0, 1}, {10, 3}, {20, 2}};
    EXPECT_EQ(Math_LookupPiecewiseLinear(0, points, 3), 1.0f);
    EXPECT_EQ(Math_LookupPiecewiseLinear(-5, points, 3), 1.0f);
    EXPECT_EQ(Math_LookupPiecewiseLinear(30, points, 3), 2.0f);
    EXPECT_FLOAT_EQ(Math_LookupPiecewiseLinear(5, points, 3), 2.0f);
    EXPECT_FLOAT_EQ(Math_LookupPiecewiseLinear(15, points, 3), 2.5f);
}

TEST(AiMath, PolynomialRoots) {
    float roots[4];
    EXPECT_EQ(Math_SolveQuadratic(0, 0, 5, roots), 0);
    ASSERT_EQ(Math_SolveQuadratic(1, -2, 1, roots), 1);
    EXPECT_FLOAT_EQ(roots[0], 1.0f);
    ASSERT_EQ(Math_SolveQuadratic(1, 0, -4, roots), 2);
    EXPECT_FLOAT_EQ(roots[0], -2.0f);
    EXPECT_FLOAT_EQ(roots[1], 2.0f);
    // A tiny leading coefficient: the quadratic of the others.
    ASSERT_EQ(Math_SolveCubic(1e-6f, 1, 0, -9, roots), 2);
    EXPECT_FLOAT_EQ(roots[1], 3.0f);
    ASSERT_EQ(Math_SolveCubic(1, -6, 11, -6, roots), 3);
    EXPECT_NEAR(roots[0], 1.0f, 1e-4);
    EXPECT_NEAR(roots[2], 3.0f, 1e-4);
    // (x^2 - 1)(x^2 - 4)
    ASSERT_EQ(Math_SolveQuartic(1, 0, -5, 0, 4, roots), 4);
    const float expected[4] = {-2, -1, 1, 2};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(roots[i], expected[i], 1e-4);
}

TEST(AiMath, InterceptAndTravelTimes) {
    uint32_t direction = 0;
    float time = 0;
    EXPECT_EQ(Math_InterceptTime(Vec(0, 0, 100), Vec(0, 0, 500), Vec(0, 0, 0), 300, &direction, &time), 0)
        << "a faster target running away is never caught";
    ASSERT_EQ(Math_InterceptTime(Vec(0, 0, 100), Vec(0, 0, 0), Vec(0, 0, 0), 200, &direction, &time), 1);
    EXPECT_FLOAT_EQ(time, 0.5f);
    EXPECT_EQ(direction, 0u);
    ASSERT_EQ(Math_InterceptTime(Vec(100, 0, 0), Vec(0, 0, 0), Vec(0, 0, 0), 100, &direction, &time), 1);
    EXPECT_EQ(direction, 16384u);
    ASSERT_EQ(Math_TimeToTravel(0, -50, 100, &time), 1);
    EXPECT_FLOAT_EQ(time, 1.0f);
}

TEST(AiMath, RayTests) {
    KZVECTOR4 points[2], normals[2];
    float times[2];
    ASSERT_EQ(Math_RaySphere(Vec(-10, 0, 0), Vec(1, 0, 0), Vec(0, 0, 0), 2, points, normals), 2);
    EXPECT_FLOAT_EQ(points[0].x, -2.0f);
    EXPECT_FLOAT_EQ(normals[0].x, -1.0f);
    ASSERT_EQ(Math_RayBox(Vec(-5, 0, 0), Vec(1, 0, 0), Vec(-1, -1, -1), Vec(1, 1, 1), points, normals, times), 2);
    EXPECT_FLOAT_EQ(times[0], 4.0f);
    EXPECT_EQ(normals[0].x, -1.0f);
    EXPECT_EQ(normals[1].x, 1.0f);
    EXPECT_EQ(Math_RayBox(Vec(0, 2, 0), Vec(1, -1, 0), Vec(-1, -1, -1), Vec(1, 1, 1), points, normals, times), 1)
        << "touching the box at one edge point";
    EXPECT_EQ(Math_RayBox(Vec(0, 5, 0), Vec(1, 0, 0), Vec(-1, -1, -1), Vec(1, 1, 1), points, normals, times), 0);
}

TEST(AiMath, Headings) {
    EXPECT_EQ(AI_HeadingOf(0, 1), 0u);
    EXPECT_EQ(AI_HeadingOf(1, 0), 16384u);
    EXPECT_EQ(AI_HeadingOf(0, -1), 32768u);
    EXPECT_EQ(AI_AngleDifference(0x100, 0xFF00), 0x200);
    EXPECT_EQ(AI_AngleDifference(0xFF00, 0x100), -0x200);
}

}  // namespace
