#include <gtest/gtest.h>

#include <memory>

#include "common/season/seasonstatstorage.h"
#include "qbl/franchise/franchise.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/roster_testing.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/statrecords.h"
#include "qbl/roster/team.h"
#include "qbl/roster/teamrecord.h"

namespace {

TEST(TeamStreaks, ChangeOfDirectionEndsTheStreak) {
    TEAMDATA team = BlankRecord<TEAMDATA>();
    for (int i = 0; i < 3; ++i) Team_RecordLoss(&team, 1);
    Team_RecordWin(&team, 1);
    EXPECT_EQ(Team_GetEndedStreak(&team), -3);
    EXPECT_EQ(Team_GetStreak(&team), 1);
    EXPECT_EQ(team.HomeStreak, 1);
    EXPECT_EQ(Team_GetLongestLosingStreak(&team), 3);

    for (int i = 0; i < 4; ++i) Team_RecordWin(&team, 0);
    Team_RecordLoss(&team, 0);
    EXPECT_EQ(Team_GetEndedStreak(&team), 5);
    EXPECT_EQ(Team_GetStreak(&team), -1);
    EXPECT_EQ(team.AwayStreak, -1);
    EXPECT_EQ(Team_GetLongestWinStreak(&team), 5);
    EXPECT_EQ(Team_GetWinStreak(&team), 0);
    EXPECT_EQ(Team_GetLosingStreak(&team), 1);
}

TEST(TeamStreaks, LongRunsStopAtTheFieldLimits) {
    TEAMDATA team = BlankRecord<TEAMDATA>();
    team.KindWord = 3u << 26;  // the kind beside the streak fields stays
    for (int i = 0; i < 130; ++i) Team_RecordWin(&team, i % 2);
    EXPECT_EQ(Team_GetStreak(&team), 127);
    EXPECT_EQ(Team_GetLongestWinStreak(&team), 127);
    EXPECT_EQ(Team_GetKind(&team), 3);
    for (int i = 0; i < 200; ++i) Team_RecordLoss(&team, 1);
    EXPECT_EQ(Team_GetEndedStreak(&team), 127);
    EXPECT_EQ(Team_GetLosingStreak(&team), 128);  // never wraps into a winning run
    EXPECT_EQ(Team_GetLongestLosingStreak(&team), 127);
    EXPECT_EQ(team.HomeStreak, -128);
    EXPECT_EQ(Team_GetKind(&team), 3);
}

TEST(TeamLastTen, WindowsShiftAndCount) {
    TEAMDATA team = BlankRecord<TEAMDATA>();
    team.ControlWord = 1u << 31;  // user control stays
    Team_AddLastTenResult(&team, 1, 1);
    Team_AddLastTenResult(&team, 1, 0);
    Team_AddLastTenResult(&team, 1, 1);
    EXPECT_EQ(Team_GetLastTenWindow(&team, TEAM_WINDOW_HOME), 0b101);
    EXPECT_EQ(Team_GetLastTenCount(&team, TEAM_WINDOW_HOME), 3);
    EXPECT_EQ(Team_GetLastTenWins(&team, TEAM_WINDOW_HOME), 2);
    EXPECT_EQ(Team_GetLastTenLosses(&team, TEAM_WINDOW_HOME), 1);
    EXPECT_EQ(Team_GetLastTenCount(&team, TEAM_WINDOW_AWAY), 0);
    EXPECT_EQ(Team_GetLastTenWins(&team, 3), 0);

    // Nine more home games: only the last ten count; the first two wins fall out.
    for (int i = 0; i < 9; ++i) Team_AddLastTenResult(&team, 1, 0);
    EXPECT_EQ(Team_GetLastTenCount(&team, TEAM_WINDOW_HOME), 10);
    EXPECT_EQ(Team_GetLastTenWins(&team, TEAM_WINDOW_HOME), 1);
    EXPECT_EQ(team.ControlWord >> 30, 2u);
}

TEST(TeamLastTen, OverallWindowHoldsAtMostTenGames) {
    TEAMDATA team = BlankRecord<TEAMDATA>();
    for (int i = 0; i < 7; ++i) Team_AddLastTenResult(&team, 1, 1);
    for (int i = 0; i < 6; ++i) Team_AddLastTenResult(&team, 0, i < 2);
    EXPECT_EQ(Team_GetLastTenCount(&team, TEAM_WINDOW_ALL), 10);
    // Newest first: four away losses, two away wins, four of the home wins.
    EXPECT_EQ(Team_GetLastTenWins(&team, TEAM_WINDOW_ALL), 6);
    EXPECT_EQ(Team_GetLastTenLosses(&team, TEAM_WINDOW_ALL), 4);
    EXPECT_EQ(Team_GetLastTenWins(&team, TEAM_WINDOW_AWAY), 2);
}

TEST(TeamRecordGameResult, WinnerFirstThenLoser) {
    TEAMDATA winner = BlankRecord<TEAMDATA>(), loser = BlankRecord<TEAMDATA>();
    Team_RecordLoss(&winner, 1);
    Team_RecordGameResult(&winner, &loser, 1);
    EXPECT_EQ(Team_GetStreak(&winner), 1);
    EXPECT_EQ(Team_GetLastTenWins(&winner, TEAM_WINDOW_HOME), 1);
    EXPECT_EQ(Team_GetStreak(&loser), -1);
    EXPECT_EQ(Team_GetLastTenLosses(&loser, TEAM_WINDOW_AWAY), 1);
    EXPECT_EQ(loser.AwayStreak, -1);

    // One record on both sides shows the order: the loss and its window
    // entry come after the win.
    TEAMDATA both = BlankRecord<TEAMDATA>();
    Team_RecordGameResult(&both, &both, 0);
    EXPECT_EQ(Team_GetEndedStreak(&both), 1);
    EXPECT_EQ(Team_GetStreak(&both), -1);
    EXPECT_EQ(Team_GetLastTenWindow(&both, TEAM_WINDOW_ALL), 0b10);
    EXPECT_EQ(Team_GetLastTenWindow(&both, TEAM_WINDOW_AWAY), 0b1);
    EXPECT_EQ(Team_GetLastTenWindow(&both, TEAM_WINDOW_HOME), 0b0);
    EXPECT_EQ(both.AwayStreak, 1);
    EXPECT_EQ(both.HomeStreak, -1);
}

TEST(TeamSeason, RollOverMovesHomeFiguresAndClearsTheRecord) {
    TEAMDATA team = BlankRecord<TEAMDATA>();
    team.KindWord = (3u << 26) | (1u << 6);
    Team_SetDivision(&team, 4);
    team.ControlWord = 3u << 30;
    team.HomeWins = 30;
    team.HomeLosses = 11;
    team.HomeAttendance = 700000;
    team.HomePlayoffWins = 5;
    team.HomePlayoffLosses = 2;
    team.HomeSellOuts = 9;
    team.SeasonCounters[15] = 7;
    for (int i = 0; i < 4; ++i) Team_RecordGameResult(&team, &team, 1);
    Team_StartNewSeason(&team);
    Team_StartNewSeason(nullptr);
    EXPECT_EQ(team.PreviousHomeWins, 30);
    EXPECT_EQ(team.PreviousHomeLosses, 11);
    EXPECT_EQ(team.PreviousHomeAttendance, 700000u);
    EXPECT_EQ(team.PreviousHomePlayoffWins, 5);
    EXPECT_EQ(team.PreviousHomePlayoffLosses, 2);
    EXPECT_EQ(team.HomeWins + team.HomeLosses + team.HomePlayoffWins + team.HomePlayoffLosses, 0);
    EXPECT_EQ(team.HomeAttendance, 0u);
    EXPECT_EQ(team.HomeSellOuts, 9);
    EXPECT_EQ(team.SeasonCounters[15], 0);
    EXPECT_EQ(team.KindWord, (3u << 26) | (1u << 6));
    EXPECT_EQ(team.ControlWord, 3u << 30);
    EXPECT_EQ(Team_GetDivision(&team), 4);
    EXPECT_EQ(team.ConferenceWord & ((1u << 22) - 1u), 0u);
    EXPECT_EQ(team.HomeStreak, 0);
}

TEST(TeamSeason, FinancesAndPlanReset) {
    GAMEMODE_DATA mode = {};
    GameMode_BindData(&mode);
    GameMode_Reset();
    GameMode_SetKind(GAMEMODE_FRANCHISE);
    TEAMDATA team = BlankRecord<TEAMDATA>();
    GameMode_SetTeamAt(4, &team);
    ASSERT_EQ(GameMode_GetTeamIndex(&team), 4);
    for (int row = 0; row < FRANCHISE_PLAN_ROWS; ++row)
        memset(Franchise_GetTeamPlanRow(row), 0xAB, FRANCHISE_PLAN_ENTRIES * FRANCHISE_PLAN_ENTRY_SIZE);
    for (float& figure : team.SeasonFinances) figure = 3.0f;
    Team_ClearSeasonFinances(&team);
    Team_ClearSeasonFinances(nullptr);
    for (float figure : team.SeasonFinances) EXPECT_EQ(figure, 0.0f);

    Team_ResetSeasonPlan(&team);
    EXPECT_EQ(team.PlanWord, 0x0900);
    for (int row = 0; row < FRANCHISE_PLAN_ROWS; ++row) {
        const uint8_t* entry = Franchise_GetTeamPlanRow(row) + 4 * FRANCHISE_PLAN_ENTRY_SIZE;
        EXPECT_EQ(entry[0] | entry[1] | entry[2] | entry[3], 0) << row;
        EXPECT_EQ(entry[4], 0xAB) << row;   // only the first word of the entry
        EXPECT_EQ(entry[-1], 0xAB) << row;  // the neighbour keeps its entry
    }
    GameMode_SetKind(GAMEMODE_NOGAME);
    GameMode_BindData(nullptr);
}

TEST(TeamFigures, HistoryAttendanceAndIncome) {
    TEAMDATA team = BlankRecord<TEAMDATA>();
    EXPECT_EQ(Team_GetHistoryScore(&team), 0.0f);
    team.HistorySeasons = 9;
    team.PlayoffAppearances = 9;  // 1 x 1.111, limited to 1
    team.HistoryCountA = 3;
    team.HistoryCountB = 1;  // 3 / 4 = 0.75 -> (0.45) x 2.857 = 1.2857, limited to 1
    team.Championships = 6;  // 0.5
    EXPECT_NEAR(Team_GetHistoryScore(&team), 0.35f + 0.3f + 0.175f, 1e-6f);

    STADIUMDATA arena = BlankRecord<STADIUMDATA>();
    arena.SeatCapacity = 20000;
    team.Arena = &arena;
    team.AttendanceRate = 0.9f;
    EXPECT_FLOAT_EQ(Team_GetAverageHomeAttendance(&team), 18000.0f);
    team.HomeWins = 3;
    team.HomeLosses = 1;
    team.HomeAttendance = 76000;
    EXPECT_FLOAT_EQ(Team_GetAverageHomeAttendance(&team), 19000.0f);
    team.PreviousHomeWins = 2;  // games without attendance fall back too
    EXPECT_FLOAT_EQ(Team_GetPreviousAverageHomeAttendance(&team), 18000.0f);
    team.PreviousHomeAttendance = 30000;
    EXPECT_FLOAT_EQ(Team_GetPreviousAverageHomeAttendance(&team), 15000.0f);

    team.IncomeA = 0x80000000u;  // unsigned, not negative
    team.IncomeB = 2;
    team.IncomeC = 3;
    team.IncomeD = 0.5f;
    team.IncomeE = 0.25f;
    EXPECT_FLOAT_EQ(Team_GetIncomeTotal(&team), 2147483648.0f + 5.75f);
}

TEST(TeamFigures, AttendanceRateByMode) {
    GAMEMODE_DATA mode = {};
    GameMode_BindData(&mode);
    GameMode_Reset();
    TEAMDATA team = BlankRecord<TEAMDATA>();
    team.AttendanceRate = 0.8f;
    EXPECT_EQ(Team_GetAttendanceRate(nullptr), 0.0f);
    EXPECT_FLOAT_EQ(Team_GetAttendanceRate(&team), 0.8f);
    GameMode_SetKind(GAMEMODE_FRANCHISE);
    TEAMDATA extra = BlankRecord<TEAMDATA>();
    extra.AttendanceRate = 0.2f;
    GameMode_SetTeamAt(2, &team);
    GameMode_SetTeamAt(31, &extra);
    EXPECT_FLOAT_EQ(Team_GetAttendanceRate(&team), Franchise_ComputeAttendanceRate(&team));
    EXPECT_FLOAT_EQ(Team_GetAttendanceRate(&extra), 1.0f);
    GameMode_SetKind(GAMEMODE_NOGAME);
    GameMode_BindData(nullptr);
}

// A roster of six teams in mode kind 0: teams 0-2 in division 1, 3-5 in
// division 4 (the two conferences).
class Standings : public testing::Test {
protected:
    void SetUp() override {
        m_Builder = std::make_unique<RosterImageBuilder>();
        m_Builder->Reserve(ROSTER_TABLE_TEAMS, 6);
        m_Builder->Reserve(ROSTER_TABLE_TEAM_STATS, 20);
        ASSERT_NE(m_Builder->Build(), nullptr);
        Roster_Bind(m_Builder->GetImage());
        GameMode_BindData(&m_Mode);
        GameMode_Reset();
        SeasonStats_ResetStandIn();
        for (int i = 0; i < 6; ++i) {
            Team_SetDivision(Team(i), i < 3 ? 1 : 4);
            for (int16_t& index : Team(i)->StatRecordIndex) index = -1;
        }
        Roster_RebuildTeamStatFreeList();
    }
    void TearDown() override {
        SeasonStats_ResetStandIn();
        Roster_Bind(nullptr);
        GameMode_BindData(nullptr);
    }
    TEAMDATA* Team(int i) { return Roster_GetTeamByIndex(i); }
    void SetRecord(int i, int wins, int losses) {
        ASSERT_TRUE(Team_SetSeasonStatField(Team(i), 0, wins, 0, 0));
        ASSERT_TRUE(Team_SetSeasonStatField(Team(i), 1, losses, 0, 0));
    }
    std::unique_ptr<RosterImageBuilder> m_Builder;
    GAMEMODE_DATA m_Mode = {};
};

TEST_F(Standings, GamesBehindTheDivisionLeader) {
    Team_SetRecordCounts(Team(0), 50, 32, 0);
    Team_SetRecordCounts(Team(1), 45, 37, 0);
    Team_SetRecordCounts(Team(2), 49, 33, 0);
    Team_SetRecordCounts(Team(3), 70, 12, 0);  // another division
    EXPECT_FLOAT_EQ(Team_GetGamesBehind(Team(1)), 5.0f);
    EXPECT_FLOAT_EQ(Team_GetGamesBehind(Team(2)), 1.0f);
    EXPECT_FLOAT_EQ(Team_GetGamesBehind(Team(0)), 0.0f);
}

TEST_F(Standings, DivisionRanksShareTiesAndSkip) {
    SetRecord(0, 20, 10);
    SetRecord(1, 15, 5);
    SetRecord(2, 10, 6);
    SetRecord(3, 1, 0);
    int rank = 0, tied = 0;
    const int expected[][2] = {{1, 1}, {1, 1}, {3, 0}};
    for (int i = 0; i < 3; ++i) {
        Team_GetDivisionRank(Team(i), &rank, &tied, 0);
        EXPECT_EQ(rank, expected[i][0]) << i;
        EXPECT_EQ(tied, expected[i][1]) << i;
    }
    Team_GetDivisionRank(Team(3), &rank, &tied, 0);
    EXPECT_EQ(rank, 1);
    EXPECT_EQ(tied, 0);  // teams 4 and 5 stand at 0 - 0
}

TEST_F(Standings, TeamAtRankFallsBackToTheNextBetterRank) {
    SetRecord(0, 20, 10);
    SetRecord(1, 15, 5);
    SetRecord(2, 10, 6);
    // Ranks 1, 1, 3 in division 1: nobody holds rank 2.
    EXPECT_EQ(GameMode_GetTeamAtDivisionRank(1, 3), Team(2));
    EXPECT_EQ(GameMode_GetTeamAtDivisionRank(1, 2), Team(0));
    EXPECT_EQ(GameMode_GetTeamAtDivisionRank(1, 0), nullptr);

    SetRecord(3, 30, 10);
    SetRecord(4, 25, 15);
    // Conference 0 holds division 4 only: ranks 1, 2, 3 (team 5 at 0 - 0).
    EXPECT_EQ(GameMode_GetTeamAtConferenceRank(0, 2), Team(4));
    EXPECT_EQ(GameMode_GetTeamAtConferenceRank(0, 3), Team(5));
    // Conference 1: ranks 1, 1, 3; rank 2 falls back to the first at rank 1.
    EXPECT_EQ(GameMode_GetTeamAtConferenceRank(1, 2), Team(0));
    EXPECT_EQ(GameMode_GetTeamAtConferenceRank(1, 9), Team(2));
    EXPECT_EQ(GameMode_GetTeamAtConferenceRank(1, 0), nullptr);
}

TEST_F(Standings, GamesRemainingOfTheSeason) {
    ASSERT_TRUE(Team_AddCurrentStat(Team(0), 0, 30));
    ASSERT_TRUE(Team_AddCurrentStat(Team(0), 1, 12));
    EXPECT_EQ(Team_GetGamesRemaining(Team(0)), 82 - 42);
    Team_SetDivision(Team(1), 9);  // outside the league's divisions
    EXPECT_EQ(Team_GetGamesRemaining(Team(1)), 82);
}

}  // namespace
