// The switch check of the defending team (team 1) with exact pair costs
// put in through the test cost rule.
#include "basketball/ai/matchup_switch.h"

#include <gtest/gtest.h>

#include "basketball/ai/con_controller.h"
#include "basketball/ai/double_team.h"
#include "basketball/ai/double_team_services.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/teamai_test_scene.h"
#include "basketball/gametypes/gametype.h"

namespace {

float g_switch_test_costs[SWITCH_SLOTS][SWITCH_SLOTS];

float SwitchTestCost(const SWITCH_COST_ENTRY*, int32_t, int32_t d, int32_t a) { return g_switch_test_costs[d][a]; }

class SwitchWorld : public ::testing::Test {
protected:
    SwitchWorld() {
        GameType_SetGameState(10);
        Switch_ResetAll();
        DoubleTeam_ResetAll();
        DoubleTeamServices_ResetForTests();
        Switch_SetCostRuleForTests(SwitchTestCost);
        for (auto& row : g_switch_test_costs)
            for (float& cost : row) cost = 0.0f;
        for (int32_t n = 0; n < 5; ++n) {
            world_.MatchUp(n);
            world_.Place(world_.Attacker(n), -400.0f + 200.0f * n, 700.0f);
            world_.Place(world_.Defender(n), -400.0f + 200.0f * n, 760.0f);
        }
        // The ball handler (attacker 4) stays with his defender.
        world_.GiveBall(world_.Attacker(4));
        for (int32_t d = 0; d < 4; ++d) g_switch_test_costs[d][4] = 500.0f;
    }
    ~SwitchWorld() override {
        Switch_SetCostRuleForTests(nullptr);
        Switch_ResetAll();
        DoubleTeamServices_ResetForTests();
        for (int32_t n = 0; n < 5; ++n)
            if (world_.Defender(n)->controller) world_.Defender(n)->controller->slot = -1;
    }
    AI_TEAM* Defence() { return AI_GetTeam(1); }
    void SetTimes(float seconds) {
        AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(Defence());
        for (float& time : record->matchup_time) time = seconds;
    }

