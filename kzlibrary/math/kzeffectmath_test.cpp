#include "kzlibrary/math/kzeffectmath.h"

#include <gtest/gtest.h>

namespace {

KZMATRIX Identity() {
    KZMATRIX m = {};
    for (int i = 0; i < 4; ++i) m.m[i][i] = 1.0f;
    return m;
}
// A quarter turn about z (x goes to y) with a translation.
KZMATRIX QuarterTurnZ(float tx) {
    KZMATRIX m = {{{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {tx, 0, 0, 1}}};
    return m;
}
void ExpectMatrixNear(const KZMATRIX& actual, const KZMATRIX& expected) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(actual.m[r][c], expected.m[r][c], 1e-6f) << r << "," << c;
}

}  // namespace

TEST(EffectMath, BezierClampsItsParameter) {
    const KZVECTOR4 p0 = {0, 0, 0, 9}, p1 = {1, 2, 0, 9}, p2 = {3, 2, 0, 9}, p3 = {4, 0, 5, 9};
    KZVECTOR4 out;
    KZEffectMath_Bezier(p0, p1, p2, p3, 1.5f, &out);
    EXPECT_EQ(out.x, 4.0f);
    EXPECT_EQ(out.z, 5.0f);
    EXPECT_EQ(out.w, 1.0f);
    KZEffectMath_Bezier(p0, p1, p2, p3, -1.0f, &out);
    EXPECT_EQ(out.x, 0.0f);
    EXPECT_EQ(out.y, 0.0f);
    KZEffectMath_Bezier(p0, p1, p2, p3, 0.5f, &out);
    EXPECT_FLOAT_EQ(out.x, 2.0f);
    EXPECT_FLOAT_EQ(out.y, 1.5f);
}

TEST(EffectMath, FrameFromParallelDirectionsIsEmptyButKeepsTheDirection) {
    KZMATRIX out;
    KZEffectMath_FrameFromDirection(&out, {0, 0, 2, 0}, {0, 0, 1, 0});
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(out.m[r][0], 0.0f);  // R
        EXPECT_EQ(out.m[r][2], 0.0f);  // U
    }
    EXPECT_EQ(out.m[2][1], 2.0f);  // d as given
    EXPECT_EQ(out.m[3][3], 1.0f);
}

TEST(EffectMath, BasisRowsFollowTheFlags) {
    KZVECTOR4 rows[4] = {};
    KZEffectMath_BasisFromAxes(rows, {0, 0, 3, 0}, {0, 1, 0, 0}, 0);
    // Everything lands on row 0; a = b x c is written last.
    EXPECT_FLOAT_EQ(rows[0].y, 1.0f);
    EXPECT_EQ(rows[1].x + rows[1].y + rows[1].z, 0.0f);
    // b to row 0, c to row 2 negated, a to row 1.
    KZEffectMath_BasisFromAxes(rows, {0, 0, 3, 0}, {0, 1, 0, 0}, 0 | (2 << 3) | 0x20 | (1 << 6));
    EXPECT_FLOAT_EQ(rows[0].x, -1.0f);  // c x u = z x y = -x
    EXPECT_FLOAT_EQ(rows[2].z, -1.0f);
    EXPECT_FLOAT_EQ(rows[1].y, 1.0f);
    EXPECT_EQ(rows[3].w, 1.0f);
}

TEST(EffectMath, RotationProductsKeepTheRightTranslation) {
    KZMATRIX a = QuarterTurnZ(5.0f), b = QuarterTurnZ(7.0f), out;
    KZEffectMath_RotateLeft(&out, a, b);
    EXPECT_NEAR(out.m[0][0], -1.0f, 1e-6f);  // half turn
    EXPECT_EQ(out.m[3][0], 5.0f);
    KZEffectMath_RotateRight(&out, a, b);
    EXPECT_EQ(out.m[3][0], 7.0f);
    KZEffectMath_AffineTimesRotation(&out, a, b);
    EXPECT_NEAR(out.m[3][1], 5.0f, 1e-6f);  // (5, 0, 0) turned to (0, 5, 0)
    EXPECT_EQ(out.m[3][3], 1.0f);

    KZMATRIX t;
    KZEffectMath_TransposeRotation(&t, a);
    KZEffectMath_RotateLeft(&out, a, t);
    KZMATRIX expected = Identity();
    expected.m[3][0] = 5.0f;
    ExpectMatrixNear(out, expected);

    KZVECTOR4 point;
    KZEffectMath_TransformPoint(&point, {1, 0, 0, 0}, a);
    EXPECT_NEAR(point.y, 1.0f, 1e-6f);
    EXPECT_EQ(point.w, 1.0f);
}

TEST(EffectMath, TripleProductConjugatesByA) {
    // a^T m a with m = a is a itself; then times b = identity.
    KZMATRIX a = QuarterTurnZ(0.0f), m = QuarterTurnZ(3.0f), out;
    KZEffectMath_TripleProduct(m, a, Identity(), &out);
    KZMATRIX expected = QuarterTurnZ(3.0f);
    ExpectMatrixNear(out, expected);
}

TEST(EffectMath, AligningAFrameWithItselfGivesIdentity) {
    KZMATRIX out;
    KZEffectMath_AlignFrames(&out, {1, 2, 3, 0}, {1, 2, 3, 0}, {0, 1, 0, 0}, {0, 1, 0, 0});
    ExpectMatrixNear(out, Identity());
}

TEST(EffectMath, PairsAndTwoPoints) {
    KZMATRIX a = QuarterTurnZ(1.0f), b = Identity(), p, q;
    KZEffectMath_MultiplyPair(&p, &q, a, b, QuarterTurnZ(0.0f));
    EXPECT_NEAR(p.m[0][0], -1.0f, 1e-6f);
    ExpectMatrixNear(q, QuarterTurnZ(0.0f));
    KZMATRIX c = QuarterTurnZ(0.0f);
    KZEffectMath_PreMultiplyPair(&a, &b, c, c);
    EXPECT_NEAR(a.m[0][0], -1.0f, 1e-6f);
    EXPECT_EQ(a.m[3][0], 1.0f);
    KZVECTOR4 ta, tb;
    KZEffectMath_TransformTwo(QuarterTurnZ(2.0f), {1, 0, 0, 1}, {0, 0, 1, 1}, &ta, &tb);
    EXPECT_NEAR(ta.x, 2.0f, 1e-6f);
    EXPECT_NEAR(ta.y, 1.0f, 1e-6f);
    EXPECT_NEAR(tb.z, 1.0f, 1e-6f);
}
