#include "kzlibrary/text/kzglyphsets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

int32_t g_answers[8];
int32_t g_next = 0;
int32_t g_asked = 0;
int32_t NextAnswer() {
    ++g_asked;
    return g_answers[g_next++];
}

TEST(GlyphSets, RemapOnlyWhenTheInputClassChanges) {
    GameText_ResetGlyphSets();
    const int32_t answers[] = {0, 1, 1, 3, 3, 2, 0};
    std::copy(std::begin(answers), std::end(answers), g_answers);
    g_next = g_asked = 0;
    GameText_SetInputClassSource(NextAnswer);
    const int32_t expected_remaps[] = {0, 1, 1, 2, 2, 3, 4};
    for (int32_t frame = 0; frame < 7; ++frame) {
        GameText_UpdateGlyphSets(1.0f / 60.0f);
        EXPECT_EQ(GameText_GetGlyphClass(), answers[frame]) << frame;
        EXPECT_EQ(GameText_GetGlyphRemapCount(), expected_remaps[frame]) << frame;
    }
    EXPECT_EQ(g_asked, 7);  // once a frame
    GameText_ResetGlyphSets();
}

TEST(GlyphSets, WithoutASourceTheClassStaysNone) {
    GameText_ResetGlyphSets();
    GameText_UpdateGlyphSets(0.016f);
    EXPECT_EQ(GameText_GetGlyphClass(), 0);
    EXPECT_EQ(GameText_GetGlyphRemapCount(), 0);
}

TEST(GlyphSets, TheTablesLoadOnceOnTheKeyboardFamilyUntilReset) {
    GameText_ResetGlyphSets();
    EXPECT_FALSE(GameText_AreGlyphTablesLoaded());
    EXPECT_TRUE(GameText_InitGlyphTables());
    EXPECT_TRUE(GameText_AreGlyphTablesLoaded());
    EXPECT_EQ(GameText_GetGlyphFamily(), GAMETEXT_FAMILY_KEYBOARD);
    EXPECT_FALSE(GameText_InitGlyphTables());  // loaded: nothing to do
    GameText_ResetGlyphSets();
    EXPECT_FALSE(GameText_AreGlyphTablesLoaded());
    EXPECT_TRUE(GameText_InitGlyphTables());  // a replaced package loads them again
    GameText_ResetGlyphSets();
}

}  // namespace
