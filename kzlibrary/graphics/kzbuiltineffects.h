// The engine's own effects, carried in the program as effect packages: the
// display-list effects (clears, copies, resolves, conversions, mip chains,
// block compression) and the sixteen immediate-primitive effects a primitive
// material chooses from. Each is built from its package the first time it is
// asked for, once per process.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

struct KZEFFECT_BINDING;
class KZTEXTURE;
struct KZDISPLAYLIST_CLEAR_EFFECT;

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

// Queues every built-in binding with its package (KZEffectBinding_Init); the
// effects are built when the device starts; depth and stencil clears draw
// through the clear effect from then on. The screen calls it before it starts
// the device, when every package has registered.
void KZBuiltinEffects_InitAll();
// The display lists' depth and stencil clear over the clear effect.
const KZDISPLAYLIST_CLEAR_EFFECT* KZBuiltinEffects_GetClearEffect();
// The binding of an effect (queued on first use when InitAll has not run);
// null while its effect is not built (before the device started, or when the
// package is missing or broken) or for a number out of range.
KZEFFECT_BINDING* KZBuiltinEffects_GetDisplayListBinding(int32_t effect);
KZEFFECT_BINDING* KZBuiltinEffects_GetPrimBinding(int32_t binding);
// A binding of its own over any embedded effect package, kept until the
// process ends (built when the device starts); null when the program does
// not carry the package.
KZEFFECT_BINDING* KZBuiltinEffects_InitEmbedded(const char* package_name);

// The shared resolve effect for a texture of 2, 4 or 8 samples, set to its
// technique "Srgb" for an sRGB format and "Linear" otherwise; null for other
// sample counts.
KZEFFECT_BINDING* KZTexture_GetResolveEffect(const KZTEXTURE* texture);
// The compression effect set to the technique of a destination format (see
// KZTexture_GetCompressionTechnique); null for formats that are not compressed.
KZEFFECT_BINDING* KZBuiltinEffects_GetCompressEffect(uint32_t destination_format, bool high_quality);
