#include "qbl/menus/qbltodayboard.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/module/standin.h"
#include "common/season/season_testing.h"
#include "common/season/seasongame.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/team.h"

namespace {

TEST(QBLTodayBoardIdle, EveryGetterAnswersNothingBeforeAStart) {
    QBLTodayBoard_Clear();
    EXPECT_EQ(QBLTodayBoard_Get()->mode, QBLTODAY_NOT_STARTED);
    EXPECT_EQ(QBLTodayBoard_GetGameCount(0), 0);
    EXPECT_EQ(QBLTodayBoard_GetGameCount(1), 0);
    EXPECT_EQ(QBLTodayBoard_GetGame(1, 0), nullptr);
    EXPECT_EQ(QBLTodayBoard_GetFeaturedGame(), nullptr);
    EXPECT_EQ(QBLTodayBoard_GetFeaturedKind(), 0);
    EXPECT_EQ(QBLToday_GetGameInterest(nullptr), 0);
    EXPECT_EQ(QBLToday_GetTeamInterest(nullptr), 0.0f);
    EXPECT_EQ(QBLTodayBoard_PickFeaturedPlayer(nullptr, nullptr), nullptr);
}

TEST(QBLTodayBoardIdle, TheLeagueFeedActivatesTheServiceThenWaitsForGameData) {
    StandIn_ResetCounts();
    QBLTodayBoard_Start(false);
    EXPECT_EQ(QBLTodayBoard_Get()->mode, QBLTODAY_LEAGUE_FEED);
    EXPECT_EQ(QBLTodayBoard_Get()->loadState, 1);
    QBLTodayBoard_Update();
    EXPECT_EQ(QBLTodayBoard_Get()->loadState, 2);
    EXPECT_EQ(StandIn_GetCallCount("OnlineStatService_Activate"), 1);
    // Without game data the feed keeps waiting and the board is not ready.
    QBLTodayBoard_Update();
    EXPECT_EQ(QBLTodayBoard_Get()->loadState, 2);
    EXPECT_FALSE(QBLTodayBoard_IsReady());
    QBLTodayBoard_Clear();
    // Idle without game data: readiness asks for a reload on the next update.
    EXPECT_FALSE(QBLTodayBoard_IsReady());
    EXPECT_EQ(QBLTodayBoard_Get()->reloadPending, 1);
    EXPECT_FALSE(QBLTodayBoard_IsReady());
    QBLTodayBoard_Clear();
}

// Sixteen league teams: ids 0-15, teams 0-7 in division 1 (conference 1),
// 8-13 in division 4 (conference 0), 14-15 outside both (division 9).
class QBLTodayBoardSeason : public ::testing::Test {
protected:
    void SetUp() override {
        builder_ = std::make_unique<RosterImageBuilder>();
        builder_->Reserve(ROSTER_TABLE_TEAMS, 16);
        ASSERT_NE(builder_->Build(), nullptr);
        Roster_Bind(builder_->GetImage());
        for (int t = 0; t < 16; ++t) {
            Team(t)->TeamId = static_cast<uint16_t>(t);
            Team_SetDivision(Team(t), t < 8 ? 1 : t < 14 ? 4 : 9);
        }
        Roster_MarkTeamIdsDirty(Team(0));
        season_ = std::make_unique<TEST_SEASON>();
        season_->Get()->current_date = Date_Make(2015, 1, 10, 23, 0);
        QBLTodayBoard_Clear();
    }
    void TearDown() override {
        QBLTodayBoard_Clear();
        season_.reset();
        Roster_Bind(nullptr);
    }
    static TEAMDATA* Team(int i) { return Roster_GetTeamByIndex(i); }
    SEASON_GAME* Played(int day, int hour, int home, int away) {
        SEASON_GAME* game = season_->AddGame(Date_Make(2015, 1, day, hour, 0), Team(home), Team(away));
        if (game) SeasonGame_SetKindFlag(game, true);
        return game;
    }
    std::unique_ptr<RosterImageBuilder> builder_;
    std::unique_ptr<TEST_SEASON> season_;
};

TEST_F(QBLTodayBoardSeason, AFullConferenceDayStillTakesTheOtherConference) {
    // Day 9: seven games at conference-1 homes, one at a team outside both, two at conference-0 homes.
    for (int i = 0; i < 7; ++i) Played(9, 10 + i, i % 8, 8);
    Played(9, 17, 14, 0);
    Played(9, 18, 8, 1);
    Played(9, 19, 9, 2);
    QBLTodayBoard_Start(false);
    QBLTodayBoard_GatherSeason();
    EXPECT_EQ(QBLTodayBoard_GetGameCount(0), 6);
    EXPECT_EQ(QBLTodayBoard_GetGameCount(1), 2);
    EXPECT_EQ(QBLTodayBoard_GetGame(0, 0), Season_GetGameOnDate(Date_Make(2015, 1, 9, 10, 0), 0));
    // Display indexes 0-5 are block 1.
    EXPECT_EQ(QBLTodayBoard_GetDisplayGame(0), QBLTodayBoard_GetGame(1, 0));
    EXPECT_EQ(QBLTodayBoard_GetDisplayGame(6), QBLTodayBoard_GetGame(0, 0));
    EXPECT_EQ(QBLTodayBoard_GetDisplayGame(12), nullptr);
}

TEST_F(QBLTodayBoardSeason, OnlyPlayedGamesShowWithoutALiveScore) {
    Played(8, 19, 0, 8);
    season_->AddGame(Date_Make(2015, 1, 8, 20, 0), Team(1), Team(9));  // not played
    QBLTodayBoard_Start(false);
    QBLTodayBoard_GatherSeason();
    EXPECT_EQ(QBLTodayBoard_GetGameCount(0), 1);
    EXPECT_EQ(QBLTodayBoard_GetGameCount(1), 0);
    EXPECT_EQ(QBLTodayBoard_Get()->block[0].liveScores[0], nullptr);
}

TEST_F(QBLTodayBoardSeason, TheCalendarWithoutScheduleEntriesListsNothing) {
    QBLTodayBoard_Start(true);
    QBLTodayBoard_GatherCalendarAt(Date_Make(2016, 0, 1, 12, 0));
    EXPECT_EQ(QBLTodayBoard_GetGameCount(0), 0);
    EXPECT_EQ(QBLTodayBoard_GetGameCount(1), 0);
    EXPECT_EQ(QBLTodayBoard_GetFeaturedGame(), nullptr);
}

// The roster's schedule: eight games on February 1-8, mode team i is roster team i.
class QBLTodayBoardCalendar : public ::testing::Test {
protected:
    void SetUp() override {
        builder_ = std::make_unique<RosterImageBuilder>();
        builder_->Reserve(ROSTER_TABLE_TEAMS, 16);
        builder_->Reserve(ROSTER_TABLE_SCHEDULE, 8);
        ASSERT_NE(builder_->Build(), nullptr);
        Roster_Bind(builder_->GetImage());
        GameMode_BindData(&mode_);
        GameMode_Reset();
        for (int t = 0; t < 16; ++t) {
            Team(t)->TeamId = static_cast<uint16_t>(t);
            Team_SetDivision(Team(t), t < 8 ? 1 : t < 14 ? 4 : 9);
            GameMode_SetTeamAt(t, Team(t));
        }
        Roster_MarkTeamIdsDirty(Team(0));
        // Day d: home d-1 (the game of February 3 at a team outside both conferences).
        for (int d = 1; d <= 8; ++d) {
            auto* entry = static_cast<ROSTER_SCHEDULE_GAME*>(Roster_GetScheduleEntry(0, d - 1));
            entry->date = Date_Make(2015, 1, d, 19, 0);
            entry->home_team = static_cast<int16_t>(d == 3 ? 14 : d - 1);
            entry->away_team = static_cast<int16_t>(8 + (d % 6));
            entry->flags = 0;
        }
        QBLTodayBoard_Clear();
    }
    void TearDown() override {
        QBLTodayBoard_Clear();
        GameMode_BindData(nullptr);
        Roster_Bind(nullptr);
    }
    static TEAMDATA* Team(int i) { return Roster_GetTeamByIndex(i); }
    std::unique_ptr<RosterImageBuilder> builder_;
    GAMEMODE_DATA mode_ = {};
};

TEST_F(QBLTodayBoardCalendar, GamesFromTodaySkipTeamsOutsideBothConferences) {
    QBLTodayBoard_Start(true);
    QBLTodayBoard_GatherCalendarAt(Date_Make(2015, 1, 2, 12, 0));
    // Not both blocks fill from February 2 on, so the latest games replace them.
    ASSERT_EQ(QBLTodayBoard_GetGameCount(0), 6);
    EXPECT_EQ(QBLTodayBoard_GetGameCount(1), 0);
    // Newest first: February 8, 7, 6, 5, 4, then 2 (the 3rd is skipped, not the end of the walk).
    const int expected_days[] = {8, 7, 6, 5, 4, 2};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(QBLTodayBoard_GetGame(0, i)->date, Date_Make(2015, 1, expected_days[i], 19, 0)) << i;
    // Copies owned by the board.
    EXPECT_EQ(QBLTodayBoard_Get()->storedCount, 6);
    EXPECT_EQ(QBLTodayBoard_GetGame(0, 0), &QBLTodayBoard_Get()->stored[0]);
}

}  // namespace
