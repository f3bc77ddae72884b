#include "basketball/ai/ai_math.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/physics_math.h"
#include "kzlibrary/math/kzmath.h"

namespace {

double Evaluate(const double* c, int32_t degree, double x) {
    double value = 0.0;
    for (int32_t i = degree; i >= 0; --i) value = value * x + c[i];
    return value;
}

// The root of a monotone polynomial between lo and hi, whose values differ in sign.
double Bisect(const double* c, int32_t degree, double lo, double hi) {
    double f_lo = Evaluate(c, degree, lo);
    for (int i = 0; i < 100; ++i) {
        const double mid = 0.5 * (lo + hi);
        const double f_mid = Evaluate(c, degree, mid);
        if ((f_mid < 0) == (f_lo < 0)) {
            lo = mid;
            f_lo = f_mid;
        } else {
            hi = mid;
        }
    }
    return 0.5 * (lo + hi);
}

}  // namespace

int32_t Math_SolveQuadraticDouble(double a, double b, double c, double roots[2]) {
    if (a == 0.0) {
        if (b == 0.0) return 0;
        roots[0] = -c / b;
        return 1;
    }
    const double discriminant = b * b - 4.0 * a * c;
    if (discriminant < 0.0) return 0;
    const double q = -0.5 * (b + std::copysign(std::sqrt(discriminant), b));
    double r0 = q / a;
    double r1 = q != 0.0 ? c / q : r0;
    if (r0 > r1) std::swap(r0, r1);
    roots[0] = r0;
    roots[1] = r1;
    return 2;
}

int32_t Math_SolvePolynomial(const double* coefficients, int32_t degree, double* roots) {
    while (degree > 0 && coefficients[degree] == 0.0) --degree;
    if (degree <= 0) return 0;
    if (degree <= 2) {
        return degree == 1 ? Math_SolveQuadraticDouble(0.0, coefficients[1], coefficients[0], roots)
                           : Math_SolveQuadraticDouble(coefficients[2], coefficients[1], coefficients[0], roots);
    }
    // The critical points split the line into monotone pieces; each piece
    // whose ends differ in sign holds one root.
    double derivative[4];
    for (int32_t i = 1; i <= degree; ++i) derivative[i - 1] = coefficients[i] * i;
    double critical[4];
    const int32_t critical_count = Math_SolvePolynomial(derivative, degree - 1, critical);
    double bound = 0.0;
    for (int32_t i = 0; i < degree; ++i) bound = std::max(bound, std::fabs(coefficients[i] / coefficients[degree]));
    bound += 1.0;
    double edges[6];
    int32_t edge_count = 0;
    edges[edge_count++] = -bound;
    for (int32_t i = 0; i < critical_count; ++i) edges[edge_count++] = std::clamp(critical[i], -bound, bound);
    edges[edge_count++] = bound;
    int32_t count = 0;
    for (int32_t i = 0; i + 1 < edge_count; ++i) {
        const double f_lo = Evaluate(coefficients, degree, edges[i]);
        const double f_hi = Evaluate(coefficients, degree, edges[i + 1]);
        if (f_lo == 0.0) {
            if (count == 0 || roots[count - 1] != edges[i]) roots[count++] = edges[i];
            continue;
        }
        if ((f_lo < 0) != (f_hi < 0) && f_hi != 0.0)
            roots[count++] = Bisect(coefficients, degree, edges[i], edges[i + 1]);
    }
    return count;
}

float Math_FloorDistanceToSegment(const KZVECTOR4& point, const KZVECTOR4& a, const KZVECTOR4& b) {
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float length_squared = dx * dx + dz * dz;
    float t = length_squared > 0.0f ? ((point.x - a.x) * dx + (point.z - a.z) * dz) / length_squared : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const float ex = point.x - (a.x + t * dx), ez = point.z - (a.z + t * dz);
    return std::sqrt(ex * ex + ez * ez);
}

float Math_LookupPiecewiseLinear(float x, const MATH_POINT* points, int32_t count) {
    if (count <= 0) return 0.0f;
    if (x <= points[0].x) return points[0].y;
    if (x >= points[count - 1].x) return points[count - 1].y;
    int32_t lo = 0, hi = count - 1;
    while (hi - lo > 1) {
        const int32_t mid = (lo + hi) / 2;
        (points[mid].x <= x ? lo : hi) = mid;
    }
    const MATH_POINT& a = points[lo];
    const MATH_POINT& b = points[hi];
    return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
}

int32_t Math_SolveQuadratic(float a, float b, float c, float out[2]) {
    if (a == 0.0f) {
        if (b == 0.0f) return 0;
        out[0] = -c / b;
        return 1;
    }
    const float discriminant = b * b - 4.0f * a * c;
    if (discriminant < 0.0f) return 0;
    if (discriminant == 0.0f) {
        out[0] = -b / (2.0f * a);
        return 1;
    }
    const float q = -0.5f * (b + std::copysign(std::sqrt(discriminant), b));
    out[0] = q / a;
    out[1] = c / q;
    if (out[0] > out[1]) std::swap(out[0], out[1]);
    return 2;
}

namespace {

// Newton steps from each estimate while they shrink the residual.
void Polish(const double* c, int32_t degree, float* roots, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        double x = roots[i];
        for (int step = 0; step < 8; ++step) {
            const double f = Evaluate(c, degree, x);
            if (std::fabs(f) <= 1e-4) break;
            double slope = 0.0;
            for (int32_t k = degree; k >= 1; --k) slope = slope * x + c[k] * k;
            if (slope == 0.0) break;
            const double next = x - f / slope;
            if (std::fabs(Evaluate(c, degree, next)) >= std::fabs(f)) break;
            x = next;
        }
        roots[i] = static_cast<float>(x);
    }
}

