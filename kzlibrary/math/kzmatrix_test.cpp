#include "kzlibrary/math/kzmatrix.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kzlibrary/math/kzquat.h"

namespace {

const KZMATRIX kIdentity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

void ExpectMatrixClose(const KZMATRIX& a, const KZMATRIX& b, float tolerance) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(a.m[i][j], b.m[i][j], tolerance) << i << "," << j;
    }
}

KZMATRIX RigidTransform() {
    KZMATRIX m;
    KZQuat_ToMatrix(KZQuat_Normalize({0.2f, -0.5f, 0.1f, 0.8f}), &m);
    m.m[3][0] = 4;
    m.m[3][1] = -2;
    m.m[3][2] = 7;
    return m;
}

TEST(KzMatrix, AxisRotationsMatchTheirGeneralForms) {
    KZMATRIX general, special;
    const float angle = 5000;
    const KZVECTOR4 axes[3] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    void (*const builders[3])(KZMATRIX*, float) = {KZMatrix_FromRotationXAngle16, KZMatrix_FromRotationYAngle16,
                                                   KZMatrix_FromRotationZAngle16};
    for (int axis = 0; axis < 3; ++axis) {
        KZMatrix_FromAxisAngle16(&general, axes[axis], angle);
        builders[axis](&special, angle);
        ExpectMatrixClose(general, special, 1e-7f);
        // Same rotation as the quaternion about that axis (65,536 units per turn).
        KZMATRIX from_quaternion;
        KZQuat_ToMatrix(KZQuat_FromAxisAngle(axes[axis], angle * 6.2831853f / 65536), &from_quaternion);
        ExpectMatrixClose(special, from_quaternion, 2e-6f);
    }
    // A quarter turn about z takes x to y.
    KZMatrix_FromRotationZAngle16(&special, 16384);
    EXPECT_EQ(special.m[0][1], 1);
    EXPECT_EQ(special.m[1][0], -1);
}

TEST(KzMatrix, RotatingMultipliesOnTheRightAndPreRotatingOnTheLeft) {
    const KZMATRIX m = RigidTransform();
    KZMATRIX rotated = m, expected, r;
    KZMatrix_RotateXAngle16(&rotated, 1234);
    KZMatrix_FromRotationXAngle16(&r, 1234);
    KZMatrix_Multiply4x4(&expected, m, r);
    ExpectMatrixClose(rotated, expected, 0);

    KZMATRIX pre = m;
    KZMatrix_PreRotateZAngle16(&pre, -3000);
    KZMatrix_FromRotationZAngle16(&r, -3000);
    KZMatrix_Multiply4x4(&expected, r, m);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(pre.m[i][j], expected.m[i][j], 1e-6f);
    }
    EXPECT_EQ(pre.m[3][0], 4);
    EXPECT_EQ(pre.m[3][2], 7);
    KZMATRIX pre_y = m;
    KZMatrix_PreRotateYAngle16(&pre_y, 16384);
    EXPECT_EQ(pre_y.m[3][1], -2);

    KZMATRIX angles = m, stepwise = m;
    KZMatrix_RotateAngles16(&angles, 100, 200, 300);
    KZMatrix_RotateXAngle16(&stepwise, 100);
    KZMatrix_RotateYAngle16(&stepwise, 200);
    KZMatrix_RotateZAngle16(&stepwise, 300);
    ExpectMatrixClose(angles, stepwise, 0);
}

TEST(KzMatrix, AffineProductIgnoresTheFirstFourthColumn) {
    const KZMATRIX a = RigidTransform();
    KZMATRIX b = RigidTransform();
    b.m[3][0] = -1;
    KZMATRIX full, affine;
    KZMatrix_Multiply4x4(&full, a, b);
    KZMatrix_Multiply(&affine, a, b);
    ExpectMatrixClose(affine, full, 1e-6f);
    KZMATRIX skewed = a;
    skewed.m[0][3] = 5;
    skewed.m[3][3] = 9;
    KZMatrix_Multiply(&affine, skewed, b);
    ExpectMatrixClose(affine, full, 1e-6f);
    // The output may be an input.
    KZMATRIX in_place = a;
    KZMatrix_Multiply(&in_place, in_place, b);
    ExpectMatrixClose(in_place, full, 1e-6f);

    KZMATRIX sum, difference;
    KZMatrix_Add(&sum, a, b);
    KZMatrix_Subtract(&difference, sum, b);
    ExpectMatrixClose(difference, a, 1e-6f);
}

