#include "kzlibrary/text/kztextlayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/text/kztext.h"
#include "kzlibrary/text/kztext_render_testing.h"

namespace {

using kztext_testing::RECORDING_RENDERER;
using kztext_testing::TEST_FONT;

// Glyphs of the layout font, by advance: the fallback (also '|' and 'Q') 1,
// 'A' and 'X' 10, blank 5, the ellipsis 10, the word joiner 0 (not drawn),
// four ideographs 10 each and 'B' 20.
enum GLYPH : uint16_t { FALLBACK, A, BLANK, ELLIPSIS, X, JOINER, ONE, TWO, THREE, FOUR, B };
constexpr float kLineHeight = 12;

struct PLACED {
    int glyph;
    float x, y, x_scale;
};

class LayoutTest : public ::testing::Test {
protected:
    LayoutTest() : fixture({1, 10, 5, 10, 10, 0, 10, 10, 10, 10, 20}, 0xA000) {
        fixture.Map(u'A', A);
        fixture.Map(u' ', BLANK);
        fixture.Map(0x2026, ELLIPSIS);
        fixture.Map(u'X', X);
        fixture.Map(0x2060, JOINER);
        fixture.NoVertices(JOINER);
        fixture.Map(u'一', ONE);
        fixture.Map(u'二', TWO);
        fixture.Map(u'三', THREE);
        fixture.Map(u'四', FOUR);
        fixture.Map(u'B', B);
        fixture.font.line_height = kLineHeight;
        text.font = &fixture.font;
        text.rect_right = 100;
        text.rect_bottom = 1000;
    }

    // Each drawn glyph with its place, read back from the glyph matrices.
    std::vector<PLACED> Placed() const {
        std::vector<PLACED> out;
        for (const auto& draw : renderer.draws)
            out.push_back({static_cast<int>(draw.first_vertex) - 1000, draw.matrix[9], draw.matrix[10], draw.matrix[0]});
        return out;
    }
    std::vector<int> Glyphs() const {
        std::vector<int> out;
        for (const PLACED& p : Placed()) out.push_back(p.glyph);
        return out;
    }
    std::vector<float> Ys() const {
        std::vector<float> out;
        for (const PLACED& p : Placed()) out.push_back(p.y);
        return out;
    }
    std::vector<float> Xs() const {
        std::vector<float> out;
        for (const PLACED& p : Placed()) out.push_back(p.x);
        return out;
    }

