#include "basketball/ai/solver_math.h"

#include <cmath>

void Math_CholeskyFactor(MATH_CHOLESKY_FACTOR* factor, const MATH_MATRIX& a) {
    factor->matrix = a;
    factor->positive_definite = 1;
    const int32_t n = a.rows;
    for (int32_t i = 0; i < n; ++i) {
        float b = a.At(i, i);
        for (int32_t j = 0; j < i; ++j) b -= a.At(i, j) * a.At(i, j);
        const float pivot = std::sqrt(b > 0.0f ? b : 0.0f);
        if (!(b > 0.0f)) factor->positive_definite = 0;
        a.At(i, i) = pivot;
        for (int32_t k = i + 1; k < n; ++k) {
            float sum = a.At(i, k);
            for (int32_t j = 0; j < i; ++j) sum -= a.At(k, j) * a.At(i, j);
            a.At(k, i) = sum / pivot;
        }
    }
}

void Math_CholeskySolve(const MATH_CHOLESKY_FACTOR& factor, const float* f, float* x) {
    const MATH_MATRIX& l = factor.matrix;
    const int32_t n = l.rows;
    for (int32_t i = 0; i < n; ++i) {
        float sum = f[i];
        for (int32_t j = 0; j < i; ++j) sum -= l.At(i, j) * x[j];
        x[i] = l.At(i, i) == 0.0f ? 0.0f : sum / l.At(i, i);
    }
    for (int32_t a = n - 1; a >= 0; --a) {
        float sum = x[a];
        for (int32_t k = a + 1; k < n; ++k) sum -= l.At(k, a) * x[k];
        x[a] = l.At(a, a) == 0.0f ? 0.0f : sum / l.At(a, a);
    }
}

void Math_HouseholderQR(MATH_QR_FACTOR* factor, const MATH_MATRIX& j, float* diagonal) {
    factor->matrix = j;
    factor->diagonal = diagonal;
    factor->rank_deficient = 0;
    const int32_t m = j.rows, c = j.columns;
    for (int32_t i = 0; i < m; ++i) {
        float s = 0.0f;
        for (int32_t k = i; k < c; ++k) s += j.At(i, k) * j.At(i, k);
        s = std::sqrt(s);
        if (s < 1.1920929e-7f) {
            factor->rank_deficient = 1;
            diagonal[i] = 0.0f;
            continue;
        }
        const float b = std::copysign(s, j.At(i, i));
        for (int32_t k = i; k < c; ++k) j.At(i, k) /= b;
        j.At(i, i) += 1.0f;
        for (int32_t row = i + 1; row < m; ++row) {
            float t = 0.0f;
            for (int32_t k = i; k < c; ++k) t += j.At(row, k) * j.At(i, k);
            const float scale = t / j.At(i, i);
            for (int32_t k = i; k < c; ++k) j.At(row, k) -= scale * j.At(i, k);
        }
        diagonal[i] = -b;
    }
}

void Math_QRSolveMinimumNorm(const MATH_QR_FACTOR& factor, const float* f, float* p) {
    const MATH_MATRIX& j = factor.matrix;
    const int32_t m = j.rows, c = j.columns;
    // R-transposed z = F: R(i, row) sits in row `row` at column i.
    for (int32_t row = 0; row < m; ++row) {
        float sum = f[row];
        for (int32_t i = 0; i < row; ++i) sum -= j.At(row, i) * p[i];
        p[row] = factor.diagonal[row] == 0.0f ? 0.0f : sum / factor.diagonal[row];
    }
    for (int32_t k = m; k < c; ++k) p[k] = 0.0f;
    for (int32_t i = m - 1; i >= 0; --i) {
        const float head = j.At(i, i);
        if (head == 0.0f) continue;
        float t = 0.0f;
        for (int32_t k = i; k < c; ++k) t += j.At(i, k) * p[k];
        const float scale = t / head;
        for (int32_t k = i; k < c; ++k) p[k] -= scale * j.At(i, k);
    }
}
