// Small vector, quaternion and 3 x 3 matrix helpers of the physics: four-float
// vectors whose fourth lane the physics does not read, quaternions (x, y, z, w)
// and matrices as three rows (column-vector convention: world = M * local).
#pragma once

#include <cmath>

#include "kzlibrary/math/kzmath_types.h"

inline KZVECTOR4 Vec(float x, float y, float z, float w = 0.0f) { return KZVECTOR4{x, y, z, w}; }
inline KZVECTOR4 operator+(const KZVECTOR4& a, const KZVECTOR4& b) {
    return KZVECTOR4{a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
inline KZVECTOR4 operator-(const KZVECTOR4& a, const KZVECTOR4& b) {
    return KZVECTOR4{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
inline KZVECTOR4 operator*(const KZVECTOR4& a, float s) { return KZVECTOR4{a.x * s, a.y * s, a.z * s, a.w * s}; }
inline KZVECTOR4 operator*(float s, const KZVECTOR4& a) { return a * s; }
inline KZVECTOR4 operator-(const KZVECTOR4& a) { return KZVECTOR4{-a.x, -a.y, -a.z, -a.w}; }
inline float Dot3(const KZVECTOR4& a, const KZVECTOR4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float LengthSquared3(const KZVECTOR4& a) { return Dot3(a, a); }
inline float Length3(const KZVECTOR4& a) { return std::sqrt(LengthSquared3(a)); }
inline KZVECTOR4 Cross3(const KZVECTOR4& a, const KZVECTOR4& b) {
    return KZVECTOR4{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}
// The unit vector of a, or zero for a zero vector.
inline KZVECTOR4 Normalized3(const KZVECTOR4& a) {
    const float length = Length3(a);
    return length > 0.0f ? Vec(a.x / length, a.y / length, a.z / length) : Vec(0, 0, 0);
}
inline bool SameLanes(const KZVECTOR4& a, const KZVECTOR4& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// Rows of a 3 x 3 matrix in the first three lanes of three vectors; the
// fourth row is (0, 0, 0, 1) when stored as a KZMATRIX.
inline KZVECTOR4 MatrixRow(const KZMATRIX& m, int row) {
    return KZVECTOR4{m.m[row][0], m.m[row][1], m.m[row][2], m.m[row][3]};
}
inline KZVECTOR4 MatrixTimes(const KZMATRIX& m, const KZVECTOR4& v) {
    return KZVECTOR4{m.m[0][0] * v.x + m.m[0][1] * v.y + m.m[0][2] * v.z,
                     m.m[1][0] * v.x + m.m[1][1] * v.y + m.m[1][2] * v.z,
                     m.m[2][0] * v.x + m.m[2][1] * v.y + m.m[2][2] * v.z, 0.0f};
}
inline KZMATRIX MatrixIdentity() {
    KZMATRIX m{};
    for (int i = 0; i < 4; ++i) m.m[i][i] = 1.0f;
    return m;
}
inline KZMATRIX MatrixTranspose(const KZMATRIX& m) {
    KZMATRIX t = MatrixIdentity();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) t.m[i][j] = m.m[j][i];
    return t;
}

// Quaternion product a * b (b applied first).
inline KZQUAT QuatMultiply(const KZQUAT& a, const KZQUAT& b) {
    return KZQUAT{a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                  a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
// The unit quaternion of q; a zero quaternion stays zero.
inline KZQUAT QuatNormalized(const KZQUAT& q) {
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (length == 0.0f) return q;
    return KZQUAT{q.x / length, q.y / length, q.z / length, q.w / length};
}
// The rotation matrix of a unit quaternion.
KZMATRIX QuatToRotation(const KZQUAT& q);
KZVECTOR4 QuatRotate(const KZQUAT& q, const KZVECTOR4& v);
// Spherical interpolation on the shorter arc; linear (renormalised) when the
// two are nearly parallel.
KZQUAT QuatSlerpShort(const KZQUAT& a, const KZQUAT& b, float t);
