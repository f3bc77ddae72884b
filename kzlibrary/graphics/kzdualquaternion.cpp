#include "kzlibrary/graphics/kzdualquaternion.h"

#include "kzlibrary/math/kzquat.h"
#include "kzlibrary/scene/kzmodelskin.h"

void KZModel_MatricesToDualQuaternions(KZDUAL_QUATERNION* out, const KZMODEL_SKIN& skin, const KZMATRIX* matrices) {
    for (uint16_t bone = 0; bone < skin.bone_count; ++bone) {
        const float(*m)[4] = matrices[bone].m;
        const float* pivot = skin.pivots[bone];
        KZQuat_FromMatrix(&out[bone].real, matrices[bone]);
        // The translation once the pivot sits at the origin: T - pivot * R.
        KZQUAT half_translation;
        half_translation.x = 0.5f * (m[3][0] - (pivot[0] * m[0][0] + pivot[1] * m[1][0] + pivot[2] * m[2][0]));
        half_translation.y = 0.5f * (m[3][1] - (pivot[0] * m[0][1] + pivot[1] * m[1][1] + pivot[2] * m[2][1]));
        half_translation.z = 0.5f * (m[3][2] - (pivot[0] * m[0][2] + pivot[1] * m[1][2] + pivot[2] * m[2][2]));
        half_translation.w = 0.0f;
        out[bone].dual = KZQuat_Multiply(half_translation, out[bone].real);
    }
}
