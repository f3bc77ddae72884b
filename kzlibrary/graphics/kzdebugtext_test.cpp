#include "kzlibrary/graphics/kzdebugtext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/effect/kzeffecthandle.h"
#include "kzlibrary/graphics/kzdisplaylist_test_helpers.h"
#include "kzlibrary/graphics/kzgraphicsdevice.h"
#include "kzlibrary/graphics/kztexture.h"
#include "kzlibrary/math/kzmath_types.h"
#include "kzlibrary/scene/kzsceneview.h"
#include "platform/rhi/plat_rhi.h"

namespace {

using kztest::ReadCommands;
using kztest::RecordedCommand;
using kztest::ScopedPool;

struct Cell {
    int32_t pen_x;
    int32_t pen_y;
    uint32_t code;
    bool operator==(const Cell&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Cell& cell) {
    return out << "(" << cell.pen_x << ", " << cell.pen_y << ", 0x" << std::hex << cell.code << std::dec << ")";
}

// Unpacks vertices: pen positions are multiples of 4 kept as (pen / 4) in the
// top 12 bits of each word.
std::vector<Cell> Unpack(const uint16_t* words, size_t count) {
    std::vector<Cell> cells;
    for (size_t i = 0; i < count; ++i) {
        const auto x = static_cast<int16_t>(words[2 * i]);
        const auto y = static_cast<int16_t>(words[2 * i + 1]);
        cells.push_back({(x >> 4) * 4, (y >> 4) * 4, static_cast<uint32_t>((x & 0xF) | ((y & 0xF) << 4))});
    }
    return cells;
}

template <class CHAR>
std::vector<Cell> Emit(const std::basic_string<CHAR>& text, uint32_t flags) {
    const uint32_t count = static_cast<uint32_t>(text.size());
    const KZDEBUGTEXT_MEASURE measure = KZDebugText_Measure(text.data(), sizeof(CHAR), count, flags);
    std::vector<uint16_t> words(2 * measure.cells + 2, 0xDEAD);
    uint16_t* end = KZDebugText_EmitGlyphs(words.data(), sizeof(CHAR), count, measure.widest, measure.lines, flags,
                                           text.data());
    EXPECT_EQ(end - words.data(), 2 * static_cast<ptrdiff_t>(measure.cells)) << "measured and emitted cells differ";
    EXPECT_EQ(words[2 * measure.cells], 0xDEAD);
    return Unpack(words.data(), static_cast<size_t>(end - words.data()) / 2);
}

TEST(DebugTextEffect, TheEffectModulesShutdownLetsGoOfTheTextBindingAndItIsMadeAgain) {
    KZDebugText_InitEffect();
    ASSERT_NE(KZDebugText_GetEffect()->binding, nullptr);
    // The shutdown frees the effects bindings stand on; a binding kept past
    // it would point at freed memory.
    KZEffect_ShutdownModule();
    EXPECT_EQ(KZDebugText_GetEffect()->binding, nullptr);
    KZDebugText_InitEffect();
    EXPECT_NE(KZDebugText_GetEffect()->binding, nullptr);
    KZEffect_ShutdownModule();
}

TEST(DebugTextGlyphs, TabsAdvanceToTheNextFourCellStop) {
    EXPECT_EQ(Emit<char>("AB\tC", 0), (std::vector<Cell>{{0, 0, 'A'}, {8, 0, 'B'}, {16, 0, ' '}, {24, 0, ' '},
                                                         {32, 0, 'C'}}));
    EXPECT_EQ(Emit<char>("\tx", 0), (std::vector<Cell>{{0, 0, ' '}, {8, 0, ' '}, {16, 0, ' '}, {24, 0, ' '},
                                                        {32, 0, 'x'}}));
    // On a stop already, a tab takes a full four cells.
    EXPECT_EQ(Emit<char>("abcd\t", 0).size(), 8u);
}

TEST(DebugTextGlyphs, LinesGoDownSixteenAndAlignWithinTheBlock) {
    struct Case {
        uint32_t flags;
        int32_t first_line_x, second_line_x, first_y;
    };
    // Lines "ABCD" and "AB": the block is 32 wide, the spare width of the second 16.
    const Case cases[] = {
        {0, 0, 0, 0},
        {KZDEBUGTEXT_CENTRE_LINES, 0, 8, 0},
        {KZDEBUGTEXT_RIGHT_ALIGN_LINES, 0, 16, 0},
        {KZDEBUGTEXT_CENTRE_LINES | KZDEBUGTEXT_RIGHT_ALIGN_LINES, 0, 8, 0},  // centring wins
        {KZDEBUGTEXT_CENTRE_BLOCK_X, -16, -16, 0},
        {KZDEBUGTEXT_CENTRE_BLOCK_Y, 0, 0, -16},
        {KZDEBUGTEXT_RAISE, 0, 0, -12},
    };
    for (const Case& c : cases) {
        const std::vector<Cell> cells = Emit<char>("ABCD\nAB", c.flags);
        ASSERT_EQ(cells.size(), 6u);
        EXPECT_EQ(cells[0].pen_x, c.first_line_x) << c.flags;
        EXPECT_EQ(cells[4].pen_x, c.second_line_x) << c.flags;
        EXPECT_EQ(cells[0].pen_y, c.first_y & ~3) << c.flags;
        EXPECT_EQ(cells[4].pen_y, (c.first_y + 16) & ~3) << c.flags;
    }
}

TEST(DebugTextGlyphs, TheBackgroundBoxAddsABlankCellAtBothEndsOfEveryLine) {
    const std::vector<Cell> cells = Emit<char>("AB\n\nC", KZDEBUGTEXT_BACKGROUND_BOX);
    const std::vector<Cell> expected = {
        {-8, 0, ' '}, {0, 0, 'A'}, {8, 0, 'B'}, {16, 0, ' '},  // first line
        {-8, 16, ' '}, {0, 16, ' '},                            // the empty line keeps its box
        {-8, 32, ' '}, {0, 32, 'C'}, {8, 32, ' '},
    };
    EXPECT_EQ(cells, expected);
}

TEST(DebugTextGlyphs, VertexWordsPackQuarterPenPositionsAndTheCodeNibbles) {
    const std::string text = "\x9C";
    uint16_t words[2];
    KZDebugText_EmitGlyphs(words, 1, 1, 1, 1, KZDEBUGTEXT_CENTRE_BLOCK_X | KZDEBUGTEXT_CENTRE_BLOCK_Y, text.data());
    // pen x = -4, pen y = -8: arithmetic shifts keep the sign.
    EXPECT_EQ(words[0], static_cast<uint16_t>(((-4 >> 2) << 4) | 0xC));
    EXPECT_EQ(words[1], static_cast<uint16_t>(((-8 >> 2) << 4) | 0x9));
}

TEST(DebugTextGlyphs, WideCharactersSelectTheGlyphOfTheirLowByte) {
    EXPECT_EQ(Emit<kzwchar>(u"\u0141", 0), (std::vector<Cell>{{0, 0, 0x41}}));
    // Only a real line feed breaks a line; U+010A is a glyph.
    EXPECT_EQ(Emit<kzwchar>(u"\u010A", 0), (std::vector<Cell>{{0, 0, 0x0A}}));
}

TEST(DebugTextGlyphs, MeasureCountsLinesWidestLineAndCells) {
    const std::string text = "a\tb\nxyz\n";
    const KZDEBUGTEXT_MEASURE plain = KZDebugText_Measure(text.data(), 1, 8, 0);
    EXPECT_EQ(plain.lines, 3u);
    EXPECT_EQ(plain.widest, 5u);
    EXPECT_EQ(plain.cells, 8u);
    EXPECT_EQ(KZDebugText_Measure(text.data(), 1, 8, KZDEBUGTEXT_BACKGROUND_BOX).cells, 14u);
    EXPECT_EQ(KZDebugText_Measure(nullptr, 1, 3, 0).cells, 0u);
}

TEST(DebugTextFont, TheBuiltInPictureIsA16By16GridOf8By12Glyphs) {
    ASSERT_GT(KZDEBUGTEXT_FONT_PNG_SIZE, 33u);
    const uint8_t* ihdr = KZDEBUGTEXT_FONT_PNG + 16;
    EXPECT_EQ((ihdr[0] << 24) | (ihdr[1] << 16) | (ihdr[2] << 8) | ihdr[3], 128);
    EXPECT_EQ((ihdr[4] << 24) | (ihdr[5] << 16) | (ihdr[6] << 8) | ihdr[7], 192);
    EXPECT_EQ(ihdr[8], 1);   // bit depth
    EXPECT_EQ(ihdr[9], 0);   // grey
    EXPECT_EQ(ihdr[12], 0);  // not interlaced

    std::vector<uint8_t> texels(128 * 192, 0x55);
    ASSERT_TRUE(KZDebugText_DecodeFont(texels.data()));
    auto covered = [&](uint32_t code) {
        int count = 0;
        for (uint32_t y = 0; y < 12; ++y)
            for (uint32_t x = 0; x < 8; ++x) {
                const uint8_t value = texels[((code >> 4) * 12 + y) * 128 + (code & 15) * 8 + x];
                EXPECT_TRUE(value == 0 || value == 255) << int(value);
                count += value != 0;
            }
        return count;
    };
    EXPECT_EQ(covered(' '), 0);
    EXPECT_EQ(covered(0), 0);
    EXPECT_EQ(covered(0xC8), 0);
    for (uint32_t code = '!'; code <= '~'; ++code) EXPECT_GE(covered(code), 2) << char(code);
    // Look-alikes are told apart: 'I' and 'l', 'O' and '0'.
    auto same = [&](uint32_t a, uint32_t b) {
        for (uint32_t y = 0; y < 12; ++y)
            if (std::memcmp(&texels[((a >> 4) * 12 + y) * 128 + (a & 15) * 8],
                            &texels[((b >> 4) * 12 + y) * 128 + (b & 15) * 8], 8) != 0)
                return false;
        return true;
    };
    EXPECT_FALSE(same('I', 'l'));
    EXPECT_FALSE(same('O', '0'));
    EXPECT_TRUE(same('A', 'A'));
}

TEST(DebugTextFont, ParameterNamesAreTheHashesOfTheirNames) {
    EXPECT_EQ(KZDEBUGTEXT_FOREGROUND, KZStringCrcConst("Foreground"));
    EXPECT_EQ(KZDEBUGTEXT_BACKGROUND, KZStringCrcConst("Background"));
}

TEST(DebugTextFont, InitFontBuildsOneR8TextureAndPicksTheVariantOfOldDevices) {
    plat::rhi::DeviceOptions options;
    options.feature_level = plat::rhi::kFeatureLevel10_0;
    std::unique_ptr<plat::rhi::Device> device;
    ASSERT_EQ(plat::rhi::CreateDevice(plat::rhi::Backend::kTrace, options, &device), plat::rhi::Status::kOk);
    KZGraphics_SetDevice(device.get());
    KZDebugText_InitFont();
    KZTEXTURE* font = KZDebugText_GetFontTexture();
    KZDebugText_InitFont();  // only the first call does anything
    EXPECT_EQ(KZDebugText_GetFontTexture(), font);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->format, 61);
    EXPECT_EQ(font->width, 128);
    EXPECT_EQ(font->height, 192);
    EXPECT_EQ(font->GetMipCount(), 1u);
    EXPECT_EQ(KZDebugText_GetEffect()->variant, KZDEBUGTEXT_LOW_FEATURE_VARIANT);
    EXPECT_EQ(KZDebugText_GetEffect()->state_word & 1u, 0u);
    // Row 4, column 1 holds 'A': some of its pixels are set.
    const uint8_t* texels = KZDebugText_GetFontTexels();
    int set = 0;
    for (uint32_t y = 0; y < 12; ++y)
        for (uint32_t x = 0; x < 8; ++x) set += texels[(4 * 12 + y) * 128 + 8 + x] != 0;
    EXPECT_GT(set, 10);
    // The font outlives this device: it must not keep a view of it.
    font->ReleaseDeviceObjects();
    // The font's start made the texture module's default textures on this
    // device, which goes now: later cases make them on their own device.
    KZTexture_ShutdownModule();
    KZGraphics_SetDevice(nullptr);
}

// ---------------------------------------------------------------- printing into a list

struct FakeTexture {
    int32_t binds = 0;
};

class DebugTextPrint : public ::testing::Test {
protected:
    void SetUp() override {
        link.texture_record = [](KZTEXTURE* texture, const void*, int32_t, uint8_t*, int*) {
            ++reinterpret_cast<FakeTexture*>(texture)->binds;
        };
        KZDisplayList_SetTextureLink(&link);
        list = KZDisplayListPool_Acquire(1, 0.0f);
        ASSERT_NE(list, nullptr);
        previous_font = KZDebugText_GetFontTexture();
        KZDebugText_SetFontTexture(reinterpret_cast<KZTEXTURE*>(&font));
        mark = list->cursor;
    }
    void TearDown() override {
        if (list) KZDisplayListPool_Submit(list, 0);
        KZDisplayList_SetTextureLink(nullptr);
        KZDebugText_SetViewSource(nullptr);
        KZDebugText_SetFontTexture(previous_font);
    }
    std::vector<RecordedCommand> Recorded() {
        std::vector<RecordedCommand> after;
        for (const RecordedCommand& c : ReadCommands(list))
            if (c.bytes >= mark) after.push_back(c);
        return after;
    }
    // The first command of the opcode since the mark (its size 0 when none).
    RecordedCommand Find(uint8_t opcode) {
        for (const RecordedCommand& c : Recorded())
            if (c.opcode == opcode) return c;
        return RecordedCommand{nullptr, 0, 0, 0};
    }
    // The cells of the last primitive the list drew.
    std::vector<Cell> DrawnCells() {
        return Unpack(reinterpret_cast<const uint16_t*>(list->immediate.last_data), list->immediate.last_count);
    }
    static void PrintThrough(KZDEBUGTEXT_EFFECT* effect, const char* text, uint32_t flags, uint32_t background,
                             const KZMATRIX* matrix = nullptr) {
        KZDebugText_Print(text, 10, 20, 30, 0xFF00FF00u, background, matrix, effect, flags, 0x12345678u);
    }

