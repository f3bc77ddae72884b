#include "kzlibrary/text/kztextreveal.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

#include "kzlibrary/text/kztext.h"
#include "kzlibrary/text/kztext_render_testing.h"

namespace {

using kztext_testing::RECORDING_RENDERER;
using kztext_testing::TEST_FONT;

using MATRIX = std::array<float, 12>;
using COLOUR = std::array<uint8_t, 4>;

// A glyph 10 wide placed at x = 40: axes of unit length, translation (40, 0, 0).
constexpr MATRIX kGlyph = {1, 0, 0, 0, 1, 0, 0, 0, 1, 40, 0, 0};
constexpr COLOUR kColour = {10, 20, 30, 200};

bool AxesAreZero(const MATRIX& m) {
    for (int i = 0; i < 6; ++i)
        if (m[i] != 0) return false;
    return true;
}

class RevealTest : public ::testing::Test {
protected:
    RevealTest() : fixture({1}) {
        fixture.font.height = 8;
        fixture.font.width = 6;
        text.font = &fixture.font;
        text.rect_left = 0;
        text.rect_right = 100;
        KZTextEffect_Publish(&text, 1.0f, 10.0f);
    }
    ~RevealTest() override { KZTextEffect_Publish(nullptr, 1.0f, 0.0f); }

    // Runs the callback on a glyph at glyph_x (the text's cursor at 0).
    std::pair<MATRIX, COLOUR> Apply(int32_t kind, float progress, float glyph_x) {
        text.effect_kind = kind;
        text.effect_progress = progress;
        MATRIX m = kGlyph;
        m[9] = glyph_x;
        COLOUR c = kColour;
        KZTextEffect_GlyphCallback(glyph_x, m.data(), nullptr, c.data(), 10);
        return {m, c};
    }

