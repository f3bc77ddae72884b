#include "kzlibrary/graphics/kzbuiltineffects.h"

#include <cstdio>
#include <new>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/effect/kzeffect.h"
#include "kzlibrary/effect/kzeffectdraw.h"
#include "kzlibrary/effect/kzeffecthandle.h"
#include "kzlibrary/graphics/kzdisplaylist.h"
#include "kzlibrary/graphics/kzdisplaylist_copies.h"
#include "kzlibrary/graphics/kzformattable.h"
#include "kzlibrary/graphics/kztexture.h"
#include "kzlibrary/thread/kzcriticalsection.h"
#include "kzlibrary/zip/kzembeddedpackage.h"

namespace {

constexpr const char* kDisplayListNames[KZBUILTIN_DISPLAYLIST_EFFECT_COUNT] = {
    "KZDisplayList_Clear",
    "KZDisplayList_ClearColor",
    "KZDisplayList_Copy",
    "KZDisplayList_CopyArray",
    "KZDisplayList_CopyDepth",
    "KZDisplayList_CopyMultisampled",
    "KZDisplayList_Resolve2",
    "KZDisplayList_Resolve4",
    "KZDisplayList_Resolve8",
    "KZDisplayList_ResolveDepth2",
    "KZDisplayList_ResolveDepth4",
    "KZDisplayList_ResolveDepth8",
    "KZDisplayList_CopyCompute2D",
    "KZDisplayList_CopyComputeVolume",
    "KZDisplayList_CopyComputeInteger2D",
    "KZDisplayList_CopyComputeIntegerVolume",
    "KZDisplayList_CopyComputeMultisampled",
    "KZDisplayList_MipChain2D",
    "KZDisplayList_MipChainVolume",
    "KZDisplayList_MipChainDraw",
    "KZDisplayList_Compress",
};

// Numbered as a primitive material chooses them.
constexpr const char* kPrimNames[KZBUILTIN_PRIM_EFFECT_COUNT] = {
    "KZPrim_ColorMatrix",         "KZPrim_Array",      "KZPrim_Multisample8",        "KZPrim_Integer",
    "KZPrim_Multisample",         "KZPrim_VertexColor", "KZPrim_ArrayPlain",         "KZPrim_Multisample2",
    "KZPrim_Texture",             "KZPrim_Color",      "KZPrim_IntegerMultisample4", "KZPrim_IntegerMultisample2",
    "KZPrim_Cube",                "KZPrim_Multisample4", "KZPrim_IntegerMultisample8", "KZPrim_ColorMatrixCube",
};

constexpr int32_t kEffectCount = KZBUILTIN_DISPLAYLIST_EFFECT_COUNT + KZBUILTIN_PRIM_EFFECT_COUNT;

// Constant-initialised: usable from any static initialiser. The bindings
// live until the process ends, as draws recorded on any thread point at them.
KZEFFECT_BINDING g_bindings[kEffectCount];
bool g_queued[kEffectCount];

KZCRITICALSECTION* Lock() {
    static KZCRITICALSECTION lock;
    static const int ready = KZCriticalSection_Init(&lock);
    (void)ready;
    return &lock;
}

const char* NameOf(int32_t index) {
    if (index < 0 || index >= kEffectCount) return nullptr;
    return index < KZBUILTIN_DISPLAYLIST_EFFECT_COUNT ? kDisplayListNames[index]
                                                      : kPrimNames[index - KZBUILTIN_DISPLAYLIST_EFFECT_COUNT];
}

// False (reported) when the program does not carry the package.
bool InitFromPackage(KZEFFECT_BINDING* binding, const char* name) {
    const KZEMBEDDED_PACKAGE* package = KZEmbeddedPackage_Find(name);
    if (!package) {
        std::fprintf(stderr, "built-in effect %s: not carried by this program\n", name);
        return false;
    }
    KZEffectBinding_Init(binding, package->data, package->size, package->source_hash, package->line);
    return true;
}

// The effect module's shutdown frees the effects these bindings stand on:
// they are released first and made again when next asked for.
void ReleaseAll() {
    KZSCOPEDLOCK hold(Lock());
    for (int32_t i = 0; i < kEffectCount; ++i) {
        if (!g_queued[i]) continue;
        KZEffectBinding_Release(&g_bindings[i]);
        g_bindings[i] = KZEFFECT_BINDING{};
        g_queued[i] = false;
    }
}

void Queue(int32_t index) {
    if (g_queued[index]) return;
    g_queued[index] = true;
    KZEffect_AddShutdownHook(ReleaseAll);
    InitFromPackage(&g_bindings[index], NameOf(index));
}

KZEFFECT_BINDING* Get(int32_t index) {
    if (!NameOf(index)) return nullptr;
    KZSCOPEDLOCK hold(Lock());
    Queue(index);
    return g_bindings[index].effect ? &g_bindings[index] : nullptr;
}

// The depth and stencil clear through the shared clear effect.
KZEFFECT_BINDING* ClearBinding(void* effect) { return static_cast<KZEFFECT_BINDING*>(effect); }
void ClearSetParameter(void* effect, string_crc name, float value) {
    const float values[4] = {value, value, value, value};
    KZEffectBinding_SetParameterByName(ClearBinding(effect), name, 0, 1, values, 4);
}
void ClearSetRenderState(void* effect, uint32_t state, uint32_t value) {
    KZEffectBinding_SetStateAll(ClearBinding(effect), state, value);
}
// The clear is recorded into the frame's current list, which is the list
// that asks.
void ClearDraw(void* effect, KZDISPLAYLIST_COMMON*) { KZEffectBinding_DrawFullScreen(ClearBinding(effect)); }
const KZDISPLAYLIST_CLEAR_EFFECT kClearEffect = {&g_bindings[KZBUILTIN_CLEAR], ClearSetParameter, ClearSetRenderState,
                                                 ClearDraw};

}  // namespace

