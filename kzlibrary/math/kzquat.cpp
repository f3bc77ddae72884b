#include "kzlibrary/math/kzquat.h"

#include <cmath>

#include "kzlibrary/math/kzmath.h"

namespace {

constexpr float kTwoOverPi = 0.63661977f;
constexpr float kQuatHalfPi = 1.57079633f;
constexpr float kPacked32Scale = 16384.0f / 23.0f;
constexpr float kPacked32Unscale = 23.0f / 16384.0f;
constexpr int kFieldBits = 10;
constexpr uint32_t kFieldMask = (1u << kFieldBits) - 1;
constexpr int kFieldLimit = (1 << (kFieldBits - 1)) - 1;
constexpr float kNearlyParallel = 0.9998f;

KZQUAT Scale(const KZQUAT& q, float s) { return {q.x * s, q.y * s, q.z * s, q.w * s}; }
KZQUAT Add(const KZQUAT& a, const KZQUAT& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
KZQUAT Conjugate(const KZQUAT& q) { return {-q.x, -q.y, -q.z, q.w}; }
float Dot4(const KZQUAT& a, const KZQUAT& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

KZQUAT Blend(const KZQUAT& q1, float w1, const KZQUAT& q2, float w2) { return Add(Scale(q1, w1), Scale(q2, w2)); }

// The rotation by an angle about one coordinate axis (0 x, 1 y, 2 z).
KZQUAT QuatAxisRotation(int axis, float radians) {
    float c;
    const float s = KZMath_SinCosQuarterTurns(radians * 0.5f * kTwoOverPi, &c);
    KZQUAT r = {0.0f, 0.0f, 0.0f, c};
    (&r.x)[axis] = s;
    return r;
}

// The sine of the slerp weights: two polynomials meeting at a quarter turn.
float SlerpSine(float phi) {
    if (phi < kQuatHalfPi) {
        const float phi2 = phi * phi;
        return phi - phi * phi2 * (0.16666652f - phi2 * (0.0083320755f - 0.00019507270f * phi2));
    }
    const float r = phi - kQuatHalfPi;
    const float r2 = r * r;
    return 1.0f - r2 * (0.49999902f - r2 * (0.041656695f - 0.0013602249f * r2));
}

float SlerpAcos(float d) {
    const float d4 = (d * d) * (d * d);
    return std::sqrt(1.0f - d) * ((((-0.0012624911f * d + 0.00667009f) * d - 0.017088126f) * d + 0.03089188f) * d4 +
                                  (((-0.050174303f * d + 0.08897899f) * d - 0.2145988f) * d + 1.5707963f));
}

float InverseOrZero(float value) { return value != 0.0f ? 1.0f / value : 0.0f; }

// The quaternion's vector part, by index 1 x, 2 y, 3 z; 0 is w.
float Component(const KZQUAT& q, int index) { return index == 0 ? q.w : (&q.x)[index - 1]; }
void SetComponent(KZQUAT* q, int index, float value) {
    if (index == 0) {
        q->w = value;
    } else {
        (&q->x)[index - 1] = value;
    }
}

// Components stored in the 10-bit fields (bits 20-29, 10-19, 0-9) by the index
// of the largest, which is left out.
constexpr int kPackedFields[4][3] = {{3, 2, 1}, {0, 3, 2}, {1, 0, 3}, {2, 1, 0}};

KZQUAT Logarithm(const KZQUAT& q) {
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    if (length == 0.0f) return {0.0f, 0.0f, 0.0f, 0.0f};
    const float scale = std::acos(std::fmax(-1.0f, std::fmin(1.0f, q.w))) / length;
    return {q.x * scale, q.y * scale, q.z * scale, 0.0f};
}

KZQUAT Exponential(const KZQUAT& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (length == 0.0f) return {0.0f, 0.0f, 0.0f, 1.0f};
    const float scale = std::sin(length) / length;
    return {v.x * scale, v.y * scale, v.z * scale, std::cos(length)};
}

// The relative rotation a* b on the side of a non-negative w.
KZQUAT Relative(const KZQUAT& a, const KZQUAT& b) {
    const KZQUAT r = KZQuat_Multiply(Conjugate(a), b);
    return r.w < 0.0f ? Scale(r, -1.0f) : r;
}

// The squad control point (1/2)(d_next log(before) - d_before log(after)) / (d_before + d_next).
KZQUAT SquadTangent(const KZQUAT& log_before, const KZQUAT& log_after, float d_before, float d_next) {
    const float total = d_before + d_next;
    if (total == 0.0f) return {0.0f, 0.0f, 0.0f, 0.0f};
    return Scale(Blend(log_before, d_next, log_after, -d_before), 0.5f / total);
}

}  // namespace

KZQUAT KZQuat_FromAxisAngle(const KZVECTOR4& axis, float radians) {
    float c;
    const float s = KZMath_SinCosQuarterTurns(radians * 0.5f * kTwoOverPi, &c);
    return {axis.x * s, axis.y * s, axis.z * s, c};
}

KZQUAT KZQuat_Multiply(const KZQUAT& a, const KZQUAT& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

KZQUAT KZQuat_PreRotateX(const KZQUAT& q, float radians) { return KZQuat_Multiply(QuatAxisRotation(0, radians), q); }
KZQUAT KZQuat_PreRotateY(const KZQUAT& q, float radians) { return KZQuat_Multiply(QuatAxisRotation(1, radians), q); }
KZQUAT KZQuat_PreRotateZ(const KZQUAT& q, float radians) { return KZQuat_Multiply(QuatAxisRotation(2, radians), q); }

KZVECTOR4 KZQuat_RotateVector(const KZQUAT& q, const KZVECTOR4& v) {
    const KZQUAT rotated = KZQuat_Multiply(KZQuat_Multiply(q, {v.x, v.y, v.z, 0.0f}), Conjugate(q));
    return {rotated.x, rotated.y, rotated.z, v.w};
}

void KZQuat_ToMatrix(const KZQUAT& q, KZMATRIX* out) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    *out = {{{1.0f - 2.0f * y * y - 2.0f * z * z, 2.0f * (x * y + w * z), 2.0f * (x * z - w * y), 0.0f},
             {2.0f * (x * y - w * z), 1.0f - 2.0f * x * x - 2.0f * z * z, 2.0f * (y * z + w * x), 0.0f},
             {2.0f * (x * z + w * y), 2.0f * (y * z - w * x), 1.0f - 2.0f * x * x - 2.0f * y * y, 0.0f},
             {0.0f, 0.0f, 0.0f, 1.0f}}};
}

void KZQuat_FromMatrix(KZQUAT* out, const KZMATRIX& matrix) {
    const float(*m)[4] = matrix.m;
    const float trace = m[0][0] + m[1][1] + m[2][2];
    if (trace > m[0][0] && trace > m[1][1] && trace > m[2][2]) {
        const float root = std::sqrt(trace + 1.0f);
        const float k = 0.5f / root;
        *out = {(m[1][2] - m[2][1]) * k, (m[2][0] - m[0][2]) * k, (m[0][1] - m[1][0]) * k, 0.5f * root};
        return;
    }
    // The largest diagonal element picks the component computed from the root.
    int i = 0;
    if (m[1][1] > m[0][0]) i = 1;
    if (m[2][2] > m[i][i]) i = 2;
    const int j = (i + 1) % 3, k = (i + 2) % 3;
    const float root = std::sqrt(m[i][i] - m[j][j] - m[k][k] + 1.0f);
    const float scale = 0.5f / root;
    float v[3];
    v[i] = 0.5f * root;
    v[j] = (m[i][j] + m[j][i]) * scale;
    v[k] = (m[i][k] + m[k][i]) * scale;
    *out = {v[0], v[1], v[2], (m[j][k] - m[k][j]) * scale};
}

void KZQuat_FromScaledMatrix(KZQUAT* out, const KZMATRIX& matrix) {
    float sum = 0.0f;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) sum += matrix.m[r][c] * matrix.m[r][c];
    }
    const float scale = std::sqrt(sum / 3.0f);
    if (!(scale > 0.0f)) {
        *out = {0.0f, 0.0f, 0.0f, 1.0f};
        return;
    }
    KZMATRIX unscaled = matrix;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) unscaled.m[r][c] = matrix.m[r][c] / scale;
    }
    KZQuat_FromMatrix(out, unscaled);
}

