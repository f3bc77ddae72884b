#include "kzlibrary/math/kzmath.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr double kTwoPi = 6.283185307179586;

uint32_t Bits(float value) { return std::bit_cast<uint32_t>(value); }

TEST(KzMath, NextFloatUpStepsTheBitPattern) {
    struct Case {
        float x;
        uint32_t bits;
    };
    const Case cases[] = {
        {1.0f, 0x3F800001u},  {-1.0f, 0xBF7FFFFFu},       {0.0f, 0x00000001u},      {-0.0f, 0x00000001u},
        {kInfinity, 0x7F800000u}, {-kInfinity, 0xFF800000u}, {std::nanf(""), 0xFFC00000u},
        {std::numeric_limits<float>::max(), 0x7F800000u},   {-std::numeric_limits<float>::denorm_min(), 0x80000000u},
    };
    for (const Case& c : cases) EXPECT_EQ(Bits(KZMath_NextFloatUp(c.x)), c.bits) << c.x;
}

TEST(KzMath, Exp2EndsAndAccuracy) {
    EXPECT_EQ(KZMath_Exp2(-127.0f), 0.0f);
    EXPECT_EQ(KZMath_Exp2(-500.0f), 0.0f);
    EXPECT_EQ(KZMath_Exp2(std::nanf("")), 0.0f);
    EXPECT_EQ(KZMath_Exp2(127.0f), kInfinity);
    EXPECT_NEAR(KZMath_Exp2(0.5f), 1.41421356f, 2e-6f);
    EXPECT_EQ(KZMath_Exp2(0.0f), 1.0f);
    EXPECT_EQ(KZMath_Exp2(3.0f), 8.0f);
    EXPECT_EQ(KZMath_Exp2(-3.0f), 0.125f);
    for (float x = -120.0f; x < 120.0f; x += 0.37f) {
        const double expected = std::exp2(static_cast<double>(x));
        ASSERT_NEAR(KZMath_Exp2(x) / expected, 1.0, 3e-6) << x;
    }
}

