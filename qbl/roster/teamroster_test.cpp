#include <gtest/gtest.h>

#include <cstring>

#include "qbl/roster/contracts.h"
#include "qbl/roster/player.h"
#include "qbl/roster/team.h"
#include "qbl/roster/teamroster.h"
#include "qbl/roster/roster_testing.h"

namespace {

class ThreePlayerTeam : public testing::Test {
protected:
    void SetUp() override {
        team = BlankRecord<TEAMDATA>();
        for (PLAYERDATA& player : players) player = BlankRecord<PLAYERDATA>();
        for (PLAYERDATA& player : players) Team_AppendPlayer(&team, &player);
        a = &players[0];
        b = &players[1];
        c = &players[2];
    }
    TEAMDATA team;
    PLAYERDATA players[3];
    PLAYERDATA* a;
    PLAYERDATA* b;
    PLAYERDATA* c;
};

TEST_F(ThreePlayerTeam, WalksInSlotOrder) {
    EXPECT_EQ(Team_GetFirstPlayer(&team), a);
    EXPECT_EQ(Team_GetLastPlayer(&team), c);
    EXPECT_EQ(TeamData_GetNextPlayer(&team, a), b);
    EXPECT_EQ(TeamData_GetNextPlayer(&team, c), nullptr);
    EXPECT_EQ(TeamData_GetPrevPlayer(&team, b), a);
    EXPECT_EQ(TeamData_GetPrevPlayer(&team, a), nullptr);
    PLAYERDATA stranger = BlankRecord<PLAYERDATA>();
    EXPECT_EQ(TeamData_GetNextPlayer(&team, &stranger), nullptr);
    EXPECT_EQ(Team_GetRosterSlot(&team, &stranger), 2u);
    EXPECT_EQ(Team_GetSixthPlayer(&team), nullptr);
}

TEST_F(ThreePlayerTeam, RemovingAPlayerClosesTheGapAndClearsHisLineups) {
    team.Lineups[0][1] = b;
    team.Lineups[3][4] = b;
    COACHDATA head = BlankRecord<COACHDATA>();
    head.Reference192 = b;
    team.Staff[0] = &head;
    Team_RemovePlayer(&team, b);
    EXPECT_EQ(team.RosterCount, 2);
    EXPECT_EQ(team.Roster[0], a);
    EXPECT_EQ(team.Roster[1], c);
    EXPECT_EQ(team.Roster[2], nullptr);
    EXPECT_EQ(b->Team, nullptr);
    for (auto& lineup : team.Lineups)
        for (PLAYERDATA* entry : lineup) EXPECT_NE(entry, b);
    EXPECT_EQ(head.Reference192, nullptr);
    Team_RemovePlayer(&team, b);
    EXPECT_EQ(team.RosterCount, 2);
}

TEST_F(ThreePlayerTeam, PayrollSkipsPlayersWithoutContractYears) {
    for (PLAYERDATA& player : players) {
        Player_SetContractSalary(&player, 0, 1000000);
        Player_SetContractYearsLeft(&player, 2);
    }
    Player_SetContractYearsLeft(b, 0);
    Team_UpdatePayroll(&team);
    EXPECT_EQ(team.Payroll, 2000000);
}

float Weight(const PLAYERDATA* player) { return player->Weight; }

TEST_F(ThreePlayerTeam, OrderingByValue) {
    a->Weight = 180.0f;
    b->Weight = 220.0f;
    c->Weight = 200.0f;
    EXPECT_EQ(Team_GetNthPlayerByValue(&team, 0, Weight), b);
    EXPECT_EQ(Team_GetNthPlayerByValue(&team, 2, Weight), a);
    EXPECT_EQ(Team_GetNthPlayerByValue(&team, 3, Weight), nullptr);  // padding holds the lowest float
    EXPECT_EQ(Team_GetPlayerRankByValue(&team, c, Weight), 1);
    EXPECT_EQ(Team_GetPlayerRankByValue(&team, c, nullptr), -1);
}

TEST(TeamRoster, FullRosterTakesNobody) {
    TEAMDATA team = BlankRecord<TEAMDATA>();
    PLAYERDATA players[21];
    for (PLAYERDATA& player : players) player = BlankRecord<PLAYERDATA>();
    for (int i = 0; i < 20; ++i) Team_AppendPlayer(&team, &players[i]);
    EXPECT_EQ(team.RosterCount, 20);
    EXPECT_EQ(team.Lineups[0][4], &players[4]);
    Team_AppendPlayer(&team, &players[20]);
    EXPECT_EQ(players[20].Team, nullptr);
    EXPECT_FALSE(Team_AcquirePlayer(&team, &players[20]));
    EXPECT_EQ(team.RosterCount, 20);
}

TEST(TeamRoster, SpecialTeamsLeaveTheLeagueTeam) {
    TEAMDATA league = BlankRecord<TEAMDATA>();
    TEAMDATA special = BlankRecord<TEAMDATA>();
    Team_SetDivision(&league, 2);
    Team_SetDivision(&special, 9);
    Team_SetKind(&special, TEAM_KIND_SPECIAL_A);
    PLAYERDATA player = BlankRecord<PLAYERDATA>();
    EXPECT_TRUE(Team_AcquirePlayer(&league, &player));
    EXPECT_TRUE(Team_AcquirePlayer(&special, &player));
    EXPECT_EQ(player.Team, &special);
    EXPECT_EQ(player.LeagueTeam, &league);
}

TEST(TeamRoster, AverageAgeInWholeYears) {
    TEAMDATA team = BlankRecord<TEAMDATA>();
    PLAYERDATA players[3];
    int ages[3] = {20, 21, 23};
    for (int i = 0; i < 3; ++i) {
        players[i] = BlankRecord<PLAYERDATA>();
        Player_SetBirth(&players[i], ages[i], 1, 1);
        Team_AddPlayer(&team, &players[i]);
    }
    EXPECT_EQ(Team_GetAverageAge(&team), 21);
}

}  // namespace
