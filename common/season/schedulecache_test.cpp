#include "common/season/schedulecache.h"

#include <gtest/gtest.h>

#include "common/season/season.h"
#include "common/season/season_testing.h"
#include "kzlibrary/system/kzmain_services.h"
#include "kzlibrary/thread/kzthread.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/team.h"

namespace {

GAMEDATE November(int day, int hour = 19) { return Date_Make(2014, 10, day, hour, 30); }

class ScheduleCacheTest : public ::testing::Test {
protected:
    ScheduleCacheTest() {
        Roster_Bind(RosterGen_BuildLeague(&builder_, 1));
        GameMode_BindData(&mode_);
        GameMode_Reset();
        for (int t = 0; t < LEAGUE_TEAM_COUNT; ++t) GameMode_SetTeamAt(t, Roster_GetLeagueTeam(t));
    }
    ~ScheduleCacheTest() override {
        ScheduleCache_Shutdown();
        GameMode_BindData(nullptr);
        Roster_Bind(nullptr);
    }
    static TEAMDATA* Team(int i) { return Roster_GetLeagueTeam(i); }
    // A game of team 0 at home to team 1 with a line for each side's first player.
    SEASON_GAME* PlayedGame(GAMEDATE date, int kind = 0) {
        SEASON_GAME* game = season_.AddGame(date, Team(0), Team(1));
        SeasonGame_SetFlagKind(game, kind);
        EXPECT_TRUE(Season_AllocateBoxScore(game, 1, 1));
        SeasonGame_GetBoxScoreLine(game, 0, 0)->SetPlayer(Team(0)->Roster[0]);
        SeasonGame_GetBoxScoreLine(game, 1, 0)->SetPlayer(Team(1)->Roster[0]);
        return game;
    }
    RosterImageBuilder builder_;
    GAMEMODE_DATA mode_ = {};
    TEST_SEASON season_;
};

TEST_F(ScheduleCacheTest, BeginsFindTheNearestGameInTheirDirection) {
    for (int day : {3, 5, 9}) PlayedGame(November(day));
    ScheduleCache_Init(0, nullptr);
    ASSERT_TRUE(ScheduleCache_IsUsable());
    const PLAYERDATA* player = Team(0)->Roster[0];
    const struct {
        int direction;
        GAMEDATE date;
        int day;  // 0: no game
    } cases[] = {{0, November(6), 9}, {1, November(6), 5}, {0, November(10), 0},
                 {1, November(2), 0}, {0, November(5), 5}, {1, November(9, 21), 9}};
    for (const auto& c : cases) {
        SCHEDULE_CACHE_ITERATOR iterator;
        SEASON_GAME* game = ScheduleCache_BeginPlayer(&iterator, player, c.direction, c.date);
        EXPECT_EQ(game ? Date_GetDay(game->date) : 0, c.day) << c.direction << " " << Date_GetDay(c.date);
        SCHEDULE_CACHE_ITERATOR team_iterator;
        game = ScheduleCache_BeginTeam(&team_iterator, Team(1), c.direction, c.date);
        EXPECT_EQ(game ? Date_GetDay(game->date) : 0, c.day) << "team " << c.direction << " " << Date_GetDay(c.date);
    }
}

TEST_F(ScheduleCacheTest, IteratorsStepThroughTheListAndStopAtItsEnds) {
    for (int day : {3, 5, 9}) PlayedGame(November(day));
    ScheduleCache_Init(0, nullptr);
    SCHEDULE_CACHE_ITERATOR iterator;
    SEASON_GAME* last = ScheduleCache_BeginPlayer(&iterator, Team(1)->Roster[0], 1, 0);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(Date_GetDay(last->date), 9);
    EXPECT_EQ(ScheduleCacheIterator_GetLine(&iterator), SeasonGame_GetBoxScoreLine(last, 1, 0));
    EXPECT_EQ(Date_GetDay(ScheduleCacheIterator_Next(&iterator)->date), 5);
    EXPECT_EQ(Date_GetDay(ScheduleCacheIterator_Next(&iterator)->date), 3);
    EXPECT_EQ(ScheduleCacheIterator_Next(&iterator), nullptr);
    EXPECT_EQ(ScheduleCacheIterator_GetLine(&iterator), nullptr) << "past the end";
    SCHEDULE_CACHE_ITERATOR unset;
    EXPECT_EQ(ScheduleCacheIterator_Next(&unset), nullptr);
}

TEST_F(ScheduleCacheTest, SpecialGamesAndLinesWithoutAPlayerAreLeftOut) {
    PlayedGame(November(3));
    PlayedGame(November(4), 1);
    SEASON_GAME* nobody = PlayedGame(November(5));
    SeasonGame_GetBoxScoreLine(nobody, 1, 0)->SetPlayer(nullptr);
    ScheduleCache_Init(0, nullptr);
    SCHEDULE_CACHE_ITERATOR iterator;
    ASSERT_NE(ScheduleCache_BeginTeam(&iterator, Team(0), 0, 0), nullptr);
    EXPECT_EQ(Date_GetDay(ScheduleCacheIterator_Next(&iterator)->date), 5) << "the special game is skipped";
    EXPECT_EQ(Date_GetDay(ScheduleCache_BeginPlayer(&iterator, Team(1)->Roster[0], 1, 0)->date), 3);
}

TEST_F(ScheduleCacheTest, TeamsOutsideTheModeTableHaveNoListButTheirPlayersDo) {
    PlayedGame(November(3));
    GameMode_SetKind(GAMEMODE_FRANCHISE);  // a league mode numbers its teams by their mode index
    Team(1)->ModeIndex = SCHEDULE_CACHE_TEAMS;
    ScheduleCache_Init(0, nullptr);
    SCHEDULE_CACHE_ITERATOR iterator;
    EXPECT_EQ(ScheduleCache_BeginTeam(&iterator, Team(1), 0, 0), nullptr);
    EXPECT_NE(ScheduleCache_BeginPlayer(&iterator, Team(1)->Roster[0], 0, 0), nullptr);
    PLAYERDATA outside = {};
    outside.PlayerId = SCHEDULE_CACHE_PLAYERS;
    EXPECT_EQ(ScheduleCache_BeginPlayer(&iterator, &outside, 0, 0), nullptr);
}

TEST_F(ScheduleCacheTest, ListsKeepTheirFirst128Games) {
    for (int i = 0; i < 130; ++i) PlayedGame(Date_Make(2014, 9, 1, 12, 0) + static_cast<GAMEDATE>(i));
    ScheduleCache_Init(0, nullptr);
    SCHEDULE_CACHE_ITERATOR iterator;
    SEASON_GAME* last = ScheduleCache_BeginTeam(&iterator, Team(0), 1, 0);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last, &season_.Schedule()->games[127]);
    EXPECT_EQ(ScheduleCache_BeginPlayer(&iterator, Team(0)->Roster[0], 1, 0), &season_.Schedule()->games[127]);
}

TEST_F(ScheduleCacheTest, ACacheBuiltForTheRankingTaskRefusesTheMainThread) {
    PlayedGame(November(3));
    const uint32_t saved_main = Main_MainThreadId();
    Main_SetMainThreadId(KZThread_GetCurrentId());
    ScheduleCache_Init(1, nullptr);
    EXPECT_TRUE(ScheduleCache_IsBuilt());
    EXPECT_FALSE(ScheduleCache_IsUsable());
    SCHEDULE_CACHE_ITERATOR iterator;
    EXPECT_EQ(ScheduleCache_BeginTeam(&iterator, Team(0), 0, 0), nullptr);
    Main_SetMainThreadId(saved_main);
}

TEST(ScheduleCacheWithoutSeason, StaysNotBuilt) {
    ScheduleCache_Init(0, nullptr);
    EXPECT_FALSE(ScheduleCache_IsBuilt());
    SCHEDULE_CACHE_ITERATOR iterator;
    PLAYERDATA player = {};
    player.PlayerId = 5;
    EXPECT_EQ(ScheduleCache_BeginPlayer(&iterator, &player, 0, 0), nullptr);
}

}  // namespace
