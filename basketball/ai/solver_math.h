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
