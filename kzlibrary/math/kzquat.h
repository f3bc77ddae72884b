// Quaternion construction, products, rotation, packing and interpolation, in
// single precision with the kernel's fast approximations. Quaternions are unit
// quaternions unless said otherwise.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

// (axis x sin(angle/2), cos(angle/2)).
KZQUAT KZQuat_FromAxisAngle(const KZVECTOR4& axis, float radians);
// The conjugate, which for a unit quaternion is its inverse rotation.
inline KZQUAT KZQuat_Conjugate(const KZQUAT& q) { return {-q.x, -q.y, -q.z, q.w}; }
// The Hamilton product q1 q2.
KZQUAT KZQuat_Multiply(const KZQUAT& q1, const KZQUAT& q2);
// r q, r the rotation by the angle about the x, y or z axis.
KZQUAT KZQuat_PreRotateX(const KZQUAT& q, float radians);
KZQUAT KZQuat_PreRotateY(const KZQUAT& q, float radians);
KZQUAT KZQuat_PreRotateZ(const KZQUAT& q, float radians);
// v rotated by q (q v q*); v's fourth lane passes through.
KZVECTOR4 KZQuat_RotateVector(const KZQUAT& q, const KZVECTOR4& v);
// The rotation matrix (row-vector convention), translation zero.
void KZQuat_ToMatrix(const KZQUAT& q, KZMATRIX* out);
// The inverse of KZQuat_ToMatrix by the largest-diagonal method.
void KZQuat_FromMatrix(KZQUAT* out, const KZMATRIX& matrix);
// The same for a uniformly scaled rotation (the identity for a zero matrix).
void KZQuat_FromScaledMatrix(KZQUAT* out, const KZMATRIX& matrix);
// normalize((a x b, a . b)); zero for a zero result.
KZQUAT KZQuat_FromCrossDot(const KZVECTOR4& a, const KZVECTOR4& b);
// The shortest rotation taking direction a onto direction b.
KZQUAT KZQuat_FromToRotation(const KZVECTOR4& a, const KZVECTOR4& b);
// normalize(r q), r = (omega x dt / 2, 1).
KZQUAT KZQuat_Integrate(const KZQUAT& q, const KZVECTOR4& angular_velocity, float time_step);
// Scaled to unit length; zero stays zero.
KZQUAT KZQuat_Normalize(const KZQUAT& q);

// Six bytes: x, y, z x 32,768 of the quaternion with a non-negative w.
void KZQuat_ToPacked16(const KZQUAT& q, int16_t out[3]);
KZQUAT KZQuat_FromPacked16(const int16_t in[3]);
// Smallest three: the largest component's index in bits 30-31 and the other
// three as 10-bit fields of component x 16,384/23.
void KZQuat_ToPacked32(const KZQUAT& q, uint32_t* out);
KZQUAT KZQuat_FromPacked32(uint32_t in);

// Spherical interpolation along the shorter arc, not normalised.
KZQUAT KZQuat_Slerp(const KZQUAT& q1, const KZQUAT& q2, float t);
// Interpolation by 16-bit angles without the shorter-arc flip, normalised.
KZQUAT KZQuat_SlerpNormalized(const KZQUAT& q1, const KZQUAT& q2, float t);
// Spherical cubic interpolation between q1 and q2 for keys at the given times.
void KZQuat_Squad(KZQUAT* out, const KZQUAT& q0, const KZQUAT& q1, const KZQUAT& q2, const KZQUAT& q3,
                  const float key_times[4], float t);
