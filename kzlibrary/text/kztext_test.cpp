#include "kzlibrary/text/kztext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "kzlibrary/core/kzring.h"
#include "kzlibrary/resource/kzresource_testing.h"
#include "kzlibrary/scene/kzscene.h"
#include "kzlibrary/text/kzformat.h"
#include "kzlibrary/text/kzlocalize.h"
#include "kzlibrary/text/kzlocalizewriter.h"
#include "kzlibrary/text/kztext_render_testing.h"

namespace {

using kztext_testing::RECORDING_RENDERER;
using kztext_testing::TEST_FONT;

bool IsIdentity(const float m[16]) {
    static const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    return std::memcmp(m, identity, sizeof identity) == 0;
}

TEST(TextObjects, NewUiTextDefaults) {
    KZUITEXT text;
    EXPECT_EQ(text.material_vector[0], 2.2f);
    EXPECT_EQ(text.material_vector[1], 2.2f);
    EXPECT_EQ(text.material_vector[2], 2.2f);
    EXPECT_EQ(text.material_vector[3], 1.0f);
    EXPECT_EQ(text.size_scale, 1.0f);
    EXPECT_EQ(text.italic_shear, 0.2f);
    EXPECT_EQ(text.colour, 0xFFFFFFFFu);
    EXPECT_EQ(text.shadow_colour, 0xFF000000u);
    EXPECT_EQ(text.saved_colour, 0xFFFFFFFFu);
    EXPECT_EQ(text.saved_font_scale, 1.0f);
    EXPECT_TRUE(IsIdentity(text.transform));
    EXPECT_EQ(text.pen[2], 1.0f);
    EXPECT_EQ(text.pen[3], 1.0f);
    EXPECT_EQ(text.site_word, 0x10004u);
    EXPECT_EQ(text.font, nullptr);
    EXPECT_EQ(text.ClassIdOf(), KZStringCrcConst("KZUITEXT"));
    EXPECT_NE(text.IsKindOf(KZStringCrcConst("KZSITETEXT")), nullptr);
    EXPECT_NE(text.IsKindOf(KZStringCrcConst("KZTEXT")), nullptr);
    EXPECT_NE(text.IsKindOf(KZBASECLASS::ClassId), nullptr);
}

TEST(TextObjects, InitResetsThePrintStateButKeepsTheDelimiterAndEffects) {
    KZUITEXT text;
    TEST_FONT fixture({1});
    text.tag_delimiter = u'|';
    const float effects[4] = {1, 2, 3, 4};
    KZText_SetEffectParameters(&text, effects);
    text.colour = 0x11223344;
    text.case_mode = 2;
    text.flags = KZTEXT_FLAG::Italic;
    text.transform[4] = 0.2f;
    text.font = &fixture.font;
    text.font_style_id = 9;
    text.size_scale = 3;
    EXPECT_EQ(text.Init(), 0);
    EXPECT_EQ(text.tag_delimiter, u'|');
    EXPECT_EQ(text.effect_values[3], 4.0f);
    EXPECT_EQ(text.effect_parameters_set, 0u);
    EXPECT_EQ(text.colour, 0xFFFFFFFFu);
    EXPECT_EQ(text.case_mode, 0u);
    EXPECT_EQ(text.flags, 0u);
    EXPECT_EQ(text.font, nullptr);
    EXPECT_EQ(text.font_style_id, 0u);
    EXPECT_TRUE(IsIdentity(text.transform));
    EXPECT_EQ(text.size_scale, 3.0f);
    KZText_SetEffectParameters(&text, nullptr);
    EXPECT_EQ(text.effect_parameters_set, 0u);
}

TEST(TextObjects, SaveAndRestoreUndoTagChanges) {
    KZUITEXT text;
    TEST_FONT fixture({1});
    text.font = &fixture.font;
    text.case_mode = 1;
    text.colour = 0xFF0000FF;
    text.SaveState();
    text.case_mode = 2;
    text.SelectColourSlot(3);
    text.colour = 0xFF00FF00;
    fixture.font.scale = 1.5f;
    EXPECT_EQ(text.saved_colour, 0xFF0000FFu);
    text.RestoreState();
    EXPECT_EQ(text.case_mode, 1u);
    EXPECT_EQ(text.colour, 0xFF0000FFu);
    EXPECT_EQ(text.colour_slot, 0u);
    EXPECT_EQ(text.saved_colour, 0xFFFFFFFFu);
    EXPECT_EQ(fixture.font.scale, 1.0f);
}

TEST(TextObjects, CopyFromTakesSettingsButNotFontOrMeasureFlag) {
    KZUITEXT source, copy;
    TEST_FONT fixture({1});
    source.font = &fixture.font;
    source.measure_only = 1;
    source.layout_word = 7;
    source.colour = 0x80112233;
    source.rect_right = 200;
    source.flags = KZTEXT_FLAG::Italic | KZTEXT_FLAG::DepthAlways;
    source.font_style_id = 5;
    source.palette_id = 6;
    source.transform[12] = 9;
    copy.tag_delimiter = u'|';
    copy.CopyFrom(source);
    EXPECT_EQ(copy.colour, 0x80112233u);
    EXPECT_EQ(copy.rect_right, 200);
    EXPECT_EQ(copy.flags, source.flags);
    EXPECT_EQ(copy.font_style_id, 5u);
    EXPECT_EQ(copy.palette_id, 6u);
    EXPECT_EQ(copy.transform[12], 9);
    EXPECT_EQ(copy.font, nullptr);
    EXPECT_EQ(copy.measure_only, 0);
    EXPECT_EQ(copy.layout_word, 0u);
    EXPECT_EQ(copy.tag_delimiter, u'|');
}

// ---------------------------------------------------------------------------
// Font styles and icons

class UiTextTest : public ::testing::Test {
protected:
    UiTextTest() : fixture({1, 10, 20}) {
        fixture.Map(u'A', 1);
        fixture.Map(u'B', 2);
        fixture.font.baseline = 8;
        text.font = &fixture.font;
    }
    RECORDING_RENDERER renderer;
    TEST_FONT fixture;
    KZUITEXT text;
};

TEST_F(UiTextTest, FontStyleTableSortsAndMissingFontsStayEmpty) {
    KZUITEXT_FONT_STYLE styles[3] = {};
    styles[0].id = 30;
    styles[1].id = 0x90000000u;  // above every signed id: unsigned order
    styles[2].id = 10;
    for (auto& style : styles) style.font_name = 0xDEAD, style.size = 12;
    text.SetFontStyleTable(3, styles, 2.0f, true);
    EXPECT_EQ(text.size_scale, 2.0f);
    EXPECT_EQ(styles[0].id, 10u);
    EXPECT_EQ(styles[2].id, 0x90000000u);
    EXPECT_EQ(styles[1].font, nullptr);
    EXPECT_EQ(styles[1].metrics[0], 0.0f);
    EXPECT_EQ(text.FindFontStyle(0x90000000u), &styles[2]);
    EXPECT_EQ(text.FindFontStyle(20), nullptr);

    text.font_style_id = 30;
    EXPECT_EQ(text.ApplyFont(), 0);  // the style has no font
    EXPECT_EQ(text.font, &fixture.font);
}

TEST_F(UiTextTest, ApplyFontScalesTheFontAndFeedsTheMaterials) {
    KZUITEXT_FONT_STYLE style{};
    style.id = 4;
    style.size = 12;
    style.metrics[0] = 1, style.metrics[1] = 2, style.metrics[2] = 3, style.metrics[3] = 4;
    style.font = &fixture.font;
    text.font = nullptr;
    text.font_styles = &style;
    text.font_style_count = 1;
    text.size_scale = 0.5f;
    text.font_style_id = 4;
    EXPECT_EQ(text.ApplyFont(), 1);
    EXPECT_EQ(text.font, &fixture.font);
    EXPECT_EQ(fixture.font.scale, 6.0f);
    for (void* material : {static_cast<void*>(&fixture.normal_material), static_cast<void*>(&fixture.alternative_material)}) {
        EXPECT_EQ((renderer.floats[{material, KZTEXT_MATERIAL::StyleMetrics}]), (std::vector<float>{1, 2, 3, 4}));
        EXPECT_EQ((renderer.floats[{material, KZTEXT_MATERIAL::MaterialVector}]), (std::vector<float>{2.2f, 2.2f, 2.2f, 1}));
    }
}

TEST_F(UiTextTest, IconsAreFoundByBinarySearchAndAdvanceThePen) {
    KZUITEXT_ICON icons[3] = {};
    const uint32_t ids[3] = {0xF0000000u, 5, 70};
    for (int i = 0; i < 3; ++i) {
        icons[i].id = ids[i];
        icons[i].scale = 1.5f;
        icons[i].texture_name = 0x1234;
    }
    text.SetIconTable(3, icons, true);
    EXPECT_EQ(icons[0].id, 5u);
    EXPECT_EQ(text.FindIcon(0xF0000000u), &icons[2]);
    EXPECT_EQ(text.FindIcon(6), nullptr);
    EXPECT_EQ(icons[1].texture, nullptr);  // nothing loaded of that name

    // Baseline 8 × icon scale 1.5 × scale 2 = 24; no texture: only the advance.
    EXPECT_EQ(text.DrawIcon(70, KZTEXT_PASS_DRAW, 2.0f), 1);
    EXPECT_EQ(text.pen[0], 24);
    EXPECT_EQ(text.DrawIcon(71, KZTEXT_PASS_DRAW, 2.0f), 0);
    EXPECT_EQ(text.pen[0], 24);
    EXPECT_TRUE(renderer.quads.empty());
}

TEST_F(UiTextTest, IconQuadGeometryAndMaterial) {
    KZUITEXT_ICON icon{};
    icon.id = 9;
    icon.scale = 0.5f;
    icon.left = 0, icon.top = 0, icon.right = 1, icon.bottom = 0.5f;
    icon.horizontal_offset = 0.25f;
    icon.vertical_offset = -1;
    icon.texture = reinterpret_cast<KZTEXTURE*>(0x10);
    icon.alternative_texture = reinterpret_cast<KZTEXTURE*>(0x20);
    text.icons = &icon;
    text.icon_count = 1;
    text.colour = 0x80FF0000u;
    text.pen[0] = 3;
    text.pen[2] = 0.5f;
    text.flags = KZTEXT_FLAG::AlternativeIcons | KZTEXT_FLAG::DepthAlways;
    renderer.texture_size = 4;

    ASSERT_EQ(text.DrawIcon(9, KZTEXT_PASS_DRAW, 1.0f), 1);
    ASSERT_EQ(renderer.quads.size(), 1u);
    const auto& quad = renderer.quads[0];
    void* material = &renderer.icon_material;
    EXPECT_EQ(quad.material, material);
    EXPECT_EQ(quad.transform[12], 3);  // the pen moves the placement
    // c = 8 × 0.5 = 4, w = 4: left 1, top -4, right 5, bottom 0; uv inset 0.25 / 4.
    EXPECT_EQ(quad.vertices[0].x, 1);
    EXPECT_EQ(quad.vertices[0].y, -4);
    EXPECT_EQ(quad.vertices[3].x, 5);
    EXPECT_EQ(quad.vertices[3].y, 0);
    EXPECT_EQ(quad.vertices[0].z, 0.5f);
    EXPECT_EQ(quad.vertices[0].u, 0.0625f);
    EXPECT_EQ(quad.vertices[3].v, 0.5f - 0.0625f);
    EXPECT_EQ(quad.vertices[0].colour, 0x80FFFFFFu);  // untinted: white with the text's alpha
    EXPECT_EQ((renderer.textures[{material, KZTEXT_MATERIAL::IconTexture}]), icon.alternative_texture);
    EXPECT_EQ((renderer.states[{material, KZTEXT_MATERIAL::StateDepthFunction}]), 8u);
    EXPECT_EQ(renderer.techniques[material], KZTEXT_MATERIAL::IconTechnique);
    EXPECT_EQ(text.pen[0], 7);

    // Measuring texts and measuring passes draw nothing but advance.
    text.measure_only = 1;
    EXPECT_EQ(text.DrawIcon(9, KZTEXT_PASS_DRAW, 1.0f), 1);
    text.measure_only = 0;
    EXPECT_EQ(text.DrawIcon(9, KZTEXT_PASS_MEASURE, 1.0f), 1);
    EXPECT_EQ(renderer.quads.size(), 1u);
    EXPECT_EQ(text.pen[0], 15);
}

TEST(TextMaterials, StencilStates) {
    RECORDING_RENDERER renderer;
    int material = 0;
    KZText_SetupFontMaterial(&material, true, false);
    using namespace KZTEXT_MATERIAL;
    EXPECT_EQ((renderer.states[{&material, StateStencilEnable}]), 1u);
    EXPECT_EQ((renderer.states[{&material, StateStencilFunction}]), 7u);
    EXPECT_EQ((renderer.states[{&material, StateStencilPass}]), 3u);
    EXPECT_EQ((renderer.states[{&material, StateStencilWriteMask}]), 127u);
    EXPECT_EQ((renderer.states[{&material, StateStencilReadMask}]), 128u);
    EXPECT_EQ((renderer.states[{&material, StateStencilReference}]), 64u);
    int other = 0;
    KZText_SetupFontMaterial(&other, false, true);
    EXPECT_EQ((renderer.states[{&other, StateStencilFunction}]), 8u);
    EXPECT_EQ(renderer.states.count({&other, StateStencilReadMask}), 0u);
    EXPECT_EQ((renderer.states[{&other, StateStencilReference}]), 0u);
}

// ---------------------------------------------------------------------------
// Printing

class PrintTest : public UiTextTest {
protected:
    PrintTest()
        : package_(kzresource_testing::DramOnly(), {{1, KZLOCALIZE_TABLE_TYPE, {TableBytes()}}}), context_(&package_) {
        context_.Load(0x77, u"t", nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, nullptr);
        KZLocalize_GetResourceHandler()->Init(package_.record(0), package_.header(), &context_);
        text.rect_right = 1000;  // room for a line
    }
    ~PrintTest() override { KZLocalize_GetResourceHandler()->DeinitSimple(package_.record(0), package_.header()); }
    static std::string TableBytes() {
        std::string bytes;
        KZLocalizeWriter_WriteTable({{1, u"AB"}, {2, u"{0:WHO}"}, {3, u"A|X|B"}, {4, u""}}, &bytes);
        return bytes;
    }
    kzresource_testing::PACKAGE package_;
    kzresource_testing::TEST_CONTEXT context_;
};

TEST_F(PrintTest, PrintDrawsTheTextOfTheIdCentredInTheBox) {
    text.rect_left = 100;
    text.rect_right = 200;
    text.horizontal_alignment = 2;
    EXPECT_EQ(text.Measure(1, nullptr), 30);
    text.Print(1, nullptr);
    ASSERT_EQ(renderer.draws.size(), 2u);
    EXPECT_FLOAT_EQ(renderer.draws[0].matrix[9], 135);
    EXPECT_FLOAT_EQ(renderer.draws[1].matrix[9], 145);
    renderer.draws.clear();
    text.Print(99, nullptr);  // unknown id
    text.Print(4, nullptr);   // empty text
    EXPECT_TRUE(renderer.draws.empty());
}

// Fills "{0:WHO}" tokens with "BA".
struct WHO_HANDLER : KZLOCALIZE_PARAMETER_HANDLER {
    WHO_HANDLER() : KZLOCALIZE_PARAMETER_HANDLER(KZStringCrcConst("WHO")) {}
    void ProcessParameter(KZLOCALIZE_PARAMETER_HANDLER*, KZSTRINGBUFFER* buffer, const kzwchar**) override {
        buffer->AppendWideString(u"BA");
    }
};

TEST_F(PrintTest, AnUnknownIdPrintsNothingAndLeavesTheCursorAtTheCorner) {
    text.rect_left = 7;
    text.rect_top = 9;
    text.pen[0] = 50;
    text.pen[1] = 60;
    text.Print(99, nullptr);
    EXPECT_TRUE(renderer.draws.empty());
    EXPECT_EQ(text.pen[0], 7);
    EXPECT_EQ(text.pen[1], 9);
    EXPECT_EQ(text.Measure(99, nullptr), 0);
}

TEST_F(PrintTest, CentringVerticallyStartsHalfTheRoomLeftBelowTheTop) {
    fixture.font.line_height = 20;
    text.flags = KZTEXT_FLAG::CentreVertically;
    text.rect_top = 10;
    text.rect_bottom = 110;
    text.Print(1, nullptr);
    ASSERT_EQ(renderer.draws.size(), 2u);
    // One line of 20 in a box 100 high; the glyphs hang from the baseline (8).
    EXPECT_FLOAT_EQ(renderer.draws[0].matrix[10], 10 + 40 + 8);
    EXPECT_FLOAT_EQ(text.pen[1], 10 + 40 + 20);
}

TEST_F(PrintTest, CentringRewindsThePackBetweenMeasuringAndPrinting) {
    WHO_HANDLER who;
    who.Register();
    fixture.font.line_height = 20;
    text.flags = KZTEXT_FLAG::CentreVertically;
    text.rect_bottom = 100;
    GameText_PrintWithHandlers(&text, 2);
    who.Unregister();
    EXPECT_EQ(renderer.FirstVertices(), (std::vector<uint32_t>{1002, 1001}));
    EXPECT_FLOAT_EQ(renderer.draws[0].matrix[10], 40 + 8);
}

TEST_F(PrintTest, ItalicAndDepthFlagsReachTransformAndMaterials) {
    text.flags = KZTEXT_FLAG::Italic | KZTEXT_FLAG::BaselineRelative;
    text.Print(1, nullptr);
    EXPECT_EQ(text.transform[4], 0.2f);
    EXPECT_EQ(fixture.font.baseline_mode, 1u);
    void* normal = &fixture.normal_material;
    EXPECT_EQ((renderer.states[{normal, KZTEXT_MATERIAL::StateDepthFunction}]), 4u);
    const float effects[4] = {1, 2, 3, 4};
    KZText_SetEffectParameters(&text, effects);
    text.flags = KZTEXT_FLAG::DepthAlways | KZTEXT_FLAG::BaselineRelative;
    text.Print(1, nullptr);
    EXPECT_EQ((renderer.states[{normal, KZTEXT_MATERIAL::StateDepthFunction}]), 8u);
    EXPECT_EQ(renderer.effects[normal], (std::vector<float>{1, 2 - 8, 3, 4}));
}

TEST_F(PrintTest, TagsReachHandleTagAndUnknownTagsPrintAsWritten) {
    struct TAGGED : KZUITEXT {
        int HandleTag(string_crc tag, int32_t pass, float, float) override {
            seen.push_back({tag, pass});
            return tag == KZStringCrcConst("X");
        }
        std::vector<std::pair<string_crc, int32_t>> seen;
    } tagged;
    tagged.font = &fixture.font;
    tagged.rect_right = 1000;
    tagged.tag_delimiter = u'|';
    EXPECT_EQ(tagged.Measure(3, nullptr), 30);
    tagged.Print(3, nullptr);
    EXPECT_EQ(renderer.FirstVertices(), (std::vector<uint32_t>{1001, 1002}));
    ASSERT_EQ(tagged.seen.size(), 3u);
    EXPECT_EQ(tagged.seen[2].second, KZTEXT_PASS_DRAW);

    tagged.tag_delimiter = u'#';  // no tags: "|X|" is text (three fallback glyphs)
    EXPECT_EQ(tagged.Measure(3, nullptr), 33);
}

TEST_F(PrintTest, PrintWithHandlersFillsTokensFromTheRegisteredHandler) {
    WHO_HANDLER who;
    who.Register();
    GameText_PrintWithHandlers(&text, 2);
    who.Unregister();
    EXPECT_EQ(renderer.FirstVertices(), (std::vector<uint32_t>{1002, 1001}));
}

}  // namespace