TEST(KzMatrix, InversesUndoTheTransform) {
    const KZMATRIX m = RigidTransform();
    KZMATRIX inverse, product;
    ASSERT_EQ(KZMatrix_InvertAffine(&inverse, m), 1);
    KZMatrix_Multiply(&product, m, inverse);
    ExpectMatrixClose(product, kIdentity, 1e-5f);

    KZMATRIX orthonormal;
    KZMatrix_InvertOrthonormal(&orthonormal, m);
    ExpectMatrixClose(orthonormal, inverse, 1e-5f);
    KZMATRIX in_place = m;
    KZMatrix_InvertOrthonormal(&in_place, in_place);
    ExpectMatrixClose(in_place, orthonormal, 0);

    // A scaled, sheared matrix, inverted in place.
    KZMATRIX general = {{{2, 1, 0, 0}, {0, 3, 1, 0}, {1, 0, 4, 0}, {5, 6, 7, 1}}};
    const KZMATRIX original = general;
    ASSERT_EQ(KZMatrix_InvertAffine(&general, general), 1);
    KZMatrix_Multiply(&product, original, general);
    ExpectMatrixClose(product, kIdentity, 1e-5f);

    // Invert3x3 copies the translation.
    ASSERT_EQ(KZMatrix_Invert3x3(&inverse, original), 1);
    EXPECT_EQ(inverse.m[3][0], 5);
    EXPECT_EQ(inverse.m[3][2], 7);
}

TEST(KzMatrix, SingularMatricesAreRefused) {
    KZMATRIX zero_row = RigidTransform();
    zero_row.m[1][0] = zero_row.m[1][1] = zero_row.m[1][2] = 0;
    KZMATRIX out;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) out.m[i][j] = 9;
    }
    EXPECT_EQ(KZMatrix_InvertAffine(&out, zero_row), 0);
    // The translation is copied and the rotation part carries the documented failure pattern.
    EXPECT_EQ(out.m[3][0], 4);
    EXPECT_EQ(out.m[3][1], -2);
    EXPECT_EQ(out.m[0][0], 1);
    EXPECT_EQ(out.m[0][1], 0);
    EXPECT_EQ(out.m[2][2], 0);
    EXPECT_EQ(out.m[1][0], 9);

    const KZMATRIX tiny = {{{1e-8f, 0, 0, 0}, {0, 1e-8f, 0, 0}, {0, 0, 1e-8f, 0}, {0, 0, 0, 1}}};
    EXPECT_EQ(KZMatrix_Invert3x3(&out, tiny), 0);
    const KZMATRIX small = {{{1e-7f, 0, 0, 0}, {0, 1e-7f, 0, 0}, {0, 0, 1e-7f, 0}, {0, 0, 0, 1}}};
    EXPECT_EQ(KZMatrix_Invert3x3(&out, small), 1);
    KZMATRIX not_a_number = kIdentity;
    not_a_number.m[0][0] = std::nanf("");
    EXPECT_EQ(KZMatrix_Invert3x3(&out, not_a_number), 0);
}

TEST(KzMatrix, AxisSinCosBuildsTheRotationAboutAnyAxis) {
    const KZQUAT q = KZQuat_FromAxisAngle({0.6f, 0, 0.8f, 0}, 1.0f);
    KZMATRIX expected, built;
    KZQuat_ToMatrix(q, &expected);
    KZMatrix_FromAxisSinCos(&built, {0.6f, 0, 0.8f, 0}, std::sin(1.0f), std::cos(1.0f));
    ExpectMatrixClose(built, expected, 2e-6f);
}

}  // namespace
