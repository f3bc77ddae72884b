#include "kzlibrary/text/kzglyphtablewriter.h"

#include <gtest/gtest.h>

#include <cstring>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/text/kzglyphsets.h"
#include "kzlibrary/text/kztext.h"

namespace {

TEST(GlyphTableWriter, TablesLoadAsTheGlyphSetsReadThem) {
    std::string icons, styles, error;
    ASSERT_TRUE(KZGlyphTableWriter_Write("# a comment\n"
                                         "icon R_PRIMARY GLYPHS 1 0 0 0.5 0.5\n"
                                         "icon M_PRIMARY GLYPHS 1 0.5 0 1 0.5 tinted\n"
                                         "style 0x99ad992c LOCALIZATION GameFont 2\n",
                                         &icons, &styles, &error))
        << error;
    EXPECT_EQ(icons.size(), 8u + 2 * 64);
    EXPECT_EQ(styles.size(), 16u + 80);
    GameText_ResetGlyphSets();
    ASSERT_TRUE(GameText_InitGlyphTablesFrom(styles.data(), icons.data()));
    EXPECT_EQ(GameText_GetIconCount(), 2);
    EXPECT_LT(GameText_GetIcons()[0].id, GameText_GetIcons()[1].id) << "sorted by id";
    // The start-up copy put the pad's primary picture into the menu slot.
    const KZUITEXT_ICON* slot = GameText_GetSlotIcon(0);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->id, KZString_CrcNarrow("M_PRIMARY", 9));
    EXPECT_EQ(slot->left, 0.0f);
    EXPECT_EQ(GameText_GetFontStyles()[0].size, 2.0f);
    GameText_ResetGlyphSets();
}

TEST(GlyphTableWriter, BadLinesAndTwoIconsOfOneNameAreRefused) {
    std::string icons, styles, error;
    EXPECT_FALSE(KZGlyphTableWriter_Write("icon ONLY_A_NAME\n", &icons, &styles, &error));
    EXPECT_NE(error.find("line 1"), std::string::npos);
    EXPECT_FALSE(KZGlyphTableWriter_Write("style A B\n", &icons, &styles, &error));
    EXPECT_FALSE(KZGlyphTableWriter_Write("icon A T 1 0 0 1 1\nicon A T 1 0 0 1 1\n", &icons, &styles, &error));
    EXPECT_FALSE(KZGlyphTableWriter_Write("picture A\n", &icons, &styles, &error));
}

}  // namespace
