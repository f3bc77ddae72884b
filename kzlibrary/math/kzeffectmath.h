// Matrix and frame helpers of the effect parameter interpreter. Kept apart
// from the interpreter so its operations produce exactly these numbers.
// Matrices take row vectors; a "3-row" matrix uses rows 0-2 only. Outputs may
// alias inputs: every helper reads all it needs before writing.
#pragma once

#include "kzlibrary/math/kzmath_types.h"

// Rows 0-2 of out = rows 0-2 of a, each x b's rotation; row 3 = a's row 3.
void KZEffectMath_RotateLeft(KZMATRIX* out, const KZMATRIX& a, const KZMATRIX& b);
// Rows 0-2 of out = rows 0-2 of a, each x b's rotation; row 3 = b's row 3.
void KZEffectMath_RotateRight(KZMATRIX* out, const KZMATRIX& a, const KZMATRIX& b);
// Rows 0-2 = a's rows x b; row 3 = a's row 3 x b + (0, 0, 0, 1).
void KZEffectMath_AffineTimesRotation(KZMATRIX* out, const KZMATRIX& a, const KZMATRIX& b);
// The transposed 3 x 3 (the inverse of a pure rotation).
void KZEffectMath_TransposeRotation(KZMATRIX* out, const KZMATRIX& a);
// v x b's rotation + (0, 0, 0, 1).
void KZEffectMath_TransformPoint(KZVECTOR4* out, const KZVECTOR4& v, const KZMATRIX& b);
// The cubic Bezier point with t limited to [0, 1]; w = 1.
void KZEffectMath_Bezier(const KZVECTOR4& p0, const KZVECTOR4& p1, const KZVECTOR4& p2, const KZVECTOR4& p3, float t,
                         KZVECTOR4* out);
// In place: a := c x a and b := d x b (rotations).
void KZEffectMath_PreMultiplyPair(KZMATRIX* a, KZMATRIX* b, const KZMATRIX& c, const KZMATRIX& d);
// p = a x m and q = b x m (4 x 4).
void KZEffectMath_MultiplyPair(KZMATRIX* p, KZMATRIX* q, const KZMATRIX& a, const KZMATRIX& b, const KZMATRIX& m);
// Rows 0-2 of out = a^T x m x a x b (rotations); row 3 = m's row 3.
void KZEffectMath_TripleProduct(const KZMATRIX& m, const KZMATRIX& a, const KZMATRIX& b, KZMATRIX* out);
// Both points transformed by m.
void KZEffectMath_TransformTwo(const KZMATRIX& m, const KZVECTOR4& a, const KZVECTOR4& b, KZVECTOR4* out_a,
                               KZVECTOR4* out_b);
// R = normalise(d x u), U = R x d; the rotation's columns are R, d, U; row 3
// = (0, 0, 0, 1). d is used as given.
void KZEffectMath_FrameFromDirection(KZMATRIX* out, const KZVECTOR4& d, const KZVECTOR4& u);
// The frame of normalise(d1) and u1 times the transpose-shaped frame (rows
// R2, d2, U2) of normalise(d2) and u2. d1 and d2 must not be zero.
void KZEffectMath_AlignFrames(KZMATRIX* out, const KZVECTOR4& d1, const KZVECTOR4& d2, const KZVECTOR4& u2,
                              const KZVECTOR4& u1);
// c = normalise(d), b = normalise(c x u), a = b x c, each written to the row
// its flags name (bits 0-1, 3-4, 6-7), negated by bits 2, 5 and 8; row 3 =
// (0, 0, 0, 1). d must not be zero.
void KZEffectMath_BasisFromAxes(KZVECTOR4 rows[4], const KZVECTOR4& d, const KZVECTOR4& u, unsigned flags);
