#include "kzlibrary/math/kzquat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kzlibrary/math/kzmatrix.h"

namespace {

constexpr float kHalfSqrt2 = 0.70710678f;
constexpr float kPi = 3.14159265f;

void ExpectNear(const KZVECTOR4& actual, const KZVECTOR4& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

// q and -q are the same rotation.
void ExpectSameRotation(const KZQUAT& actual, const KZQUAT& expected, float tolerance) {
    const float dot = actual.x * expected.x + actual.y * expected.y + actual.z * expected.z + actual.w * expected.w;
    EXPECT_NEAR(std::fabs(dot), 1.0f, tolerance);
}

KZVECTOR4 TransformRow(const KZVECTOR4& v, const KZMATRIX& m) {
    float r[4];
    for (int j = 0; j < 4; ++j) r[j] = v.x * m.m[0][j] + v.y * m.m[1][j] + v.z * m.m[2][j] + v.w * m.m[3][j];
    return {r[0], r[1], r[2], r[3]};
}

// Unit quaternions spread over the sphere, including ones whose largest
// component is each of w, x, y and z, with either sign.
std::vector<KZQUAT> SampleRotations() {
    std::vector<KZQUAT> samples;
    for (int i = 0; i < 200; ++i) {
        const float a = 0.37f * i, b = 0.91f * i + 0.3f, c = 1.73f * i + 0.1f;
        samples.push_back(KZQuat_Normalize({std::sin(a), std::cos(b) * std::sin(c), std::cos(a) * 0.7f, std::sin(b + c)}));
    }
    return samples;
}

TEST(KzQuat, AxisAngleMultiplyAndRotateAgreeWithMatrices) {
    const KZQUAT quarter_z = KZQuat_FromAxisAngle({0, 0, 1, 0}, kPi / 2);
    ExpectNear(quarter_z, {0, 0, kHalfSqrt2, kHalfSqrt2}, 1e-6f);
    // A quarter turn about z takes x to y (row vectors, right-handed) and leaves w alone.
    ExpectNear(KZQuat_RotateVector(quarter_z, {1, 0, 0, 7}), {0, 1, 0, 7}, 1e-6f);

    const std::vector<KZQUAT> samples = SampleRotations();
    for (size_t i = 0; i + 1 < samples.size(); ++i) {
        const KZQUAT& q1 = samples[i];
        const KZQUAT& q2 = samples[i + 1];
        KZMATRIX m1, m2, m12;
        KZQuat_ToMatrix(q1, &m1);
        KZQuat_ToMatrix(q2, &m2);
        KZQuat_ToMatrix(KZQuat_Multiply(q1, q2), &m12);
        const KZVECTOR4 v = {0.3f, -1.2f, 2.0f, 1.0f};
        // q1 q2 rotates by q2 first, then by q1.
        ExpectNear(TransformRow(TransformRow(v, m2), m1), TransformRow(v, m12), 2e-5f);
        const KZVECTOR4 rotated = KZQuat_RotateVector(q1, {v.x, v.y, v.z, 0});
        ExpectNear(rotated, TransformRow({v.x, v.y, v.z, 0}, m1), 2e-5f);
    }
}

TEST(KzQuat, PreRotationsMultiplyFromTheLeft) {
    const KZQUAT q = KZQuat_Normalize({0.1f, 0.2f, 0.3f, 0.9f});
    ExpectNear(KZQuat_PreRotateX(q, 0.7f), KZQuat_Multiply(KZQuat_FromAxisAngle({1, 0, 0, 0}, 0.7f), q), 1e-7f);
    ExpectNear(KZQuat_PreRotateY(q, -1.1f), KZQuat_Multiply(KZQuat_FromAxisAngle({0, 1, 0, 0}, -1.1f), q), 1e-7f);
    ExpectNear(KZQuat_PreRotateZ(q, 2.5f), KZQuat_Multiply(KZQuat_FromAxisAngle({0, 0, 1, 0}, 2.5f), q), 1e-7f);
}

TEST(KzQuat, MatrixRoundTripThroughEveryBranch) {
    for (const KZQUAT& q : SampleRotations()) {
        KZMATRIX m;
        KZQuat_ToMatrix(q, &m);
        KZQUAT back;
        KZQuat_FromMatrix(&back, m);
        ExpectSameRotation(back, q, 1e-5f);
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) m.m[r][c] *= 3.0f;
        }
        KZQuat_FromScaledMatrix(&back, m);
        ExpectSameRotation(back, q, 1e-5f);
    }
    // Half turns leave the trace at -1: each diagonal branch in turn.
    for (const KZQUAT& q : {KZQUAT{1, 0, 0, 0}, KZQUAT{0, 1, 0, 0}, KZQUAT{0, 0, 1, 0}}) {
        KZMATRIX m;
        KZQuat_ToMatrix(q, &m);
        KZQUAT back;
        KZQuat_FromMatrix(&back, m);
        ExpectNear(back, q, 0.0f);
    }
    KZMATRIX zero = {};
    KZQUAT back;
    KZQuat_FromScaledMatrix(&back, zero);
    ExpectNear(back, {0, 0, 0, 1}, 0.0f);
}

