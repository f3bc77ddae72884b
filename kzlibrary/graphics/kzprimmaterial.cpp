// A primitive material's built-in effect and the values it gives it.
#include <cstdint>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/effect/kzeffect.h"
#include "kzlibrary/effect/kzeffect_tables.h"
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
constexpr int kAlphaBlendEnable = 0;
constexpr int kBlendOp = 8;
constexpr int kDestBlend = 32;
constexpr int kSrcBlend = 56;
constexpr int kSamplerStates[5] = {0, 1, 4, 5, 6};  // address U, V; mag, min, mip filter

constexpr float kIdentityRows[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr float kOnes[4] = {1, 1, 1, 1};

}  // namespace

// Elements in row order; false when the effect has no such parameter.
bool KZBuiltinEffects_SetFloats(KZEFFECT_BINDING* binding, string_crc name, const float* values, uint32_t count) {
    KZEFFECT_PARAMETER* parameter = binding && binding->effect ? binding->effect->FindParameter(name) : nullptr;
    if (!parameter || !binding->block || parameter->columns == 0) return false;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t offset = 0;
        if (!KZEffect_GetElementOffset(parameter, i / parameter->columns, i % parameter->columns, 0, &offset))
            return false;
        KZEffect_WriteElement(parameter, binding->block + parameter->offset + offset, values[i]);
    }
    return true;
}

void PRIM_MATERIAL::Apply(KZEFFECT_BINDING* binding) const {
    if (!binding || !binding->effect || !binding->block) return;
    binding->enable_mask = (flags & PRIM_MATERIAL_ALL_PASSES) ? -1 : 0;
    KZBuiltinEffects_SetFloats(binding, kDiffuse, diffuse, 4);
    KZBuiltinEffects_SetFloats(binding, kColorOffset, color_offset, 4);
    const KZEFFECT* effect = binding->effect;
    for (int32_t p = 0; p < effect->pass_count; ++p) {
        KZEFFECT_PASS_STATE_BLOCK* states = KZEffectBinding_GetPassStates(binding, &effect->passes[p]);
        states->states[kAlphaBlendEnable] = Blends() ? 1 : 0;
        states->states[kSrcBlend] = source_blend;
        states->states[kDestBlend] = destination_blend;
        states->states[kBlendOp] = blend_operation;
    }
    for (int32_t s = 0; s < effect->slot_count; ++s) {
        if (effect->slots[s].name_hash != kTextureSampler) continue;
        KZEFFECT_SAMPLER_BLOCK* sampler = KZEffectBinding_GetSamplerBlock(binding, s);
        for (int i = 0; i < 5; ++i)
            if (sampler_values[i] != 0) sampler->states[kSamplerStates[i]] = sampler_values[i];
    }
}

KZEFFECT_BINDING* PRIM_MATERIAL::GetEffect(int use_vertex_colours) const {
    KZEFFECT_BINDING* binding = KZBuiltinEffects_GetPrimBinding(static_cast<int32_t>(ChooseEffect(use_vertex_colours)));
    Apply(binding);
    KZBuiltinEffects_SetFloats(binding, kColorMatrix, kIdentityRows, 16);
    return binding;
}

KZEFFECT_BINDING* PRIM_MATERIAL::GetEffectWithColorMatrix(const float* matrix_rows, const float* offset) const {
    KZEFFECT_BINDING* binding =
        KZBuiltinEffects_GetPrimBinding(static_cast<int32_t>(ChooseEffectWithColorMatrix(matrix_rows, offset)));
    Apply(binding);
    KZBuiltinEffects_SetFloats(binding, kColorMatrix, matrix_rows ? matrix_rows : kIdentityRows, 16);
    KZBuiltinEffects_SetFloats(binding, kColorMultiplier, kOnes, 4);
    if (offset) KZBuiltinEffects_SetFloats(binding, kColorOffset, offset, 4);
    return binding;
}
