#include "common/stat/statcontext.h"

#include <gtest/gtest.h>

#include "basketball/presentation/presentationdates.h"
#include "common/season/season_testing.h"
#include "common/season/seasonqueries.h"
#include "common/season/seasongame.h"
#include "common/stat/statbindings.h"
#include "common/stat/statquery.h"
#include "common/stat/statrecordstats.h"
#include "qbl/roster/gamedate.h"
#include "qbl/roster/injuries.h"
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

namespace {

// Three regular-season games of A and B, then A's playoffs at home: B twice
// (round 1), C twice (round 2), D once (round 3), B again (round 4).
class StatContextPlayoffs : public testing::Test {
protected:
    StatContextPlayoffs() { Roster_Bind(RosterGen_BuildLeague(&m_Builder, 1)); }
    ~StatContextPlayoffs() override { Roster_Bind(nullptr); }

    void SetUp() override {
        for (int t = 0; t < 4; ++t) m_Teams[t] = Roster_GetLeagueTeam(t);
        int day = 1;
        for (int g = 0; g < 3; ++g) AddPlayed(day++, 1, SEASON_PHASE_REGULAR);
        for (const int opponent : {1, 1, 2, 2, 3, 1}) AddPlayed(day++, opponent, SEASON_PHASE_PLAYOFFS);
        m_Season.Get()->current_date = Date_Make(2015, 3, 20, 12, 0);
    }
    SEASON_GAME* AddPlayed(int day, int opponent, int phase) {
        SEASON_GAME* game = m_Season.AddGame(Date_Make(2015, 3, day, 19, 0), m_Teams[0], m_Teams[opponent], phase);
        TEST_SEASON::SetResult(game, {25, 25, 25, 25}, {20, 20, 20, 20});
        m_Games[m_GameCount++] = game;
        return game;
    }
    // The current game, with today still after every game.
    void MakeCurrent(SEASON_GAME* game) {
        Season_SetCurrentGame(game, 0);
        m_Season.Get()->current_date = Date_Make(2015, 3, 20, 12, 0);
    }
    float Games(int rule) {
        float value = -1.0f;
        EXPECT_TRUE(StatContext_EvaluateTeam(rule, m_Teams[0], 75, STAT_CONTEXT_TOTAL, 0, 0, &value)) << rule;
        return value;
    }

    RosterImageBuilder m_Builder;
    TEST_SEASON m_Season;
    TEAMDATA* m_Teams[4] = {};
    SEASON_GAME* m_Games[9] = {};
    int m_GameCount = 0;
};

TEST_F(StatContextPlayoffs, RoundsCountTheOpponentChanges) {
    const int rounds[] = {0, 0, 0, 1, 1, 2, 2, 3, 4};
    for (int g = 0; g < m_GameCount; ++g) EXPECT_EQ(SeasonGame_GetPlayoffRound(m_Games[g]), rounds[g]) << g;
    EXPECT_EQ(SeasonGame_GetPlayoffRound(nullptr), 0);
}

TEST_F(StatContextPlayoffs, PlayoffRulesWalkTheirRoundsGames) {
    // A playoff game is current: every round is walked.
    MakeCurrent(m_Games[8]);
    struct {
        int rule;
        float games;
    } const cases[] = {{7, 6}, {8, 2}, {9, 2}, {10, 1}, {11, 1}, {6, 3}};
    for (const auto& c : cases) EXPECT_EQ(Games(c.rule), c.games) << c.rule;
    // With a regular-season game current, only the last round is walked.
    MakeCurrent(m_Games[2]);
    EXPECT_EQ(Games(8), 0.0f);
    EXPECT_EQ(Games(10), 0.0f);
    EXPECT_EQ(Games(11), 1.0f);
    Season_SetCurrentGame(nullptr, 0);
}

TEST_F(StatContextPlayoffs, ReferenceDates) {
    EXPECT_EQ(StatContext_GetReferenceDate(m_Teams[0], 1), Date_Normalize(SeasonGame_GetDate(m_Games[3])));
    // The presentation calendar's row 10: the latest such day not after today.
    EXPECT_EQ(StatContext_GetReferenceDate(m_Teams[0], 3), 0u);
    PresentationCalendar_SetRow(10, 1, 15);  // 15 February
    EXPECT_EQ(StatContext_GetReferenceDate(m_Teams[0], 3), Date_Make(2015, 1, 15, 0, 0));
    PresentationCalendar_SetRow(10, 5, 1);  // 1 June: last year's
    EXPECT_EQ(StatContext_GetReferenceDate(m_Teams[0], 3), Date_Make(2014, 5, 1, 0, 0));
    // The picked players' status dates, the day after.
    PLAYERDATA* out = m_Teams[0]->Roster[0];
    PLAYERDATA* back = m_Teams[0]->Roster[1];
    Player_SetInjuryDate(out, 0, Date_Make(2015, 2, 10, 0, 0));
    Player_SetInjuryDate(back, 0, Date_Make(2015, 3, 25, 0, 0));
    PresentationDates_SetPickedPlayers(out, back, Date_Make(2015, 4, 2, 0, 0));
    EXPECT_EQ(StatContext_GetReferenceDate(m_Teams[0], 4), Date_NextDay(Date_Make(2015, 2, 10, 0, 0)));
    EXPECT_EQ(StatContext_GetReferenceDate(m_Teams[0], 5), Date_NextDay(Date_Make(2015, 3, 25, 0, 0)));
    EXPECT_EQ(StatContext_GetReferenceDate(m_Teams[0], 6), Date_Make(2015, 4, 2, 0, 0));
    // The date at the head of the team's side record.
    PresentationDates_SetSideRecordDate(m_Teams[0], Date_Make(2015, 0, 3, 0, 0));
    EXPECT_EQ(StatContext_GetReferenceDate(m_Teams[0], 7), Date_Make(2015, 0, 3, 0, 0));
    EXPECT_EQ(StatContext_GetReferenceDate(m_Teams[1], 8), 0u);
    EXPECT_EQ(StatContext_GetReferenceDate(m_Teams[0], 9), 0u);
    // Kind 0 needs a court game in progress.
    EXPECT_EQ(StatContext_GetReferenceDate(m_Teams[0], 0), 0u);
    PresentationDates_Reset();
    PresentationCalendar_SetRow(10, 0, 0);
}

}  // namespace
