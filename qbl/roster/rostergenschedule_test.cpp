#include "qbl/roster/rostergenschedule.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "common/season/season.h"
#include "common/season/season_testing.h"
#include "common/season/seasonschedule.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/statrecords.h"
#include "qbl/roster/team.h"
#include "qbl/roster/teamroster.h"

namespace {

class GeneratedSchedule : public ::testing::Test {
protected:
    GeneratedSchedule() { Roster_Bind(RosterGen_BuildLeague(&builder_, ROSTERGEN_LEAGUE_SEED)); }
    ~GeneratedSchedule() override { Roster_Bind(nullptr); }
    static const ROSTER_SCHEDULE_GAME& Game(uint32_t i) {
        return *static_cast<const ROSTER_SCHEDULE_GAME*>(Roster_GetScheduleEntry(0, i));
    }
    RosterImageBuilder builder_;
};

TEST_F(GeneratedSchedule, EveryTeamPlays82GamesHalfAtHomeAndMeetsEveryOtherTeamTwice) {
    ASSERT_EQ(Roster_GetScheduleCount(0), 1230u);
    std::map<int, int> games, home;
    std::map<std::pair<int, int>, int> meetings;
    for (uint32_t i = 0; i < 1230; ++i) {
        const ROSTER_SCHEDULE_GAME& game = Game(i);
        ASSERT_NE(game.home_team, game.away_team);
        ASSERT_GE(game.home_team, 0);
        ASSERT_LT(game.away_team, 30);
        ++games[game.home_team];
        ++games[game.away_team];
        ++home[game.home_team];
        ++meetings[std::minmax<int>(game.home_team, game.away_team)];
        EXPECT_EQ(game.flags, 0u);
    }
    for (int t = 0; t < 30; ++t) {
        EXPECT_EQ(games[t], 82) << t;
        EXPECT_EQ(home[t], 41) << t;
        for (int u = t + 1; u < 30; ++u) EXPECT_GE(meetings[std::make_pair(t, u)], 2) << t << "-" << u;
    }
}

TEST_F(GeneratedSchedule, DatesRiseStrictlyWithinTheSeasonAndItsEveningsAndNoTeamPlaysTwiceADay) {
    const GAMEDATE first = Date_Make(2014, 9, 28, 0, 0);
    const GAMEDATE last = Date_ToEndOfDay(Date_Make(2015, 3, 15, 0, 0));
    std::set<std::pair<int, int>> team_days;
    GAMEDATE previous = 0;
    for (uint32_t i = 0; i < Roster_GetScheduleCount(0); ++i) {
        const ROSTER_SCHEDULE_GAME& game = Game(i);
        ASSERT_TRUE(Date_IsValid(game.date)) << i;
        EXPECT_GT(game.date, previous) << i;
        EXPECT_GE(game.date, first);
        EXPECT_LE(game.date, last);
        const int minutes = Date_GetHour(game.date) * 60 + Date_GetMinute(game.date);
        EXPECT_GE(minutes, 19 * 60) << i;
        EXPECT_LE(minutes, 22 * 60 + 30) << i;
        // The games of one minute are numbered 1, 2, ...
        const bool same_minute = previous && Date_ClearLowBits(previous) == Date_ClearLowBits(game.date);
        EXPECT_EQ(Date_GetLowBits(game.date), same_minute ? Date_GetLowBits(previous) + 1 : 1) << i;
        const int day = Date_GetDaysSince2000(game.date);
        EXPECT_TRUE(team_days.insert({game.home_team, day}).second) << i;
        EXPECT_TRUE(team_days.insert({game.away_team, day}).second) << i;
        previous = game.date;
    }
}

TEST_F(GeneratedSchedule, TheListLoadsIntoASeasonWithEveryGameOfPhaseTwo) {
    GAMEMODE_DATA mode = {};
    GameMode_BindData(&mode);
    GameMode_Reset();
    for (int t = 0; t < 30; ++t) GameMode_SetTeamAt(t, Roster_GetLeagueTeam(t));
    TEST_SEASON season;
    Season_LoadFromRoster(season.Get(), static_cast<const ROSTER_SCHEDULE_GAME*>(Roster_GetScheduleEntry(0, 0)),
                          static_cast<int>(Roster_GetScheduleCount(0)));
    ASSERT_EQ(Season_GetGameCount(), 1230);
    EXPECT_EQ(Season_CountPlayedGames(SEASON_PHASE_REGULAR), 0);
    EXPECT_EQ(Schedule_CountGames(season.Schedule(), SEASON_PHASE_REGULAR), 1230);
    SEASON_GAME* found[100];
    for (int t = 0; t < 30; ++t) {
        EXPECT_EQ(Schedule_QueryHomeGames(season.Schedule(), Roster_GetLeagueTeam(t), found, 100), 41) << t;
        EXPECT_EQ(Schedule_QueryAwayGames(season.Schedule(), Roster_GetLeagueTeam(t), found, 100), 41) << t;
    }
    GameMode_BindData(nullptr);
}

TEST_F(GeneratedSchedule, RotationMinutesAddUpTo240PerTeam) {
    for (int t = 0; t < 30; ++t) {
        const TEAMDATA* team = Roster_GetLeagueTeam(t);
        int minutes = 0;
        for (int slot = 0; slot < team->RosterCount; ++slot) minutes += Player_GetMinutesPerGame(team->Roster[slot]);
        EXPECT_EQ(minutes, 240) << t;
        EXPECT_GT(Player_GetMinutesPerGame(team->Roster[0]), Player_GetMinutesPerGame(team->Roster[9]));
    }
}

// A season writes one current-season record per league player and team.
TEST_F(GeneratedSchedule, TheStatPoolsServeASeasonOfEveryLeaguePlayerAndTeam) {
    Roster_RebuildTeamStatFreeList();  // as every load does
    Roster_RebuildPlayerStatFreeList();
    for (int t = 0; t < 30; ++t) {
        TEAMDATA* team = Roster_GetLeagueTeam(t);
        EXPECT_TRUE(Team_AddCurrentStat(team, 0, 1)) << t;
        for (int slot = 0; slot < team->RosterCount; ++slot)
            EXPECT_TRUE(Player_AddCurrentStat(team->Roster[slot], team, 0, 1)) << t << " " << slot;
    }
}

}  // namespace
