#include "common/stat/statcontext.h"

#include <gtest/gtest.h>

#include "common/season/season_testing.h"
#include "common/season/seasongame.h"
#include "common/stat/statbindings.h"
#include "common/stat/statquery.h"
#include "common/stat/statrecordstats.h"
#include "qbl/roster/gamedate.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/team.h"

namespace {

// Twelve played games of one pairing on consecutive days; game g (0-11)
// has the home side make g + 1 of 2g + 4 field goals through one line.
class StatContextTest : public testing::Test {
protected:
    StatContextTest() { Roster_Bind(RosterGen_BuildLeague(&m_Builder, 1)); }
    ~StatContextTest() override { Roster_Bind(nullptr); }

    void SetUp() override {
        m_Home = Roster_GetLeagueTeam(0);
        m_Away = Roster_GetLeagueTeam(1);
        for (int g = 0; g < kGames; ++g) {
            SEASON_GAME* game = m_Season.AddGame(Date_Make(2014, 11, 1 + g, 19, 0), m_Home, m_Away);
            ASSERT_NE(game, nullptr);
            TEST_SEASON::SetResult(game, {25, 25, 25, 20 + g}, {20, 20, 20, 20});
            ASSERT_TRUE(game->boxscore.Allocate(Season_GetBoxScoreStore(), 1, 1));
            SEASON_BOXSCORE_LINE* line = game->GetLine(Season_GetBoxScoreStore(), 0, 0);
            line->SetPlayer(m_Home->Roster[0]);
            line->SetValue(3, static_cast<float>(g + 1));
            line->SetValue(4, static_cast<float>(2 * g + 4));
            line->SetValue(186, 30.0f);
            game->GetLine(Season_GetBoxScoreStore(), 1, 0)->SetPlayer(m_Away->Roster[0]);
        }
        m_Season.Get()->current_date = Date_Make(2014, 11, 20, 12, 0);
    }

    static constexpr int kGames = 12;
    RosterImageBuilder m_Builder;
    TEST_SEASON m_Season;
    TEAMDATA* m_Home = nullptr;
    TEAMDATA* m_Away = nullptr;
};

// The last ten games are games 2-11: 3 + ... + 12 made of 8 + ... + 26.
constexpr float kLastTenMade = 75.0f;
constexpr float kLastTenAttempted = 170.0f;

TEST_F(StatContextTest, AShootingFractionOverASpanIsTheFractionOfTheTotals) {
    float value = -1.0f;
    ASSERT_TRUE(StatContext_EvaluateTeam(3, m_Home, 115, STAT_CONTEXT_TOTAL, STAT_SPAN_GAMES, 10, &value));
    EXPECT_FLOAT_EQ(value, kLastTenMade / kLastTenAttempted);
    ASSERT_TRUE(StatContext_EvaluatePlayer(3, m_Home->Roster[0], 115, STAT_CONTEXT_TOTAL, STAT_SPAN_GAMES, 10, &value));
    EXPECT_FLOAT_EQ(value, kLastTenMade / kLastTenAttempted);
    EXPECT_EQ(Stat_GetBindings().Context, nullptr);
}

TEST_F(StatContextTest, TotalsAveragesAndOpponents) {
    float value = 0.0f;
    ASSERT_TRUE(StatContext_EvaluateTeam(3, m_Home, 3, STAT_CONTEXT_TOTAL, STAT_SPAN_GAMES, 10, &value));
    EXPECT_EQ(value, kLastTenMade);
    ASSERT_TRUE(StatContext_EvaluateTeam(3, m_Home, 60, STAT_CONTEXT_AVERAGE, STAT_SPAN_GAMES, 10, &value));
    EXPECT_FLOAT_EQ(value, 95.0f + 6.5f);  // 95 + g over g = 2..11
    ASSERT_TRUE(StatContext_EvaluateTeam(3, m_Away, 60, STAT_CONTEXT_OPPONENT_TOTAL, STAT_SPAN_GAMES, 3, &value));
    EXPECT_EQ(value, 3 * 95.0f + 9 + 10 + 11);
    ASSERT_TRUE(StatContext_EvaluateTeam(3, m_Away, 79, STAT_CONTEXT_TOTAL, STAT_SPAN_GAMES, 5, &value));
    EXPECT_EQ(value, 0.0f);
    value = -1.0f;
    EXPECT_FALSE(StatContext_EvaluatePlayer(3, m_Home->Roster[0], 60, STAT_CONTEXT_OPPONENT_TOTAL, STAT_SPAN_GAMES, 3, &value));
    EXPECT_EQ(value, -1.0f);  // a failure leaves the value alone
}

TEST_F(StatContextTest, FiltersAndSpansThatCannotBeResolved) {
    float value = 0.0f;
    ASSERT_TRUE(StatContext_EvaluateTeamFiltered(3, m_Away, 75, STAT_CONTEXT_TOTAL, 5, STAT_SPAN_GAMES, 10, &value));
    EXPECT_EQ(value, 0.0f);  // the away team played no home game
    ASSERT_TRUE(StatContext_EvaluateTeamFiltered(3, m_Away, 75, STAT_CONTEXT_TOTAL, 9, STAT_SPAN_GAMES, 10, &value));
    EXPECT_EQ(value, 10.0f);
    EXPECT_FALSE(StatContext_EvaluateTeam(3, m_Home, 75, STAT_CONTEXT_TOTAL, STAT_SPAN_GAMES, 20, &value));
    EXPECT_FALSE(StatContext_EvaluateTeam(3, m_Home, 75, STAT_CONTEXT_TOTAL, 0, 5, &value));
    EXPECT_FALSE(StatContext_EvaluateTeam(3, m_Home, 0, STAT_CONTEXT_TOTAL, STAT_SPAN_GAMES, 5, &value));
    ASSERT_TRUE(StatContext_EvaluateTeam(3, m_Home, 75, STAT_CONTEXT_TOTAL, Date_Make(2014, 11, 10, 0, 0), 0, &value));
    EXPECT_EQ(value, 3.0f);  // games of 10, 11 and 12 November
}

// Scope 15 reads the bound game: a player's line is looked up once and stays
// bound for the binder's evaluation; a team reads its side of the box score.
TEST_F(StatContextTest, TheBoxScoreScopeReadsTheBoundGame) {
    SEASON_GAME* game = Season_GetFirstGame();
    PLAYERDATA* shooter = m_Home->Roster[0];
    Stat_BindBoxScore(game, nullptr, nullptr);
    EXPECT_EQ(Stat_GetPlayerStat(shooter, 4, STAT_SCOPE_BOXSCORE, 0), 4.0f);
    EXPECT_NE(Stat_GetBindings().PlayerLine, nullptr);
    EXPECT_FLOAT_EQ(Stat_GetPlayerStat(shooter, 115, STAT_SCOPE_BOXSCORE, 0), 0.25f);
    EXPECT_EQ(Stat_GetTeamStat(m_Home, 3, STAT_SCOPE_BOXSCORE, 0), 1.0f);
    EXPECT_EQ(Stat_GetTeamStat(nullptr, 3, STAT_SCOPE_BOXSCORE, 0), 0.0f);
    Stat_BindBoxScore(nullptr, nullptr, nullptr);
    EXPECT_EQ(Stat_GetTeamStat(m_Home, 3, STAT_SCOPE_BOXSCORE, 0), 0.0f);
    EXPECT_FLOAT_EQ(Stat_ReadGameTeamStat(game, nullptr, 0, 115), 0.25f);
    EXPECT_EQ(Stat_GetBindings().Game, nullptr);
}

}  // namespace