    RECORDING_RENDERER renderer;
    TEST_FONT fixture;
    KZTEXT text;
};

// A text that records the tags it is offered and consumes "I" as an inline
// item 7 units wide.
struct TAG_TEXT : KZTEXT {
    int HandleTag(string_crc tag, int32_t draw, float scale, float) override {
        offered.push_back({tag, draw});
        if (tag != KZStringCrcConst("I")) return 0;
        pen[0] += 7;
        return 1;
    }
    std::vector<std::pair<string_crc, int32_t>> offered;
};

// ---------------------------------------------------------------------------
// One line

struct SQUEEZE_CASE {
    float minimum_scale;
    size_t glyphs;
    float squeeze;
    int last_glyph;
    float measured_width;
};

class SingleLineSqueeze : public LayoutTest, public ::testing::WithParamInterface<SQUEEZE_CASE> {};

TEST_P(SingleLineSqueeze, TwiceTheBoxIsSqueezedOrCut) {
    const SQUEEZE_CASE& c = GetParam();
    text.minimum_scale = c.minimum_scale;
    text.PrintString(u"AAAAAAAAAAAAAAAAAAAA", nullptr);  // 200 wide in a box of 100
    const auto placed = Placed();
    ASSERT_EQ(placed.size(), c.glyphs);
    EXPECT_EQ(placed.back().glyph, c.last_glyph);
    for (size_t i = 0; i < placed.size(); ++i) {
        EXPECT_FLOAT_EQ(placed[i].x_scale, c.squeeze);
        EXPECT_NEAR(placed[i].x, 10 * c.squeeze * static_cast<float>(i), 1e-3f);
    }
    EXPECT_FLOAT_EQ(text.measured_width, c.measured_width);
    EXPECT_FLOAT_EQ(text.pen[1], kLineHeight);
}

INSTANTIATE_TEST_SUITE_P(Cases, SingleLineSqueeze,
                         ::testing::Values(SQUEEZE_CASE{0.5f, 20, 0.5f, A, 200},
                                           // 12 letters and the ellipsis: 130 squeezed to 100 ≥ 0.75.
                                           SQUEEZE_CASE{0.75f, 13, 100.0f / 130, ELLIPSIS, 130},
                                           // Without a minimum the line is only squeezed.
                                           SQUEEZE_CASE{0.0f, 20, 0.5f, A, 200}));

TEST_F(LayoutTest, ALineThatFitsKeepsItsWidthAndAlignment) {
    const struct {
        uint32_t alignment;
        float first_x;
    } cases[] = {{0, 0}, {1, 80}, {2, 40}, {3, 0}};
    for (const auto& c : cases) {
        renderer.draws.clear();
        text.horizontal_alignment = c.alignment;
        text.PrintString(u"AA", nullptr);
        EXPECT_EQ(Xs(), (std::vector<float>{c.first_x, c.first_x + 10})) << c.alignment;
    }
}

TEST_F(LayoutTest, NothingLeftDrawsTheEllipsisAlone) {
    text.rect_right = 5;
    text.minimum_scale = 1;
    text.PrintString(u"AA", nullptr);
    EXPECT_EQ(Glyphs(), (std::vector<int>{ELLIPSIS}));
}

TEST_F(LayoutTest, ATrailingTagIsCutWhole) {
    // 80 + "|BB|" 42 is too wide; without the tag and with the ellipsis it is
    // 90. Cutting a character at a time would leave "|" before the ellipsis.
    text.tag_delimiter = u'|';
    text.minimum_scale = 1;
    text.PrintString(u"AAAAAAAA|BB|", nullptr);
    EXPECT_EQ(Glyphs(), (std::vector<int>{A, A, A, A, A, A, A, A, ELLIPSIS}));
}

TEST_F(LayoutTest, NoRoomRightOfTheCursorPrintsNothing) {
    text.rect_left = text.rect_right = 100;
    text.PrintString(u"AA", nullptr);
    text.layout_mode = 1;
    text.PrintString(u"AA", nullptr);
    text.layout_mode = 7;  // no such layout
    text.rect_left = 0;
    text.PrintString(u"AA", nullptr);
    EXPECT_TRUE(renderer.draws.empty());
}

TEST_F(LayoutTest, MeasuringDrawsNothingAndLeavesWidthAndCursor) {
    text.transform[0] = 2;  // every text unit is two wide
    text.line_spacing = 3;
    EXPECT_FLOAT_EQ(text.MeasureString(u"AAAAAAAAAAAAAAAAAAAA", nullptr), 2 * 200 * 0.5f);
    EXPECT_FLOAT_EQ(text.pen[0], 200);
    EXPECT_FLOAT_EQ(text.pen[1], kLineHeight + 3);
    EXPECT_EQ(text.measure_only, 0);
    EXPECT_TRUE(renderer.draws.empty());
}

TEST_F(LayoutTest, ATextLongerThanTheWindowIsLaidOutInPieces) {
    text.rect_right = 1e6f;
    const std::u16string long_text(3000, u'A');
    text.PrintString(long_text.c_str(), nullptr);
    const auto placed = Placed();
    ASSERT_EQ(placed.size(), 3000u);
    EXPECT_FLOAT_EQ(placed[2047].x, 20470);  // the second piece starts where the first ended
    EXPECT_FLOAT_EQ(placed.back().x, 29990);
    EXPECT_FLOAT_EQ(text.pen[1], 2 * kLineHeight);
}

// ---------------------------------------------------------------------------
// Runs and tags

TEST_F(LayoutTest, TagsNobodyHandlesAndEmptyTagsAreText) {
    TAG_TEXT tagged;
    tagged.font = &fixture.font;
    tagged.rect_right = 100;
    tagged.tag_delimiter = u'|';
    tagged.PrintString(u"A|Q|A", nullptr);
    EXPECT_EQ(Glyphs(), (std::vector<int>{A, FALLBACK, FALLBACK, FALLBACK, A}));
    EXPECT_EQ(Xs(), (std::vector<float>{0, 10, 11, 12, 13}));
    ASSERT_EQ(tagged.offered.size(), 2u);  // measured, then drawn
    EXPECT_EQ(tagged.offered[0], (std::pair<string_crc, int32_t>{KZStringCrcConst("Q"), KZTEXT_PASS_MEASURE}));
    EXPECT_EQ(tagged.offered[1].second, KZTEXT_PASS_DRAW);

    renderer.draws.clear();
    tagged.offered.clear();
    tagged.PrintString(u"A||A|", nullptr);  // an empty tag, and a delimiter never closed
    EXPECT_EQ(Glyphs(), (std::vector<int>{A, FALLBACK, FALLBACK, A, FALLBACK}));
    EXPECT_TRUE(tagged.offered.empty());
}

TEST_F(LayoutTest, AConsumedTagAdvancesTheCursorByWhatItDrew) {
    TAG_TEXT tagged;
    tagged.font = &fixture.font;
    tagged.rect_right = 100;
    tagged.tag_delimiter = u'|';
    EXPECT_FLOAT_EQ(tagged.MeasureString(u"A|I|A", nullptr), 27);
    tagged.PrintString(u"A|I|A", nullptr);
    EXPECT_EQ(Xs(), (std::vector<float>{0, 17}));
}

TEST_F(LayoutTest, ShadowsDrawFirstAtTheOffset) {
    text.shadow_on = 1;
    text.shadow_offset_x = 2;
    text.shadow_offset_y = 3;
    text.pen[0] = 50;  // printing starts at the box's corner whatever the cursor was
    text.PrintString(u"A", nullptr);
    const auto placed = Placed();
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_FLOAT_EQ(placed[0].x, 2);
    EXPECT_FLOAT_EQ(placed[0].y, 3);
    EXPECT_FLOAT_EQ(placed[1].x, 0);
    EXPECT_FLOAT_EQ(placed[1].y, 0);
    // The text colour (drawn last) is the material's colour.
    EXPECT_EQ((renderer.colours[{&fixture.alternative_material, 0x611CEFEDu}]),
              (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST_F(LayoutTest, PaletteEntriesTakeTheColourFieldsAlpha) {
    KZText_GetPalette()[3] = 0x80112233u;
    KZText_GetShadowPalette()[3] = 0xFF445566u;
    text.colour = 0x80FFFFFFu;
    text.shadow_colour = 0x33000000u;
    text.colour_slot = 3;
    EXPECT_EQ(KZTextBuffer_TextColour(&text), 0x40112233u);
    EXPECT_EQ(KZTextBuffer_ShadowColour(&text), 0x33445566u);
    text.colour_slot = 0;
    EXPECT_EQ(KZTextBuffer_TextColour(&text), 0x80FFFFFFu);
    text.colour_slot = KZTEXT_PALETTE_SIZE;  // past the palette: the text's own colours
    EXPECT_EQ(KZTextBuffer_TextColour(&text), 0x80FFFFFFu);
    EXPECT_EQ(KZTextBuffer_ShadowColour(&text), 0x33000000u);
    text.colour_slot = 0xFFFFFFFFu;  // a negative index
    EXPECT_EQ(KZTextBuffer_ShadowColour(&text), 0x33000000u);
    KZText_GetPalette()[3] = KZText_GetShadowPalette()[3] = 0;
}

TEST_F(LayoutTest, RunsCountTabsBlanksAndZeroWidthSpaces) {
    kzwchar window[16];
    KZTEXT_STRINGBUFFER buffer(&text, window, 16);
    int32_t blanks = 0;
    const kzwchar run[] = u"A A\tA\u200BA\u00A0";
    EXPECT_FLOAT_EQ(KZTextBuffer_MeasureRun(&buffer, run, 8, &blanks), 4 * 10 + 5 + 3);
    EXPECT_EQ(blanks, 3);
}

TEST_F(LayoutTest, FitCountStopsWhereTheWidthIsReached) {
    kzwchar window[16];
    KZTEXT_STRINGBUFFER buffer(&text, window, 16);
    float width = -1;
    EXPECT_EQ(KZTextBuffer_FitCount(&buffer, u"AAAA", 4, 25, &width), 2);
    EXPECT_FLOAT_EQ(width, 20);
    EXPECT_EQ(KZTextBuffer_FitCount(&buffer, u"AAAA", 4, 30, &width), 2);  // reaching is not fitting
    EXPECT_EQ(KZTextBuffer_FitCount(&buffer, u"AAAA", 4, 100, &width), 4);
    EXPECT_FLOAT_EQ(width, 40);
    EXPECT_EQ(KZTextBuffer_FitCount(&buffer, u"AAAA", 4, 5, &width), 0);
    EXPECT_FLOAT_EQ(width, 0);
}

TEST_F(LayoutTest, WordsEndAtBreaksAndIdeographsUnlessJoined) {
    kzwchar window[16];
    KZTEXT_STRINGBUFFER buffer(&text, window, 16);
    const struct {
        const char16_t* text;
        int32_t length;
    } cases[] = {
        {u"AA BB", 2},           {u"AA\tB", 2},         {u"AA\nB", 2},        {u"AA\u200BB", 2},
        {u"一二", 1},            {u"一\u2060二三", 3},  {u"A一B", 2},         {u"A\u2060 B", 4},
        {u"A\u2060\u2060B", 4},  {u"A\u2060", 2},       {u"A\u2060\nB", 2},   {u"", 0},
    };
    for (const auto& c : cases) {
        const kzwchar* cursor = c.text;
        KZTextBuffer_MeasureWord(&buffer, &cursor);
        EXPECT_EQ(cursor - c.text, c.length) << "case " << (&c - cases);
    }
    const kzwchar* cursor = u"AB C";
    EXPECT_FLOAT_EQ(KZTextBuffer_MeasureWord(&buffer, &cursor), 30);
}

// ---------------------------------------------------------------------------
// Wrapped lines

TEST_F(LayoutTest, AFirstWordWiderThanTheBoxIsCutAndContinues) {
    text.layout_mode = 1;
    text.rect_right = 50;
    text.PrintString(u"AAAAAAAA BB", nullptr);
    EXPECT_EQ(Glyphs(), (std::vector<int>{A, A, A, A, A, A, A, A, B, B}));
    EXPECT_EQ(Ys(), (std::vector<float>{0, 0, 0, 0, 12, 12, 12, 12, 24, 24}));
    EXPECT_EQ(Xs(), (std::vector<float>{0, 10, 20, 30, 0, 10, 20, 30, 0, 20}));
    EXPECT_FLOAT_EQ(text.measured_width, 40);
    EXPECT_FLOAT_EQ(text.pen[0], 0);
    EXPECT_FLOAT_EQ(text.pen[1], 36);
}

TEST_F(LayoutTest, ABoxNarrowerThanOneCharacterStillEnds) {
    text.layout_mode = 1;
    text.rect_right = 3;
    text.PrintString(u"AAA", nullptr);
    EXPECT_EQ(Ys(), (std::vector<float>{0, 12, 24}));
}

TEST_F(LayoutTest, IdeographsBreakAnywhereButAJoinerGlues) {
    text.layout_mode = 1;
    text.rect_right = 25;
    text.PrintString(u"一二三四", nullptr);
    EXPECT_EQ(Ys(), (std::vector<float>{0, 0, 12, 12}));
    renderer.draws.clear();
    text.PrintString(u"一二\u2060三四", nullptr);
    EXPECT_EQ(Glyphs(), (std::vector<int>{ONE, TWO, THREE, FOUR}));
    EXPECT_EQ(Ys(), (std::vector<float>{0, 12, 12, 24}));
}

TEST_F(LayoutTest, JustifiedLinesStretchExceptTheLastOfAParagraph) {
    text.layout_mode = 1;
    text.horizontal_alignment = 3;
    text.PrintString(u"AA AA AA AA AA\nAA AA", nullptr);
    const auto placed = Placed();
    // Line 1: four words, 95 wide, three blanks share the 5 left over.
    ASSERT_EQ(placed.size(), 11u + 2 + 5);
    EXPECT_NEAR(placed[10].x, 90, 1e-3f);
    EXPECT_NEAR(placed[3].x, 25 + 5.0f / 3, 1e-3f);
    // "AA" ends its paragraph, "AA AA" the text: neither is stretched.
    EXPECT_FLOAT_EQ(placed[11].y, 12);
    EXPECT_FLOAT_EQ(placed[12].x, 10);
    EXPECT_FLOAT_EQ(placed[13].y, 24);
    EXPECT_FLOAT_EQ(placed[16].x, 25);
    EXPECT_FLOAT_EQ(text.measured_width, 100);
}

TEST_F(LayoutTest, HiddenLinesTakeNoSpace) {
    text.layout_mode = 1;
    text.rect_right = 25;
    text.first_visible_line = 2;
    text.PrintString(u"AA AA A", nullptr);
    EXPECT_EQ(Glyphs(), (std::vector<int>{A}));
    EXPECT_EQ(Ys(), (std::vector<float>{0}));
    EXPECT_FLOAT_EQ(text.pen[1], kLineHeight);
}

TEST_F(LayoutTest, LineBreaksSpacingAndTheBoxBottom) {
    text.layout_mode = 1;
    text.line_spacing = 3;
    text.PrintString(u"\n  AA\r\nA\n\nA", nullptr);
    // A leading break moves down a line; CR LF is one break; an empty line
    // takes a line.
    EXPECT_EQ(Ys(), (std::vector<float>{15, 15, 30, 60}));

    renderer.draws.clear();
    text.rect_bottom = 20;  // the third line would start below the box
    text.PrintString(u"A\nA\nA\nA", nullptr);
    EXPECT_EQ(Ys(), (std::vector<float>{0, 15}));
}

TEST_F(LayoutTest, MeasuringWrappedTextGivesTheWidestLineAndTheHeight) {
    text.layout_mode = 1;
    text.rect_right = 50;
    EXPECT_FLOAT_EQ(text.MeasureString(u"AAA A B", nullptr), 45);
    EXPECT_FLOAT_EQ(text.pen[1], 24);
    EXPECT_TRUE(renderer.draws.empty());
}

// ---------------------------------------------------------------------------
// Vertical columns

TEST_F(LayoutTest, VerticalTextCentresEachCharacterInAColumn) {
    fixture.font.width = 4;
    fixture.font.height = 6;
    text.vertical = 1;
    text.rect_right = 40;
    text.PrintString(u"A\nB", nullptr);
    // 'A': top 1, bottom -1; 'B': top 10, bottom -10 (the font's metrics are its glyph numbers).
    EXPECT_EQ(Glyphs(), (std::vector<int>{A, B}));
    EXPECT_EQ(Xs(), (std::vector<float>{15, 10}));
    EXPECT_EQ(Ys(), (std::vector<float>{-3, 5 + 9 + 6}));
    EXPECT_FLOAT_EQ(text.pen[0], 0);
    EXPECT_FLOAT_EQ(text.pen[1], 20 + 12 + 6 - 10);

    renderer.draws.clear();
    text.horizontal_alignment = 2;
    text.rect_top = 10;
    text.rect_bottom = 110;
    text.PrintString(u"A\nB", nullptr);
    // 28 high, centred in 100 from the top edge.
    EXPECT_EQ(Ys(), (std::vector<float>{10 + 36 - 3, 10 + 36 + 20}));
}

}  // namespace