const KZDISPLAYLIST_CLEAR_EFFECT* KZBuiltinEffects_GetClearEffect() { return &kClearEffect; }

const char* KZBuiltinEffects_GetDisplayListName(int32_t effect) {
    return effect >= 0 && effect < KZBUILTIN_DISPLAYLIST_EFFECT_COUNT ? kDisplayListNames[effect] : nullptr;
}

const char* KZBuiltinEffects_GetPrimName(int32_t binding) {
    return binding >= 0 && binding < KZBUILTIN_PRIM_EFFECT_COUNT ? kPrimNames[binding] : nullptr;
}

void KZBuiltinEffects_InitAll() {
    KZSCOPEDLOCK hold(Lock());
    for (int32_t i = 0; i < kEffectCount; ++i) Queue(i);
    KZDisplayList_SetClearEffect(&kClearEffect);
}

KZEFFECT_BINDING* KZBuiltinEffects_GetDisplayListBinding(int32_t effect) {
    if (effect < 0 || effect >= KZBUILTIN_DISPLAYLIST_EFFECT_COUNT) return nullptr;
    return Get(effect);
}

KZEFFECT_BINDING* KZBuiltinEffects_GetPrimBinding(int32_t binding) {
    if (binding < 0 || binding >= KZBUILTIN_PRIM_EFFECT_COUNT) return nullptr;
    return Get(KZBUILTIN_DISPLAYLIST_EFFECT_COUNT + binding);
}

KZEFFECT_BINDING* KZBuiltinEffects_InitEmbedded(const char* package_name) {
    if (!package_name || !KZEmbeddedPackage_Find(package_name)) return nullptr;
    auto* binding = new (std::nothrow) KZEFFECT_BINDING{};
    if (binding) InitFromPackage(binding, package_name);
    return binding;
}

KZEFFECT_BINDING* KZTexture_GetResolveEffect(const KZTEXTURE* texture) {
    if (!texture) return nullptr;
    const uint32_t samples = texture->GetSampleCount();
    const int32_t effect = samples == 2 ? KZBUILTIN_RESOLVE_2 : samples == 4 ? KZBUILTIN_RESOLVE_4
                         : samples == 8 ? KZBUILTIN_RESOLVE_8 : -1;
    KZEFFECT_BINDING* binding = KZBuiltinEffects_GetDisplayListBinding(effect);
    const uint32_t format = static_cast<uint32_t>(texture->format);
    const bool srgb = KZFormat_GetSrgb(format) == format && KZFormat_GetLinear(format) != format;
    if (binding) KZEffectBinding_SelectTechnique(binding, KZStringCrcConst(srgb ? "Srgb" : "Linear"));
    return binding;
}

KZEFFECT_BINDING* KZBuiltinEffects_GetCompressEffect(uint32_t destination_format, bool high_quality) {
    const char* technique = KZTexture_GetCompressionTechnique(destination_format, high_quality);
    KZEFFECT_BINDING* binding = technique ? KZBuiltinEffects_GetDisplayListBinding(KZBUILTIN_COMPRESS) : nullptr;
    if (binding) KZEffectBinding_SelectTechnique(binding, KZString_CrcNarrow(technique, KZSTRING_WHOLE_TEXT));
    return binding;
}
