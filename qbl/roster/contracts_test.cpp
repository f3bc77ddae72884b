#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "qbl/franchise/franchise.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/contracts.h"
#include "qbl/roster/roster_testing.h"

namespace {

TEST(Contracts, YearsOutsideTheContractAreIgnored) {
    PLAYERDATA player = BlankPlayer();
    Player_SetContractSalary(&player, 7, 5);
    Player_SetContractSalary(&player, -1, 5);
    for (int32_t salary : player.ContractSalary) EXPECT_EQ(salary, 0);
    EXPECT_EQ(Player_GetContractSalary(&player, 7), 0);
}

TEST(Contracts, RaisesAreLinear) {
    PLAYERDATA player = BlankPlayer();
    Player_FillContractSalaries(&player, 1, 3, 10000000, 0);
    EXPECT_EQ(player.ContractSalary[0], 10000000);
    EXPECT_EQ(player.ContractSalary[1], 10750000);
    EXPECT_EQ(player.ContractSalary[2], 11500000);
    Player_FillContractSalaries(&player, 4, 2, 1000000, 3);
    EXPECT_EQ(player.ContractSalary[4], 955000);
    Player_ClearContract(&player);
    Player_FillContractSalaries(&player, 2, 4, 700000, 5);
    EXPECT_EQ(player.ContractSalary[4], 0);
    EXPECT_EQ(player.ContractSalary[5], 700000);
    EXPECT_EQ(player.ContractSalary[6], 731500);
}

TEST(Contracts, AdvancingAYearKeepsThePreviousSalary) {
    PLAYERDATA player = BlankPlayer();
    player.ContractSalary[0] = 5;
    player.ContractSalary[1] = 6;
    player.ContractSalary[2] = 7;
    Player_AdvanceContractYear(&player);
    EXPECT_EQ(player.ContractSalary[0], 6);
    EXPECT_EQ(player.ContractSalary[1], 7);
    EXPECT_EQ(player.ContractSalary[2], 0);
    EXPECT_EQ(player.PreviousSalary, 5);
    EXPECT_EQ(Contract_GetOptionYears(3), 2);
    EXPECT_EQ(Contract_GetOptionYears(2), 1);
    EXPECT_EQ(Contract_GetOptionYears(0), 0);
}

TEST(Contracts, FieldsKeepTheirNeighbours) {
    PLAYERDATA player = BlankPlayer();
    player.CareerWord = 0xFFFFFFFFu;
    Player_SetContractYearsLeft(&player, 0);
    EXPECT_EQ(player.CareerWord, ~(7u << 19));
    Player_SetSeasonsWithTeam(&player, 2);
    EXPECT_TRUE(Player_HasSeasonsWithTeam(&player, 1));
    EXPECT_FALSE(Player_HasSeasonsWithTeam(&player, 0));
}

std::vector<int> g_Posted;
std::vector<int> g_Withdrawn;
void Post(PLAYERDATA*, int kind) { g_Posted.push_back(kind); }
void Withdraw(PLAYERDATA*, int kind) { g_Withdrawn.push_back(kind); }

GAMEMODE_DATA g_ModeRecord;

struct FranchiseScope {
    FranchiseScope() {
        GameMode_BindData(&g_ModeRecord);
        GameMode_Reset();
        GameMode_SetKind(GAMEMODE_FRANCHISE);
        GameMode_SetSubMode(GAMEMODE_SUBMODE_REGULARSEASON);
        FRANCHISE_ROSTER_HOOKS hooks = {};
        hooks.PostPlayerRequest = Post;
        hooks.WithdrawPlayerRequest = Withdraw;
        Franchise_SetRosterHooks(&hooks);
        g_Posted.clear();
        g_Withdrawn.clear();
    }
    ~FranchiseScope() {
        Franchise_SetRosterHooks(nullptr);
        GameMode_Reset();
    }
};

TEST(Morale, StoresWithinRangeAndLogsTheWholeChange) {
    PLAYERDATA player = BlankPlayer();
    player.Morale = 50.0f;
    Player_SetMorale(&player, 120.0f, 3, 0);
    EXPECT_EQ(player.Morale, 100.0f);
    EXPECT_EQ(player.MoraleLogDelta[0], 70);
    Player_SetMorale(&player, -3.0f, 3, 0);
    EXPECT_EQ(player.Morale, 0.0f);
    EXPECT_EQ(player.MoraleLogDelta[0], -103);
    EXPECT_EQ(player.MoraleLogDelta[1], 70);
    EXPECT_EQ(Player_SumMoraleChanges(&player, 3), -33);
    Player_LogMoraleChange(&player, 1, 0.0f, 10.4f);
    EXPECT_EQ(player.MoraleLogDelta[0], 10);
    EXPECT_EQ(player.MoraleLogDelta[1], 0);
}

TEST(Morale, FallingPastBothThresholdsPostsBothRequests) {
    FranchiseScope scope;
    PLAYERDATA player = BlankPlayer();
    Player_SetContractYearsLeft(&player, 3);
    player.Morale = 56.0f;
    Player_SetMorale(&player, 30.0f, 2, 1);
    EXPECT_EQ(g_Posted, (std::vector<int>{0, 1}));
    Player_SetMorale(&player, 60.0f, 2, 1);
    EXPECT_EQ(g_Withdrawn, (std::vector<int>{0, 1}));
}

TEST(Morale, LastContractYearUnrestSetsStatusFour) {
    FranchiseScope scope;
    PLAYERDATA player = BlankPlayer();
    Player_SetContractYearsLeft(&player, 1);
    Player_SetFranchiseStatus(&player, 1);
    player.Morale = 50.0f;
    Player_OnMoraleCrossing(&player, 40.0f);
    EXPECT_EQ(Player_GetFranchiseStatus(&player), 4);
}

TEST(RecentGames, AverageStopsAtAGapOnlyWhenAsked) {
    PLAYERDATA player = BlankPlayer();
    Player_PushRecentGame(&player, 12.5f, 7);
    Player_PushRecentGame(&player, 0.0f, 0);
    Player_PushRecentGame(&player, 20.75f, 9);
    EXPECT_EQ(player.RecentGameScore[0], 20);
    int count = 0, scores = 0;
    EXPECT_FLOAT_EQ(Player_GetRecentGameAverage(&player, 1, &count, &scores), 20.75f);
    EXPECT_EQ(count, 1);
    EXPECT_FLOAT_EQ(Player_GetRecentGameAverage(&player, 0, &count, &scores), (20.75f + 12.5f) / 2);
    EXPECT_EQ(scores, 32);
    Player_ClearRecentGames(&player);
    EXPECT_EQ(Player_GetRecentGameAverage(&player, 0, nullptr, nullptr), 0.0f);
}

}  // namespace
