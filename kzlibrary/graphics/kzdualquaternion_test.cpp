#include "kzlibrary/graphics/kzdualquaternion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kzlibrary/math/kzquat.h"
#include "kzlibrary/scene/kzmodelskin.h"

namespace {

KZMATRIX Translation(float x, float y, float z) {
    KZMATRIX m{};
    m.m[0][0] = m.m[1][1] = m.m[2][2] = m.m[3][3] = 1.0f;
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

void ExpectQuat(const KZQUAT& q, float x, float y, float z, float w) {
    EXPECT_NEAR(q.x, x, 1e-5f);
    EXPECT_NEAR(q.y, y, 1e-5f);
    EXPECT_NEAR(q.z, z, 1e-5f);
    EXPECT_NEAR(q.w, w, 1e-5f);
}

TEST(KzDualQuaternion, ATranslationBecomesHalfOfItAboutThePivot) {
    struct CASE {
        float pivot[3];
        float dual[3];
    };
    const CASE cases[] = {
        {{0, 0, 0}, {1, 2, 3}},
        {{1, 1, 1}, {0.5f, 1.5f, 2.5f}},
    };
    KZMATRIX matrix = Translation(2, 4, 6);
    for (const CASE& c : cases) {
        const float pivots[1][3] = {{c.pivot[0], c.pivot[1], c.pivot[2]}};
        KZMODEL_SKIN skin{1, KZMODEL_SKIN_DUAL_QUATERNIONS, pivots};
        KZDUAL_QUATERNION out;
        KZModel_MatricesToDualQuaternions(&out, skin, &matrix);
        ExpectQuat(out.real, 0, 0, 0, 1);
        ExpectQuat(out.dual, c.dual[0], c.dual[1], c.dual[2], 0);
    }
}

TEST(KzDualQuaternion, ARotatedBoneKeepsItsTranslationRecoverable) {
    KZMATRIX matrix;
    KZQUAT turn = KZQuat_FromAxisAngle(KZVECTOR4{0, 0, 1, 0}, 1.5707963f);
    KZQuat_ToMatrix(turn, &matrix);
    matrix.m[3][0] = 5;
    matrix.m[3][1] = 0;
    matrix.m[3][2] = 1;
    const float pivots[2][3] = {{0, 0, 0}, {1, 0, 0}};
    KZMATRIX matrices[2] = {matrix, matrix};
    KZMODEL_SKIN skin{2, 0, pivots};
    KZDUAL_QUATERNION out[2];
    KZModel_MatricesToDualQuaternions(out, skin, matrices);
    // 2 dual conj(real) is the translation: T for the first bone, and for the
    // pivot (1, 0, 0), rotated onto (0, 1, 0), T - (0, 1, 0).
    const float expected[2][3] = {{5, 0, 1}, {5, -1, 1}};
    for (int bone = 0; bone < 2; ++bone) {
        SCOPED_TRACE(bone);
        ExpectQuat(out[bone].real, turn.x, turn.y, turn.z, turn.w);
        KZQUAT conjugate{-out[bone].real.x, -out[bone].real.y, -out[bone].real.z, out[bone].real.w};
        KZQUAT t = KZQuat_Multiply(out[bone].dual, conjugate);
        ExpectQuat(t, expected[bone][0] / 2, expected[bone][1] / 2, expected[bone][2] / 2, 0);
    }
}

TEST(KzDualQuaternion, ASkinWithoutBonesWritesNothing) {
    KZMODEL_SKIN skin{0, KZMODEL_SKIN_DUAL_QUATERNIONS, nullptr};
    KZDUAL_QUATERNION out{{7, 7, 7, 7}, {7, 7, 7, 7}};
    KZModel_MatricesToDualQuaternions(&out, skin, nullptr);
    ExpectQuat(out.real, 7, 7, 7, 7);
    ExpectQuat(out.dual, 7, 7, 7, 7);
}

}  // namespace
