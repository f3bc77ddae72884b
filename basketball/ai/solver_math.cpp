#include "basketball/ai/solver_math.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/ai/ai_report.h"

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

// ---------------------------------------------------------------------------
// Root finding

namespace {

// Scratch storage of the root finder: sized by the system, not by a fixed
// stack array, and kept between calls so solving does not allocate each time.
float* Scratch(int slot, size_t count) {
    thread_local std::vector<float> arenas[4];
    std::vector<float>& arena = arenas[slot];
    if (arena.size() < count) arena.resize(count);
    return arena.data();
}

float MaxAbs(const float* v, int32_t n) {
    float most = 0.0f;
    for (int32_t i = 0; i < n; ++i) most = std::max(most, std::fabs(v[i]));
    return most;
}

float HalfSumOfSquares(const float* v, int32_t n) {
    float sum = 0.0f;
    for (int32_t i = 0; i < n; ++i) sum += v[i] * v[i];
    return 0.5f * sum;
}

// g = J-transposed F.
void TransposeTimes(const MATH_MATRIX& j, const float* f, float* g) {
    for (int32_t c = 0; c < j.columns; ++c) {
        float sum = 0.0f;
        for (int32_t r = 0; r < j.rows; ++r) sum += j.At(r, c) * f[r];
        g[c] = sum;
    }
}

float Dot(const float* a, const float* b, int32_t n) {
    float sum = 0.0f;
    for (int32_t i = 0; i < n; ++i) sum += a[i] * b[i];
    return sum;
}

// p solving J p = F: damped least squares, or the minimum-norm solution.
void NewtonDirection(const MATH_MATRIX& j, const float* f, float damping, float* p) {
    const int32_t e = j.rows, u = j.columns;
    if (damping != 0.0f) {
        MATH_MATRIX a{Scratch(2, static_cast<size_t>(e) * e), e, e, e};
        for (int32_t r = 0; r < e; ++r)
            for (int32_t c = 0; c < e; ++c) {
                float sum = 0.0f;
                for (int32_t k = 0; k < u; ++k) sum += j.At(r, k) * j.At(c, k);
                a.At(r, c) = sum + (r == c ? damping * damping : 0.0f);
            }
        MATH_CHOLESKY_FACTOR factor;
        Math_CholeskyFactor(&factor, a);
        float* y = Scratch(3, static_cast<size_t>(e));
        Math_CholeskySolve(factor, f, y);
        TransposeTimes(j, y, p);
        return;
    }
    MATH_QR_FACTOR factor;
    Math_HouseholderQR(&factor, j, Scratch(3, static_cast<size_t>(e)));
    Math_QRSolveMinimumNorm(factor, f, p);
}

// The backtracking step length after a trial that did not decrease enough.
float Backtrack(float lambda, float lambda2, float f, float f2, float f0, float slope) {
    if (lambda == 1.0f) return 0.5f * slope / (slope + f0 - f);
    const float r1 = f - f0 - lambda * slope, r2 = f2 - f0 - lambda2 * slope;
    const float a = (r1 / (lambda * lambda) - r2 / (lambda2 * lambda2)) / (lambda - lambda2);
    const float b = (lambda * r2 / (lambda2 * lambda2) - lambda2 * r1 / (lambda * lambda)) / (lambda - lambda2);
    float t;
    if (a == 0.0f) {
        t = -0.5f * slope / b;
    } else {
        const float disc = b * b - 3.0f * a * slope;
        if (disc < 0.0f) t = 0.5f * lambda;
        else if (b > 0.0f) t = -slope / (std::sqrt(disc) + b);
        else t = (std::sqrt(disc) - b) / (3.0f * a);
    }
    return std::min(t, 0.5f * lambda);
}

}  // namespace

