#include "basketball/ai/solver_math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(SolverMath, CholeskySolvesASymmetricSystem) {
    float a[9] = {4, 2, 0, 2, 5, 1, 0, 1, 3};
    MATH_CHOLESKY_FACTOR factor;
    Math_CholeskyFactor(&factor, MATH_MATRIX{a, 3, 3, 3});
    EXPECT_EQ(factor.positive_definite, 1);
    // A * (1, 2, 3) = (8, 15, 11)
    const float f[3] = {8, 15, 11};
    float x[3];
    Math_CholeskySolve(factor, f, x);
    EXPECT_NEAR(x[0], 1.0f, 1e-5);
    EXPECT_NEAR(x[1], 2.0f, 1e-5);
    EXPECT_NEAR(x[2], 3.0f, 1e-5);
}

TEST(SolverMath, ZeroPivotGivesAZeroComponent) {
    float a[4] = {4, 0, 0, 0};
    MATH_CHOLESKY_FACTOR factor;
    Math_CholeskyFactor(&factor, MATH_MATRIX{a, 2, 2, 2});
    EXPECT_EQ(factor.positive_definite, 0);
    const float f[2] = {8, 1};
    float x[2];
    Math_CholeskySolve(factor, f, x);
    EXPECT_FLOAT_EQ(x[0], 2.0f);
    EXPECT_EQ(x[1], 0.0f);
}

TEST(SolverMath, QRGivesTheMinimumNormSolution) {
    float j[2] = {1, 1};
    float diagonal[1];
    MATH_QR_FACTOR factor;
    Math_HouseholderQR(&factor, MATH_MATRIX{j, 1, 2, 2}, diagonal);
    EXPECT_EQ(factor.rank_deficient, 0);
    const float f[1] = {2};
    float p[2];
    Math_QRSolveMinimumNorm(factor, f, p);
    EXPECT_NEAR(p[0], 1.0f, 1e-5);
    EXPECT_NEAR(p[1], 1.0f, 1e-5);

    // Two equations, three unknowns: J p = F exactly, p orthogonal to J's null space.
    float k[6] = {1, 2, 0, 0, 1, 1};
    float diagonal2[2];
    Math_HouseholderQR(&factor, MATH_MATRIX{k, 2, 3, 3}, diagonal2);
    const float g[2] = {3, 2};
    float q[3];
    Math_QRSolveMinimumNorm(factor, g, q);
    EXPECT_NEAR(q[0] + 2 * q[1], 3.0f, 1e-4);
    EXPECT_NEAR(q[1] + q[2], 2.0f, 1e-4);
    // The null space of J is (2, -1, 1): the minimum-norm p has no part of it.
    EXPECT_NEAR(2 * q[0] - q[1] + q[2], 0.0f, 1e-4);
}

TEST(SolverMath, RankDeficientRowIsSkipped) {
    float j[4] = {0, 0, 1, 0};
    float diagonal[2];
    MATH_QR_FACTOR factor;
    Math_HouseholderQR(&factor, MATH_MATRIX{j, 2, 2, 2}, diagonal);
    EXPECT_EQ(factor.rank_deficient, 1);
    const float f[2] = {5, 3};
    float p[2];
    Math_QRSolveMinimumNorm(factor, f, p);
    EXPECT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]));
}

}  // namespace
