// The splash material the program carries, drawn by the OpenGL device.

#include <gtest/gtest.h>

#include "common/main/main_bootscreens.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/graphics/kzdrawprim_gl_testing.h"

namespace {

class SplashMaterialOnGl : public KZDrawPrimOnGlTest {
protected:
    void TearDown() override {
        Main_BindSplashTexture(nullptr);
        if (picture_.device_object) picture_.Destroy();
        KZDrawPrimOnGlTest::TearDown();
    }
    KZTEXTURE picture_;
};

TEST_F(SplashMaterialOnGl, AtHalfFadeOverBlackTheSplashShowsHalfThePicturesColour) {
    // One texel per quarter of the target, point sampled.
    const Rgba texels[4] = {{200, 100, 50, 255}, {255, 255, 255, 255}, {10, 20, 30, 255}, {0, 128, 255, 255}};
    ASSERT_EQ(KZTexture_Create(&picture_, 28, 2, 2, 1, 1, 1, texels, 5, KZTEXTURE_ROLE_SAMPLED, nullptr, 0x2222, 0,
                               __LINE__),
              1);
    picture_.SetMinFilter(1);
    picture_.SetMagFilter(1);
    KZEFFECT_BINDING* material = Main_GetPrimMaterial();
    ASSERT_NE(material, nullptr) << "the program carries the splash material";
    Main_BindSplashTexture(&picture_);
    const float diffuse[4] = {1.0f, 1.0f, 1.0f, 0.5f};
    ASSERT_NE(KZEffectBinding_SetParameterByName(material, KZStringCrcConst("Diffuse"), 0, 1, diffuse, 4), 0);
    const std::vector<Rgba> pixels = DrawOver(0xFF000000u, [&](KZDISPLAYLIST*) { DrawQuad(material); });
    ASSERT_EQ(pixels.size(), size_t(kSize) * kSize);
    for (uint32_t y = 0; y < kSize; ++y) {
        for (uint32_t x = 0; x < kSize; ++x) {
            const Rgba& texel = texels[(y >= kSize / 2) * 2 + (x >= kSize / 2)];
            for (int c = 0; c < 3; ++c)
                ASSERT_NEAR(pixels[y * kSize + x][c], texel[c] / 2.0, 1.0) << x << "," << y << " channel " << c;
        }
    }
}

TEST_F(SplashMaterialOnGl, AtFullFadeTheSplashCoversTheTarget) {
    const Rgba texel{30, 60, 90, 255};
    ASSERT_EQ(KZTexture_Create(&picture_, 28, 1, 1, 1, 1, 1, &texel, 5, KZTEXTURE_ROLE_SAMPLED, nullptr, 0x2222, 0,
                               __LINE__),
              1);
    KZEFFECT_BINDING* material = Main_GetPrimMaterial();
    ASSERT_NE(material, nullptr);
    Main_BindSplashTexture(&picture_);
    const float diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    KZEffectBinding_SetParameterByName(material, KZStringCrcConst("Diffuse"), 0, 1, diffuse, 4);
    const std::vector<Rgba> pixels = DrawOver(0xFF0000FFu, [&](KZDISPLAYLIST*) { DrawQuad(material); });
    ASSERT_EQ(pixels.size(), size_t(kSize) * kSize);
    for (const Rgba& pixel : pixels) ASSERT_EQ(pixel, texel);
}

}  // namespace