    ScopedPool scoped{1, 1, 64 * 1024};
    KZDISPLAYLIST_TEXTURE_LINK link{};
    KZDISPLAYLIST* list = nullptr;
    KZDEBUGTEXT_EFFECT effect;
    FakeTexture font;
    KZTEXTURE* previous_font = nullptr;
    const uint8_t* mark = nullptr;
};

TEST_F(DebugTextPrint, TextMadeOnlyOfLineFeedsDrawsNothing) {
    KZDebugText_Print("\n\n\n", 0, 0, 0, 0xFFFFFFFFu, 0xFF000000u, nullptr, &effect, 0, 0);
    KZDebugText_Print("", 0, 0, 0, 0xFFFFFFFFu, 0xFF000000u, nullptr, &effect, 0, 0);
    KZDebugText_Print(nullptr, 0, 0, 0, 0xFFFFFFFFu, 0xFF000000u, nullptr, &effect, 0, 0);
    EXPECT_TRUE(Recorded().empty());
}

TEST_F(DebugTextPrint, ATransparentBackgroundDropsTheMarginCells) {
    KZDebugText_Print("Hi\n", 0, 0, 0, 0xFFFFFFFFu, 0x00FFFFFFu, nullptr, &effect, KZDEBUGTEXT_BACKGROUND_BOX, 0);
    EXPECT_EQ(DrawnCells(), (std::vector<Cell>{{0, 0, 'H'}, {8, 0, 'i'}}));
    KZDebugText_Print("Hi\n", 0, 0, 0, 0xFFFFFFFFu, 0x01000000u, nullptr, &effect, KZDEBUGTEXT_BACKGROUND_BOX, 0);
    EXPECT_EQ(DrawnCells().size(), 4u);
}

TEST_F(DebugTextPrint, ColoursStateAndTextureGoToTheEffect) {
    PrintThrough(&effect, "x", KZDEBUGTEXT_STATE_90, 0x80112233u);
    EXPECT_EQ(effect.foreground, 0xFF00FF00u);
    EXPECT_EQ(effect.background, 0x80112233u);
    EXPECT_EQ(effect.third, 0x80112233u);  // without flag 0x2 the background colour
    EXPECT_EQ(effect.render_state_90, 1u);
    EXPECT_EQ(effect.texture, reinterpret_cast<KZTEXTURE*>(&font));
    PrintThrough(&effect, "x", KZDEBUGTEXT_THIRD_COLOUR, 0x80112233u);
    EXPECT_EQ(effect.third, 0x12345678u);
    EXPECT_EQ(effect.render_state_90, 0u);
    EXPECT_EQ(effect.SetParameterWord(KZStringCrcConst("Diffuse"), 1), 0);
}

TEST_F(DebugTextPrint, RecordsTheFontTheTransformAndOnePointPerCell) {
    PrintThrough(&effect, "AB\tC", 0, 0xFF000000u);
    const RecordedCommand texture = Find(KZDL_OP_TEXTURE);
    ASSERT_NE(texture.size, 0);
    EXPECT_EQ(texture.argument, 0);
    EXPECT_EQ(font.binds, 1);
    const RecordedCommand draw = Find(KZDL_OP_DRAW);
    ASSERT_NE(draw.size, 0);
    EXPECT_EQ(draw.argument, KZDEBUGTEXT_TOPOLOGY_POINTS);
    EXPECT_EQ(KZDisplayList_Get<uint32_t>(draw.bytes, 4), 5u);
    EXPECT_NE(Find(KZDL_OP_VERTEX_DATA).size, 0);
    EXPECT_EQ(DrawnCells(), (std::vector<Cell>{{0, 0, 'A'}, {8, 0, 'B'}, {16, 0, ' '}, {24, 0, ' '}, {32, 0, 'C'}}));
    // The position lands in the translation and the text reads downward.
    ASSERT_NE(list->pending_matrices, nullptr);
    const float* m = list->pending_matrices->data;  // three columns of four
    EXPECT_EQ(m[0], 1.0f);
    EXPECT_EQ(m[5], -1.0f);
    EXPECT_EQ(m[10], 1.0f);
    EXPECT_EQ(m[3], 10.0f);
    EXPECT_EQ(m[7], 20.0f);
    EXPECT_EQ(m[11], 30.0f);
}

TEST_F(DebugTextPrint, KeepingTheYAxisAndAMatrix) {
    KZMATRIX scale = {{{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}, {1, 1, 1, 1}}};
    PrintThrough(&effect, "x", KZDEBUGTEXT_KEEP_Y_AXIS, 0, &scale);
    const float* m = list->pending_matrices->data;
    EXPECT_EQ(m[0], 2.0f);
    EXPECT_EQ(m[5], 2.0f);
    EXPECT_EQ(m[3], 11.0f);
    EXPECT_EQ(m[7], 21.0f);
}

TEST_F(DebugTextPrint, WidePrintsDrawTheLowByteGlyphsAndDropTrailingLineFeeds) {
    KZDebugText_PrintWide(u"\u0141b\n\n", 0, 0, 0, 0xFFFFFFFFu, 0, nullptr, &effect, 0, 0);
    EXPECT_EQ(DrawnCells(), (std::vector<Cell>{{0, 0, 0x41}, {8, 0, 'b'}}));
}

KZSCENEVIEW g_view;

TEST_F(DebugTextPrint, BillboardsTakeTheCameraOrientation) {
    KZSceneView_Init3D(&g_view, nullptr);
    KZSceneView_LookAt(&g_view, KZVECTOR4{0, 0, 0, 1}, KZVECTOR4{0, 0, 1, 1});
    KZDebugText_SetViewSource([] { return &g_view; });
    g_view.UpdateCameraFrame();
    const KZMATRIX camera = g_view.camera;
    PrintThrough(&effect, "x", KZDEBUGTEXT_BILLBOARD | KZDEBUGTEXT_KEEP_Y_AXIS, 0);
    const float* m = list->pending_matrices->data;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) EXPECT_EQ(m[4 * c + r], camera.m[r][c]) << r << "," << c;
    EXPECT_EQ(m[3], 10.0f);  // the camera's own position is not taken
}

TEST_F(DebugTextPrint, TextLongerThanTheListLeavesItOverflowedWithoutWritingPastIt) {
    KZDisplayListPool_Submit(list, 0);
    list = nullptr;
    ScopedPool small{1, 1, 2048};
    list = KZDisplayListPool_Acquire(1, 0.0f);
    ASSERT_NE(list, nullptr);
    const std::string text(4000, 'w');
    KZDebugText_Print(text.c_str(), 0, 0, 0, 0xFFFFFFFFu, 0, nullptr, &effect, 0, 0);
    EXPECT_TRUE(list->HasOverflowed());
    KZDisplayListPool_Submit(list, 0);
    list = nullptr;
}

TEST(DebugTextDraw, NoListMeansNoDrawing) {
    KZDebugText_Print("text", 0, 0, 0, 0xFFFFFFFFu, 0xFF000000u, nullptr, nullptr, 0, 0);  // must not crash
    SUCCEED();
}

}  // namespace
