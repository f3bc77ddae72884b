#include "kzlibrary/graphics/kzbuiltineffects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/effect/kzeffect.h"
#include "kzlibrary/effect/kzeffecthandle.h"
#include "kzlibrary/graphics/kzdisplaylist.h"
#include "kzlibrary/graphics/kzdrawprim.h"
#include "kzlibrary/graphics/kztexture.h"
#include "kzlibrary/zip/kzembeddedpackage.h"

namespace {

constexpr string_crc H(const char* text) { return KZStringCrcConst(text); }

std::vector<const char*> AllNames() {
    std::vector<const char*> names;
    for (int32_t i = 0; i < KZBUILTIN_DISPLAYLIST_EFFECT_COUNT; ++i) names.push_back(KZBuiltinEffects_GetDisplayListName(i));
    for (int32_t i = 0; i < KZBUILTIN_PRIM_EFFECT_COUNT; ++i) names.push_back(KZBuiltinEffects_GetPrimName(i));
    return names;
}

// The bindings are queued before the device starts and built when it does.
class BuiltinEffects : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        KZBuiltinEffects_InitAll();
        KZEffect_CreateDeviceObjects();
    }
};

KZEFFECT_BINDING* BindingNamed(const char* name) {
    for (int32_t i = 0; i < KZBUILTIN_DISPLAYLIST_EFFECT_COUNT; ++i)
        if (std::strcmp(KZBuiltinEffects_GetDisplayListName(i), name) == 0) return KZBuiltinEffects_GetDisplayListBinding(i);
    for (int32_t i = 0; i < KZBUILTIN_PRIM_EFFECT_COUNT; ++i)
        if (std::strcmp(KZBuiltinEffects_GetPrimName(i), name) == 0) return KZBuiltinEffects_GetPrimBinding(i);
    return nullptr;
}

TEST_F(BuiltinEffects, EveryPackageIsCarriedAndBuildsWithCodeForEveryStage) {
    for (const char* name : AllNames()) {
        ASSERT_NE(name, nullptr);
        const KZEMBEDDED_PACKAGE* embedded = KZEmbeddedPackage_Find(name);
        ASSERT_NE(embedded, nullptr) << name;
        EXPECT_GT(embedded->size, 22u) << name;
        const KZEFFECT_BINDING* binding = BindingNamed(name);
        ASSERT_NE(binding, nullptr) << name;
        const KZEFFECT* effect = binding->effect;
        EXPECT_EQ(effect->name_hash, H(name));
        ASSERT_GT(effect->pass_count, 0) << name;
        for (int32_t p = 0; p < effect->pass_count; ++p) {
            const KZEFFECT_PASS& pass = effect->passes[p];
            // Either a draw (vertex and pixel stages) or a dispatch.
            EXPECT_TRUE(pass.stage_mask == 0x11 || pass.stage_mask == 0x20) << name << " " << int(pass.stage_mask);
            for (int stage = 0; stage < KZEFFECT_STAGE_COUNT; ++stage) {
                if (!(pass.stage_mask & (1u << stage))) continue;
                EXPECT_GT(pass.stages[stage].code_size, 0u) << name;
            }
        }
    }
}