    TEAMAI_TEST_SCENE world_;
};

TEST_F(SwitchWorld, APairSwapGainingExactlyOneFootIsNotMadeAndOneJustBeyondIs) {
    g_switch_test_costs[1][0] = -30.48f;  // defender 1 on attacker 0
    TeamAi_UpdateSwitches(Defence());
    EXPECT_EQ(AI_GetMatchupOpponent(world_.Defender(0)), world_.Attacker(0));
    EXPECT_EQ(AI_GetMatchupOpponent(world_.Defender(1)), world_.Attacker(1));

    g_switch_test_costs[1][0] = -30.49f;
    SetTimes(5.0f);
    TeamAi_UpdateSwitches(Defence());
    EXPECT_EQ(AI_GetMatchupOpponent(world_.Defender(0)), world_.Attacker(1));
    EXPECT_EQ(AI_GetMatchupOpponent(world_.Defender(1)), world_.Attacker(0));
    // The switch starts both matchup clocks again.
    EXPECT_EQ(AI_GetMatchupTime(world_.Defender(0)), 0.0f);
    EXPECT_EQ(AI_GetMatchupTime(world_.Defender(1)), 0.0f);
    EXPECT_GT(AI_GetMatchupTime(world_.Defender(2)), 0.0f);
    EXPECT_EQ(AI_GetPlayerMatchedAgainst(world_.Attacker(0)), world_.Defender(1));
    EXPECT_EQ(Switch_GetPreviousMan(world_.Defender(0)), world_.Attacker(0));
}

TEST_F(SwitchWorld, AUserControlledDefenderTakesTheBallOnlyOnTheSwitchAction) {
    // Defender 3 is the cheapest on the ball handler and the nearest to him.
    g_switch_test_costs[3][4] = 0.0f;
    g_switch_test_costs[4][4] = 400.0f;
    world_.Place(world_.Defender(3), 0.0f, 0.0f);
    world_.Place(world_.Attacker(4), 0.0f, 40.0f);
    world_.Place(world_.Defender(4), 0.0f, 300.0f);
    ASSERT_NE(world_.Defender(3)->controller, nullptr);
    world_.Defender(3)->controller->slot = 0;
    world_.Defender(3)->controller->aiOverride = 0;
    TeamAi_UpdateSwitches(Defence());
    EXPECT_EQ(AI_GetMatchupOpponent(world_.Defender(3)), world_.Attacker(3));

    Con_SetSwitchActionPressedForTests(world_.Defender(3));
    TeamAi_UpdateSwitches(Defence());
    EXPECT_EQ(AI_GetMatchupOpponent(world_.Defender(3)), world_.Attacker(4));
    EXPECT_EQ(AI_GetMatchupOpponent(world_.Defender(4)), world_.Attacker(3));
}

TEST_F(SwitchWorld, AComputerDefenderTakesTheBallWhenTheManTradeIsCheaper) {
    g_switch_test_costs[4][4] = 200.0f;
    g_switch_test_costs[3][4] = 150.0f;
    g_switch_test_costs[3][3] = 100.0f;  // what defender 3 gives up
    g_switch_test_costs[4][3] = 0.0f;    // what defender 4 would take
    // 0.75 × 0 + 150 - (0.75 × 100 + 200) < 0: a switch.
    TeamAi_UpdateSwitches(Defence());
    EXPECT_EQ(AI_GetMatchupOpponent(world_.Defender(3)), world_.Attacker(4));
    EXPECT_EQ(AI_GetMatchupOpponent(world_.Defender(4)), world_.Attacker(3));
}

// With the given number of players a side (the lowest slots go to the
// bench), a defender 130 cheaper on the ball handler takes him although the
// man rule refuses the trade: 0.75 × 1000 + 70 - 200 > 0.
void ExpectClearlyBetterDefenderTakesTheBall(TEAMAI_TEST_SCENE& world, int32_t players) {
    g_switch_test_costs[4][4] = 200.0f;
    g_switch_test_costs[3][4] = 70.0f;
    g_switch_test_costs[4][3] = 1000.0f;
    g_switch_test_costs[2][3] = 2000.0f;  // no pair swap of defender 4 with 2 after
    TeamAi_UpdateSwitches(AI_GetTeam(1));
    EXPECT_EQ(AI_GetMatchupOpponent(world.Defender(4)), world.Attacker(4));
    const int32_t benched = 5 - players;
    for (int32_t n = 0; n < benched; ++n) {
        world.Bench(world.Attacker(n));
        world.Bench(world.Defender(n));
    }
    TeamAi_UpdateSwitches(AI_GetTeam(1));
    EXPECT_EQ(AI_GetMatchupOpponent(world.Defender(3)), world.Attacker(4)) << players;
    EXPECT_EQ(AI_GetMatchupOpponent(world.Defender(4)), world.Attacker(3)) << players;
    for (int32_t n = 0; n < benched; ++n) {
        world.Rejoin(world.Attacker(n));
        world.Rejoin(world.Defender(n));
    }
}

TEST_F(SwitchWorld, ThreeASideAClearlyBetterDefenderTakesTheBallAtOnce) {
    ExpectClearlyBetterDefenderTakesTheBall(world_, 3);
}

TEST_F(SwitchWorld, TwoASideAClearlyBetterDefenderTakesTheBallAtOnce) {
    ExpectClearlyBetterDefenderTakesTheBall(world_, 2);
}

TEST_F(SwitchWorld, NoSwitchOutsideLivePlayOrWhileTheTeamAiHoldsItsMatchups) {
    g_switch_test_costs[1][0] = -100.0f;
    AiTeam_GetAiRecord(Defence())->flag_word = 0x40;
    TeamAi_UpdateSwitches(Defence());
    EXPECT_EQ(AI_GetMatchupOpponent(world_.Defender(0)), world_.Attacker(0));
    // A forced assignment goes through all the same.
    Def_AssignMatchup(world_.Defender(0), world_.Attacker(1), world_.Defender(1), world_.Attacker(0), 1);
    EXPECT_EQ(AI_GetMatchupOpponent(world_.Defender(0)), world_.Attacker(1));
    AiTeam_GetAiRecord(Defence())->flag_word = 0;
    GameType_SetGameState(14);
    g_switch_test_costs[1][0] = 0.0f;
    g_switch_test_costs[0][0] = -100.0f;
    TeamAi_UpdateSwitches(Defence());
    EXPECT_EQ(AI_GetMatchupOpponent(world_.Defender(0)), world_.Attacker(1));
}

TEST_F(SwitchWorld, SwitchingOntoHisOwnManChangesNothing) {
    Def_SwitchOnto(world_.Defender(2), world_.Attacker(2), 0);
    EXPECT_EQ(AI_GetMatchupOpponent(world_.Defender(2)), world_.Attacker(2));
    EXPECT_EQ(Switch_GetPreviousMan(world_.Defender(2)), nullptr);
    Def_SwitchOnto(world_.Defender(2), world_.Attacker(1), 0);
    EXPECT_EQ(AI_GetMatchupOpponent(world_.Defender(2)), world_.Attacker(1));
    EXPECT_EQ(AI_GetMatchupOpponent(world_.Defender(1)), world_.Attacker(2));
}

}  // namespace