KZQUAT KZQuat_Normalize(const KZQUAT& q) {
    const float length = std::sqrt(Dot4(q, q));
    return length > 0.0f ? Scale(q, 1.0f / length) : KZQUAT{0.0f, 0.0f, 0.0f, 0.0f};
}

KZQUAT KZQuat_FromCrossDot(const KZVECTOR4& a, const KZVECTOR4& b) {
    return KZQuat_Normalize({a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x,
                             a.x * b.x + a.y * b.y + a.z * b.z});
}

KZQUAT KZQuat_FromToRotation(const KZVECTOR4& a, const KZVECTOR4& b) {
    const KZQUAT doubled = KZQuat_FromCrossDot(a, b);
    if (doubled.x == 0.0f && doubled.y == 0.0f && doubled.z == 0.0f && doubled.w < 0.0f) {
        // Opposite directions: any half turn about an axis across a will do,
        // where halving the doubled rotation would give no rotation at all.
        const bool x_is_small = std::fabs(a.x) <= std::fabs(a.y) && std::fabs(a.x) <= std::fabs(a.z);
        const KZVECTOR4 helper = x_is_small ? KZVECTOR4{1.0f, 0.0f, 0.0f, 0.0f} : KZVECTOR4{0.0f, 1.0f, 0.0f, 0.0f};
        const KZQUAT across = KZQuat_Normalize(
            {a.y * helper.z - a.z * helper.y, a.z * helper.x - a.x * helper.z, a.x * helper.y - a.y * helper.x, 0.0f});
        return across;
    }
    return KZQuat_Normalize(Add(doubled, {0.0f, 0.0f, 0.0f, 1.0f}));
}

