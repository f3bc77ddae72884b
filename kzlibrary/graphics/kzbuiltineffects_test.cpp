#include "kzlibrary/graphics/kzbuiltineffects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/effect/kzeffect.h"
#include "kzlibrary/effect/kzeffectpackage.h"
#include "kzlibrary/zip/kzembeddedpackage.h"

namespace {

constexpr string_crc H(const char* text) { return KZStringCrcConst(text); }

std::vector<const char*> AllNames() {
    std::vector<const char*> names;
    for (int32_t i = 0; i < KZBUILTIN_DISPLAYLIST_EFFECT_COUNT; ++i) names.push_back(KZBuiltinEffects_GetDisplayListName(i));
    for (int32_t i = 0; i < KZBUILTIN_PRIM_EFFECT_COUNT; ++i) names.push_back(KZBuiltinEffects_GetPrimName(i));
    return names;
}

TEST(BuiltinEffects, EveryPackageIsCarriedAndBuildsWithCodeForEveryStage) {
    EXPECT_EQ(KZBuiltinEffects_BuildAll(), 0);
    for (const char* name : AllNames()) {
        ASSERT_NE(name, nullptr);
        const KZEMBEDDED_PACKAGE* embedded = KZEmbeddedPackage_Find(name);
        ASSERT_NE(embedded, nullptr) << name;
        EXPECT_GT(embedded->size, 22u) << name;
        KZEFFECTPACKAGE* package = KZBuiltinEffects_GetPackage(name);
        ASSERT_NE(package, nullptr) << name;
        EXPECT_EQ(package->effect.name_hash, H(name));
        ASSERT_GT(package->effect.pass_count, 0) << name;
        for (int32_t p = 0; p < package->effect.pass_count; ++p) {
            const KZEFFECT_PASS& pass = package->effect.passes[p];
            // Either a draw (vertex and pixel stages) or a dispatch.
            EXPECT_TRUE(pass.stage_mask == 0x11 || pass.stage_mask == 0x20) << name << " " << int(pass.stage_mask);
            for (int stage = 0; stage < KZEFFECT_STAGE_COUNT; ++stage) {
                if (pass.stage_mask & (1u << stage)) EXPECT_GT(pass.stages[stage].code_size, 0u) << name;
            }
        }
    }
}

TEST(BuiltinEffects, OutOfRangeNumbersHaveNoEffect) {
    EXPECT_EQ(KZBuiltinEffects_GetDisplayListName(-1), nullptr);
    EXPECT_EQ(KZBuiltinEffects_GetDisplayListName(KZBUILTIN_DISPLAYLIST_EFFECT_COUNT), nullptr);
    EXPECT_EQ(KZBuiltinEffects_GetPrimName(KZBUILTIN_PRIM_EFFECT_COUNT), nullptr);
    EXPECT_EQ(KZBuiltinEffects_GetDisplayListBinding(KZBUILTIN_DISPLAYLIST_EFFECT_COUNT), nullptr);
    EXPECT_EQ(KZBuiltinEffects_GetPrimBinding(-1), nullptr);
    EXPECT_EQ(KZBuiltinEffects_GetPackage("KZPrim_NoSuchEffect"), nullptr);
    EXPECT_EQ(KZBuiltinEffects_GetPackage(nullptr), nullptr);
}

bool HasParameter(const KZEFFECT* effect, const char* name) { return effect->FindParameter(H(name)) != nullptr; }
bool HasTechnique(const KZEFFECT* effect, const char* name) {
    for (int32_t t = 0; t < effect->technique_count; ++t)
        if (effect->techniques[t].name_hash == H(name)) return true;
    return false;
}
bool HasSlot(const KZEFFECT* effect, const char* name) {
    for (int32_t s = 0; s < effect->slot_count; ++s)
        if (effect->slots[s].name_hash == H(name)) return true;
    return false;
}

// The names the display-list code sets on these effects.
TEST(BuiltinEffects, DisplayListEffectsOfferTheirParametersAndTechniques) {
    const KZEFFECT* clear = KZBuiltinEffects_GetDisplayListBinding(KZBUILTIN_CLEAR)->effect;
    EXPECT_TRUE(HasParameter(clear, "Depth"));
    for (int32_t resolve : {KZBUILTIN_RESOLVE_2, KZBUILTIN_RESOLVE_4, KZBUILTIN_RESOLVE_8}) {
        const KZEFFECT* effect = KZBuiltinEffects_GetDisplayListBinding(resolve)->effect;
        EXPECT_TRUE(HasTechnique(effect, "Srgb") && HasTechnique(effect, "Linear")) << resolve;
        EXPECT_TRUE(HasParameter(effect, "Offset")) << resolve;
        ASSERT_EQ(effect->slot_count, 1);
        EXPECT_EQ(effect->slots[0].packed >> 7, 2u << (resolve - KZBUILTIN_RESOLVE_2)) << "sample count";
    }
    for (int32_t copy = KZBUILTIN_COMPUTE_COPY_2D; copy <= KZBUILTIN_MIP_CHAIN_VOLUME; ++copy) {
        const KZEFFECT* effect = KZBuiltinEffects_GetDisplayListBinding(copy)->effect;
        EXPECT_TRUE(HasSlot(effect, "SourceTexture") && HasSlot(effect, "DestTexture")) << copy;
        EXPECT_TRUE(HasParameter(effect, "SourceOffset") && HasParameter(effect, "DestOffset")) << copy;
        const bool integer = copy == KZBUILTIN_COMPUTE_COPY_INTEGER_2D || copy == KZBUILTIN_COMPUTE_COPY_INTEGER_VOLUME;
        EXPECT_EQ(HasParameter(effect, "IsSrgb"), !integer) << copy;
        EXPECT_EQ(HasParameter(effect, "NumSamples"), copy == KZBUILTIN_COMPUTE_COPY_MULTISAMPLED) << copy;
    }
    const KZEFFECT* compress = KZBuiltinEffects_GetDisplayListBinding(KZBUILTIN_COMPRESS)->effect;
    for (const char* technique : {"BC1", "BC1_HQ", "BC2", "BC2_HQ", "BC3", "BC3_HQ", "BC4", "BC5"})
        EXPECT_TRUE(HasTechnique(compress, technique)) << technique;
}

TEST(BuiltinEffects, PrimitiveEffectsTakeTheMaterialParameters) {
    for (int32_t i = 0; i < KZBUILTIN_PRIM_EFFECT_COUNT; ++i) {
        const KZEFFECT_BINDING* binding = KZBuiltinEffects_GetPrimBinding(i);
        ASSERT_NE(binding, nullptr) << i;
        EXPECT_TRUE(HasParameter(binding->effect, "Diffuse") && HasParameter(binding->effect, "ColorOffset")) << i;
        EXPECT_EQ(HasSlot(binding->effect, "Texture"), i != 9) << i;
        // Diffuse starts white, so an untouched material leaves colours alone.
        const KZEFFECT_PARAMETER* diffuse = binding->effect->FindParameter(H("Diffuse"));
        float rgba[4];
        std::memcpy(rgba, binding->block + diffuse->offset, sizeof rgba);
        EXPECT_EQ(rgba[0] + rgba[1] + rgba[2] + rgba[3], 4.0f) << i;
    }
    for (int32_t matrix : {0, 15})
        EXPECT_TRUE(HasParameter(KZBuiltinEffects_GetPrimBinding(matrix)->effect, "ColorMatrix")) << matrix;
}

TEST(EmbeddedPackage, FindsByNameAndKeepsTheFirstOfTwoNames) {
    static const unsigned char first_bytes[] = {1, 2, 3};
    static const unsigned char second_bytes[] = {4};
    static KZEMBEDDED_PACKAGE first{"EmbeddedPackageTestTwice", first_bytes, 3, 0, 1, nullptr};
    static KZEMBEDDED_PACKAGE second{"EmbeddedPackageTestTwice", second_bytes, 1, 0, 2, nullptr};
    EXPECT_TRUE(KZEmbeddedPackage_Register(&first));
    EXPECT_TRUE(KZEmbeddedPackage_Register(&second));
    EXPECT_TRUE(KZEmbeddedPackage_Register(&first));  // once is enough
    EXPECT_EQ(KZEmbeddedPackage_Find("EmbeddedPackageTestTwice"), &first);
    EXPECT_EQ(KZEmbeddedPackage_Find("EmbeddedPackageTestNever"), nullptr);
    EXPECT_EQ(KZEmbeddedPackage_Find(nullptr), nullptr);
    EXPECT_FALSE(KZEmbeddedPackage_Register(nullptr));
}

}  // namespace
