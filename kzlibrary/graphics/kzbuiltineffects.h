// The engine's own effects, carried in the program as effect packages: the
// display-list effects (clears, copies, resolves, conversions, mip chains,
// block compression) and the sixteen immediate-primitive effects a primitive
// material chooses from. Each is built from its package the first time it is
// asked for, once per process.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

struct KZEFFECT_BINDING;
class KZEFFECTPACKAGE;
class KZTEXTURE;

enum KZBUILTIN_DISPLAYLIST_EFFECT : int32_t
{
    KZBUILTIN_CLEAR = 0,              // depth and stencil only; parameter "Depth"
    KZBUILTIN_CLEAR_COLOR,
    KZBUILTIN_COPY,
    KZBUILTIN_COPY_ARRAY,
    KZBUILTIN_COPY_DEPTH,
    KZBUILTIN_COPY_MULTISAMPLED,
    KZBUILTIN_RESOLVE_2,              // techniques "Srgb" and "Linear"
    KZBUILTIN_RESOLVE_4,
    KZBUILTIN_RESOLVE_8,
    KZBUILTIN_RESOLVE_DEPTH_2,
    KZBUILTIN_RESOLVE_DEPTH_4,
    KZBUILTIN_RESOLVE_DEPTH_8,
    KZBUILTIN_COMPUTE_COPY_2D,
    KZBUILTIN_COMPUTE_COPY_VOLUME,
    KZBUILTIN_COMPUTE_COPY_INTEGER_2D,
    KZBUILTIN_COMPUTE_COPY_INTEGER_VOLUME,
    KZBUILTIN_COMPUTE_COPY_MULTISAMPLED,
    KZBUILTIN_MIP_CHAIN_2D,
    KZBUILTIN_MIP_CHAIN_VOLUME,
    KZBUILTIN_MIP_CHAIN_DRAW,
    KZBUILTIN_COMPRESS,               // techniques "BC1", "BC1_HQ" ... "BC5"
    KZBUILTIN_DISPLAYLIST_EFFECT_COUNT
};
static_assert(KZBUILTIN_DISPLAYLIST_EFFECT_COUNT == 21);

constexpr int32_t KZBUILTIN_PRIM_EFFECT_COUNT = 16;

// The package names, or null outside the ranges.
const char* KZBuiltinEffects_GetDisplayListName(int32_t effect);
const char* KZBuiltinEffects_GetPrimName(int32_t binding);

// The binding of an effect, built on first use; null when the package is
// missing or does not build (reported once) or the number is out of range.
KZEFFECT_BINDING* KZBuiltinEffects_GetDisplayListBinding(int32_t effect);
KZEFFECT_BINDING* KZBuiltinEffects_GetPrimBinding(int32_t binding);
// The package behind a built binding (its effect and shader files), or null.
KZEFFECTPACKAGE* KZBuiltinEffects_GetPackage(const char* name);

// Builds the binding of any embedded effect package (kept until the process
// ends); null, reported, when the package is missing or does not build.
KZEFFECT_BINDING* KZBuiltinEffects_BuildEmbedded(const char* package_name);

// Writes float elements of a parameter of the binding's block in row order;
// false when the effect has no such parameter (nothing written).
bool KZBuiltinEffects_SetFloats(KZEFFECT_BINDING* binding, string_crc name, const float* values, uint32_t count);
// Makes the technique the one that draws (the others draw nothing); false,
// changing nothing, when the effect has no such technique.
bool KZBuiltinEffects_SelectTechnique(KZEFFECT_BINDING* binding, string_crc technique);

// The shared resolve effect for a texture of 2, 4 or 8 samples, set to its
// technique "Srgb" for an sRGB format and "Linear" otherwise; null for other
// sample counts.
KZEFFECT_BINDING* KZTexture_GetResolveEffect(const KZTEXTURE* texture);
// The compression effect set to the technique of a destination format (see
// KZTexture_GetCompressionTechnique); null for formats that are not compressed.
KZEFFECT_BINDING* KZBuiltinEffects_GetCompressEffect(uint32_t destination_format, bool high_quality);

// Builds every built-in effect now (when the device is ready, so the first
// frame does not pay for it); the number that failed.
int32_t KZBuiltinEffects_BuildAll();