KZQUAT KZQuat_Integrate(const KZQUAT& q, const KZVECTOR4& omega, float time_step) {
    const KZQUAT r = {0.5f * omega.x * time_step, 0.5f * omega.y * time_step, 0.5f * omega.z * time_step, 1.0f};
    return KZQuat_Normalize(KZQuat_Multiply(r, q));
}

void KZQuat_ToPacked16(const KZQUAT& q, int16_t out[3]) {
    const float sign = q.w < 0.0f ? -1.0f : 1.0f;
    const float values[3] = {q.x * sign, q.y * sign, q.z * sign};
    for (int i = 0; i < 3; ++i) {
        // A component of magnitude 1 (or a non-unit input) saturates rather than wrapping its sign.
        const float scaled = std::nearbyint(values[i] * 32768.0f);
        out[i] = static_cast<int16_t>(std::isnan(scaled) ? 0.0f : std::fmax(-32768.0f, std::fmin(32767.0f, scaled)));
    }
}

KZQUAT KZQuat_FromPacked16(const int16_t in[3]) {
    const float x = in[0] / 32768.0f, y = in[1] / 32768.0f, z = in[2] / 32768.0f;
    return {x, y, z, std::sqrt(std::fmax(0.0f, 1.0f - x * x - y * y - z * z))};
}

