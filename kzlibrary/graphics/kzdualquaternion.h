// The dual-quaternion form of a bone palette: blending rotations as
// quaternions keeps skinned joints from collapsing the way blended matrices do.
#pragma once

#include "kzlibrary/math/kzmath_types.h"

struct KZMODEL_SKIN;

// One bone's {real, dual} pair: the rotation and half the translation times it.
struct KZDUAL_QUATERNION {
    KZQUAT real;
    KZQUAT dual;
};

// For each of the skin's bones, the pair of its matrix (rotation rows 0-2,
// translation row 3) turned about the bone's pivot. out holds bone_count pairs;
// a skin without bones writes nothing.
void KZModel_MatricesToDualQuaternions(KZDUAL_QUATERNION* out, const KZMODEL_SKIN& skin, const KZMATRIX* matrices);
