#include <gtest/gtest.h>

#include <cstdio>

#include "common/frontendscreens/bracket.h"
#include "kzlibrary/core/kzcrc.h"

namespace {

// A scene whose node "tourney_gameN" stands at x = 300 N, y = 100 N.
bool FindNode(uint32_t name_hash, float* x, float* y) {
    for (int n = 1; n <= BRACKET_MAX_GAMES; ++n) {
        char name[32];
        snprintf(name, sizeof name, "tourney_game%d", n);
        if (KZString_CrcNarrow(name, static_cast<int>(sizeof name)) != name_hash) continue;
        *x = 300.0f * n;
        *y = 100.0f * n;
        return true;
    }
    return false;
}

class Bracket : public testing::Test {
protected:
    void SetUp() override {
        Bracket_Reset();
        Bracket_SetRoundOnly(false);
        Bracket_SetSelectedSide(0);
        Bracket_SetScene(&m_Scene);
    }
    void TearDown() override {
        Bracket_SetScene(nullptr);
        Bracket_Reset();
        Bracket_SetType(0);
        Bracket_SetRoundOnly(false);
        Bracket_Select(0);
    }
    int CountBoxes() {
        int count = 0;
        for (int i = 0; i < BRACKET_MAX_GAMES; ++i) count += Bracket_GetRow(i)->Box.Right != 0.0f;
        return count;
    }
    BRACKET_SCENE m_Scene = {0.0f, 0.0f, 1000.0f, 400.0f, FindNode};
};

TEST_F(Bracket, TypeTwoLaysOutThreeBoxesAndRefusesGameFiveInRoundOnlyMode) {
    Bracket_SetType(2);
    for (int i = 0; i < BRACKET_MAX_GAMES; ++i) Bracket_SetGameInUse(i, 1);  // past the 3 games: ignored
    EXPECT_EQ(CountBoxes(), 3);
    const BRACKET_BOX& box = Bracket_GetRow(1)->Box;  // node 2 at (600, 200)
    EXPECT_FLOAT_EQ(box.Left, 487.5f);
    EXPECT_FLOAT_EQ(box.Right, 712.5f);
    EXPECT_FLOAT_EQ(box.Top, 232.0f);
    EXPECT_FLOAT_EQ(box.Bottom, 168.0f);

    Bracket_SetRoundOnly(true);
    EXPECT_FALSE(Bracket_Select(5));
    EXPECT_FALSE(Bracket_Select(0));  // the final is not in the current round
    EXPECT_TRUE(Bracket_Select(2));
    EXPECT_EQ(Bracket_GetSelectedGame(), 2);
}

TEST_F(Bracket, RoundsByType) {
    struct Case { int type, game; bool in_round; } cases[] = {
        {0, 7, true}, {0, 6, false}, {3, 14, true}, {1, 3, true}, {4, 7, false}, {5, 1, true}, {2, 0, false},
    };
    for (const Case& c : cases) {
        Bracket_SetType(c.type);
        EXPECT_EQ(Bracket_IsInCurrentRound(c.game), c.in_round) << c.type << " " << c.game;
    }
}

TEST_F(Bracket, NarrowBracketNeverScrollsSideways) {
    Bracket_SetType(2);
    Bracket_SetGameInUse(0, 1);  // one box 225 wide, narrower than the view
    const BRACKET_VIEW* view = Bracket_GetView();
    EXPECT_FLOAT_EQ(view->VisibleLeft, 75.0f);
    EXPECT_FLOAT_EQ(view->VisibleRight, 925.0f);
    EXPECT_FLOAT_EQ(view->MinX, view->MaxX);
    EXPECT_FLOAT_EQ(view->MinX, 300.0f);
    Bracket_Select(0);
    float scroll = view->ScrollX;
    Bracket_SetGameInUse(2, 1);
    Bracket_SetGameInUse(2, 0);
    Bracket_Select(0);
    EXPECT_FLOAT_EQ(view->ScrollX, scroll);
}

TEST_F(Bracket, ScrollingBlendsOverHalfASecond) {
    Bracket_SetType(0);
    for (int i = 0; i < BRACKET_MAX_GAMES; ++i) Bracket_SetGameInUse(i, 1);
    const BRACKET_VIEW* view = Bracket_GetView();
    ASSERT_LT(view->MinX, view->MaxX);
    Bracket_Select(0);
    float start = view->ScrollX;
    ASSERT_TRUE(Bracket_SelectAndScroll(14, 1.0f));
    EXPECT_FLOAT_EQ(view->ScrollX, start);
    EXPECT_FLOAT_EQ(view->BlendTime, 0.5f);
    Bracket_AdvanceScroll(0.25f);
    EXPECT_FLOAT_EQ(view->ScrollX, (start + view->TargetX) / 2.0f);
    Bracket_AdvanceScroll(1.0f);
    EXPECT_FLOAT_EQ(view->ScrollX, view->TargetX);
    // The target is the box centre kept inside the limits, relative to the view centre.
    EXPECT_FLOAT_EQ(view->TargetX, view->MaxX - 500.0f);
}

TEST_F(Bracket, SelectedTeamFollowsTheSideAndCellsReachTheRowWords) {
    TEAMDATA* home = reinterpret_cast<TEAMDATA*>(0x1000);
    TEAMDATA* away = reinterpret_cast<TEAMDATA*>(0x2000);
    Bracket_SetHomeTeam(3, home);
    Bracket_SetAwayTeam(3, away);
    ASSERT_TRUE(Bracket_Select(3));
    EXPECT_EQ(Bracket_GetSelectedTeam(), home);
    Bracket_SetSelectedSide(1);
    EXPECT_EQ(Bracket_GetSelectedTeam(), away);
    Bracket_SetCell(3, 4, 1);  // the in-use word follows the two team references
    EXPECT_EQ(Bracket_GetRow(3)->InUse, 1);
    Bracket_SetHomeValue2(3, 77);
    EXPECT_EQ(Bracket_GetCell(3, 6), 77);
    EXPECT_EQ(Bracket_GetCell(3, 99), 0);
    Bracket_Reset();
    EXPECT_EQ(Bracket_GetRow(3)->Home, nullptr);
    EXPECT_EQ(Bracket_GetScene(), nullptr);
}

}  // namespace
