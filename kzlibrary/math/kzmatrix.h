// 4x4 matrix construction, products and inverses (row-vector convention, see
// kzmath_types.h). Outputs may alias inputs.
#pragma once

#include "kzlibrary/math/kzmath_types.h"

// Rotation about a unit axis with the given sine and cosine.
void KZMatrix_FromAxisSinCos(KZMATRIX* out, const KZVECTOR4& axis, float s, float c);
void KZMatrix_FromAxisAngle16(KZMATRIX* out, const KZVECTOR4& axis, float angle16);
void KZMatrix_FromRotationXAngle16(KZMATRIX* out, float angle16);
void KZMatrix_FromRotationYAngle16(KZMATRIX* out, float angle16);
void KZMatrix_FromRotationZAngle16(KZMATRIX* out, float angle16);
// M := M R; all four rows change.
void KZMatrix_RotateXAngle16(KZMATRIX* matrix, float angle16);
void KZMatrix_RotateYAngle16(KZMATRIX* matrix, float angle16);
void KZMatrix_RotateZAngle16(KZMATRIX* matrix, float angle16);
// The 3x3 part := R (3x3 part); the translation stays.
void KZMatrix_PreRotateYAngle16(KZMATRIX* matrix, float angle16);
void KZMatrix_PreRotateZAngle16(KZMATRIX* matrix, float angle16);
// Rotations about x, then y, then z applied to the matrix.
void KZMatrix_RotateAngles16(KZMATRIX* matrix, float ax, float ay, float az);

// a b, all sixteen elements.
void KZMatrix_Multiply4x4(KZMATRIX* out, const KZMATRIX& a, const KZMATRIX& b);
// a b for affine matrices: a's fourth column is taken as (0, 0, 0, 1).
void KZMatrix_Multiply(KZMATRIX* out, const KZMATRIX& a, const KZMATRIX& b);
void KZMatrix_Add(KZMATRIX* out, const KZMATRIX& a, const KZMATRIX& b);
void KZMatrix_Subtract(KZMATRIX* out, const KZMATRIX& a, const KZMATRIX& b);

// The inverse of a rigid transform: transposed rotation, translation -t R^T.
void KZMatrix_InvertOrthonormal(KZMATRIX* out, const KZMATRIX& m);
// Inverse of the 3x3 part; the fourth column and the translation are copied.
// 0 when |determinant| is not above 1e-23: the output's rotation part is then
// not an inverse, and callers must test the answer.
int KZMatrix_Invert3x3(KZMATRIX* out, const KZMATRIX& m);
// Inverse of an affine matrix (translation -t M^-1); on failure as above with
// the translation copied.
int KZMatrix_InvertAffine(KZMATRIX* out, const KZMATRIX& m);
