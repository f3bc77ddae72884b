#include "kzlibrary/text/kzfont.h"

#include <gtest/gtest.h>

#include "kzlibrary/text/kztext_render_testing.h"

namespace {

using kztext_testing::RECORDING_RENDERER;
using kztext_testing::TEST_FONT;

constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr float kPen[4] = {0, 0, 0, 1};
const uint8_t kWhite[4] = {255, 255, 255, 255};

// Glyphs: 0 fallback (1), 1 'A' (10), 2 'B' (20), 3 space (30, no vertices),
// 4 U+00A0 (40), 5 U+3000 (50), 6 U+1E9E (60), 7 U+00DF (70), 8 'i' (80),
// 9 U+0130 (90), 10 'x' (100, page 1).
class FontTest : public ::testing::Test {
protected:
    FontTest() : fixture({1, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}) {
        const kzwchar characters[] = {u'A', u'B', u' ', 0xA0, 0x3000, 0x1E9E, 0xDF, u'i', 0x130, u'x'};
        for (uint16_t g = 1; g <= 10; ++g) fixture.Map(characters[g - 1], g);
        fixture.NoVertices(3);
        fixture.Page(10, 1);
    }
    float Measure(const char16_t* text, uint32_t mode = 0, float tracking = 0) {
        return KZFont_MeasureRun(&fixture.font, text, mode, 64, tracking);
    }
    float Draw(const char16_t* text, uint32_t mode = 0, const uint8_t* colour = kWhite, float word_spacing = 0) {
        return KZFont_DrawRun(&fixture.font, text, 64, kPen, kIdentity, mode, colour, 0, word_spacing, 0);
    }
    RECORDING_RENDERER renderer;
    TEST_FONT fixture;
};

TEST_F(FontTest, CaseModesPickTheMappedGlyph) {
    const kzwchar sharp_s[] = {0xDF, 0};
    const kzwchar dotted_i[] = {0x130, 0};
    EXPECT_EQ(Measure(sharp_s, 0), 70);
    EXPECT_EQ(Measure(sharp_s, 1), 60);  // U+00DF draws as U+1E9E in upper case
    EXPECT_EQ(Measure(dotted_i, 2), 80);  // U+0130 draws as "i" in lower case
    EXPECT_EQ(Measure(u"x", 1), 1);       // "X" has no glyph: the fallback
    Draw(sharp_s, 1);
    EXPECT_EQ(renderer.FirstVertices(), (std::vector<uint32_t>{1006}));
}

TEST_F(FontTest, CharactersBeyondTheMapUseGlyphZero) {
    TEST_FONT small({5, 7}, 0x80);
    small.Map(u'A', 1);
    const kzwchar far_away[] = {0x4E00, u'A', 0};
    EXPECT_EQ(KZFont_MeasureRun(&small.font, far_away, 0, 8, 0), 12);
    // A bias that wraps moves the character into the map.
    small.font.character_bias = static_cast<uint16_t>(u'A' - 0x4E00);
    EXPECT_EQ(KZFont_MeasureRun(&small.font, far_away, 0, 1, 0), 7);
}

TEST_F(FontTest, MeasureStopsAtCountOrZeroAndAddsTracking) {
    EXPECT_EQ(KZFont_MeasureRun(&fixture.font, u"ABAB", 0, 2, 0), 30);
    EXPECT_EQ(Measure(u"AB", 0, 2.5f), 35);
    EXPECT_EQ(Measure(u""), 0);
    fixture.font.scale = 2;
    EXPECT_EQ(Measure(u"AB"), 60);
}

TEST_F(FontTest, KerningIsCountedInEightByteUnitsAndScaledOnce) {
    fixture.Kern(2, {{u'A', 99}});
    fixture.Kern(1, {{u'A', 100}, {u'B', -4}});
    fixture.font.scale = 0.5f;
    EXPECT_EQ(Measure(u"AB"), (10 - 4 + 20) * 0.5f);
    EXPECT_EQ(Measure(u"AA"), (10 + 100 + 10) * 0.5f);
    EXPECT_EQ(Draw(u"AB"), (10 - 4 + 20) * 0.5f);
    ASSERT_EQ(renderer.draws.size(), 2u);
    // The second glyph sits at the kerned offset along the scaled first axis.
    EXPECT_FLOAT_EQ(renderer.draws[1].matrix[9], 6 * 0.5f);
    EXPECT_FLOAT_EQ(renderer.draws[1].matrix[0], 0.5f);
}

TEST_F(FontTest, WordSpacingOnlyAfterTheThreeSpaces) {
    const kzwchar spaces[] = {u' ', 0xA0, 0x3000, u'A', u'B', 0};
    EXPECT_EQ(Draw(spaces, 0, kWhite, 1000), 30 + 40 + 50 + 10 + 20 + 3000);
}

TEST_F(FontTest, EmptyGlyphsAndZeroAlphaAdvanceWithoutDrawing) {
    EXPECT_EQ(Draw(u"A B"), 60);
    EXPECT_EQ(renderer.FirstVertices(), (std::vector<uint32_t>{1001, 1002}));
    EXPECT_FLOAT_EQ(renderer.draws[1].matrix[9], 40);

    renderer.draws.clear();
    const uint8_t clear[4] = {255, 255, 255, 0};
    EXPECT_EQ(Draw(u"AB", 0, clear), 30);
    EXPECT_TRUE(renderer.draws.empty());
    EXPECT_EQ(renderer.log.back(), "clear");
}

TEST_F(FontTest, MaterialChoice) {
    // Softness selects the normal material and passes the softness.
    KZFont_DrawRun(&fixture.font, u"A", 1, kPen, kIdentity, 0, nullptr, 0, 0, 0.25f);
    EXPECT_EQ(renderer.bound_material, &fixture.normal_material);
    EXPECT_EQ((renderer.floats[{&fixture.normal_material, KZTEXT_MATERIAL::Softness}]), std::vector<float>{0.25f});
    EXPECT_EQ(renderer.draws.back().first_vertex, 100u);

    // Without softness the alternative material, unless the target is a plain one.
    Draw(u"A");
    EXPECT_EQ(renderer.bound_material, &fixture.alternative_material);
    renderer.target_known = true;
    renderer.target_flags = 0x1;
    Draw(u"A");
    EXPECT_EQ(renderer.bound_material, &fixture.normal_material);
    EXPECT_EQ((renderer.floats[{&fixture.normal_material, KZTEXT_MATERIAL::Softness}]), std::vector<float>{0});
    renderer.target_flags = 0x2000;
    Draw(u"A");
    EXPECT_EQ(renderer.bound_material, &fixture.alternative_material);
    EXPECT_EQ((renderer.colours[{&fixture.alternative_material, KZTEXT_MATERIAL::Colour}]),
              std::vector<uint8_t>(kWhite, kWhite + 4));
}

TEST_F(FontTest, NormalMaterialRebindsPagesOnlyWhenTheyChange) {
    renderer.target_known = true;
    Draw(u"AAxxA");
    EXPECT_EQ(renderer.bound_textures,
              (std::vector<KZTEXTURE*>{fixture.pages_[0], fixture.pages_[1], fixture.pages_[0]}));
}

TEST_F(FontTest, GlyphMatrixFollowsPenTransformAndBaseline) {
    const float transform[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
    const float pen[4] = {1, 2, 3, 1};
    fixture.font.baseline_mode = 0;
    fixture.font.baseline = 4;
    fixture.font.scale = 0.5f;
    KZFont_DrawRun(&fixture.font, u"AB", 2, pen, transform, 0, nullptr, 0, 0, 0);
    ASSERT_EQ(renderer.draws.size(), 2u);
    const float* first = renderer.draws[0].matrix;
    EXPECT_FLOAT_EQ(first[0], 1);                    // first axis × scale
    EXPECT_FLOAT_EQ(first[4], 1.5f);                 // second axis × scale
    EXPECT_FLOAT_EQ(first[9], 5 + 1 * 2);            // x: translation + pen x along the first axis
    EXPECT_FLOAT_EQ(first[10], 6 + 2 * 3 + 4 * 0.5f * 3);  // y: + pen y, + scaled baseline along the second
    EXPECT_FLOAT_EQ(first[11], 7 + 3);
    EXPECT_FLOAT_EQ(renderer.draws[1].matrix[9], first[9] + 10 * 1);  // offset along the scaled axis
}

TEST_F(FontTest, CallbackSeesEachGlyphAndMayMoveIt) {
    struct SEEN {
        std::vector<float> offsets;
    } seen;
    auto callback = [](void* user, float offset, float matrix[12], void*, const uint8_t*, float) {
        static_cast<SEEN*>(user)->offsets.push_back(offset);
        matrix[10] += 100;
    };
    fixture.font.scale = 2;
    KZFont_DrawRun(&fixture.font, u"AB", 2, kPen, kIdentity, 0, nullptr, 0, 0, 0, callback, &seen);
    EXPECT_EQ(seen.offsets, (std::vector<float>{0, 20}));
    EXPECT_FLOAT_EQ(renderer.draws[0].matrix[10], 100);
}

TEST_F(FontTest, VerticalExtentsAndMetrics) {
    EXPECT_EQ(KZFont_MeasureRunTop(&fixture.font, u"AB B", 0, 8), 2);
    EXPECT_EQ(KZFont_MeasureRunBottom(&fixture.font, u"AB", 0, 8), -1);
    EXPECT_EQ(KZFont_MeasureRunTop(&fixture.font, u"", 0, 8), 0);
    EXPECT_EQ(KZFont_MeasureRunTop(&fixture.font, u" ", 0, 8), 0);  // no normal draw entry
    fixture.font.ascent = 10;
    fixture.font.descent = -3;
    fixture.font.baseline = 8;
    fixture.font.line_height = 14;
    KZFont_SetScale(&fixture.font, 0.5f);
    EXPECT_EQ(KZFont_GetAscent(&fixture.font), 5);
    EXPECT_EQ(KZFont_GetDescent(&fixture.font), -1.5f);
    EXPECT_EQ(KZFont_GetBaseline(&fixture.font), 4);
    EXPECT_EQ(KZFont_GetLineHeight(&fixture.font), 7);
}

TEST_F(FontTest, WithoutRendererDrawingStillAdvances) {
    KZText_SetRenderer(nullptr);
    EXPECT_EQ(Draw(u"AB"), 30);
    KZText_SetRenderer(&renderer);
    EXPECT_TRUE(renderer.draws.empty());
}

TEST(FontCaseTables, ChangedCodeUnitCounts) {
    for (uint32_t mode : {1u, 2u}) {
        const uint16_t* table = KZFont_GetCaseTable(mode);
        int changed = 0;
        for (uint32_t c = 0; c < 0x10000; ++c) changed += table[c] != c;
        EXPECT_EQ(changed, mode == 1 ? 1029 : 1020);
    }
    EXPECT_EQ(KZFont_GetCaseTable(0), nullptr);
    EXPECT_EQ(KZFont_GetCaseTable(1)[0xDF], 0x1E9E);
    EXPECT_EQ(KZFont_GetCaseTable(2)[0x130], 0x69);
}

}  // namespace