int32_t SolveDegree(const double* c, int32_t degree, float* out) {
    double roots[4];
    const int32_t count = Math_SolvePolynomial(c, degree, roots);
    for (int32_t i = 0; i < count; ++i) out[i] = static_cast<float>(roots[i]);
    Polish(c, degree, out, count);
    return count;
}

}  // namespace

int32_t Math_SolveCubic(float a, float b, float c, float d, float out[3]) {
    if (std::fabs(a) < 1e-5f) return Math_SolveQuadratic(b, c, d, out);
    const double coefficients[4] = {d, c, b, a};
    return SolveDegree(coefficients, 3, out);
}

int32_t Math_SolveQuartic(float a, float b, float c, float d, float e, float out[4]) {
    if (std::fabs(a) < 1.1920929e-7f) return Math_SolveCubic(b, c, d, e, out);
    const double coefficients[5] = {e, d, c, b, a};
    return SolveDegree(coefficients, 4, out);
}

int32_t Math_InterceptTime(const KZVECTOR4& target, const KZVECTOR4& velocity, const KZVECTOR4& chaser, float speed,
                           uint32_t* direction, float* time) {
    const float dx = target.x - chaser.x, dz = target.z - chaser.z;
    const float a = velocity.x * velocity.x + velocity.z * velocity.z - speed * speed;
    const float b = 2.0f * (dx * velocity.x + dz * velocity.z);
    const float c = dx * dx + dz * dz;
    float roots[2];
    const int32_t count = Math_SolveQuadratic(a, b, c, roots);
    float best = -1.0f;
    for (int32_t i = 0; i < count; ++i) {
        if (roots[i] >= 0.0f && (best < 0.0f || roots[i] < best)) best = roots[i];
    }
    if (best < 0.0f) return 0;
    *time = best;
    *direction = AI_HeadingOf(dx + velocity.x * best, dz + velocity.z * best);
    return 1;
}

int32_t Math_TimeToTravel(float speed, float distance, float acceleration, float* time) {
    float roots[2];
    const int32_t count = Math_SolveQuadratic(acceleration * 0.5f, speed, distance, roots);
    if (count == 0) return 0;
    const float larger = roots[count - 1];
    if (larger < 0.0f) return 0;
    *time = larger;
    return 1;
}

int32_t Math_RaySphere(const KZVECTOR4& origin, const KZVECTOR4& direction, const KZVECTOR4& centre, float radius,
                       KZVECTOR4 points[2], KZVECTOR4 normals[2]) {
    const KZVECTOR4 offset = origin - centre;
    float roots[2];
    const int32_t count = Math_SolveQuadratic(Dot3(direction, direction), 2.0f * Dot3(direction, offset),
                                              Dot3(offset, offset) - radius * radius, roots);
    for (int32_t i = 0; i < count; ++i) {
        points[i] = origin + direction * roots[i];
        normals[i] = Normalized3(points[i] - centre);
    }
    return count;
}

int32_t Math_RayBox(const KZVECTOR4& origin, const KZVECTOR4& direction, const KZVECTOR4& lo, const KZVECTOR4& hi,
                    KZVECTOR4 points[2], KZVECTOR4 normals[2], float times[2]) {
    float enter = -INFINITY, leave = INFINITY;
    KZVECTOR4 enter_normal = Vec(0, 0, 0), leave_normal = Vec(0, 0, 0);
    const float o[3] = {origin.x, origin.y, origin.z}, d[3] = {direction.x, direction.y, direction.z};
    const float l[3] = {lo.x, lo.y, lo.z}, h[3] = {hi.x, hi.y, hi.z};
    for (int axis = 0; axis < 3; ++axis) {
        if (d[axis] == 0.0f) {
            if (o[axis] < l[axis] || o[axis] > h[axis]) return 0;
            continue;
        }
        float t0 = (l[axis] - o[axis]) / d[axis], t1 = (h[axis] - o[axis]) / d[axis];
        float s0 = -1.0f, s1 = 1.0f;
        if (t0 > t1) {
            std::swap(t0, t1);
            std::swap(s0, s1);
        }
        KZVECTOR4 n0 = Vec(0, 0, 0), n1 = Vec(0, 0, 0);
        (axis == 0 ? n0.x : axis == 1 ? n0.y : n0.z) = s0;
        (axis == 0 ? n1.x : axis == 1 ? n1.y : n1.z) = s1;
        if (t0 > enter) enter = t0, enter_normal = n0;
        if (t1 < leave) leave = t1, leave_normal = n1;
    }
    if (enter > leave) return 0;
    times[0] = enter;
    points[0] = origin + direction * enter;
    normals[0] = enter_normal;
    if (enter == leave) return 1;
    times[1] = leave;
    points[1] = origin + direction * leave;
    normals[1] = leave_normal;
    return 2;
}

uint32_t AI_HeadingOf(float x, float z) {
    return static_cast<uint32_t>(static_cast<int32_t>(KZMath_Atan2Angle16(x, z))) & 0xffffu;
}

int32_t AI_AngleDifference(uint32_t a, uint32_t b) { return static_cast<int16_t>(static_cast<uint16_t>(a - b)); }
