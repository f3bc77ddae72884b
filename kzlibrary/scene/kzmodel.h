// The least model a scene description builds: its meshes (each drawn with one
// of the scene's materials and moved by one bone), its bones with their
// pivots, its blend weights and its texture slots. Geometry arrives with the
// model loader.
#pragma once

#include "kzlibrary/scene/kzmodelskin.h"
#include "kzlibrary/scene/kzscene.h"

struct JSON_VALUE_NODE;

struct KZMODEL_MESH {
    KZSCENE_MATERIAL* material;
    uint16_t bone;
};

struct KZMODEL {
    KZMODEL() = default;
    ~KZMODEL();
    KZMODEL(const KZMODEL&) = delete;
    KZMODEL& operator=(const KZMODEL&) = delete;

    string_crc name_hash = 0;
    int32_t mesh_count = 0;
    KZMODEL_MESH* meshes = nullptr;
    int32_t blend_weight_count = 0;
    // bone_count and pivots; the pivots are owned.
    KZMODEL_SKIN skin;
    KZSCENE_TEXTURE_BINDINGS textures{};
};

// Builds the model from its description: "Mesh" (a list of {"Material": name,
// "Bone": index}), "Bone" (a list of pivots), "BlendWeights" (a count) and
// "Texture" (texture slots). 0 when a mesh names a material the scene lacks
// or a bone beyond the model's, or memory runs out (what was built stays for
// the destructor).
int KZModel_Build(KZMODEL* model, const JSON_VALUE_NODE* node, KZSCENE_MATERIAL* materials, int32_t material_count,
                  KZHEAPINTERFACE* heap);
