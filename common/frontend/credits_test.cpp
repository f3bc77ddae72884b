#include "common/frontend/credits.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<CREDITS_PRINTED_LINE> g_credit_lines;

class Credits : public ::testing::Test {
protected:
    void SetUp() override {
        g_credit_lines.clear();
        Credits_SetPrinter([](const CREDITS_PRINTED_LINE& line) { g_credit_lines.push_back(line); });
        *Credits_GetRoll() = {};
        CREDITS_ROLL* roll = Credits_GetRoll();
        roll->mode = 2;  // the small layout: scale 0.75, first line at 170
        roll->entries = entries;
        roll->count = 6;
        roll->alpha = 1.0f;
        roll->view_bottom = 720.0f;
        roll->line_heights[0] = 40.0f;
        roll->line_heights[1] = 30.0f;
        roll->line_heights[2] = 30.0f;
    }
    void TearDown() override {
        Credits_SetPrinter(nullptr);
        *Credits_GetRoll() = {};
    }
    const CREDITS_ENTRY entries[6] = {{0x10, CREDITS_HEADING, 0}, {0, CREDITS_GAP, 0}, {0x20, 0, 0},
                                      {0x21, 0, 0},               {0x20, 0, 0},         {0x22, 0, 0}};
};

TEST_F(Credits, HeadingsGapsAndTwoColumnLinesLayOutDownTheView) {
    Credits_Draw();
    ASSERT_EQ(g_credit_lines.size(), 4u);
    const float centre = 450.0f * 0.75f;
    EXPECT_EQ(g_credit_lines[0].text_id, 0x10u);
    EXPECT_EQ(g_credit_lines[0].colour, 0xFF00C8FFu);
    EXPECT_EQ(g_credit_lines[0].alignment, 2);
    EXPECT_FLOAT_EQ(g_credit_lines[0].y, 170.0f);
    // After the heading (40 x 0.75 - 1) and the gap of 15: a role and a name.
    EXPECT_EQ(g_credit_lines[1].text_id, 0x20u);
    EXPECT_FLOAT_EQ(g_credit_lines[1].y, 214.0f);
    EXPECT_FLOAT_EQ(g_credit_lines[1].x, centre - 12.0f);
    EXPECT_EQ(g_credit_lines[1].alignment, 1);
    EXPECT_EQ(g_credit_lines[2].text_id, 0x21u);
    EXPECT_FLOAT_EQ(g_credit_lines[2].x, centre + 12.0f);
    EXPECT_EQ(g_credit_lines[2].colour, 0xFF808080u);
    // The same role again is not repeated: only the second name prints.
    EXPECT_EQ(g_credit_lines[3].text_id, 0x22u);
    EXPECT_FLOAT_EQ(g_credit_lines[3].y, 235.5f);
    // Through the credits text object itself: without fonts nothing shows, and nothing breaks.
    Credits_SetPrinter(nullptr);
    Credits_Draw();
}

TEST_F(Credits, EntriesThatLeftTheTopAreDroppedAndTheScrollKeepsItsPlace) {
    Credits_GetRoll()->scroll = -500.0f;
    Credits_Draw();
    // The heading (29), the gap (15) and the first pair (21.5) went; the second pair stays.
    EXPECT_EQ(Credits_GetRoll()->first, 4);
    EXPECT_FLOAT_EQ(Credits_GetRoll()->scroll, -434.5f);
    ASSERT_FALSE(g_credit_lines.empty());
    EXPECT_FLOAT_EQ(g_credit_lines[0].y, 170.0f - 434.5f);
}

TEST_F(Credits, ModesSixAndSevenDrawNothing) {
    for (int32_t mode : {6, 7}) {
        Credits_GetRoll()->mode = mode;
        Credits_Draw();
    }
    EXPECT_TRUE(g_credit_lines.empty());
    Credits_GetRoll()->mode = 0;  // the large layout: a third of the size, 72 from the left
    Credits_Draw();
    EXPECT_TRUE(g_credit_lines.empty()) << "below a view 720 high: the roll starts off screen";
    Credits_GetRoll()->view_bottom = 2000.0f;
    Credits_Draw();
    ASSERT_FALSE(g_credit_lines.empty());
    EXPECT_FLOAT_EQ(g_credit_lines[0].x, 72.0f + 450.0f * 0.34f);
    EXPECT_FLOAT_EQ(g_credit_lines[0].y, 1100.0f);
}

}  // namespace
