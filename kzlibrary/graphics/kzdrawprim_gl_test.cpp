// Immediate primitives through the built-in primitive effects a material
// chooses, drawn by the OpenGL device.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "kzlibrary/graphics/kzdrawprim_gl_testing.h"

namespace {

class PrimitivesOnGl : public KZDrawPrimOnGlTest {
protected:
    void TearDown() override {
        if (texture_.device_object) texture_.Destroy();
        KZDrawPrimOnGlTest::TearDown();
    }
    // Red, green / blue, white: one texel for each quarter of the target.
    void MakeTexture(uint8_t alpha) {
        const Rgba texels[4] = {{255, 0, 0, alpha}, {0, 255, 0, alpha}, {0, 0, 255, alpha}, {255, 255, 255, alpha}};
        std::copy(std::begin(texels), std::end(texels), texels_);
        ASSERT_EQ(KZTexture_Create(&texture_, 28, 2, 2, 1, 1, 1, texels, 5, KZTEXTURE_ROLE_SAMPLED, nullptr, 0x1111, 0,
                                   __LINE__),
                  1);
    }
    // Each quarter of the target, read at its centre pixels.
    template <class Expect>
    void ForEachQuarterCentre(const std::vector<Rgba>& pixels, Expect expect) {
        ASSERT_EQ(pixels.size(), size_t(kSize) * kSize);
        for (uint32_t y = 0; y < kSize; ++y)
            for (uint32_t x = 0; x < kSize; ++x)
                expect(pixels[y * kSize + x], (y >= kSize / 2) * 2 + (x >= kSize / 2), x, y);
    }
    // A material over the texture, which asks for point sampling, so each
    // quarter shows its texel exactly.
    PRIM_MATERIAL PointMaterial(bool opaque) {
        constexpr uint32_t kPoint = 1;
        texture_.SetMinFilter(kPoint);
        texture_.SetMagFilter(kPoint);
        return PrimMaterial_Make(&texture_, opaque);
    }

    KZTEXTURE texture_;
    Rgba texels_[4];
};

TEST_F(PrimitivesOnGl, ATexturedQuadThroughTheMaterialsEffectShowsTheTexture) {
    MakeTexture(255);
    const PRIM_MATERIAL material = PointMaterial(true);
    KZEFFECT_BINDING* binding = material.GetEffect(0);
    ASSERT_NE(binding, nullptr);
    ASSERT_EQ(binding, KZBuiltinEffects_GetPrimBinding(8)) << "a plain 2-D texture";
    const std::vector<Rgba> pixels = DrawOver(0xFF000000u, [&](KZDISPLAYLIST*) { DrawQuad(binding); });
    ForEachQuarterCentre(pixels, [&](const Rgba& pixel, int quarter, uint32_t x, uint32_t y) {
        ASSERT_EQ(pixel, texels_[quarter]) << x << "," << y;
    });
}

TEST_F(PrimitivesOnGl, ABlendingMaterialMixesByTheTexturesAlphaAndAnOpaqueOneReplaces) {
    MakeTexture(128);
    for (const bool opaque : {false, true}) {
        const PRIM_MATERIAL material = PointMaterial(opaque);
        KZEFFECT_BINDING* binding = material.GetEffect(0);
        ASSERT_NE(binding, nullptr);
        const std::vector<Rgba> pixels = DrawOver(0xFF000000u, [&](KZDISPLAYLIST*) { DrawQuad(binding); });
        ForEachQuarterCentre(pixels, [&](const Rgba& pixel, int quarter, uint32_t x, uint32_t y) {
            for (int c = 0; c < 3; ++c) {
                // Over black, source alpha 128/255 keeps about half of each channel.
                const int expected = opaque ? texels_[quarter][c] : (texels_[quarter][c] * 128 + 127) / 255;
                ASSERT_NEAR(pixel[c], expected, 1) << (opaque ? "opaque " : "blending ") << x << "," << y;
            }
        });
    }
}

TEST_F(PrimitivesOnGl, AMaterialThatDrawsInNoPassLeavesTheTarget) {
    MakeTexture(255);
    PRIM_MATERIAL material = PointMaterial(true);
    material.flags &= ~PRIM_MATERIAL_ALL_PASSES;
    KZEFFECT_BINDING* binding = material.GetEffect(0);
    ASSERT_NE(binding, nullptr);
    const std::vector<Rgba> pixels = DrawOver(0xFF000000u, [&](KZDISPLAYLIST*) { DrawQuad(binding); });
    ForEachQuarterCentre(pixels, [&](const Rgba& pixel, int, uint32_t x, uint32_t y) {
        ASSERT_EQ(pixel, (Rgba{0, 0, 0, 255})) << x << "," << y;
    });
}

}  // namespace
