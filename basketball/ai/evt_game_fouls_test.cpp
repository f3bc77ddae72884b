#include "basketball/ai/evt_game_fouls.h"

#include <gtest/gtest.h>

#include <vector>

#include "basketball/ai/ai_injury_game.h"
#include "basketball/ai/evt_game_test_world.h"
#include "basketball/ai/flow_services.h"
#include "basketball/gameflow/gameflow_stoppages.h"

namespace {

class Fouls : public testing::Test, protected EVT_GAME_TEST_WORLD {
protected:
    Fouls() {
        AddOfficial(71, 0, 0);
        State().period_clock.time = 300.0;
    }
};

TEST_F(Fouls, AChargeWithNobodyHoldingTheBallBecomesADefensiveOffBallFoul) {
    EVT_ChargingFoul(players[1][2], players[0][2]);
    EXPECT_EQ(TraceArgs("EVT_DefensiveOffballFoul").size(), 1u);
    EXPECT_EQ(TraceArgs("Game_RecordFoul"), std::vector<int>{2});
    EXPECT_EQ(TraceArgs("Game_RecordFoul", true), std::vector<int>{15});
    EXPECT_EQ(GameEvents_GetRecord()->current_kind, 15);
    EXPECT_EQ(TraceArgs("Team_SetUpInbound"), std::vector<int>{1});
}

TEST_F(Fouls, AChargeOnTheBallIsTheChargersTurnoverWithTheBallDownRestart) {
    ball.holder = players[0][2];
    EVT_ChargingFoul(players[1][2], players[0][2]);
    EXPECT_EQ(TraceArgs("Game_RecordFoul", true), std::vector<int>{1});
    EXPECT_EQ(TraceArgs("EVT_Turnover", true), std::vector<int>{3});
    EXPECT_EQ(TraceArgs("Official_PushMakeCall", true), std::vector<int>{6});
    EXPECT_EQ(State().stoppage_condition, &GameFlow_IsReadyToRestartBallDown);
    EXPECT_EQ(GameEvents_GetRecord()->principal, players[0][2]);
}

struct SHOOTING_FOUL_CASE {
    uint32_t ball_flags;
    int shots;
};

class ShootingFouls : public Fouls, public testing::WithParamInterface<SHOOTING_FOUL_CASE> {};

TEST_P(ShootingFouls, TheShooterGetsThreeShotsOnALongShotAndTwoOtherwise) {
    ball.flags = GetParam().ball_flags;
    // Either order: the defender is found by his team.
    EVT_ShootingFoul(players[0][1], players[1][1], 0, 1);
    EXPECT_EQ(State().restart.actor, players[0][1]);
    EXPECT_EQ(State().restart.count, GetParam().shots);
    EXPECT_EQ(TraceArgs("Team_AddFoul"), std::vector<int>{11});
    EXPECT_EQ(State().stoppage_action, &GameFlow_StartFreeThrows);
    EXPECT_EQ(State().stoppage_record.continuation, 1);
    EXPECT_EQ(GameEvents_GetRecord()->call_kind, OFFICIAL_CALL_SHOOTING_FOUL);
}

INSTANTIATE_TEST_SUITE_P(Shots, ShootingFouls,
                         testing::Values(SHOOTING_FOUL_CASE{0x40u, 3}, SHOOTING_FOUL_CASE{0x20u, 2}));

TEST_F(Fouls, NoShootingFoulInTheLastTenthOfTheClock) {
    State().period_clock.time = 0.1;
    EVT_ShootingFoul(players[0][1], players[1][1], 0, 1);
    EXPECT_FALSE(GameFlow_IsStoppagePending());
}

TEST_F(Fouls, AnIllegalPickAddsNoTeamFoulAndGivesTheDefenseTheBall) {
    GameType_SetRuleValue(18, 1);
    EXPECT_EQ(EVT_IllegalPick(players[0][4], players[1][0]), 1);
    EXPECT_TRUE(TraceArgs("Team_AddFoul").empty());
    EXPECT_EQ(TraceArgs("Team_SetUpInbound"), std::vector<int>{1});
    EXPECT_EQ(TraceArgs("Team_SetUpInbound", true), std::vector<int>{20});
    EXPECT_EQ(TraceArgs("Official_PushMakeCall", true), std::vector<int>{16});
    GameType_SetRuleValue(18, 0);
    EXPECT_EQ(EVT_IllegalPick(players[0][4], players[1][0]), 0);
}

struct TECHNICAL_CASE {
    int rule;
    bool ejected;
};

class SecondTechnical : public Fouls, public testing::WithParamInterface<TECHNICAL_CASE> {};

TEST_P(SecondTechnical, EjectsThePlayerOnlyUnderTheRule) {
    Fouls_SetEjectionRules(GetParam().rule, 1);
    EVT_TechnicalFoul(players[0][3], 0);
    EXPECT_FALSE(Player_IsEjected(players[0][3]));
    EVT_TechnicalFoul(players[0][3], 0);
    EXPECT_EQ(PlayerStats_GetFoulCount(players[0][3], PLAYER_FOUL_TECHNICAL, 0), 2);
    EXPECT_EQ(Player_IsEjected(players[0][3]), GetParam().ejected);
    EXPECT_EQ(GameEvents_GetRecord()->call_kind == OFFICIAL_CALL_EJECTION, GetParam().ejected);
    EXPECT_EQ(TraceArgs("Game_SetEjectedPlayer").size(), GetParam().ejected ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Rules, SecondTechnical, testing::Values(TECHNICAL_CASE{1, true}, TECHNICAL_CASE{0, false}));

TEST_F(Fouls, AFoulOnTheInjuryStoppagesPlayerIsNotCalled) {
    AI_CreateInjuryGameData();
    AI_INJURY_GAME_DATA* injury = AI_GetInjuryGameData();
    injury->active = 1;
    injury->injured_actor = players[1][2];
    EVT_DefensiveOffballFoul(players[0][2], players[1][2]);
    ball.holder = players[0][2];
    EVT_ChargingFoul(players[1][2], players[0][2]);
    EXPECT_TRUE(TraceArgs("Game_RecordFoul").empty());
    EXPECT_FALSE(GameFlow_IsStoppagePending());
    AI_DestroyInjuryGameData();
}

TEST_F(Fouls, AnOffensiveCollisionAddsNoTeamFoulAndNeverLeadsToFreeThrows) {
    EVT_CollisionFoul(players[0][1], players[1][1]);
    EXPECT_TRUE(TraceArgs("Team_AddFoul").empty());
    EXPECT_EQ(State().stoppage_action, &GameFlow_RestartAfterDeadBall);
    EXPECT_EQ(TraceArgs("Game_RecordFoul", true), std::vector<int>{12});
    GameFlow_CancelStoppage();
    GameType_SetGameState(GAME_STATE_LIVE);
    AiTrace_Clear();
    EVT_CollisionFoul(players[1][1], players[0][1]);
    EXPECT_EQ(TraceArgs("Team_AddFoul"), std::vector<int>{11});
}

TEST_F(Fouls, ABlockingFoulSignalsThePairAndWaitsForTheBallToComeDown) {
    EVT_BlockingFoul(players[1][0], players[0][0], 0);
    EXPECT_EQ(TraceArgs("Official_PushMakeCallPair", true), std::vector<int>{304});
    EXPECT_EQ(GameEvents_GetRecord()->current_kind, 2);
    EXPECT_TRUE(GameFlow_IsStoppagePending());
}

}  // namespace
