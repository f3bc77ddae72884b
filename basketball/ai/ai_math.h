// The numeric routines the AI and motion code share: curve lookups of
// tuning tables, polynomial roots, intercept times, ray tests and 16-bit
// heading helpers (0 along +z, 16384 along +x).
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

struct MATH_POINT {
    float x, y;
};

// y of the first point at or below its x, of the last at or beyond its x,
// linear between; the points are sorted by x.
float Math_LookupPiecewiseLinear(float x, const MATH_POINT* points, int32_t count);
// The floor distance (x and z) from a point to the segment a-b.
float Math_FloorDistanceToSegment(const KZVECTOR4& point, const KZVECTOR4& a, const KZVECTOR4& b);

// Real roots of a x^2 + b x + c: two (q/a and c/q) when the discriminant is
// positive, one when it is zero, none below; the linear case when a is 0.
int32_t Math_SolveQuadratic(float a, float b, float c, float out[2]);
// The same in double precision, keeping a double root twice.
int32_t Math_SolveQuadraticDouble(double a, double b, double c, double roots[2]);
// Real roots of c[0] + c[1] x + ... + c[degree] x^degree (degree at most 4),
// ascending: critical points split the line into monotone pieces, each sign
// change is bisected.
int32_t Math_SolvePolynomial(const double* coefficients, int32_t degree, double* roots);
// Real roots of a x^3 + b x^2 + c x + d and of a x^4 + ... + e, ascending;
// a tiny leading (or trailing) coefficient drops to the lower degree.
int32_t Math_SolveCubic(float a, float b, float c, float d, float out[3]);
int32_t Math_SolveQuartic(float a, float b, float c, float d, float e, float out[4]);

// The smallest time t >= 0 at which a chaser at the speed meets a target
// moving with constant ground velocity; 0 when there is none, else 1 with
// the time and the 16-bit direction to run.
int32_t Math_InterceptTime(const KZVECTOR4& target, const KZVECTOR4& target_velocity, const KZVECTOR4& chaser,
                           float speed, uint32_t* direction, float* time);
// The larger root of (acceleration/2) t^2 + speed t + distance = 0 when it
// is 0 or more.
int32_t Math_TimeToTravel(float speed, float distance, float acceleration, float* time);

// Line (origin, direction) against a sphere and an axis-aligned box: the
// count, the points and the unit normals (roots behind the origin included).
int32_t Math_RaySphere(const KZVECTOR4& origin, const KZVECTOR4& direction, const KZVECTOR4& centre, float radius,
                       KZVECTOR4 points[2], KZVECTOR4 normals[2]);
int32_t Math_RayBox(const KZVECTOR4& origin, const KZVECTOR4& direction, const KZVECTOR4& box_min,
                    const KZVECTOR4& box_max, KZVECTOR4 points[2], KZVECTOR4 normals[2], float times[2]);

// The 16-bit heading of a floor vector.
uint32_t AI_HeadingOf(float x, float z);
// a - b as a signed 16-bit angle.
int32_t AI_AngleDifference(uint32_t a, uint32_t b);
