#include "common/season/seasongame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/season/season.h"
#include "common/season/season_testing.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/team.h"
#include "qbl/roster/uniforms.h"

namespace {

class SeasonGameRecords : public ::testing::Test {
protected:
    SeasonGameRecords() { Roster_Bind(RosterGen_BuildLeague(&builder_, 1)); }
    ~SeasonGameRecords() override { Roster_Bind(nullptr); }
    static SEASON_GAME Game(TEAMDATA* home, TEAMDATA* away) {
        SEASON_GAME game;
        SeasonGame_Construct(&game);
        Season_SetGameHomeTeam(nullptr, &game, home);
        Season_SetGameAwayTeam(nullptr, &game, away);
        return game;
    }
    RosterImageBuilder builder_;
};

TEST_F(SeasonGameRecords, FinalScoresDecideWinnerLoserAndMargin) {
    TEAMDATA* home = Roster_GetLeagueTeam(0);
    TEAMDATA* away = Roster_GetLeagueTeam(1);
    SEASON_GAME game = Game(home, away);
    TEST_SEASON::SetResult(&game, {20, 22, 25, 18}, {30, 31, 24, 20});
    SeasonGame_SetPeriodScore(&game, 0, 4, 7);  // overtime points
    EXPECT_EQ(SeasonGame_GetFinalScore(&game, 0), 92);
    EXPECT_EQ(SeasonGame_GetFinalScore(&game, 1), 105);
    EXPECT_EQ(SeasonGame_GetWinningTeam(&game), away);
    EXPECT_EQ(SeasonGame_GetLosingTeam(&game), home);
    EXPECT_EQ(SeasonGame_GetMargin(&game), 13);
    EXPECT_EQ(SeasonGame_GetPeriodScore(&game, 0, 4), 7);
    EXPECT_EQ(SeasonGame_GetPeriodScore(&game, 0, 5), 0);
    EXPECT_EQ(SeasonGame_GetOpponent(&game, home), away);
    EXPECT_EQ(SeasonGame_GetOpponent(&game, Roster_GetLeagueTeam(2)), nullptr);

    SeasonGame_SetPeriodScore(&game, 1, 3, 7);  // 92 - 92
    EXPECT_EQ(SeasonGame_GetWinningTeam(&game), nullptr);
    EXPECT_EQ(SeasonGame_GetLosingTeam(&game), nullptr);
    EXPECT_EQ(SeasonGame_GetMargin(&game), 0);
}

TEST_F(SeasonGameRecords, OvertimeCountTakesTheLowByteAndAtMost63) {
    SEASON_GAME game = Game(nullptr, nullptr);
    const struct {
        int given;
        int stored;
    } cases[] = {{300, 44}, {200, 63}, {2, 2}, {0, 0}, {63, 63}, {64, 63}};
    for (const auto& c : cases) {
        SeasonGame_SetHighField(&game, c.given);
        EXPECT_EQ(SeasonGame_GetOvertimeCount(&game), c.stored) << c.given;
        EXPECT_EQ(SeasonGame_HasOvertime(&game), c.stored != 0) << c.given;
    }
}

TEST_F(SeasonGameRecords, ClearingAResultKeepsPhaseKindBit22FlagCAndOvertimePoints) {
    SEASON_GAME game = Game(Roster_GetLeagueTeam(0), Roster_GetLeagueTeam(1));
    SeasonGame_SetStatus(&game, SEASON_PHASE_PLAYOFFS);
    SeasonGame_SetFlagKind(&game, 1);
    SeasonGame_SetKindFlag(&game, true);
    SeasonGame_SetFlagA(&game, 5);
    SeasonGame_SetFlagB(&game, 1);
    SeasonGame_SetFlagC(&game, 1);
    SeasonGame_SetBit22(&game, 1);
    SeasonGame_SetHighField(&game, 2);
    SeasonGame_SetPeriodScore(&game, 1, 4, 9);
    SeasonGame_ClearResult(&game);
    EXPECT_EQ(SeasonGame_GetStatus(&game), SEASON_PHASE_PLAYOFFS);
    EXPECT_EQ(SeasonGame_GetKind(&game), 0);
    EXPECT_EQ(SeasonGame_GetFlagKind(&game), 1);
    EXPECT_FALSE(SeasonGame_GetFlagA(&game));
    EXPECT_FALSE(SeasonGame_GetFlagB(&game));
    EXPECT_TRUE(SeasonGame_GetFlagC(&game));
    EXPECT_TRUE(SeasonGame_GetBit22(&game));
    EXPECT_EQ(SeasonGame_GetOvertimeCount(&game), 0);
    EXPECT_EQ(SeasonGame_GetPeriodScore(&game, 1, 4), 9);

    SeasonGame_Clear(&game, nullptr);  // bit 22 and flag C outlive even a cleared game
    EXPECT_TRUE(SeasonGame_GetFlagC(&game));
    EXPECT_TRUE(SeasonGame_GetBit22(&game));
    EXPECT_EQ(SeasonGame_GetStatus(&game), 0);
    EXPECT_EQ(SeasonGame_GetHomeTeam(&game), nullptr);
}

TEST_F(SeasonGameRecords, UniformsAreStoredAsOnePlusTheirPositionAmongTheTeams) {
    TEAMDATA* home = Roster_GetLeagueTeam(3);
    SEASON_GAME game = Game(home, Roster_GetLeagueTeam(4));
    UNIFORMDATA* second = Team_GetNthUniform(home, 1);
    ASSERT_NE(second, nullptr);
    SeasonGame_SetHomeUniform(&game, second);
    EXPECT_EQ(game.uniform[0], 2);
    EXPECT_EQ(SeasonGame_GetHomeUniform(&game), second);
    SeasonGame_SetHomeUniform(&game, Team_GetNthUniform(Roster_GetLeagueTeam(4), 0));  // not one of the home team's
    EXPECT_EQ(game.uniform[0], 2);
    EXPECT_EQ(SeasonGame_GetAwayUniform(&game), nullptr);
}

// ---------------------------------------------------------------------------
// Box-score lines

TEST(SeasonBoxScoreLine, PointsBenchPointsGamesAndRebounds) {
    SEASON_BOXSCORE_LINE line = {};
    line.SetValue(1, 5.0f);
    line.SetValue(3, 10.0f);
    line.SetValue(7, 2.0f);
    EXPECT_EQ(StatRecord_GetValue(&line, 60), 27.0f);  // 5 + 2 x 8 + 3 x 2
    EXPECT_EQ(StatRecord_GetValue(&line, 74), 27.0f) << "a non-starter's points are bench points";
    line.SetValue(76, 1.0f);
    EXPECT_EQ(StatRecord_GetValue(&line, 74), 0.0f);
    EXPECT_EQ(StatRecord_GetValue(&line, 75), 0.0f) << "no minutes, no game played";
    line.SetValue(186, 31.0f);
    EXPECT_EQ(StatRecord_GetValue(&line, 75), 1.0f);
    EXPECT_EQ(StatRecord_GetValue(&line, 77), 31.0f);
    line.SetValue(14, 3.0f);
    line.SetValue(15, 6.0f);
    EXPECT_EQ(StatRecord_GetValue(&line, 114), 9.0f);
    EXPECT_EQ(StatRecord_GetValue(&line, 78), 0.0f);
}

TEST(SeasonBoxScoreLine, SetValueTruncatesAndClampsEachField) {
    const struct {
        int stat_id;
        float value;
        float read;
    } cases[] = {
        {18, 9.0f, 7.0f},      {1, 12.9f, 12.0f},     {102, -5.0f, -5.0f},   {102, 200.0f, 127.0f},
        {102, 127.0f, 127.0f}, {102, -128.0f, -128.0f}, {4, 600.0f, 511.0f}, {76, 3.0f, 1.0f},
        {186, 0.5f, 0.0f},     {19, -4.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SEASON_BOXSCORE_LINE line = {};
        line.SetValue(c.stat_id, c.value);
        EXPECT_EQ(StatRecord_GetValue(&line, c.stat_id), c.read) << c.stat_id << " " << c.value;
    }
}

// Plus-minus below -128 would keep only its low byte and read back as a large
// positive number; it saturates instead.
TEST(SeasonBoxScoreLine, PlusMinusBelowItsFieldStoresTheMinimum) {
    for (float value : {-129.0f, -200.0f, -1000.0f, -std::numeric_limits<float>::infinity()}) {
        SEASON_BOXSCORE_LINE line = {};
        line.SetValue(102, value);
        EXPECT_EQ(StatRecord_GetValue(&line, 102), -128.0f) << value;
    }
}

TEST(SeasonBoxScoreLine, StatsWithoutAFieldAreIgnored) {
    SEASON_BOXSCORE_LINE line = {};
    line.SetValue(3, 4.0f);
    const SEASON_BOXSCORE_LINE before = line;
    line.SetValue(5, 3.0f);
    line.SetValue(60, 30.0f);
    for (int w = 0; w < 4; ++w) EXPECT_EQ(line.words[w], before.words[w]);
}

TEST(SeasonBoxScoreLine, SetPlayerKeepsTheOtherBitsOfTheFirstWord) {
    SEASON_BOXSCORE_LINE line = {};
    line.words[0] = 0x8000u;
    line.SetValue(186, 20.0f);
    PLAYERDATA player = {};
    player.PlayerId = 0x1234;
    line.SetPlayer(&player);
    EXPECT_EQ(line.GetPlayerId(), 0x1234);
    EXPECT_TRUE(line.IsInUse());
    EXPECT_EQ(StatRecord_GetValue(&line, 186), 20.0f);
    player.PlayerId = 0x8001;
    line.SetPlayer(&player);
    EXPECT_EQ(line.GetPlayerId(), 0x7FFF);
    line.SetPlayer(nullptr);
    EXPECT_EQ(line.GetPlayerId(), 0);
}

class SeasonBoxScorePool : public ::testing::Test {
protected:
    SeasonBoxScorePool() : store_{0, SEASON_BOXSCORE_LINE_CAPACITY, season_.Get()->lines} {}
    TEST_SEASON season_;
    SEASON_BOXSCORE_STORE store_;
};

TEST_F(SeasonBoxScorePool, RunsAreReservedInOrderAndWrapToTheStartWhenTheEndIsReached) {
    EXPECT_EQ(store_.Allocate(45140), 0);
    EXPECT_EQ(store_.next_free, 45140u);
    // 45140 + 10 reaches the capacity: the run starts over at line 0, which is in use.
    EXPECT_EQ(store_.Allocate(10), -1);
    EXPECT_EQ(store_.next_free, 0u);
    for (uint32_t i = 0; i < 45140; ++i) store_.lines[i].words[0] = 0;  // the pool is reset as a whole
    EXPECT_EQ(store_.Allocate(10), 0);
    EXPECT_TRUE(store_.lines[9].IsInUse());
    EXPECT_FALSE(store_.lines[10].IsInUse());
    EXPECT_EQ(store_.Allocate(SEASON_BOXSCORE_LINE_CAPACITY + 1), -1);
}

TEST_F(SeasonBoxScorePool, AGameTakesItsLinesOnceAndTellsThemBySide) {
    SEASON_GAME game;
    SeasonGame_Construct(&game);
    EXPECT_FALSE(SeasonGame_IsCompleted(&game));
    ASSERT_TRUE(game.boxscore.Allocate(&store_, 3, 2));
    EXPECT_FALSE(game.boxscore.Allocate(&store_, 1, 1)) << "a game keeps its first lines";
    EXPECT_TRUE(SeasonGame_IsCompleted(&game));
    EXPECT_EQ(SeasonGame_GetBoxScoreLineCount(&game, 0), 3);
    EXPECT_EQ(SeasonGame_GetBoxScoreLineCount(&game, 1), 2);
    EXPECT_EQ(game.GetLine(&store_, 1, 0), &store_.lines[3]);
    EXPECT_EQ(game.GetLine(&store_, 1, 2), nullptr);
    EXPECT_EQ(game.GetLine(nullptr, 0, 0), nullptr);
}

TEST_F(SeasonBoxScorePool, TeamStatsOfASideAddTheLinesAndTheTeamValues) {
    RosterImageBuilder builder;
    Roster_Bind(RosterGen_BuildLeague(&builder, 1));
    TEAMDATA* home = Roster_GetLeagueTeam(0);
    TEAMDATA* away = Roster_GetLeagueTeam(1);
    SEASON_GAME* game = season_.AddGame(Date_Make(2014, 9, 28, 19, 0), home, away);
    TEST_SEASON::SetResult(game, {25, 25, 25, 25}, {20, 20, 20, 20});
    ASSERT_TRUE(Season_AllocateBoxScore(game, 2, 1));
    SEASON_BOXSCORE_LINE* lines[3] = {SeasonGame_GetBoxScoreLine(game, 0, 0), SeasonGame_GetBoxScoreLine(game, 0, 1),
                                      SeasonGame_GetBoxScoreLine(game, 1, 0)};
    const float points[3][3] = {{2, 8, 1}, {0, 6, 0}, {4, 9, 2}};  // FTM, FGM, 3PM
    for (int i = 0; i < 3; ++i) {
        lines[i]->SetPlayer(i < 2 ? home->Roster[i] : away->Roster[0]);
        lines[i]->SetValue(1, points[i][0]);
        lines[i]->SetValue(3, points[i][1]);
        lines[i]->SetValue(7, points[i][2]);
        lines[i]->SetValue(14, 2.0f);
    }
    SeasonGame_SetTeamOffensiveRebounds(game, 0, 5);
    SeasonGame_SetTeamDefensiveRebounds(game, 0, 70);
    SeasonGame_SetTeamValue59(game, 1, 5000);
    SeasonGame_SetFastBreakPoints(game, 0, 300);
    EXPECT_EQ(SeasonGame_GetTeamStat(game, home, 60), 100.0f);
    EXPECT_EQ(SeasonGame_GetTeamStat(game, home, 81), 80.0f);
    EXPECT_EQ(SeasonGame_GetTeamStat(game, home, 79), 1.0f);
    EXPECT_EQ(SeasonGame_GetTeamStat(game, away, 80), 1.0f);
    EXPECT_EQ(SeasonGame_GetTeamStat(game, home, 3), 14.0f);
    EXPECT_EQ(SeasonGame_GetTeamStat(game, home, 14), 9.0f) << "team offensive rebounds count";
    EXPECT_EQ(SeasonGame_GetTeamStat(game, home, 100), 63.0f);
    EXPECT_EQ(SeasonGame_GetTeamStat(game, home, 101), 68.0f);
    EXPECT_EQ(SeasonGame_GetTeamStat(game, away, 59), 4095.0f);
    EXPECT_EQ(SeasonGame_GetTeamStat(game, home, 42), 255.0f);
    EXPECT_EQ(SeasonGame_GetTeamStat(game, Roster_GetLeagueTeam(2), 60), 0.0f);
    EXPECT_EQ(SeasonGame_GetPlayerStat(game, home->Roster[1], 60, nullptr), 12.0f);
    EXPECT_EQ(SeasonGame_GetPlayerStat(game, home->Roster[1], 79, nullptr), 1.0f);
    EXPECT_EQ(SeasonGame_GetTeamOfBoxScoreLine(lines[1], game), home);
    EXPECT_EQ(SeasonGame_GetTeamOfBoxScoreLine(lines[2], game), away);

    PLAYERDATA* best = nullptr;
    float value = 0.0f;
    lines[1]->SetValue(1, 7.0f);  // 19 points, equal to the first line's
    EXPECT_EQ(Season_GetBestLine(game, 0, 60, &best, &value), lines[0]) << "the first line wins ties";
    EXPECT_EQ(best, home->Roster[0]);
    EXPECT_EQ(value, 19.0f);
    EXPECT_EQ(Season_GetBestLineOfGame(game, 60, &best, &value), lines[2]);
    EXPECT_EQ(value, 24.0f);
    EXPECT_EQ(Season_GetPlayerSeasonHigh(away->Roster[0], 60), 24.0f);
    EXPECT_EQ(Player_GetCareerHigh(away->Roster[0], 60), 24.0f);
    EXPECT_EQ(Player_GetCareerHigh(away->Roster[0], 18), 0.0f);
    EXPECT_EQ(Season_FindFirstGameOfPlayer(away->Roster[0]), game);
    EXPECT_EQ(Season_FindNextGameOfPlayer(game, away->Roster[0]), nullptr);
    Roster_Bind(nullptr);
}

}  // namespace
