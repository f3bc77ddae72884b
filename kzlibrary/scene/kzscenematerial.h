// A scene's material: an effect binding of one of the scene's effects, with
// the texture slots the description gives it.
#pragma once

#include "kzlibrary/effect/kzeffect.h"
#include "kzlibrary/scene/kzscene.h"

struct KZSCENE_MATERIAL {
    string_crc name_hash;
    string_crc effect_name_hash;
    // Copy of the first technique's enable word when the material was built.
    int32_t enable;
    KZEFFECT_BINDING binding;
    KZSCENE_TEXTURE_BINDINGS textures;
};

// The material with the id among count materials, or null.
KZSCENE_MATERIAL* KZSceneMaterial_Find(KZSCENE_MATERIAL* materials, int32_t count, string_crc id);