TEST_F(BuiltinEffects, OutOfRangeNumbersHaveNoEffect) {
    EXPECT_EQ(KZBuiltinEffects_GetDisplayListName(-1), nullptr);
    EXPECT_EQ(KZBuiltinEffects_GetDisplayListName(KZBUILTIN_DISPLAYLIST_EFFECT_COUNT), nullptr);
    EXPECT_EQ(KZBuiltinEffects_GetPrimName(KZBUILTIN_PRIM_EFFECT_COUNT), nullptr);
    EXPECT_EQ(KZBuiltinEffects_GetDisplayListBinding(KZBUILTIN_DISPLAYLIST_EFFECT_COUNT), nullptr);
    EXPECT_EQ(KZBuiltinEffects_GetPrimBinding(-1), nullptr);
    EXPECT_EQ(KZBuiltinEffects_InitEmbedded("KZPrim_NoSuchEffect"), nullptr);
    EXPECT_EQ(KZBuiltinEffects_InitEmbedded(nullptr), nullptr);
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
TEST_F(BuiltinEffects, DisplayListEffectsOfferTheirParametersAndTechniques) {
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

float FloatOf(const KZEFFECT_BINDING* binding, const char* name, uint32_t element = 0) {
    const KZEFFECT_PARAMETER* parameter = binding->effect->FindParameter(H(name));
    float value = 0;
    std::memcpy(&value, binding->data + parameter->offset + 4 * element, 4);
    return value;
}

// What a depth-only clear asks of the clear effect reaches its binding.
TEST_F(BuiltinEffects, ClearEffectTakesTheDepthAndTheClearStates) {
    const KZDISPLAYLIST_CLEAR_EFFECT* clear = KZBuiltinEffects_GetClearEffect();
    KZEFFECT_BINDING* binding = KZBuiltinEffects_GetDisplayListBinding(KZBUILTIN_CLEAR);
    ASSERT_EQ(clear->effect, binding);
    clear->set_parameter(clear->effect, H("Depth"), 0.25f);
    EXPECT_EQ(FloatOf(binding, "Depth"), 0.25f);
    const KZEFFECT_PASS_DATA* states = KZEffectBinding_GetPassStates(binding, &binding->effect->passes[0]);
    for (uint32_t state : {91u, 93u, 97u}) {
        clear->set_render_state(clear->effect, state, 7);
        EXPECT_EQ(states->states[state], 7u) << state;
        clear->set_render_state(clear->effect, state, 0);
        EXPECT_EQ(states->states[state], 0u) << state;
    }
}

TEST_F(BuiltinEffects, PrimitiveEffectsTakeTheMaterialParameters) {
    for (int32_t i = 0; i < KZBUILTIN_PRIM_EFFECT_COUNT; ++i) {
        const KZEFFECT_BINDING* binding = KZBuiltinEffects_GetPrimBinding(i);
        ASSERT_NE(binding, nullptr) << i;
        EXPECT_TRUE(HasParameter(binding->effect, "Diffuse") && HasParameter(binding->effect, "ColorOffset")) << i;
        EXPECT_EQ(HasSlot(binding->effect, "Texture"), i != 9) << i;
        // Diffuse starts white, so an untouched material leaves colours alone.
        const KZEFFECT_PARAMETER* diffuse = binding->effect->FindParameter(H("Diffuse"));
        float rgba[4];
        std::memcpy(rgba, binding->data + diffuse->offset, sizeof rgba);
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

namespace {


int32_t TechniqueWord(const KZEFFECT_BINDING* binding, const char* name) {
    for (int32_t t = 0; t < binding->effect->technique_count; ++t)
        if (binding->effect->techniques[t].name_hash == H(name)) {
            int32_t word;
            std::memcpy(&word, binding->data + binding->effect->techniques[t].enable_offset, 4);
            return word;
        }
    return 1;
}

// A texture record shaped by hand: only the fields the choices read.
void Shape(KZTEXTURE* texture, int32_t format, uint32_t kind, uint32_t samples, uint8_t array_size = 1) {
    texture->format = format;
    texture->state = (kind << KZTEXTURE_STATE_KIND_SHIFT) | ((samples - 1) << KZTEXTURE_STATE_SAMPLES_SHIFT);
    texture->array_size = array_size;
    texture->sample_quality = 0;
}

// The effect a material chooses reads its texture as the texture is shaped.
TEST_F(BuiltinEffects, PrimMaterialTheChosenEffectSamplesTheTextureItsShapeNeeds) {
    struct Case {
        uint32_t kind, samples;
        uint8_t array_size;
        uint32_t flags;
        uint32_t slot_dimension;
    } cases[] = {
        {KZTEXTURE_KIND_2D, 1, 1, 0, 4},
        {KZTEXTURE_KIND_2D_MS, 2, 1, 0, 6},
        {KZTEXTURE_KIND_2D_MS, 4, 1, 0, 6},
        {KZTEXTURE_KIND_2D_MS, 8, 1, 0, 6},
        {KZTEXTURE_KIND_2D_ARRAY, 1, 4, 0, 5},
        {KZTEXTURE_KIND_2D, 1, 2, 0, 5},
        {KZTEXTURE_KIND_CUBE, 1, 1, 0, 9},
        {KZTEXTURE_KIND_CUBE, 1, 1, PRIM_MATERIAL_PREFER_PLAIN, 5},
    };
    for (const Case& c : cases) {
        KZTEXTURE texture;
        Shape(&texture, 28, c.kind, c.samples, c.array_size);
        PRIM_MATERIAL material{};
        material.texture = &texture;
        material.flags = c.flags;
        const KZEFFECT_BINDING* binding = material.GetEffect(0);
        ASSERT_NE(binding, nullptr);
        ASSERT_EQ(binding->effect->slot_count, 1);
        EXPECT_EQ((binding->effect->slots[0].packed >> 1) & 0x1F, c.slot_dimension)
            << c.kind << " " << c.samples << " " << int(c.array_size) << " " << c.flags;
    }
    PRIM_MATERIAL untextured{};
    EXPECT_EQ(untextured.GetEffect(1), KZBuiltinEffects_GetPrimBinding(8));
}

TEST_F(BuiltinEffects, PrimMaterialApplyGivesTheMaterialsColoursBlendingAndPasses) {
    KZTEXTURE texture;
        Shape(&texture, 28, KZTEXTURE_KIND_2D, 1);
    PRIM_MATERIAL material{};
    material.texture = &texture;
    material.flags = PRIM_MATERIAL_ALL_PASSES;
    const float diffuse[4] = {0.5f, 0.25f, 1.0f, 0.75f};
    const float offset[4] = {0.1f, 0.2f, 0.3f, 0.0f};
    std::memcpy(material.diffuse, diffuse, sizeof diffuse);
    std::memcpy(material.color_offset, offset, sizeof offset);
    material.source_blend = 1;  // the blend-free triple
    material.destination_blend = 2;
    material.blend_operation = 1;
    material.sampler_values[0] = 3;  // address U clamp
    KZEFFECT_BINDING* binding = material.GetEffect(1);
    ASSERT_EQ(binding, KZBuiltinEffects_GetPrimBinding(5));
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(FloatOf(binding, "Diffuse", i), diffuse[i]);
        EXPECT_EQ(FloatOf(binding, "ColorOffset", i), offset[i]);
    }
    EXPECT_EQ(binding->technique_mask, -1);
    EXPECT_EQ(KZEffectBinding_GetSamplerBlock(binding, 0)->texture, &texture);
    const KZEFFECT_PASS_DATA* states = KZEffectBinding_GetPassStates(binding, &binding->effect->passes[0]);
    EXPECT_EQ(states->states[0], 0u) << "one, zero, add draws without blending";
    EXPECT_EQ(KZEffectBinding_GetSamplerBlock(binding, 0)->states[0], 3u);

    material.flags = 0;
    material.source_blend = 5;
    material.GetEffect(1);
    EXPECT_EQ(binding->technique_mask, 0) << "a material without its pass flag draws in no pass";
    EXPECT_EQ(states->states[0], 1u);
    EXPECT_EQ(states->states[56], 5u);
}

TEST_F(BuiltinEffects, PrimMaterialColourMatrixRowsMultiplierAndOffsetAreSet) {
    KZTEXTURE texture;
        Shape(&texture, 28, KZTEXTURE_KIND_2D, 1);
    PRIM_MATERIAL material{};
    material.texture = &texture;
    float rows[16];
    for (int i = 0; i < 16; ++i) rows[i] = float(i);
    const float offset[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    KZEFFECT_BINDING* binding = material.GetEffectWithColorMatrix(rows, offset);
    ASSERT_EQ(binding, KZBuiltinEffects_GetPrimBinding(0));
    // Row r is the r-th four floats, as the shader reads it.
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(FloatOf(binding, "ColorMatrix", i), float(i)) << i;
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(FloatOf(binding, "ColorMultiplier", i), 1.0f);
        EXPECT_EQ(FloatOf(binding, "ColorOffset", i), 0.5f);
    }
    material.GetEffectWithColorMatrix(nullptr, nullptr);
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(FloatOf(binding, "ColorMatrix", i), i % 5 == 0 ? 1.0f : 0.0f) << i;
}

TEST_F(BuiltinEffects, ResolveSampleCountChoosesTheEffectAndTheFormatItsTechnique) {
    struct Case {
        int32_t format;
        uint32_t samples;
        int32_t effect;  // -1: none
        const char* technique;
    } cases[] = {
        {28, 2, KZBUILTIN_RESOLVE_2, "Linear"}, {29, 4, KZBUILTIN_RESOLVE_4, "Srgb"},
        {29, 8, KZBUILTIN_RESOLVE_8, "Srgb"},   {28, 8, KZBUILTIN_RESOLVE_8, "Linear"},
        {28, 1, -1, nullptr},                   {28, 16, -1, nullptr},
    };
    for (const Case& c : cases) {
        KZTEXTURE texture;
        Shape(&texture, c.format, KZTEXTURE_KIND_2D_MS, c.samples);
        const KZEFFECT_BINDING* binding = KZTexture_GetResolveEffect(&texture);
        if (c.effect < 0) {
            EXPECT_EQ(binding, nullptr) << c.samples;
            continue;
        }
        ASSERT_EQ(binding, KZBuiltinEffects_GetDisplayListBinding(c.effect));
        EXPECT_EQ(TechniqueWord(binding, c.technique), -1) << c.format << " " << c.samples;
        EXPECT_EQ(TechniqueWord(binding, std::strcmp(c.technique, "Srgb") ? "Srgb" : "Linear"), 0);
    }
    EXPECT_EQ(KZTexture_GetResolveEffect(nullptr), nullptr);
}

TEST_F(BuiltinEffects, CompressTheDestinationFormatSelectsTheTechnique) {
    const KZEFFECT_BINDING* bc1 = KZBuiltinEffects_GetCompressEffect(71, true);
    ASSERT_NE(bc1, nullptr);
    EXPECT_EQ(TechniqueWord(bc1, "BC1_HQ"), -1);
    EXPECT_EQ(TechniqueWord(bc1, "BC1"), 0);
    EXPECT_EQ(TechniqueWord(KZBuiltinEffects_GetCompressEffect(83, false), "BC5"), -1);
    EXPECT_EQ(TechniqueWord(bc1, "BC1_HQ"), 0);
    EXPECT_EQ(KZBuiltinEffects_GetCompressEffect(2, false), nullptr);
}

// The effect module's shutdown frees every effect it built: the built-in
// bindings are let go first and made again on their next use, never left
// pointing at freed effects.
TEST_F(BuiltinEffects, AfterTheEffectModuleShutsDownTheyAreMadeAgainOnUse) {
    ASSERT_NE(BindingNamed(KZBuiltinEffects_GetPrimName(0)), nullptr);
    KZEffect_ShutdownModule();
    KZEffect_CreateDeviceObjects();
    for (const char* name : AllNames()) {
        const KZEFFECT_BINDING* binding = BindingNamed(name);
        ASSERT_NE(binding, nullptr) << name;
        EXPECT_EQ(binding->effect->name_hash, H(name));
    }
}

}  // namespace
