// Single-precision fast approximations of the transcendental functions and a
// little geometry. Their exact results feed animation and replays, so the
// coefficients and their order of evaluation are fixed: do not "simplify".
//
// Angles come in radians, in turns (1.0 a full circle) or as 16-bit angles
// (65,536 units per turn).
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

// The next float above x; -0 gives the smallest positive subnormal, a NaN the
// quiet NaN 0xFFC00000, infinities stay.
float KZMath_NextFloatUp(float x);
// 2^x: 0 at or below -127, +infinity from 127.
float KZMath_Exp2(float x);
// log2 x for x > 0 (-infinity for 0, NaN below).
float KZMath_Log2(float x);
// a^b for positive a: 1 when b is 0, 0 when a is 0.
float KZMath_Pow(float a, float b);
// atan2 in radians (-pi to pi); 0 for (0, 0).
float KZMath_Atan2(float y, float x);
// atan2 as a 16-bit angle: a float holding an integer from -32,768 to 32,768.
float KZMath_Atan2Angle16(float y, float x);
// Sine and cosine of x quarter turns (radians x 2/pi).
float KZMath_SinCosQuarterTurns(float x, float* cos_out);
// acos and asin in turns; the argument's magnitude is clamped to 1.
float KZMath_AcosTurns(float x);
float KZMath_AsinTurns(float x);

// The point at t in [0, 1] of the cubic Hermite segment from p1 to p2, where
// a, b and c are the durations of the intervals p0-p1, p1-p2 and p2-p3.
void KZSpline_HermiteEvaluate(KZVECTOR4* out, const KZVECTOR4& p0, const KZVECTOR4& p1, const KZVECTOR4& p2,
                              const KZVECTOR4& p3, float a, float b, float c, float t);

// The line where two planes meet: 1 with a point on it (w 1) and its direction
// (w 0); 0 for parallel planes, with the point (0, 0, 0, 1) and a zero direction.
int KZPlane_IntersectPlanes(KZVECTOR4* point, KZVECTOR4* direction, const KZPLANE& plane1, const KZPLANE& plane2);