TEST(KzMath, Log2AndPow) {
    for (float x = 0.001f; x < 1000.0f; x *= 1.37f) {
        ASSERT_NEAR(KZMath_Log2(x), std::log2(static_cast<double>(x)), 2e-5) << x;
    }
    EXPECT_NEAR(KZMath_Log2(1.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(KZMath_Log2(std::numeric_limits<float>::denorm_min()), -149.0f, 1e-4f);
    EXPECT_EQ(KZMath_Log2(0.0f), -kInfinity);
    EXPECT_TRUE(std::isnan(KZMath_Log2(-1.0f)));
    EXPECT_EQ(KZMath_Log2(kInfinity), kInfinity);

    EXPECT_EQ(KZMath_Pow(0.0f, 0.0f), 1.0f);
    EXPECT_EQ(KZMath_Pow(0.0f, 2.0f), 0.0f);
    EXPECT_NEAR(KZMath_Pow(2.0f, 10.0f), 1024.0f, 0.02f);
    EXPECT_NEAR(KZMath_Pow(9.0f, 0.5f), 3.0f, 1e-4f);
}

TEST(KzMath, Atan2Angle16KnownDirections) {
    struct Case {
        float y, x, angle;
    };
    const Case cases[] = {
        {1, 1, 8192}, {0, 1, 0}, {1, 0, 16384}, {0, -1, 32768}, {-1, 0, -16384}, {0, 0, 0},
        {-1, -1, -24576}, {1, -1, 24576}, {-1, 1, -8192},
    };
    for (const Case& c : cases) EXPECT_EQ(KZMath_Atan2Angle16(c.y, c.x), c.angle) << c.y << "," << c.x;
    EXPECT_NEAR(KZMath_Atan2Angle16(-0.001f, -1.0f), -32758.0f, 1.0f);
}

TEST(KzMath, Atan2FollowsTheLibraryAndAlwaysHoldsIntegersIn16Bits) {
    for (float a = -3.1f; a < 3.1f; a += 0.013f) {
        const float y = 2.0f * std::sin(a), x = 2.0f * std::cos(a);
        ASSERT_NEAR(KZMath_Atan2(y, x), std::atan2(y, x), 2e-5) << a;
        const float units = KZMath_Atan2Angle16(y, x);
        ASSERT_EQ(units, std::trunc(units));
        ASSERT_NEAR(units, std::atan2(y, x) * 65536.0 / kTwoPi, 1.0) << a;
    }
    EXPECT_EQ(KZMath_Atan2(0.0f, 0.0f), 0.0f);
}

TEST(KzMath, SinCosQuarterTurnsSignsAndAccuracy) {
    struct Case {
        float x, sine, cosine;
    };
    const Case cases[] = {{0, 0, 1}, {1, 1, -0.0f}, {2, -0.0f, -1}, {3, -1, 0}, {4, 0, 1}, {-1, -1, 0}};
    for (const Case& c : cases) {
        float cosine = 5.0f;
        const float sine = KZMath_SinCosQuarterTurns(c.x, &cosine);
        EXPECT_EQ(Bits(sine), Bits(c.sine)) << c.x;
        EXPECT_EQ(Bits(cosine), Bits(c.cosine)) << c.x;
    }
    for (float x = -9.0f; x < 9.0f; x += 0.011f) {
        float cosine;
        const float sine = KZMath_SinCosQuarterTurns(x, &cosine);
        const double radians = x * kTwoPi / 4.0;
        ASSERT_NEAR(sine, std::sin(radians), 2e-6) << x;
        ASSERT_NEAR(cosine, std::cos(radians), 2e-6) << x;
    }
    EXPECT_NEAR(KZMath_SinCosQuarterTurns(4.0e9f + 1.0f, nullptr), 0.0f, 1e-6f);
    float cosine;
    EXPECT_TRUE(std::isnan(KZMath_SinCosQuarterTurns(kInfinity, &cosine)));
    EXPECT_TRUE(std::isnan(cosine));
}

TEST(KzMath, InverseFunctionsInTurns) {
    struct Case {
        float x, acos_turns;
    };
    const Case cases[] = {{1, 0}, {0, 0.25f}, {-1, 0.5f}, {2, 0}, {-2, 0.5f}};
    for (const Case& c : cases) EXPECT_EQ(KZMath_AcosTurns(c.x), c.acos_turns) << c.x;
    EXPECT_EQ(KZMath_AsinTurns(1.0f), 0.25f);
    EXPECT_EQ(KZMath_AsinTurns(-1.0f), -0.25f);
    EXPECT_EQ(KZMath_AsinTurns(0.0f), 0.0f);
    for (float x = -1.0f; x <= 1.0f; x += 0.0009f) {
        ASSERT_NEAR(KZMath_AcosTurns(x), std::acos(static_cast<double>(x)) / kTwoPi, 2e-6) << x;
        ASSERT_NEAR(KZMath_AsinTurns(x), std::asin(static_cast<double>(x)) / kTwoPi, 2e-6) << x;
    }
}

TEST(KzMath, HermiteSegmentRunsFromP1ToP2) {
    const KZVECTOR4 p0 = {0, 0, 0, 0}, p1 = {1, 2, 3, 4}, p2 = {2, 4, 6, 8}, p3 = {3, 6, 9, 12};
    KZVECTOR4 out;
    KZSpline_HermiteEvaluate(&out, p0, p1, p2, p3, 1, 1, 1, 0);
    EXPECT_EQ(out.x, 1);
    EXPECT_EQ(out.w, 4);
    KZSpline_HermiteEvaluate(&out, p0, p1, p2, p3, 1, 1, 1, 1);
    EXPECT_EQ(out.y, 4);
    // Evenly spaced points with equal intervals lie on a straight, evenly timed line.
    KZSpline_HermiteEvaluate(&out, p0, p1, p2, p3, 1, 1, 1, 0.25f);
    EXPECT_NEAR(out.x, 1.25f, 1e-6f);
    EXPECT_NEAR(out.w, 5.0f, 1e-6f);
    // Unequal durations change the tangents: a long first interval flattens the start.
    KZSpline_HermiteEvaluate(&out, p0, p1, p2, p3, 9, 1, 1, 0.25f);
    EXPECT_LT(out.x, 1.25f);
    // Zero durations around the segment give flat tangents, not NaN.
    KZSpline_HermiteEvaluate(&out, p0, p1, p2, p3, 0, 0, 0, 0.5f);
    EXPECT_EQ(out.x, 1.5f);
}

TEST(KzMath, PlanesMeetInALineOrAreParallel) {
    KZVECTOR4 point, direction;
    ASSERT_EQ(KZPlane_IntersectPlanes(&point, &direction, {0, 0, 1, 0}, {1, 0, 0, -2}), 1);
    EXPECT_EQ(direction.x, 0);
    EXPECT_EQ(direction.y, 1);
    EXPECT_EQ(direction.z, 0);
    EXPECT_EQ(direction.w, 0);
    EXPECT_EQ(point.x, 2);
    EXPECT_EQ(point.y, 0);
    EXPECT_EQ(point.z, 0);
    EXPECT_EQ(point.w, 1);

    // Oblique planes: the point lies on both.
    const KZPLANE a = {1, 2, 3, -4}, b = {-2, 1, 0.5f, 1};
    ASSERT_EQ(KZPlane_IntersectPlanes(&point, &direction, a, b), 1);
    EXPECT_NEAR(a.x * point.x + a.y * point.y + a.z * point.z + a.w, 0, 1e-5);
    EXPECT_NEAR(b.x * point.x + b.y * point.y + b.z * point.z + b.w, 0, 1e-5);

    ASSERT_EQ(KZPlane_IntersectPlanes(&point, &direction, {0, 0, 1, 0}, {0, 0, 2, 5}), 0);
    EXPECT_EQ(point.x, 0);
    EXPECT_EQ(point.y, 0);
    EXPECT_EQ(point.z, 0);
    EXPECT_EQ(point.w, 1);
    EXPECT_EQ(direction.y, 0);
    EXPECT_EQ(KZPlane_IntersectPlanes(&point, &direction, {0, 0, 1, 0}, {std::nanf(""), 0, 0, 0}), 0);
}

}  // namespace
