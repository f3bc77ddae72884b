// A primitive material's built-in effect and the values it gives it.
#include <cstdint>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/effect/kzeffect.h"
#include "kzlibrary/effect/kzeffecthandle.h"
#include "kzlibrary/graphics/kzbuiltineffects.h"
#include "kzlibrary/graphics/kzdrawprim.h"

namespace {

constexpr string_crc kDiffuse = KZStringCrcConst("Diffuse");
constexpr string_crc kColorOffset = KZStringCrcConst("ColorOffset");
constexpr string_crc kColorMatrix = KZStringCrcConst("ColorMatrix");
constexpr string_crc kColorMultiplier = KZStringCrcConst("ColorMultiplier");
constexpr string_crc kTextureSampler = KZStringCrcConst("Texture");

// Render states of target 0 and sampler states, by their number in the
// effect's state blocks.
constexpr uint32_t kAlphaBlendEnable = 0;
constexpr uint32_t kBlendOp = 8;
constexpr uint32_t kDestBlend = 32;
constexpr uint32_t kSrcBlend = 56;
constexpr uint32_t kSamplerStates[5] = {0, 1, 4, 5, 6};  // address U, V; mag, min, mip filter

// Blend factors and operation as the effect states number them. An opaque
// material blends one times the source plus zero times the target, which
// replaces the target whether or not the device's blending is on.
constexpr uint32_t kBlendOne = 2;
constexpr uint32_t kBlendZero = 1;
constexpr uint32_t kBlendSourceAlpha = 5;
constexpr uint32_t kBlendInverseSourceAlpha = 6;
constexpr uint32_t kBlendOpAdd = 1;
// Numbered as the built-in primitive effects are created.
constexpr int32_t kVertexColourEffect = 9;

constexpr float kIdentityRows[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr float kOnes[4] = {1, 1, 1, 1};

void SetVector(KZEFFECT_BINDING* binding, string_crc name, const float* values) {
    KZEffectBinding_SetParameterByName(binding, name, 0, 1, values, 4);
}

}  // namespace

void PRIM_MATERIAL::Apply(KZEFFECT_BINDING* binding) const {
    if (!binding || !binding->effect || !binding->data) return;
    binding->technique_mask = (flags & PRIM_MATERIAL_ALL_PASSES) ? -1 : 0;
    SetVector(binding, kDiffuse, diffuse);
    SetVector(binding, kColorOffset, color_offset);
    KZEffectBinding_SetStateAll(binding, kAlphaBlendEnable, Blends() ? 1u : 0u);
    KZEffectBinding_SetStateAll(binding, kSrcBlend, source_blend);
    KZEffectBinding_SetStateAll(binding, kDestBlend, destination_blend);
    KZEffectBinding_SetStateAll(binding, kBlendOp, blend_operation);
    KZEFFECT_HANDLE sampler{};
    if (KZEffectBinding_FindSampler(binding, kTextureSampler, &sampler)) {
        for (int i = 0; i < 5; ++i)
            if (sampler_values[i] != 0) KZEffectSamplerHandle_SetState(&sampler, kSamplerStates[i], sampler_values[i]);
    }
    KZEffectBinding_SetTextureByName(binding, kTextureSampler, texture);
}

KZEFFECT_BINDING* PRIM_MATERIAL::GetEffect(int use_vertex_colours) const {
    KZEFFECT_BINDING* binding = KZBuiltinEffects_GetPrimBinding(static_cast<int32_t>(ChooseEffect(use_vertex_colours)));
    Apply(binding);
    KZEffectBinding_SetParameterMatricesByName(binding, kColorMatrix, 0, 1, kIdentityRows);
    return binding;
}

KZEFFECT_BINDING* PRIM_MATERIAL::GetEffectWithColorMatrix(const float* matrix_rows, const float* offset) const {
    KZEFFECT_BINDING* binding =
        KZBuiltinEffects_GetPrimBinding(static_cast<int32_t>(ChooseEffectWithColorMatrix(matrix_rows, offset)));
    Apply(binding);
    KZEffectBinding_SetParameterMatricesByName(binding, kColorMatrix, 0, 1, matrix_rows ? matrix_rows : kIdentityRows);
    SetVector(binding, kColorMultiplier, kOnes);
    if (offset) SetVector(binding, kColorOffset, offset);
    return binding;
}

KZEFFECT_BINDING* PRIM_MATERIAL::GetVertexColourEffect() const {
    KZEFFECT_BINDING* binding = KZBuiltinEffects_GetPrimBinding(kVertexColourEffect);
    Apply(binding);
    return binding;
}

PRIM_MATERIAL PrimMaterial_Make(KZTEXTURE* texture, bool opaque) {
    PRIM_MATERIAL material{};
    material.texture = texture;
    material.flags = PRIM_MATERIAL_ALL_PASSES;
    for (float& channel : material.diffuse) channel = 1.0f;
    material.source_blend = opaque ? kBlendOne : kBlendSourceAlpha;
    material.destination_blend = opaque ? kBlendZero : kBlendInverseSourceAlpha;
    material.blend_operation = kBlendOpAdd;
    return material;
}