namespace {

TEST(TextStartUp, GlobalUiTextExistsWithItsDefaults) {
    KZUITEXT* text = KZUIText_GetGlobal();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text, KZUIText_GetGlobal());
    EXPECT_EQ(text->size_scale, 1.0f);
    EXPECT_EQ(text->material_vector[0], 2.2f);
}

}  // namespace

namespace {

// A context of the directory holding a font resource (its scene kept in the
// PTR slot, as the scene handler keeps it) and two textures.
class LoadedResources : public ::testing::Test {
protected:
    static std::vector<kzresource_testing::RECORD> Records() {
        std::vector<kzresource_testing::RECORD> records = {
            {KZStringCrcConst("ui_font"), KZUITEXT_FONT_TYPE, {std::nullopt, std::string(8, '\0')}},
            {KZStringCrcConst("button"), KZUITEXT_TEXTURE_TYPE, {std::string("B"), std::nullopt}},
            {KZStringCrcConst("button_alt"), KZUITEXT_TEXTURE_TYPE, {std::string("b"), std::nullopt}}};
        // Packages list their records by name hash.
        std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
        return records;
    }
    LoadedResources()
        : package_({{KZRESOURCE_SECTION::DRAM, KZRESOURCE_SECTION::DRAM},
                    {KZRESOURCE_SECTION::PTR, KZRESOURCE_SECTION::PTR}},
                   Records()),
          context_(&package_),
          fixture_({1}) {
        context_.Load(KZStringCrcConst("LOCALIZATION"), u"x", nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0,
                      0, nullptr);
        KZResource_LinkContextFront(&KZResource_GetGlobal()->contexts, &context_);
        fixture_.font.ascent = 30;
        fixture_.font.descent = -10;
        fixture_.font.baseline = 24;
        fixture_.font.line_height = 44;
        scene_.font_count = 1;
        scene_.fonts = &fixture_.font;
        KZSCENE* pointer = &scene_;
        const int32_t font_index = package_.header()->FindResourceIndex(KZStringCrcConst("ui_font"), KZUITEXT_FONT_TYPE);
        std::memcpy(reinterpret_cast<void*>(package_.record(font_index)->Slots()[1]), &pointer, sizeof pointer);
    }
    ~LoadedResources() override { KZRing_Unlink(static_cast<KZRESOURCECONTEXT_SENTINEL*>(&context_)); }

