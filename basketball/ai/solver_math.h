// Dense solves of the ball solvers: the Cholesky factor and solve of a
// symmetric matrix, and the Householder factor of an under-determined
// system with its minimum-norm solve.
#pragma once

#include <cstdint>

// A row-major float matrix viewed through a stride (floats per row).
struct MATH_MATRIX {
    float* data;
    int32_t rows;
    int32_t columns;
    int32_t stride;
    float& At(int32_t row, int32_t column) const { return data[row * stride + column]; }
};

struct MATH_CHOLESKY_FACTOR {
    MATH_MATRIX matrix;
    int32_t positive_definite;
};

struct MATH_QR_FACTOR {
    MATH_MATRIX matrix;
    float* diagonal;
    int32_t rank_deficient;
};

// Factors a symmetric matrix stored in full, in place (L in the lower triangle).
void Math_CholeskyFactor(MATH_CHOLESKY_FACTOR* factor, const MATH_MATRIX& matrix);
// x = A^-1 F through the factor; a component whose pivot is exactly 0 is 0.
void Math_CholeskySolve(const MATH_CHOLESKY_FACTOR& factor, const float* f, float* x);
// Householder factor of the rows taken as columns (the transpose's factor);
// the diagonal needs one float per row.
void Math_HouseholderQR(MATH_QR_FACTOR* factor, const MATH_MATRIX& matrix, float* diagonal);
// The minimum-norm p of J p = F (p has one float per column).
void Math_QRSolveMinimumNorm(const MATH_QR_FACTOR& factor, const float* f, float* p);

// A system of equations F(x) = 0 with its Jacobian (one row per equation).
class MATH_FUNCTION {
public:
    virtual ~MATH_FUNCTION() = default;
    // F always; J only when asked (null: only F).
    virtual void Evaluate(const float* x, float* f, MATH_MATRIX* j) = 0;
    virtual int32_t EquationCount() const = 0;
    virtual int32_t VariableCount() const = 0;
};

struct MATH_ROOT_SETTINGS {
    int32_t iteration_limit;   // Newton iterations, and line-search trials per iteration
    float maximum_step;        // largest component of one Newton step
    float step_tolerance;      // smallest relative step
    float residual_tolerance;  // on the largest residual
    float sufficient_decrease; // the Armijo constant
};

enum MATH_ROOT_RESULT : int32_t {
    MATH_ROOT_NO_STEP = 0,
    MATH_ROOT_GAVE_UP = 1,
    MATH_ROOT_CONVERGED = 2,
    MATH_ROOT_STEP_TOO_SHORT = 3,
};
// Systems with e x max(e, u) above this are refused.
constexpr int64_t MATH_ROOT_MAX_SIZE = 100000;

// Newton's method with a backtracking line search. Damping d != 0 takes
// damped least-squares steps, d == 0 minimum-norm steps. Scratch space for
// residuals and the Jacobian comes from the caller or from a per-thread
// arena that grows to the largest system solved.
MATH_ROOT_RESULT Math_FindRoot(float* x, MATH_FUNCTION* function, const MATH_ROOT_SETTINGS& settings,
                               const float* scale, float damping, float* residuals, MATH_MATRIX* jacobian);
MATH_ROOT_RESULT Math_NewtonLineSearchStep(float* x, float* f, MATH_MATRIX* j, float* start, MATH_FUNCTION* function,
                                           const MATH_ROOT_SETTINGS& settings, const float* scale, float damping);
