#include "kzlibrary/scene/kzmodel.h"

#include <algorithm>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/heap/kzheaparray.h"
#include "kzlibrary/kzonline/kzjson.h"
#include "kzlibrary/scene/kzscenedesc.h"
#include "kzlibrary/scene/kzscenematerial.h"

namespace {

int32_t CountOf(const JSON_VALUE_NODE* list) {
    return list && list->GetType() == JSON_VALUE_NODE::ARRAY ? list->GetChildCount() : 0;
}

bool ReadBones(KZMODEL* model, const JSON_VALUE_NODE* list, KZHEAPINTERFACE* heap) {
    const int32_t count = CountOf(list);
    if (count > 0xFFFF) return false;
    if (!count) return true;
    auto* pivots = KZHeap_AllocateZeroedArray<float[3]>(heap, count);
    if (!pivots) return false;
    const float zeros[4] = {};
    for (int32_t b = 0; b < count; ++b) {
        float pivot[4];
        list->GetChild(b)->GetVector4(pivot, zeros);
        std::copy(pivot, pivot + 3, pivots[b]);
    }
    model->skin.pivots = pivots;
    model->skin.bone_count = static_cast<uint16_t>(count);
    return true;
}

bool ReadMeshes(KZMODEL* model, const JSON_VALUE_NODE* list, KZSCENE_MATERIAL* materials, int32_t material_count,
                KZHEAPINTERFACE* heap) {
    const int32_t count = CountOf(list);
    if (!count) return true;
    model->meshes = KZHeap_AllocateZeroedArray<KZMODEL_MESH>(heap, count);
    if (!model->meshes) return false;
    model->mesh_count = count;
    for (int32_t m = 0; m < count; ++m) {
        const JSON_VALUE_NODE* mesh = list->GetChild(m);
        const char* material = mesh->GetStringByKey(KZStringCrcConst("Material"), nullptr);
        model->meshes[m].material =
            material ? KZSceneMaterial_Find(materials, material_count, KZString_CrcNarrow(material, KZCRC_MAX_TEXT_LENGTH))
                     : nullptr;
        const int32_t bone = mesh->GetIntByKey(KZStringCrcConst("Bone"), 0);
        // A mesh moved by a bone the model lacks would read past its pose.
        if (!model->meshes[m].material || bone < 0 || (bone > 0 && bone >= model->skin.bone_count)) return false;
        model->meshes[m].bone = static_cast<uint16_t>(bone);
    }
    return true;
}

}  // namespace

KZMODEL::~KZMODEL() {
    KZHeap_Free(meshes);
    KZHeap_Free(const_cast<float(*)[3]>(skin.pivots));
    KZHeap_Free(textures.entries);
}

int KZModel_Build(KZMODEL* model, const JSON_VALUE_NODE* node, KZSCENE_MATERIAL* materials, int32_t material_count,
                  KZHEAPINTERFACE* heap) {
    if (!model || !node) return 0;
    model->name_hash = node->key_hash;
    const int32_t weights = node->GetIntByKey(KZStringCrcConst("BlendWeights"), 0);
    if (weights < 0 || weights > 0xFFFF) return 0;
    model->blend_weight_count = weights;
    if (!ReadBones(model, node->FindChild(KZStringCrcConst("Bone")), heap) ||
        !ReadMeshes(model, node->FindChild(KZStringCrcConst("Mesh")), materials, material_count, heap))
        return 0;
    const JSON_VALUE_NODE* slots = node->FindChild(KZStringCrcConst("Texture"));
    return !slots || SceneDesc_ReadTextureBindings(&model->textures, slots, heap);
}