void KZQuat_ToPacked32(const KZQUAT& q, uint32_t* out) {
    int largest = 0;
    for (int index = 1; index < 4; ++index) {
        if (std::fabs(Component(q, index)) > std::fabs(Component(q, largest))) largest = index;
    }
    const float sign = Component(q, largest) < 0.0f ? -1.0f : 1.0f;
    uint32_t packed = static_cast<uint32_t>(largest) << 30;
    for (int field = 0; field < 3; ++field) {
        const float scaled = std::nearbyint(Component(q, kPackedFields[largest][field]) * sign * kPacked32Scale);
        // Unit quaternions stay within +-504; anything else is clamped to the field.
        const float clamped = std::isnan(scaled) ? 0.0f : std::fmax(-kFieldLimit, std::fmin(kFieldLimit, scaled));
        const uint32_t bits = static_cast<uint32_t>(static_cast<int32_t>(clamped)) & kFieldMask;
        packed |= bits << (kFieldBits * (2 - field));
    }
    *out = packed;
}

KZQUAT KZQuat_FromPacked32(uint32_t in) {
    const int largest = static_cast<int>(in >> 30);
    KZQUAT q = {0.0f, 0.0f, 0.0f, 0.0f};
    float sum = 0.0f;
    for (int field = 0; field < 3; ++field) {
        const uint32_t bits = (in >> (kFieldBits * (2 - field))) & kFieldMask;
        const int32_t value = static_cast<int32_t>(bits << (32 - kFieldBits)) >> (32 - kFieldBits);
        const float component = static_cast<float>(value) * kPacked32Unscale;
        SetComponent(&q, kPackedFields[largest][field], component);
        sum += component * component;
    }
    SetComponent(&q, largest, std::sqrt(std::fmax(0.0f, 1.0f - sum)));
    return q;
}

KZQUAT KZQuat_Slerp(const KZQUAT& q1, const KZQUAT& q2, float t) {
    const float d = Dot4(q1, q2);
    const float magnitude = std::fabs(d);
    float w1 = 1.0f - t, w2 = t;
    if (!(magnitude > kNearlyParallel)) {
        const float theta = SlerpAcos(magnitude);
        const float inverse_sine = InverseOrZero(std::sqrt(std::fmax(0.0f, 1.0f - d * d)));
        w1 = SlerpSine((1.0f - t) * theta) * inverse_sine;
        w2 = SlerpSine(t * theta) * inverse_sine;
    }
    if (d < 0.0f) w2 = -w2;
    return Blend(q1, w1, q2, w2);
}

KZQUAT KZQuat_SlerpNormalized(const KZQUAT& q1, const KZQUAT& q2, float t) {
    float d = Dot4(q1, q2);
    float w1 = 1.0f - t, w2 = t;
    if (!(d > kNearlyParallel)) {
        d = std::fmax(d, -1.0f);
        const float angle = std::trunc(KZMath_AcosTurns(d) * 65536.0f);
        const float part = std::nearbyint(angle * t);
        const float inverse_sine = InverseOrZero(std::sqrt(1.0f - d * d));
        w1 = KZMath_SinCosQuarterTurns((angle - part) / 16384.0f, nullptr) * inverse_sine;
        w2 = KZMath_SinCosQuarterTurns(part / 16384.0f, nullptr) * inverse_sine;
    }
    return KZQuat_Normalize(Blend(q1, w1, q2, w2));
}

void KZQuat_Squad(KZQUAT* out, const KZQUAT& q0, const KZQUAT& q1, const KZQUAT& q2, const KZQUAT& q3,
                  const float key_times[4], float t) {
    const float d0 = key_times[1] - key_times[0];
    const float d1 = key_times[2] - key_times[1];
    const float d2 = key_times[3] - key_times[2];
    const KZQUAT log_a = Logarithm(Relative(q0, q1));
    const KZQUAT log_b = Logarithm(Relative(q1, q2));
    const KZQUAT log_c = Logarithm(Relative(q2, q3));
    const KZQUAT s1 = KZQuat_Multiply(q1, Exponential(SquadTangent(log_a, log_b, d0, d1)));
    const KZQUAT s2 = KZQuat_Multiply(q2, Exponential(SquadTangent(log_b, log_c, d1, d2)));
    *out = KZQuat_Slerp(KZQuat_Slerp(q1, q2, t), KZQuat_Slerp(s1, s2, t), 2.0f * t * (1.0f - t));
}
