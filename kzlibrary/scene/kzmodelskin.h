// What a model's skin tells the palette upload: how many bones it moves, how
// it wants their palette (matrices or dual quaternions) and each bone's pivot.
#pragma once

#include <cstdint>

// The skin's palette is uploaded as dual quaternions instead of matrices.
constexpr uint16_t KZMODEL_SKIN_DUAL_QUATERNIONS = 0x10;

struct KZMODEL_SKIN {
    uint16_t bone_count = 0;
    uint16_t flags = 0;
    // bone_count pivots of three floats: where each bone's rotation is centred.
    const float (*pivots)[3] = nullptr;
};
