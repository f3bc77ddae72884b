#include "kzlibrary/math/kzmath.h"

#include <bit>
#include <cmath>
#include <limits>

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kHalfPi = 1.57079633f;
constexpr uint32_t kSignBit = 0x80000000u;
constexpr int kMantissaBits = 23;

uint32_t Bits(float value) { return std::bit_cast<uint32_t>(value); }
float FromBits(uint32_t bits) { return std::bit_cast<float>(bits); }

// Places an angle of the first octant (0 <= angle <= eighth turn) into the
// octant of (y, x), given the angle units of a quarter and a half turn.
float PlaceInOctant(float angle, float y, float x, float quarter_turn, float half_turn) {
    if (std::fabs(y) > std::fabs(x)) angle = quarter_turn - angle;
    if (x < 0.0f) angle = half_turn - angle;
    if (y < 0.0f) angle = -angle;
    return angle;
}

// min(|y|, |x|) / max(|y|, |x|), the argument of the first-octant arctangent.
float OctantRatio(float y, float x) {
    const float ay = std::fabs(y), ax = std::fabs(x);
    return ay < ax ? ay / ax : ax / ay;
}

float AtanDenominator(float r) { return ((-0.077471763f * r + 0.38331789f) * r + 0.074509621f) * r + 1.0f; }

// The polynomial both inverse functions use near the ends of [-1, 1], already
// multiplied by the root: the angle (in turns) between |x| and 1.
float TurnsFromOne(float t) {
    return std::sqrt(t) * ((((0.0006641966f * t + 0.001155482f) * t + 0.004236864f) * t + 0.018755643f) * t +
                           0.22507909f);
}

// asin(x) / (2 pi x) near zero.
float AsinTurnsOverX(float x) {
    const float u = x * x;
    return ((((0.008892251f * u + 0.002297711f) * u + 0.00763648f) * u + 0.011884279f) * u + 0.026528f) * u +
           0.15915492f;
}

}  // namespace

float KZMath_NextFloatUp(float x) {
    if (std::isinf(x)) return x;
    if (std::isnan(x)) return FromBits(0xFFC00000u);
    const uint32_t bits = Bits(x);
    if (bits == kSignBit) return FromBits(1);
    return FromBits((bits & kSignBit) ? bits - 1 : bits + 1);
}

float KZMath_Exp2(float x) {
    if (!(x > -127.0f)) return 0.0f;
    if (x >= 127.0f) return std::numeric_limits<float>::infinity();
    const int whole = static_cast<int>(x);
    const float f = std::fabs(x - static_cast<float>(whole));
    const float p = ((-0.004406937f * f + 0.0647572f) * f - 0.3994102f) * f + 1.0f;
    const float q = (0.028144374f * f + 0.29373574f) * f + 1.0f;
    const float value = x >= 0.0f ? q / p : p / q;
    const uint32_t bits = Bits(value) + (static_cast<uint32_t>(whole) << kMantissaBits);
    return FromBits(bits & ~kSignBit);
}

float KZMath_Log2(float x) {
    if (std::isnan(x) || x < 0.0f) return std::numeric_limits<float>::quiet_NaN();
    if (x == 0.0f) return -std::numeric_limits<float>::infinity();
    if (std::isinf(x)) return x;
    int exponent_bias = 127;
    // Subnormals have no implicit leading bit: scale them into the normal range first.
    if (x < std::numeric_limits<float>::min()) {
        x *= 0x1p23f;
        exponent_bias += kMantissaBits;
    }
    const uint32_t bits = Bits(x);
    const float e = static_cast<float>(static_cast<int>(bits >> kMantissaBits) - exponent_bias);
    const float m = FromBits((bits & 0x007FFFFFu) | 0x3F800000u);
    return ((4.7372766f * m - 0.46023357f) * m - 4.277042f) / (((-0.03082131f * m + 1.219935f) * m + 4.0592127f) * m + 1.0f) +
           e;
}

float KZMath_Pow(float a, float b) {
    if (b == 0.0f) return 1.0f;
    if (a == 0.0f) return 0.0f;
    return KZMath_Exp2(b * KZMath_Log2(a));
}

float KZMath_Atan2(float y, float x) {
    if (y == 0.0f && x == 0.0f) return 0.0f;
    const float r = OctantRatio(y, x);
    const float angle = ((0.084895007f * r + 0.99923784f) * r + 0.0000086611872f) / AtanDenominator(r);
    return PlaceInOctant(angle, y, x, kHalfPi, kPi);
}

float KZMath_Atan2Angle16(float y, float x) {
    if (y == 0.0f && x == 0.0f) return 0.0f;
    const float r = OctantRatio(y, x);
    const float units = ((885.487f * r + 10422.4287f) * r + 0.09033945f) / AtanDenominator(r);
    return PlaceInOctant(std::trunc(units + 0.5f), y, x, 16384.0f, 32768.0f);
}