TEST(KzQuat, RotationsBetweenDirections) {
    const KZVECTOR4 a = {1, 0, 0, 0}, b = {0, 1, 0, 0};
    // Twice the angle between a and b.
    ExpectNear(KZQuat_FromCrossDot(a, b), {0, 0, 1, 0}, 1e-7f);
    ExpectNear(KZQuat_FromCrossDot(a, {0, 0, 0, 0}), {0, 0, 0, 0}, 0.0f);
    const KZQUAT shortest = KZQuat_FromToRotation(a, b);
    ExpectNear(shortest, {0, 0, kHalfSqrt2, kHalfSqrt2}, 1e-6f);
    ExpectNear(KZQuat_RotateVector(shortest, a), b, 1e-6f);

    // Opposite directions still give a rotation that takes a onto b.
    for (const KZVECTOR4& v : {KZVECTOR4{1, 0, 0, 0}, KZVECTOR4{0, 0, 1, 0}, KZVECTOR4{0.6f, 0.8f, 0, 0}}) {
        const KZVECTOR4 opposite = {-v.x, -v.y, -v.z, 0};
        const KZQUAT half_turn = KZQuat_FromToRotation(v, opposite);
        EXPECT_NEAR(half_turn.x * half_turn.x + half_turn.y * half_turn.y + half_turn.z * half_turn.z +
                        half_turn.w * half_turn.w,
                    1.0f, 1e-6f);
        ExpectNear(KZQuat_RotateVector(half_turn, v), opposite, 1e-6f);
    }
}

TEST(KzQuat, IntegrateTurnsByAngularVelocity) {
    const KZQUAT identity = {0, 0, 0, 1};
    ExpectNear(KZQuat_Integrate(identity, {0, 0, 0, 0}, 0.1f), identity, 0.0f);
    // A small step about z: close to the exact rotation by omega * dt.
    const KZQUAT stepped = KZQuat_Integrate(identity, {0, 0, 1, 0}, 0.01f);
    ExpectNear(stepped, KZQuat_FromAxisAngle({0, 0, 1, 0}, 0.01f), 1e-6f);
    EXPECT_NEAR(KZQuat_Normalize({0, 0, 3, 4}).z, 0.6f, 1e-7f);
    ExpectNear(KZQuat_Normalize({0, 0, 0, 0}), {0, 0, 0, 0}, 0.0f);
}

TEST(KzQuat, Packed16) {
    int16_t packed[3];
    KZQuat_ToPacked16({0, 0, 0, -1}, packed);
    EXPECT_EQ(packed[0], 0);
    EXPECT_EQ(packed[1], 0);
    EXPECT_EQ(packed[2], 0);
    // x of magnitude 1 does not fit: it saturates instead of wrapping to -1.
    KZQuat_ToPacked16({1, 0, 0, 0}, packed);
    EXPECT_EQ(packed[0], 32767);
    KZQuat_ToPacked16({-1, 0, 0, 0}, packed);
    EXPECT_EQ(packed[0], -32768);
    for (const KZQUAT& q : SampleRotations()) {
        KZQuat_ToPacked16(q, packed);
        const KZQUAT back = KZQuat_FromPacked16(packed);
        EXPECT_GE(back.w, 0.0f);
        ExpectSameRotation(back, q, 1e-4f);
    }
}

TEST(KzQuat, Packed32) {
    uint32_t packed = 1;
    KZQuat_ToPacked32({0, 0, 0, 1}, &packed);
    EXPECT_EQ(packed, 0u);
    ExpectNear(KZQuat_FromPacked32(0), {0, 0, 0, 1}, 0.0f);

    struct Case {
        KZQUAT q;
        uint32_t packed;
    };
    const Case cases[] = {
        // w largest: fields z, y, x; 0.6 x 16,384/23 = 427.4.
        {{0.6f, 0, 0, 0.8f}, 427u},
        // x largest and negative: the quaternion is negated first; fields w, z, y.
        {{-0.8f, 0, 0, 0.6f}, (1u << 30) | ((1024u - 427u) << 20)},
        // y largest: fields x, w, z.
        {{0, 0.8f, 0.6f, 0}, (2u << 30) | 427u},
        // z largest: fields y, x, w.
        {{0, 0.6f, 0.8f, 0}, (3u << 30) | (427u << 20)},
        // Ties: w wins over x, x over y and z.
        {{0.5f, 0.5f, 0.5f, 0.5f}, (356u << 20) | (356u << 10) | 356u},
        {{0, kHalfSqrt2, kHalfSqrt2, 0}, (2u << 30) | (504u << 0)},
    };
    for (const Case& c : cases) {
        KZQuat_ToPacked32(c.q, &packed);
        EXPECT_EQ(packed, c.packed) << c.q.x << " " << c.q.y << " " << c.q.z << " " << c.q.w;
    }
    for (const KZQUAT& q : SampleRotations()) {
        KZQuat_ToPacked32(q, &packed);
        ExpectSameRotation(KZQuat_FromPacked32(packed), q, 2e-6f);
        uint32_t negated;
        KZQuat_ToPacked32({-q.x, -q.y, -q.z, -q.w}, &negated);
        EXPECT_EQ(negated, packed);
    }
}

