#include "kzlibrary/text/kzgametext.h"

#include <gtest/gtest.h>

#include <vector>

#include "kzlibrary/kzonline/kzkeybinding.h"
#include "kzlibrary/text/kzfont.h"
#include "kzlibrary/text/kzformat.h"
#include "kzlibrary/text/kzglyphsets.h"
#include "kzlibrary/text/kzstringbuffer.h"
#include "kzlibrary/text/kztagnames.h"
#include "kzlibrary/text/kztext_render_testing.h"

namespace {

using kztext_testing::RECORDING_RENDERER;
using kztext_testing::TEST_FONT;

// A text whose every printable character is ten wide; it notes the colour
// and font scale after each tag the layout hands it.
class PROBE_TEXT : public GAMETEXT {
public:
    int HandleTag(string_crc tag, int32_t draw, float scale, float extra) override {
        const int consumed = GAMETEXT::HandleTag(tag, draw, scale, extra);
        if (draw == KZTEXT_PASS_DRAW) colours.push_back(colour);
        return consumed;
    }
    std::vector<uint32_t> colours;
};

class GameTextTags : public ::testing::Test {
protected:
    GameTextTags() : fixture({0, 10}) {
        for (kzwchar c = 0x20; c < 0x7F; ++c) fixture.Map(c, 1);
        text.font = &fixture.font;
        text.tag_delimiter = u'|';
        text.rect_right = 10000;
        text.rect_bottom = 10000;
        text.colour = 0x80FFFFFFu;
    }
    RECORDING_RENDERER renderer;
    TEST_FONT fixture;
    PROBE_TEXT text;
};

TEST_F(GameTextTags, ANamedColourLastsUntilRestoreColor) {
    text.PrintString(u"a |RED|word|RESTORE_COLOR| b", nullptr);
    ASSERT_EQ(text.colours.size(), 2u);
    EXPECT_EQ(text.colours[0], 0x80001AB8u) << "red at the text's alpha";
    EXPECT_EQ(text.colours[1], 0x80FFFFFFu) << "the colour before it";
    EXPECT_EQ(text.colour_slot, 0u);
}

TEST_F(GameTextTags, ColourTagsOfEveryKindTakeTheCurrentAlpha) {
    struct CASE {
        string_crc tag;
        uint32_t colour;
    };
    const CASE cases[] = {
        {KZTag_Hash(u"GOLD"), 0x8000BAFFu},
        {KZTag_Hash(u"DARK_BLUE"), 0x804C342Cu},
        {0xEF5CA7B1u, 0x80229833u},
        {0x8CE06FF9u, 0x80731200u},  // palette entry 0
        {0x2E9D34FDu, 0x8013FFF7u},  // palette entry 15
    };
    for (const CASE& c : cases) {
        text.colour = 0x80FFFFFFu;
        text.colour_slot = 4;
        EXPECT_EQ(text.HandleTag(c.tag, KZTEXT_PASS_DRAW, 1, 0), 1);
        EXPECT_EQ(text.colour, c.colour) << std::hex << c.tag;
        EXPECT_EQ(text.colour_slot, 0u);
        EXPECT_EQ(text.saved_colour_slot, 4u);
        // Measuring consumes the tag and changes nothing.
        text.colour = 0x80FFFFFFu;
        EXPECT_EQ(text.HandleTag(c.tag, KZTEXT_PASS_MEASURE, 1, 0), 1);
        EXPECT_EQ(text.colour, 0x80FFFFFFu);
    }
}

TEST_F(GameTextTags, SizeStepsDifferBetweenUiAndGameTexts) {
    const string_crc up = KZTag_Hash(u"INCREASE_FONT_SIZE"), down = KZTag_Hash(u"DECREASE_FONT_SIZE"),
                     restore = KZTag_Hash(u"RESTORE_FONT_SIZE");
    KZUITEXT ui;
    ui.font = &fixture.font;
    struct CASE {
        KZTEXT* text;
        float up, down;
    };
    for (const CASE& c : {CASE{&text, 1.6666666f, 0.6f}, CASE{&ui, 1.5f, 0.6666667f}}) {
        fixture.font.scale = 1.0f;
        EXPECT_EQ(c.text->HandleTag(up, KZTEXT_PASS_MEASURE, 1, 0), 1);
        EXPECT_FLOAT_EQ(fixture.font.scale, c.up);
        EXPECT_EQ(c.text->HandleTag(up, KZTEXT_PASS_MEASURE, 1, 0), 1);
        EXPECT_FLOAT_EQ(fixture.font.scale, c.up * c.up);
        EXPECT_EQ(c.text->HandleTag(restore, KZTEXT_PASS_MEASURE, 1, 0), 1);
        EXPECT_FLOAT_EQ(fixture.font.scale, c.up) << "the scale before the second increase";
        fixture.font.scale = 1.0f;
        c.text->HandleTag(down, KZTEXT_PASS_DRAW, 1, 0);
        EXPECT_FLOAT_EQ(fixture.font.scale, c.down);
    }
    fixture.font.scale = 1.0f;
}

TEST_F(GameTextTags, AnUnknownTagPrintsLiterallyWithItsBars) {
    const float plain = text.MeasureString(u"ab", nullptr);
    EXPECT_FLOAT_EQ(text.MeasureString(u"a|RED|b", nullptr), plain);
    EXPECT_FLOAT_EQ(text.MeasureString(u"a|NO_SUCH_TAG|b", nullptr), plain + 13 * 10);
    EXPECT_FLOAT_EQ(text.MeasureString(u"a||b", nullptr), plain + 2 * 10) << "an empty name is no tag";
}

TEST_F(GameTextTags, TheShadowTagTurnsOnABlackDropShadowWhenDrawing) {
    EXPECT_EQ(text.HandleTag(GAMETEXT_SHADOW_TAG, KZTEXT_PASS_MEASURE, 1, 0), 1);
    EXPECT_EQ(text.shadow_on, 0u);
    EXPECT_EQ(text.HandleTag(GAMETEXT_SHADOW_TAG, KZTEXT_PASS_DRAW, 1, 0), 1);
    EXPECT_EQ(text.shadow_on, 1u);
    EXPECT_EQ(text.shadow_offset_x, 2.0f);
    EXPECT_EQ(text.shadow_offset_y, 2.0f);
    EXPECT_EQ(text.shadow_values[0], -1.0f);
    EXPECT_EQ(text.shadow_values[1], 0.0f);
    EXPECT_EQ(text.shadow_colour, 0xFF000000u);
}

TEST_F(GameTextTags, CaseTagsWorkInEveryPassAndRestoreTheModeBefore) {
    text.case_mode = 2;
    EXPECT_EQ(text.HandleTag(KZTag_Hash(u"UPPER_CASE"), KZTEXT_PASS_MEASURE, 1, 0), 1);
    EXPECT_EQ(text.case_mode, 1u);
    EXPECT_EQ(text.HandleTag(KZTag_Hash(u"RESTORE_CASE"), KZTEXT_PASS_MEASURE, 1, 0), 1);
    EXPECT_EQ(text.case_mode, 2u);
}

TEST_F(GameTextTags, UiColourSlotsChangeOnlyInTheDrawingPass) {
    const string_crc header = KZTag_Hash(u"HEADER");
    EXPECT_EQ(text.HandleTag(header, KZTEXT_PASS_MEASURE, 1, 0), 1);
    EXPECT_EQ(text.colour_slot, 0u);
    EXPECT_EQ(text.HandleTag(header, KZTEXT_PASS_DRAW, 1, 0), 1);
    EXPECT_EQ(text.colour_slot, 1u);
    EXPECT_EQ(text.HandleTag(0x74513A1Cu, KZTEXT_PASS_DRAW, 1, 0), 1);
    EXPECT_EQ(text.colour_slot, 10u);
    EXPECT_EQ(text.HandleTag(KZTag_Hash(u"RESTORE_COLOR"), KZTEXT_PASS_DRAW, 1, 0), 1);
    EXPECT_EQ(text.colour_slot, 1u);
}

TEST_F(GameTextTags, AGameTextWithoutAFontPrintsNothing) {
    text.font = nullptr;
    text.PrintString(u"abc", nullptr);
    text.Print(1, nullptr);
    EXPECT_TRUE(renderer.draws.empty());
}

// A key cap needs the cap icon: a table of that one icon.
class KeyCaps : public GameTextTags {
protected:
    void SetUp() override {
        KZKeyBinding_Reset();
        cap.id = GAMETEXT_KEY_CAP_ICON;
        cap.scale = 1.0f;
        text.SetIconTable(1, &cap, false);
        fixture.font.baseline = 10;
    }
    void TearDown() override { KZKeyBinding_Reset(); }
    KZUITEXT_ICON cap{};
};

TEST_F(KeyCaps, AnUnboundActionIsNoKeyCapAndPrintsAsText) {
    const string_crc secondary = KZTag_Hash(u"KB_SECONDARY");
    KZKeyBinding_GetSet(0)[25] = 0;  // the only key of that action
    EXPECT_EQ(text.DrawKeyGlyph(secondary, KZTEXT_PASS_MEASURE, 1), 0);
    EXPECT_FLOAT_EQ(text.MeasureString(u"|KB_SECONDARY|", nullptr), 14 * 10);
}

TEST_F(KeyCaps, ABoundActionDrawsTheCapAndAdvancesByIt) {
    const float start = text.pen[0] = 5;
    EXPECT_EQ(text.DrawKeyGlyph(KZTag_Hash(u"KB_START"), KZTEXT_PASS_MEASURE, 1), 1);
    EXPECT_GT(text.pen[0], start);
    // Without the cap icon the pen goes back and nothing is consumed.
    text.SetIconTable(0, nullptr, false);
    text.pen[0] = 5;
    EXPECT_EQ(text.DrawKeyGlyph(KZTag_Hash(u"KB_START"), KZTEXT_PASS_MEASURE, 1), 0);
    EXPECT_EQ(text.pen[0], 5);
}

TEST_F(KeyCaps, DrawingTheLabelLeavesTheTextAsItWas) {
    text.colour_slot = 3;
    text.horizontal_alignment = 1;
    text.rect_left = 7;
    fixture.font.scale = 2.0f;
    text.pen[0] = 20;
    EXPECT_EQ(text.DrawKeyGlyph(KZTag_Hash(u"KB_START"), KZTEXT_PASS_DRAW, 1), 1);
    EXPECT_EQ(text.colour_slot, 3u);
    EXPECT_EQ(text.horizontal_alignment, 1u);
    EXPECT_EQ(text.rect_left, 7.0f);
    EXPECT_EQ(fixture.font.scale, 2.0f);
    EXPECT_GT(text.pen[0], 20.0f);
}

TEST(GameTextNames, ANameKeepsItsCaseAndCannotOpenTagsOfItsOwn) {
    struct MEMBER {
        const char* name;
    };
    const MEMBER member{"Ann|RESTORE_CASE|\xC3\xA9"};
    kzwchar out[128] = {};
    KZSTRINGBUFFER buffer(out, 128, 0);
    const kzwchar* cursor = u"NAME}";
    GameText_WriteMixedCaseName(&buffer, &member, &cursor);
    EXPECT_EQ(std::u16string(out), u"|MIXED_CASE|AnnRESTORE_CASE\u00E9|RESTORE_CASE|");
    kzwchar other[16] = {};
    KZSTRINGBUFFER untouched(other, 16, 0);
    const kzwchar* wrong = u"STAT}";
    GameText_WriteMixedCaseName(&untouched, &member, &wrong);
    EXPECT_EQ(other[0], 0);
}

}  // namespace