MATH_ROOT_RESULT Math_NewtonLineSearchStep(float* x, float* f, MATH_MATRIX* j, float* start, MATH_FUNCTION* function,
                                           const MATH_ROOT_SETTINGS& settings, const float* scale, float damping) {
    const int32_t e = function->EquationCount(), n = function->VariableCount();
    float* g = Scratch(0, static_cast<size_t>(n) * 2);
    float* p = g + n;
    TransposeTimes(*j, f, g);
    if (scale)
        for (int32_t r = 0; r < e; ++r)
            for (int32_t c = 0; c < n; ++c) j->At(r, c) *= scale[c];
    NewtonDirection(*j, f, damping, p);
    if (scale)
        for (int32_t c = 0; c < n; ++c) p[c] *= scale[c];
    const float largest = MaxAbs(p, n);
    if (largest > settings.maximum_step)
        for (int32_t c = 0; c < n; ++c) p[c] *= settings.maximum_step / largest;
    const float f0 = HalfSumOfSquares(f, e);
    const float slope = std::min(0.0f, -Dot(g, p, n));
    float test = 0.0f;
    for (int32_t c = 0; c < n; ++c) test = std::max(test, std::fabs(p[c]) / std::max(std::fabs(start[c]), 1.0f));
    if (test == 0.0f) return MATH_ROOT_NO_STEP;
    const float lambda_min = settings.step_tolerance / test;
    if (lambda_min >= 1.0f) return MATH_ROOT_CONVERGED;
    float lambda = 1.0f, lambda2 = 1.0f, f2 = 0.0f;
    for (int32_t trial = 0; trial < settings.iteration_limit; ++trial) {
        if (lambda < lambda_min) return MATH_ROOT_STEP_TOO_SHORT;
        for (int32_t c = 0; c < n; ++c) x[c] = start[c] - lambda * p[c];
        function->Evaluate(x, f, lambda >= 1.0f ? j : nullptr);
        const float fx = HalfSumOfSquares(f, e);
        float t;
        if (fx <= f0 + settings.sufficient_decrease * lambda * slope) {
            if (lambda < 1.0f) {
                function->Evaluate(x, f, j);
                return MATH_ROOT_CONVERGED;
            }
            TransposeTimes(*j, f, g);
            const float s = -Dot(g, p, n);
            if (s <= 0.0f) return MATH_ROOT_CONVERGED;
            t = (0.5f * s - (fx - f0)) / (s - (fx - f0));
            if (t > 1.0f - lambda_min) return MATH_ROOT_CONVERGED;
        } else {
            t = Backtrack(lambda, lambda2, fx, f2, f0, slope);
        }
        lambda2 = lambda;
        f2 = fx;
        lambda = std::max(t, 0.1f * lambda);
    }
    return MATH_ROOT_GAVE_UP;
}

MATH_ROOT_RESULT Math_FindRoot(float* x, MATH_FUNCTION* function, const MATH_ROOT_SETTINGS& settings,
                               const float* scale, float damping, float* residuals, MATH_MATRIX* jacobian) {
    const int32_t e = function->EquationCount(), u = function->VariableCount();
    if (static_cast<int64_t>(e) * std::max(e, u) > MATH_ROOT_MAX_SIZE) {
        AI_Report(u"Solving this many constraints at once will not work.");
        return MATH_ROOT_GAVE_UP;
    }
    if (u <= 0) return MATH_ROOT_NO_STEP;
    float* f = residuals ? residuals : Scratch(1, static_cast<size_t>(e) * (u + 1) + u);
    MATH_MATRIX own{f + e, e, u, u};
    MATH_MATRIX* j = jacobian ? jacobian : &own;
    float* start = residuals ? Scratch(1, static_cast<size_t>(u)) : f + e + static_cast<size_t>(e) * u;
    function->Evaluate(x, f, j);
    if (MaxAbs(f, e) < settings.residual_tolerance) return MATH_ROOT_CONVERGED;
    for (int32_t iteration = 0; iteration < settings.iteration_limit; ++iteration) {
        std::copy(x, x + u, start);
        const MATH_ROOT_RESULT step = Math_NewtonLineSearchStep(x, f, j, start, function, settings, scale, damping);
        if (step == MATH_ROOT_NO_STEP || step == MATH_ROOT_GAVE_UP) return step;
        if (MaxAbs(f, e) < settings.residual_tolerance) return step;
        float moved = 0.0f;
        for (int32_t c = 0; c < u; ++c) moved = std::max(moved, std::fabs(x[c] - start[c]) / std::max(std::fabs(x[c]), 1.0f));
        if (moved < settings.step_tolerance) return step;
    }
    return MATH_ROOT_GAVE_UP;
}
