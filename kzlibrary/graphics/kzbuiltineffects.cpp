#include "kzlibrary/graphics/kzbuiltineffects.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/effect/kzeffect.h"
#include "kzlibrary/effect/kzeffectpackage.h"
#include "kzlibrary/graphics/kzdisplaylist_copies.h"
#include "kzlibrary/graphics/kzformattable.h"
#include "kzlibrary/graphics/kztexture.h"
#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"
#include "kzlibrary/core/kzstringcrc_const.h"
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

struct BUILT_EFFECT {
    KZEFFECTPACKAGE package;
    KZEFFECT_BINDING binding{};
};

// Built effects live until the process ends: draws recorded on any thread
// may still point at them.
struct BUILTIN_STATE {
    BUILT_EFFECT* built[kEffectCount] = {};
    bool failed[kEffectCount] = {};
    KZCRITICALSECTION lock;
    BUILTIN_STATE() { KZCriticalSection_Init(&lock); }
};

BUILTIN_STATE& State() {
    static BUILTIN_STATE* state = new BUILTIN_STATE;
    return *state;
}

const char* NameOf(int32_t index) {
    if (index < 0 || index >= kEffectCount) return nullptr;
    return index < KZBUILTIN_DISPLAYLIST_EFFECT_COUNT ? kDisplayListNames[index]
                                                      : kPrimNames[index - KZBUILTIN_DISPLAYLIST_EFFECT_COUNT];
}

BUILT_EFFECT* Build(const char* name) {
    const KZEMBEDDED_PACKAGE* embedded = KZEmbeddedPackage_Find(name);
    if (!embedded) {
        std::fprintf(stderr, "built-in effect %s: not carried by this program\n", name);
        return nullptr;
    }
    auto* built = new (std::nothrow) BUILT_EFFECT;
    if (!built) return nullptr;
    const KZRESULT loaded = built->package.Load(embedded->data, embedded->size);
    const JSON_VALUE_NODE* description = built->package.GetDescription();
    KZEFFECT* effects[1] = {&built->package.effect};
    const KZEFFECT_LIST list{effects, 1, &description};
    if (loaded != KZRESULT_SUCCESS ||
        !KZEffectBinding_InitFromDescription(&built->binding, description, nullptr, &list)) {
        std::fprintf(stderr, "built-in effect %s: its package does not build (0x%08x)\n", name, loaded);
        delete built;
        return nullptr;
    }
    return built;
}

BUILT_EFFECT* Get(int32_t index) {
    const char* name = NameOf(index);
    if (!name) return nullptr;
    BUILTIN_STATE& state = State();
    KZSCOPEDLOCK hold(&state.lock);
    if (!state.built[index] && !state.failed[index]) {
        state.built[index] = Build(name);
        // A broken package is not tried (and reported) again.
        state.failed[index] = state.built[index] == nullptr;
    }
    return state.built[index];
}

KZEFFECT_BINDING* BindingOf(BUILT_EFFECT* built) { return built ? &built->binding : nullptr; }

}  // namespace

const char* KZBuiltinEffects_GetDisplayListName(int32_t effect) {
    return effect >= 0 && effect < KZBUILTIN_DISPLAYLIST_EFFECT_COUNT ? kDisplayListNames[effect] : nullptr;
}

const char* KZBuiltinEffects_GetPrimName(int32_t binding) {
    return binding >= 0 && binding < KZBUILTIN_PRIM_EFFECT_COUNT ? kPrimNames[binding] : nullptr;
}

KZEFFECT_BINDING* KZBuiltinEffects_GetDisplayListBinding(int32_t effect) {
    if (effect < 0 || effect >= KZBUILTIN_DISPLAYLIST_EFFECT_COUNT) return nullptr;
    return BindingOf(Get(effect));
}

KZEFFECT_BINDING* KZBuiltinEffects_GetPrimBinding(int32_t binding) {
    if (binding < 0 || binding >= KZBUILTIN_PRIM_EFFECT_COUNT) return nullptr;
    return BindingOf(Get(KZBUILTIN_DISPLAYLIST_EFFECT_COUNT + binding));
}

KZEFFECTPACKAGE* KZBuiltinEffects_GetPackage(const char* name) {
    for (int32_t i = 0; name && i < kEffectCount; ++i)
        if (std::strcmp(NameOf(i), name) == 0) {
            BUILT_EFFECT* built = Get(i);
            return built ? &built->package : nullptr;
        }
    return nullptr;
}

bool KZBuiltinEffects_SelectTechnique(KZEFFECT_BINDING* binding, string_crc technique) {
    const KZEFFECT* effect = binding && binding->block ? binding->effect : nullptr;
    int32_t chosen = -1;
    for (int32_t t = 0; effect && t < effect->technique_count; ++t)
        if (effect->techniques[t].name_hash == technique) chosen = t;
    if (chosen < 0) return false;
    for (int32_t t = 0; t < effect->technique_count; ++t) {
        const int32_t word = t == chosen ? -1 : 0;
        std::memcpy(binding->block + effect->technique_words_offset + 4 * t, &word, 4);
    }
    return true;
}

KZEFFECT_BINDING* KZTexture_GetResolveEffect(const KZTEXTURE* texture) {
    if (!texture) return nullptr;
    const uint32_t samples = texture->GetSampleCount();
    const int32_t effect = samples == 2 ? KZBUILTIN_RESOLVE_2 : samples == 4 ? KZBUILTIN_RESOLVE_4
                         : samples == 8 ? KZBUILTIN_RESOLVE_8 : -1;
    KZEFFECT_BINDING* binding = KZBuiltinEffects_GetDisplayListBinding(effect);
    const uint32_t format = static_cast<uint32_t>(texture->format);
    const bool srgb = KZFormat_GetSrgb(format) == format && KZFormat_GetLinear(format) != format;
    if (binding) KZBuiltinEffects_SelectTechnique(binding, KZStringCrcConst(srgb ? "Srgb" : "Linear"));
    return binding;
}

KZEFFECT_BINDING* KZBuiltinEffects_GetCompressEffect(uint32_t destination_format, bool high_quality) {
    const char* technique = KZTexture_GetCompressionTechnique(destination_format, high_quality);
    KZEFFECT_BINDING* binding = technique ? KZBuiltinEffects_GetDisplayListBinding(KZBUILTIN_COMPRESS) : nullptr;
    if (!binding || !KZBuiltinEffects_SelectTechnique(binding, KZString_CrcNarrow(technique, KZSTRING_WHOLE_TEXT)))
        return nullptr;
    return binding;
}

KZEFFECT_BINDING* KZBuiltinEffects_BuildEmbedded(const char* package_name) {
    return package_name ? BindingOf(Build(package_name)) : nullptr;
}

int32_t KZBuiltinEffects_BuildAll() {
    int32_t failed = 0;
    for (int32_t i = 0; i < kEffectCount; ++i) failed += Get(i) == nullptr;
    return failed;
}
