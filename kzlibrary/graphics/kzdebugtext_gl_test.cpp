// Debug text drawn by the OpenGL device: the text effect expands each cell
// into its glyph's quad, so the glyph's pixels show where the text was printed.
#include <gtest/gtest.h>

#include <vector>

#include "kzlibrary/effect/kzeffect.h"
#include "kzlibrary/graphics/kzdebugtext.h"
#include "kzlibrary/graphics/kzdrawprim_gl_testing.h"
#include "kzlibrary/scene/kzsceneview.h"

namespace {

class DebugTextOnGl : public KZDrawPrimOnGlTest {
protected:
    void SetUp() override {
        KZDrawPrimOnGlTest::SetUp();
        if (HasFatalFailure()) return;
        KZDebugText_InitEffect();
        KZEffect_CreateDeviceObjects();
        // The process's font texture may belong to an earlier device: draw
        // with one of this device over the same coverage.
        texels_.resize(KZDEBUGTEXT_FONT_WIDTH * KZDEBUGTEXT_FONT_HEIGHT);
        ASSERT_TRUE(KZDebugText_DecodeFont(texels_.data()));
        ASSERT_EQ(KZTexture_Create(&font_, KZDEBUGTEXT_FONT_FORMAT, KZDEBUGTEXT_FONT_WIDTH, KZDEBUGTEXT_FONT_HEIGHT, 1,
                                   1, 1, texels_.data(), 5, KZTEXTURE_ROLE_SAMPLED, nullptr, 0x4444, 0, __LINE__),
                  1);
        saved_font_ = KZDebugText_GetFontTexture();
        KZDebugText_SetFontTexture(&font_);
    }
    void TearDown() override {
        KZDebugText_SetFontTexture(saved_font_);
        if (font_.device_object) font_.Destroy();
        KZDrawPrimOnGlTest::TearDown();
    }

    KZTEXTURE font_;
    KZTEXTURE* saved_font_ = nullptr;
    std::vector<uint8_t> texels_;
};

TEST_F(DebugTextOnGl, TheLetterALightsThePixelsOfItsGlyphCell) {
    KZEFFECT_BINDING* binding = KZDebugText_GetEffect()->binding;
    ASSERT_NE(binding, nullptr);
    ASSERT_NE(binding->effect, nullptr) << "the text effect is built with the device";
    constexpr uint32_t kSide = 64;
    constexpr int kLeft = 16, kTop = 24;
    const std::vector<Rgba> pixels = DrawOverTarget(kSide, kSide, 0xFF000000u, [&](KZDISPLAYLIST* list) {
        KZSCENEVIEW view;
        KZSceneView_Init2D(&view, &target_);
        KZDisplayList_SetSceneView(list, &view);
        // 2-D views see depths from 0.95 on: the text stands at 1.
        KZDebugText_Print("A", kLeft, kTop, 1, 0xFFFFFFFFu, 0, nullptr, nullptr, KZDEBUGTEXT_KEEP_Y_AXIS, 0);
    });
    ASSERT_EQ(pixels.size(), size_t(kSide) * kSide);
    // 'A' (0x41): column 1, row 4 of the font's 16 x 16 grid of 8 x 12 glyphs.
    int glyph_pixels = 0;
    for (uint32_t y = 0; y < kSide; ++y)
        for (uint32_t x = 0; x < kSide; ++x) {
            const bool inside = int(x) >= kLeft && int(x) < kLeft + 8 && int(y) >= kTop && int(y) < kTop + 12;
            bool covered = false;
            if (inside) {
                const uint32_t u = 1 * 8 + (x - kLeft), v = 4 * 12 + (y - kTop);
                covered = texels_[v * KZDEBUGTEXT_FONT_WIDTH + u] != 0;
            }
            glyph_pixels += covered;
            const Rgba expected = covered ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 255};
            ASSERT_EQ(pixels[y * kSide + x], expected) << x << "," << y;
        }
    EXPECT_GT(glyph_pixels, 8) << "the glyph has ink";
}

}  // namespace