    kzresource_testing::PACKAGE package_;
    kzresource_testing::TEST_CONTEXT context_;
    TEST_FONT fixture_;
    KZSCENE scene_;
};

TEST_F(LoadedResources, FontStylesFindTheirFontsAndMetrics) {
    KZUITEXT_FONT_STYLE styles[2] = {};
    styles[0].id = 1;
    styles[0].context_name = KZStringCrcConst("LOCALIZATION");
    styles[0].font_name = KZStringCrcConst("ui_font");
    styles[0].size = 2;
    styles[1].id = 2;
    styles[1].context_name = KZStringCrcConst("ELSEWHERE");
    styles[1].font_name = KZStringCrcConst("ui_font");
    KZUITEXT text;
    text.SetFontStyleTable(2, styles, 0.5f, false);
    EXPECT_EQ(styles[0].font, &fixture_.font);
    EXPECT_EQ(styles[0].metrics[0], 44.0f);   // line height × size × size scale
    EXPECT_EQ(styles[0].metrics[1], 30.0f);
    EXPECT_EQ(styles[0].metrics[2], 10.0f);   // -descent
    EXPECT_EQ(styles[0].metrics[3], 24.0f);
    EXPECT_EQ(styles[0].inverse_height, 1.0f / 40);
    EXPECT_EQ(styles[0].descent_complement, 0.75f);
    EXPECT_EQ(styles[1].font, nullptr);  // not in the named context

    text.font_style_id = 1;
    EXPECT_EQ(text.ApplyFont(), 1);
    EXPECT_EQ(text.font, &fixture_.font);
    EXPECT_EQ(fixture_.font.scale, 1.0f);
}

TEST_F(LoadedResources, IconsFindTheirTexturesInTheirContextOrAnywhere) {
    KZUITEXT_ICON icons[3] = {};
    icons[0].id = 1;
    icons[0].texture_name = KZStringCrcConst("button");
    icons[0].alternative_texture_name = KZStringCrcConst("button_alt");
    icons[0].context_name = KZStringCrcConst("LOCALIZATION");
    icons[1].id = 2;
    icons[1].texture_name = KZStringCrcConst("button");
    icons[1].context_name = KZStringCrcConst("ELSEWHERE");  // falls back to any context
    icons[2].id = 3;
    icons[2].texture_name = KZStringCrcConst("missing");
    KZUITEXT text;
    text.SetIconTable(3, icons, false);
    ASSERT_NE(icons[0].texture, nullptr);
    EXPECT_EQ(*reinterpret_cast<const char*>(icons[0].texture), 'B');
    EXPECT_EQ(*reinterpret_cast<const char*>(icons[0].alternative_texture), 'b');
    EXPECT_EQ(icons[1].texture, icons[0].texture);
    EXPECT_EQ(icons[1].alternative_texture, icons[1].texture);  // none named: the main texture
    EXPECT_EQ(icons[2].texture, nullptr);
    EXPECT_EQ(icons[2].alternative_texture, nullptr);
}

}  // namespace