TEST(KzQuat, SlerpEndsAndMiddle) {
    const KZQUAT q1 = KZQuat_FromAxisAngle({0, 0, 1, 0}, 0.2f);
    const KZQUAT q2 = KZQuat_FromAxisAngle({0, 0, 1, 0}, 1.4f);
    ExpectNear(KZQuat_Slerp(q1, q2, 0), q1, 2e-5f);
    ExpectNear(KZQuat_Slerp(q1, q2, 1), q2, 2e-5f);
    ExpectNear(KZQuat_Slerp(q1, q2, 0.5f), KZQuat_FromAxisAngle({0, 0, 1, 0}, 0.8f), 2e-5f);
    // The other sign of q2 is the same rotation: the shorter arc ends at -q2.
    const KZQUAT minus_q2 = {-q2.x, -q2.y, -q2.z, -q2.w};
    ExpectNear(KZQuat_Slerp(q1, minus_q2, 1), q2, 2e-5f);
    ExpectNear(KZQuat_Slerp(q1, minus_q2, 0.5f), KZQuat_FromAxisAngle({0, 0, 1, 0}, 0.8f), 2e-5f);
    // Nearly equal quaternions blend linearly.
    ExpectNear(KZQuat_Slerp(q1, q1, 0.3f), q1, 1e-6f);
}

TEST(KzQuat, SlerpNormalizedHasUnitLengthAndNoFlip) {
    const KZQUAT q1 = KZQuat_FromAxisAngle({1, 0, 0, 0}, 0.3f);
    const KZQUAT q2 = KZQuat_FromAxisAngle({1, 0, 0, 0}, 2.3f);
    ExpectNear(KZQuat_SlerpNormalized(q1, q2, 0), q1, 1e-4f);
    ExpectNear(KZQuat_SlerpNormalized(q1, q2, 1), q2, 1e-4f);
    const KZQUAT middle = KZQuat_SlerpNormalized(q1, q2, 0.5f);
    ExpectNear(middle, KZQuat_FromAxisAngle({1, 0, 0, 0}, 1.3f), 2e-4f);
    EXPECT_NEAR(middle.x * middle.x + middle.w * middle.w, 1.0f, 1e-6f);
    // Without the flip, interpolating towards -q2 takes the long way round.
    const KZQUAT long_way = KZQuat_SlerpNormalized(q1, {-q2.x, -q2.y, -q2.z, -q2.w}, 0.5f);
    ExpectSameRotation(long_way, KZQuat_FromAxisAngle({1, 0, 0, 0}, 1.3f + kPi), 2e-4f);
    // Opposite quaternions: the weights' root is 0 and the result stays finite.
    const KZQUAT opposite = KZQuat_SlerpNormalized({0, 0, 0, 1}, {0, 0, 0, -1}, 0.5f);
    EXPECT_FALSE(std::isnan(opposite.w));
}

TEST(KzQuat, SquadPassesThroughItsKeysAndFollowsOneAxisEvenly) {
    const float times[4] = {0, 1, 2, 3};
    KZQUAT keys[4];
    for (int i = 0; i < 4; ++i) keys[i] = KZQuat_FromAxisAngle({0, 1, 0, 0}, 0.4f * i);
    KZQUAT out;
    KZQuat_Squad(&out, keys[0], keys[1], keys[2], keys[3], times, 0);
    ExpectNear(out, keys[1], 1e-4f);
    KZQuat_Squad(&out, keys[0], keys[1], keys[2], keys[3], times, 1);
    ExpectNear(out, keys[2], 1e-4f);
    // Even steps about one axis have no curvature to add: squad equals slerp.
    KZQuat_Squad(&out, keys[0], keys[1], keys[2], keys[3], times, 0.3f);
    ExpectNear(out, KZQuat_Slerp(keys[1], keys[2], 0.3f), 1e-4f);
    // Coincident key times do not divide by zero.
    const float stacked[4] = {1, 1, 1, 1};
    KZQuat_Squad(&out, keys[0], keys[1], keys[2], keys[3], stacked, 0.5f);
    EXPECT_FALSE(std::isnan(out.x) || std::isnan(out.w));
}

}  // namespace
