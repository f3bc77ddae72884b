#include "kzlibrary/math/kzmatrix.h"

#include <cmath>

#include "kzlibrary/math/kzmath.h"

namespace {

constexpr float kQuarterTurn16 = 16384.0f;
constexpr float kSingularDeterminant = 1e-23f;

KZMATRIX Identity() {
    return {{{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}}};
}

// The rotation about coordinate axis (0 x, 1 y, 2 z) by a 16-bit angle.
KZMATRIX AxisRotation(int axis, float angle16) {
    float c;
    const float s = KZMath_SinCosQuarterTurns(angle16 / kQuarterTurn16, &c);
    KZMATRIX r = Identity();
    const int a = (axis + 1) % 3, b = (axis + 2) % 3;
    r.m[a][a] = c;
    r.m[a][b] = s;
    r.m[b][a] = -s;
    r.m[b][b] = c;
    return r;
}

// The 3x3 part of out := r (3x3 part of m); the rest of m is kept.
void PreMultiply3x3(KZMATRIX* m, const KZMATRIX& r) {
    KZMATRIX result = *m;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) result.m[i][j] = r.m[i][0] * m->m[0][j] + r.m[i][1] * m->m[1][j] + r.m[i][2] * m->m[2][j];
    }
    *m = result;
}

}  // namespace

void KZMatrix_FromAxisSinCos(KZMATRIX* out, const KZVECTOR4& axis, float s, float c) {
    const float x = axis.x, y = axis.y, z = axis.z;
    const float t = 1.0f - c;
    *out = {{{x * x * t + c, x * y * t + s * z, x * z * t - s * y, 0.0f},
             {x * y * t - s * z, y * y * t + c, y * z * t + s * x, 0.0f},
             {x * z * t + s * y, y * z * t - s * x, z * z * t + c, 0.0f},
             {0.0f, 0.0f, 0.0f, 1.0f}}};
}

void KZMatrix_FromAxisAngle16(KZMATRIX* out, const KZVECTOR4& axis, float angle16) {
    float c;
    const float s = KZMath_SinCosQuarterTurns(angle16 / kQuarterTurn16, &c);
    KZMatrix_FromAxisSinCos(out, axis, s, c);
}

void KZMatrix_FromRotationXAngle16(KZMATRIX* out, float angle16) { *out = AxisRotation(0, angle16); }
void KZMatrix_FromRotationYAngle16(KZMATRIX* out, float angle16) { *out = AxisRotation(1, angle16); }
void KZMatrix_FromRotationZAngle16(KZMATRIX* out, float angle16) { *out = AxisRotation(2, angle16); }

void KZMatrix_RotateXAngle16(KZMATRIX* matrix, float angle16) {
    KZMatrix_Multiply4x4(matrix, *matrix, AxisRotation(0, angle16));
}
void KZMatrix_RotateYAngle16(KZMATRIX* matrix, float angle16) {
    KZMatrix_Multiply4x4(matrix, *matrix, AxisRotation(1, angle16));
}
void KZMatrix_RotateZAngle16(KZMATRIX* matrix, float angle16) {
    KZMatrix_Multiply4x4(matrix, *matrix, AxisRotation(2, angle16));
}

void KZMatrix_PreRotateYAngle16(KZMATRIX* matrix, float angle16) { PreMultiply3x3(matrix, AxisRotation(1, angle16)); }
void KZMatrix_PreRotateZAngle16(KZMATRIX* matrix, float angle16) { PreMultiply3x3(matrix, AxisRotation(2, angle16)); }

void KZMatrix_RotateAngles16(KZMATRIX* matrix, float ax, float ay, float az) {
    KZMatrix_RotateXAngle16(matrix, ax);
    KZMatrix_RotateYAngle16(matrix, ay);
    KZMatrix_RotateZAngle16(matrix, az);
}

void KZMatrix_Multiply4x4(KZMATRIX* out, const KZMATRIX& a, const KZMATRIX& b) {
    KZMATRIX result;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            result.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
        }
    }
    *out = result;
}

void KZMatrix_Multiply(KZMATRIX* out, const KZMATRIX& a, const KZMATRIX& b) {
    KZMATRIX result;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            const float sum = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
            result.m[i][j] = i == 3 ? sum + b.m[3][j] : sum;
        }
    }
    *out = result;
}

void KZMatrix_Add(KZMATRIX* out, const KZMATRIX& a, const KZMATRIX& b) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) out->m[i][j] = a.m[i][j] + b.m[i][j];
    }
}

void KZMatrix_Subtract(KZMATRIX* out, const KZMATRIX& a, const KZMATRIX& b) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) out->m[i][j] = a.m[i][j] - b.m[i][j];
    }
}

void KZMatrix_InvertOrthonormal(KZMATRIX* out, const KZMATRIX& m) {
    const KZMATRIX source = m;
    KZMATRIX result = source;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) result.m[i][j] = source.m[j][i];
    }
    for (int j = 0; j < 3; ++j) {
        result.m[3][j] = -(source.m[3][0] * source.m[j][0] + source.m[3][1] * source.m[j][1] +
                           source.m[3][2] * source.m[j][2]);
    }
    *out = result;
}

int KZMatrix_Invert3x3(KZMATRIX* out, const KZMATRIX& m) {
    const KZMATRIX s = m;
    const float c00 = s.m[1][1] * s.m[2][2] - s.m[1][2] * s.m[2][1];
    const float c01 = s.m[1][2] * s.m[2][0] - s.m[1][0] * s.m[2][2];
    const float c02 = s.m[1][0] * s.m[2][1] - s.m[1][1] * s.m[2][0];
    const float determinant = s.m[0][0] * c00 + s.m[0][1] * c01 + s.m[0][2] * c02;
    for (int i = 0; i < 4; ++i) out->m[i][3] = s.m[i][3];
    for (int j = 0; j < 3; ++j) out->m[3][j] = s.m[3][j];
    if (!(std::fabs(determinant) > kSingularDeterminant)) {
        out->m[0][0] = 1.0f;
        out->m[0][1] = out->m[0][2] = 0.0f;
        out->m[1][1] = out->m[1][2] = 0.0f;
        out->m[2][1] = out->m[2][2] = 0.0f;
        return 0;
    }
    const float r = 1.0f / determinant;
    out->m[0][0] = c00 * r;
    out->m[1][0] = c01 * r;
    out->m[2][0] = c02 * r;
    out->m[0][1] = (s.m[0][2] * s.m[2][1] - s.m[0][1] * s.m[2][2]) * r;
    out->m[1][1] = (s.m[0][0] * s.m[2][2] - s.m[0][2] * s.m[2][0]) * r;
    out->m[2][1] = (s.m[0][1] * s.m[2][0] - s.m[0][0] * s.m[2][1]) * r;
    out->m[0][2] = (s.m[0][1] * s.m[1][2] - s.m[0][2] * s.m[1][1]) * r;
    out->m[1][2] = (s.m[0][2] * s.m[1][0] - s.m[0][0] * s.m[1][2]) * r;
    out->m[2][2] = (s.m[0][0] * s.m[1][1] - s.m[0][1] * s.m[1][0]) * r;
    return 1;
}

int KZMatrix_InvertAffine(KZMATRIX* out, const KZMATRIX& m) {
    const float t[3] = {m.m[3][0], m.m[3][1], m.m[3][2]};
    if (!KZMatrix_Invert3x3(out, m)) return 0;
    for (int j = 0; j < 3; ++j) out->m[3][j] = -(t[0] * out->m[0][j] + t[1] * out->m[1][j] + t[2] * out->m[2][j]);
    return 1;
}