namespace {

TEST(TextMaterials, PrintSetUpWithoutEffectsUsesTheDefaultSetUp) {
    RECORDING_RENDERER renderer;
    KZUITEXT text;
    text.material_pair[0] = 0.25f;
    text.material_pair[1] = 0.5f;
    text.flags = KZTEXT_FLAG::StencilTest;
    int material = 0;
    KZText_SetupPrintMaterial(&text, &material, 4, -3);
    EXPECT_TRUE(renderer.effects.at(&material).empty());  // the default set-up
    EXPECT_EQ((renderer.floats[{&material, KZTEXT_MATERIAL::MaterialPair}]), (std::vector<float>{0.25f, 0.5f}));
    EXPECT_EQ((renderer.states[{&material, KZTEXT_MATERIAL::StateDepthFunction}]), 4u);
    EXPECT_EQ((renderer.states[{&material, KZTEXT_MATERIAL::StateStencilFunction}]), 7u);
    KZText_SetupPrintMaterial(&text, nullptr, 4, 0);  // no material: nothing to set
    EXPECT_EQ(renderer.effects.size(), 1u);
}

}  // namespace

namespace {

// Moves the matrix one unit along x and halves the alpha: a visible step.
bool SlideAndFade(float matrix[12], uint8_t colour[4]) {
    matrix[9] += 1.0f;
    colour[3] = static_cast<uint8_t>(colour[3] / 2);
    return true;
}
// Scribbles over both and reports the text invisible.
bool Vanish(float matrix[12], uint8_t colour[4]) {
    std::fill(matrix, matrix + 12, 0.0f);
    colour[3] = 0;
    return false;
}

TEST(TextAnimation, TheLayoutAnimationMovesTheMatrixOnlyWhenItLeavesTheTextVisible) {
    const float identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 6, 7};
    const uint8_t white[4] = {255, 255, 255, 200};
    struct CASE {
        KZTEXT_LAYOUT_ANIMATION animation;
        bool visible;
        float x;
        uint8_t alpha;
    } cases[] = {{nullptr, true, 5.0f, 200}, {SlideAndFade, true, 6.0f, 100}, {Vanish, false, 5.0f, 200}};
    for (const CASE& c : cases) {
        KZText_SetLayoutAnimation(c.animation);
        float matrix[12];
        uint8_t colour[4];
        std::memcpy(matrix, identity, sizeof matrix);
        std::memcpy(colour, white, sizeof colour);
        EXPECT_EQ(KZText_ApplyAnimationToMatrix(nullptr, matrix, colour), c.visible);
        EXPECT_EQ(matrix[9], c.x);
        EXPECT_EQ(matrix[0], 1.0f);  // an invisible result leaves the whole matrix alone
        EXPECT_EQ(colour[3], c.alpha);
    }
    KZText_SetLayoutAnimation(nullptr);
}

}  // namespace