    TEST_FONT fixture;
    KZTEXT text;
};

TEST_F(RevealTest, KindOneAtProgressZeroHidesEveryGlyphAndShrinksItToNothing) {
    for (float x : {0.0f, 40.0f, 95.0f}) {
        const auto [m, c] = Apply(1, 0, x);
        EXPECT_TRUE(AxesAreZero(m)) << x;
        EXPECT_EQ(c[3], 0) << x;
        EXPECT_EQ(c[0], kColour[0]);  // the colour itself stays
    }
}

TEST_F(RevealTest, AtProgressOneAPassedFrontLeavesGlyphsAsTheyWere) {
    for (int32_t kind : {1, 3, 4, 5, 8, 9}) {
        const auto [m, c] = Apply(kind, 1, 40);
        if (kind == 3 || kind == 5) {  // these take the text away
            EXPECT_EQ(c[3], 0) << kind;
            continue;
        }
        for (int i = 0; i < 12; ++i) EXPECT_NEAR(m[i], kGlyph[i], 1e-4f) << kind << " " << i;
        EXPECT_EQ(c, kColour) << kind;
    }
}

TEST_F(RevealTest, KindsZeroAndAboveNineAndNoCurrentTextLeaveGlyphsUntouched) {
    for (int32_t kind : {0, 10, 255, -1}) {
        const auto [m, c] = Apply(kind, 0.5f, 40);
        EXPECT_EQ(m, kGlyph) << kind;
        EXPECT_EQ(c, kColour) << kind;
    }
    KZTextEffect_Publish(nullptr, 1.0f, 10.0f);
    const auto [m, c] = Apply(1, 0, 40);
    EXPECT_EQ(m, kGlyph);
    EXPECT_EQ(c, kColour);
}

TEST_F(RevealTest, KindFiveSweepsFromTheRightEdge) {
    const auto right = Apply(5, 0.3f, 95);
    const auto left = Apply(5, 0.3f, 5);
    EXPECT_GT(right.first[9], 95);  // already sliding away to the right
    EXPECT_EQ(left.first, (MATRIX{1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 0, 0}));
    EXPECT_EQ(left.second, kColour);
    // Kind 9 reveals from the right too; kind 1 from the left.
    EXPECT_FALSE(AxesAreZero(Apply(9, 0.3f, 95).first));
    EXPECT_TRUE(AxesAreZero(Apply(9, 0.3f, 5).first));
    EXPECT_TRUE(AxesAreZero(Apply(1, 0.3f, 95).first));
    EXPECT_FALSE(AxesAreZero(Apply(1, 0.3f, 5).first));
}

TEST_F(RevealTest, FrontsCrossEachGlyphFromZeroToOne) {
    // L = 100, w = 20: u = (p + 10) / 120, h = 10 / 120.
    text.effect_progress = 0.5f;
    EXPECT_FLOAT_EQ(KZTextEffect_FrontLeft(&text, 50, 20), 0.5f);
    EXPECT_FLOAT_EQ(KZTextEffect_FrontRight(&text, 50, 20), 0.5f);
    text.effect_progress = 0;
    EXPECT_FLOAT_EQ(KZTextEffect_FrontLeft(&text, 0, 20), 0);
    text.effect_progress = 1;
    EXPECT_FLOAT_EQ(KZTextEffect_FrontLeft(&text, 100, 20), 1);
    text.effect_progress = 0.25f;
    EXPECT_FLOAT_EQ(KZTextEffect_FrontLeft(&text, 20, 20), 0.5f);
    EXPECT_FLOAT_EQ(KZTextEffect_FrontRight(&text, 80, 20), 0.5f);
    // A box without width, or a front without an edge, gives no NaN.
    text.rect_right = 0;
    EXPECT_FLOAT_EQ(KZTextEffect_FrontLeft(&text, 0, 0), 0.25f);
    text.rect_right = 100;
    EXPECT_FLOAT_EQ(KZTextEffect_FrontLeft(&text, 10, 0), 1);
    EXPECT_FLOAT_EQ(KZTextEffect_FrontLeft(&text, 50, 0), 0);
}

TEST(RevealBlocks, EasingIsASmoothStepBetweenItsTimes) {
    EXPECT_FLOAT_EQ(KZTextEffect_Ease(0.5f, 0, 1, 0, 1), 0.5f);
    EXPECT_FLOAT_EQ(KZTextEffect_Ease(0.25f, 0, 1, 0, 1), 0.15625f);
    EXPECT_FLOAT_EQ(KZTextEffect_Ease(-3, 2, 4, 0, 1), 2);
    EXPECT_FLOAT_EQ(KZTextEffect_Ease(3, 2, 4, 0, 1), 4);
    EXPECT_FLOAT_EQ(KZTextEffect_Ease(0.75f, 0, 1, 1, 0), 0.15625f);  // reversed times run backwards
    EXPECT_FLOAT_EQ(KZTextEffect_Ease(0.5f, 0, 1, 0.5f, 0.5f), 1);    // an empty interval is a step
    EXPECT_FLOAT_EQ(KZTextEffect_Ease(0.4f, 0, 1, 0.5f, 0.5f), 0);
}

TEST(RevealBlocks, FadeWritesTheColourOrTheContextsDiffuse) {
    COLOUR c = kColour;
    KZTextEffect_Fade(nullptr, c.data(), 0.5f, 0, 1, 0, 1);
    EXPECT_EQ(c, (COLOUR{10, 20, 30, 100}));
    KZTextEffect_Fade(nullptr, c.data(), 1, 0, 4, 0, 1);  // never past 255
    EXPECT_EQ(c[3], 255);

    RECORDING_RENDERER renderer;
    int context = 0;
    c = kColour;
    KZTextEffect_Fade(&context, c.data(), 0.5f, 0, 1, 0, 1);
    EXPECT_EQ(c, kColour);
    EXPECT_EQ((renderer.colours[{&context, 0x611CEFEDu}]), (std::vector<uint8_t>{10, 20, 30, 100}));
    KZTextEffect_Fade(&context, nullptr, 0.5f, 0, 1, 0, 1);  // no colour: white
    EXPECT_EQ((renderer.colours[{&context, 0x611CEFEDu}]), (std::vector<uint8_t>{255, 255, 255, 127}));
}

TEST(RevealBlocks, RotationTurnsTheAxesAboutTheCentre) {
    MATRIX m = kGlyph;
    KZTextEffect_RotateMatrix(m.data(), 16384, 5, 4);  // a quarter turn about (5, 4)
    EXPECT_NEAR(m[0], 0, 1e-6f);
    EXPECT_NEAR(m[1], 1, 1e-6f);
    EXPECT_NEAR(m[3], -1, 1e-6f);
    EXPECT_NEAR(m[4], 0, 1e-6f);
    // The centre maps where it did: 40 + 5 = 45 across, 4 down.
    EXPECT_NEAR(m[9] + 5 * m[0] + 4 * m[3], 45, 1e-4f);
    EXPECT_NEAR(m[10] + 5 * m[1] + 4 * m[4], 4, 1e-4f);
}

TEST_F(RevealTest, KindEightStartsTurnedDoubledAndABoxAway) {
    const auto [m, c] = Apply(8, 0, 40);
    EXPECT_EQ(c[3], 0);
    // Scaled by 2 and turned a quarter: the x axis is (0, 2).
    EXPECT_NEAR(m[0], 0, 1e-5f);
    EXPECT_NEAR(m[1], 2, 1e-5f);
    // The centre (5, 4) of the glyph, shifted by the box width (100).
    EXPECT_NEAR(m[9] + 5 * m[0] + 4 * m[3], 40 + 100 + 5, 1e-3f);
    EXPECT_NEAR(m[10] + 5 * m[1] + 4 * m[4], 4, 1e-3f);
}

TEST_F(RevealTest, KindSixFliesInFromTheSides) {
    auto [m, c] = Apply(6, 0, 90);
    EXPECT_FLOAT_EQ(m[9], 90 + 80);  // (90 - 50) / 50 box widths out
    EXPECT_EQ(c[3], 0);
    std::tie(m, c) = Apply(6, 1, 90);
    EXPECT_FLOAT_EQ(m[9], 90);
    EXPECT_EQ(c, kColour);
}

TEST_F(RevealTest, KindFourRisesIntoPlace) {
    const auto [m, c] = Apply(4, 0, 40);
    EXPECT_FLOAT_EQ(m[10], -6);  // the font's scaled width above
    EXPECT_EQ(c[3], 0);
}

TEST_F(RevealTest, KindsTwoAndSevenPulseAndFadeOut) {
    auto [m, c] = Apply(2, 0.5f, 40);
    EXPECT_GE(m[0], 1.0f);
    std::tie(m, c) = Apply(7, 0, 40);
    EXPECT_EQ(c, kColour);
    std::tie(m, c) = Apply(7, 1, 40);
    EXPECT_EQ(c[3], 0);
}

TEST(RevealPrinting, PrintedGlyphsGoThroughTheEffect) {
    RECORDING_RENDERER renderer;
    TEST_FONT fixture({1, 10});
    fixture.Map(u'A', 1);
    KZTEXT text;
    text.font = &fixture.font;
    text.rect_right = 100;
    text.effect_kind = 1;
    text.PrintString(u"AA", nullptr);
    ASSERT_EQ(renderer.draws.size(), 2u);
    for (const auto& draw : renderer.draws) EXPECT_EQ(draw.matrix[0], 0);
    EXPECT_EQ(KZTextEffect_GetCurrentText(), &text);

    renderer.draws.clear();
    text.effect_progress = 1;
    text.PrintString(u"AA", nullptr);
    ASSERT_EQ(renderer.draws.size(), 2u);
    EXPECT_FLOAT_EQ(renderer.draws[1].matrix[0], 1);
    EXPECT_FLOAT_EQ(renderer.draws[1].matrix[9], 10);
}

TEST(RevealPrinting, ADestroyedTextIsNoLongerCurrent) {
    RECORDING_RENDERER renderer;
    TEST_FONT fixture({1});
    auto text = std::make_unique<KZTEXT>();
    text->font = &fixture.font;
    text->rect_right = 100;
    text->PrintString(u"A", nullptr);
    EXPECT_EQ(KZTextEffect_GetCurrentText(), text.get());
    text.reset();
    EXPECT_EQ(KZTextEffect_GetCurrentText(), nullptr);
}

}  // namespace
