#include "basketball/ai/solver_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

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

namespace {

// F(x) = A x - b for a fixed matrix; counts its evaluations.
struct LINEAR_SYSTEM : MATH_FUNCTION {
    int32_t equations, variables;
    int evaluations = 0;
    LINEAR_SYSTEM(int32_t e, int32_t u) : equations(e), variables(u) {}
    void Evaluate(const float* x, float* f, MATH_MATRIX* j) override {
        ++evaluations;
        for (int32_t r = 0; r < equations; ++r) {
            float sum = -1.0f - r;
            for (int32_t c = 0; c < variables; ++c) {
                const float a = (r == c % equations) ? 2.0f : 0.0f;
                sum += a * x[c];
                if (j) j->At(r, c) = a;
            }
            f[r] = sum;
        }
    }
    int32_t EquationCount() const override { return equations; }
    int32_t VariableCount() const override { return variables; }
};

// F(x) = x^3 - 8: a curved problem the line search has to walk.
struct CUBE : MATH_FUNCTION {
    void Evaluate(const float* x, float* f, MATH_MATRIX* j) override {
        f[0] = x[0] * x[0] * x[0] - 8.0f;
        if (j) j->At(0, 0) = 3.0f * x[0] * x[0];
    }
    int32_t EquationCount() const override { return 1; }
    int32_t VariableCount() const override { return 1; }
};

const MATH_ROOT_SETTINGS kSettings = {50, 100.0f, 1e-7f, 1e-4f, 1e-4f};

TEST(RootFinder, LinearSystemConvergesInOneIteration) {
    LINEAR_SYSTEM system(3, 3);
    float x[3] = {0, 0, 0};
    EXPECT_EQ(Math_FindRoot(x, &system, kSettings, nullptr, 0.0f, nullptr, nullptr), MATH_ROOT_CONVERGED);
    EXPECT_NEAR(x[0], 0.5f, 1e-5f);
    EXPECT_NEAR(x[2], 1.5f, 1e-5f);
    EXPECT_EQ(system.evaluations, 2) << "the start and one full Newton step";
}

TEST(RootFinder, DampedStepsAndCurvedProblemsConverge) {
    LINEAR_SYSTEM system(2, 4);
    float x[4] = {0, 0, 0, 0};
    EXPECT_EQ(Math_FindRoot(x, &system, kSettings, nullptr, 0.01f, nullptr, nullptr), MATH_ROOT_CONVERGED);
    EXPECT_NEAR(2.0f * (x[0] + x[2]), 1.0f, 1e-3f);
    CUBE cube;
    float y = 10.0f;
    EXPECT_EQ(Math_FindRoot(&y, &cube, kSettings, nullptr, 0.0f, nullptr, nullptr), MATH_ROOT_CONVERGED);
    EXPECT_NEAR(y, 2.0f, 1e-4f);
}

TEST(RootFinder, SystemsBeyondTheSizeLimitAreRefused) {
    LINEAR_SYSTEM too_big(1, 100001);
    std::vector<float> x(100001, 0.0f);
    EXPECT_EQ(Math_FindRoot(x.data(), &too_big, kSettings, nullptr, 0.0f, nullptr, nullptr), MATH_ROOT_GAVE_UP);
    EXPECT_EQ(too_big.evaluations, 0);
    // At the limit the system is solved, its scratch taken from the arena.
    LINEAR_SYSTEM at_limit(1, 100000);
    EXPECT_EQ(Math_FindRoot(x.data(), &at_limit, kSettings, nullptr, 0.0f, nullptr, nullptr), MATH_ROOT_CONVERGED);
    EXPECT_NEAR(x[0], 1.0f / 200000.0f, 1e-7f);
}

TEST(RootFinder, NoVariablesMeansNoStep) {
    LINEAR_SYSTEM empty(1, 0);
    EXPECT_EQ(Math_FindRoot(nullptr, &empty, kSettings, nullptr, 0.0f, nullptr, nullptr), MATH_ROOT_NO_STEP);
}

}  // namespace