float KZMath_SinCosQuarterTurns(float x, float* cos_out) {
    if (!std::isfinite(x)) {
        if (cos_out) *cos_out = std::numeric_limits<float>::quiet_NaN();
        return std::numeric_limits<float>::quiet_NaN();
    }
    const float nearest = std::nearbyint(x);
    const float f = x - nearest;
    // Only the low two bits of n matter; fmod keeps them for any magnitude.
    const int n = static_cast<int>(std::fmod(nearest, 4.0f)) & 3;
    const float f2 = f * f;
    const float s = f * (((-0.0045968774f * f2 + 0.0796777f) * f2 - 0.64596313f) * f2 + 1.5707963f);
    const float c = ((-0.020450396f * f2 + 0.25361365f) * f2 - 1.2336984f) * f2 + 1.0f;
    float sine = (n & 1) ? c : s;
    float cosine = (n & 1) ? s : c;
    if (n & 2) sine = -sine;
    if ((n + 1) & 2) cosine = -cosine;
    if (cos_out) *cos_out = cosine;
    return sine;
}

float KZMath_AcosTurns(float x) {
    const float magnitude = std::fmin(std::fabs(x), 1.0f);
    if (magnitude > 0.5625f) {
        const float b = TurnsFromOne(1.0f - magnitude);
        return x >= 0.0f ? b : 0.5f - b;
    }
    return 0.25f - x * AsinTurnsOverX(x);
}

float KZMath_AsinTurns(float x) {
    const float magnitude = std::fmin(std::fabs(x), 1.0f);
    if (magnitude > 0.5625f) {
        const float quarter_less_b = 0.25f - TurnsFromOne(1.0f - magnitude);
        return x < 0.0f ? -quarter_less_b : quarter_less_b;
    }
    return x * AsinTurnsOverX(x);
}

void KZSpline_HermiteEvaluate(KZVECTOR4* out, const KZVECTOR4& p0, const KZVECTOR4& p1, const KZVECTOR4& p2,
                              const KZVECTOR4& p3, float a, float b, float c, float t) {
    const float h01 = (3.0f - 2.0f * t) * t * t;
    const float h10 = t * (1.0f - t) * (1.0f - t);
    const float h11 = t * t * (t - 1.0f);
    // Zero-length neighbouring intervals give a flat tangent instead of a division by zero.
    const float scale1 = a + b != 0.0f ? b / (a + b) : 0.0f;
    const float scale2 = b + c != 0.0f ? b / (b + c) : 0.0f;
    const float* q0 = &p0.x;
    const float* q1 = &p1.x;
    const float* q2 = &p2.x;
    const float* q3 = &p3.x;
    float result[4];
    for (int i = 0; i < 4; ++i) {
        const float m1 = (q2[i] - q0[i]) * scale1;
        const float m2 = (q3[i] - q1[i]) * scale2;
        result[i] = q1[i] + h01 * (q2[i] - q1[i]) + h10 * m1 + h11 * m2;
    }
    *out = {result[0], result[1], result[2], result[3]};
}

int KZPlane_IntersectPlanes(KZVECTOR4* point, KZVECTOR4* direction, const KZPLANE& plane1, const KZPLANE& plane2) {
    const float n1[3] = {plane1.x, plane1.y, plane1.z};
    const float n2[3] = {plane2.x, plane2.y, plane2.z};
    const float cross[3] = {n1[1] * n2[2] - n1[2] * n2[1], n1[2] * n2[0] - n1[0] * n2[2],
                            n1[0] * n2[1] - n1[1] * n2[0]};
    int largest = 0;
    for (int i = 1; i < 3; ++i) {
        if (std::fabs(cross[i]) > std::fabs(cross[largest])) largest = i;
    }
    if (!(std::fabs(cross[largest]) >= 0.00001f)) {
        *point = {0.0f, 0.0f, 0.0f, 1.0f};
        *direction = {0.0f, 0.0f, 0.0f, 0.0f};
        return 0;
    }
    // With the coordinate of the largest component at 0, the two plane
    // equations leave a 2x2 system whose determinant is that component.
    const int j = (largest + 1) % 3, k = (largest + 2) % 3;
    const float determinant = cross[largest];
    float p[3];
    p[largest] = 0.0f;
    p[j] = (n1[k] * plane2.w - plane1.w * n2[k]) / determinant;
    p[k] = (plane1.w * n2[j] - n1[j] * plane2.w) / determinant;
    *point = {p[0], p[1], p[2], 1.0f};
    *direction = {cross[0], cross[1], cross[2], 0.0f};
    return 1;
}
