#include "basketball/ai/evt_game_violations.h"

#include <gtest/gtest.h>

#include <vector>

#include "basketball/ai/evt_game_test_world.h"
#include "basketball/gameflow/gameflow_normalgame.h"
#include "basketball/gameflow/gameflow_stoppages.h"

namespace {

class Violations : public testing::Test, protected EVT_GAME_TEST_WORLD {
protected:
    Violations() { AddOfficial(71, 0, 0); }
    ~Violations() override { GameRules_SetValue(43, 0); }
};

struct EIGHT_SECOND_CASE {
    int setting;
    int stoppage_kind;
};

class EightSeconds : public Violations, public testing::WithParamInterface<EIGHT_SECOND_CASE> {};

TEST_P(EightSeconds, TheStoppageKindFollowsTheGameModeSetting) {
    GameRules_SetValue(43, GetParam().setting);
    ball.owner = players[0][0];
    EVT_EightSecondViolation();
    EXPECT_EQ(TraceArgs("GamePresentation_RecordStoppage"), std::vector<int>{GetParam().stoppage_kind});
    EXPECT_EQ(TraceArgs("EVT_Turnover", true), std::vector<int>{10});
    EXPECT_EQ(TraceArgs("Team_SetUpInbound"), std::vector<int>{1});
    EXPECT_EQ(TraceArgs("Official_PushMakeCall", true), std::vector<int>{10});
}

INSTANTIATE_TEST_SUITE_P(Settings, EightSeconds, testing::Values(EIGHT_SECOND_CASE{1, 1}, EIGHT_SECOND_CASE{0, 0}));

TEST_F(Violations, ABackcourtViolationOnASameTimePassIsChargedToTheReceiver) {
    ball.owner = players[0][0];
    ball.state = AIBALL_STATE_PASS;
    Ball_SetPassReceiver(players[0][3]);
    GameHistory_SetNewestPlayEvent(36, players[0][0], Now());
    EVT_BackcourtViolation();
    EXPECT_EQ(TraceArgs("EVT_Turnover"), std::vector<int>{3});
    AiTrace_Clear();
    // A pass thrown earlier leaves the violation with the handler.
    GameHistory_SetNewestPlayEvent(36, players[0][0], Now() - 0.5f);
    EVT_BackcourtViolation();
    EXPECT_EQ(TraceArgs("EVT_Turnover"), std::vector<int>{0});
}

TEST_F(Violations, AShotClockViolationWhoseFirstCandidateDefendsIsChargedToTheOffense) {
    GameHistory_SetNewestPlayEvent(36, players[1][2], Now());
    ball.holder = players[0][4];
    EVT_ShotClockViolation();
    EXPECT_EQ(TraceArgs("EVT_Turnover"), std::vector<int>{4});
    EXPECT_EQ(TraceArgs("Team_SetUpInbound"), std::vector<int>{1});
    AiTrace_Clear();
    // Nobody of the offense holds the ball: its first player is charged.
    ball.holder = players[1][0];
    EVT_ShotClockViolation();
    EXPECT_EQ(TraceArgs("EVT_Turnover"), std::vector<int>{0});
}

TEST_F(Violations, AShotClockViolationWithoutAnyCandidateOnlyStopsTheClock) {
    State().offense = nullptr;
    EVT_ShotClockViolation();
    EXPECT_TRUE(TraceArgs("EVT_Turnover").empty());
    EXPECT_EQ(TraceArgs("Assert_ShotClockViolator").size(), 1u);
    EXPECT_FALSE(AiClock_IsRunning(&State().period_clock));
}

class Goaltending : public Violations {
protected:
    Goaltending() {
        GameType_SetRuleValue(17, 1);
        ball.previous_holder = players[0][0];
        ball.state = AIBALL_STATE_SHOT;
    }
};

TEST_F(Goaltending, OffensiveGoaltendingGivesTheDefenseTheBallWithoutABasket) {
    EXPECT_EQ(EVT_Goaltend(players[0][3], &ball), 1);
    EXPECT_EQ(TraceArgs("Team_SetUpInbound"), std::vector<int>{1});
    EXPECT_EQ(TraceArgs("Team_SetUpInbound", true), std::vector<int>{20});
    EXPECT_TRUE(TraceArgs("Game_AwardGoaltendedBasket").empty());
    EXPECT_EQ(TraceArgs("Official_PushMakeCall", true), std::vector<int>{17});
    EXPECT_EQ(GameEvents_GetRecord()->current_kind, 3);
}

TEST_F(Goaltending, DefensiveGoaltendingAwardsTheBasketAndRestarts) {
    EXPECT_EQ(EVT_Goaltend(players[1][3], &ball), 1);
    EXPECT_EQ(TraceArgs("Game_AwardGoaltendedBasket").size(), 1u);
    EXPECT_EQ(TraceArgs("Official_PushMakeCall", true), std::vector<int>{15});
    EXPECT_EQ(State().stoppage_action, &GameFlow_RestartAfterGoaltend);
    EXPECT_EQ(State().stoppage_record.second_actor, players[0][0]);
    EXPECT_EQ(GameEvents_GetRecord()->second, players[0][0]);
}

TEST_F(Goaltending, TheShooterHimselfOrARuleSwitchedOffIsNotCalled) {
    EXPECT_EQ(EVT_Goaltend(players[0][0], &ball), 0);
    GameType_SetRuleValue(17, 0);
    EXPECT_EQ(EVT_Goaltend(players[1][3], &ball), 0);
    EXPECT_FALSE(GameFlow_IsStoppagePending());
}

TEST_F(Violations, FiveSecondsGiveTheDefenseTheBallFromItsSpot) {
    EVT_FiveSecondViolation(players[0][0]);
    EXPECT_EQ(TraceArgs("Team_SetUpInbound"), std::vector<int>{1});
    EXPECT_EQ(TraceArgs("EVT_Turnover", true), std::vector<int>{7});
    EXPECT_EQ(GameEvents_GetRecord()->current_kind, 9);
}

TEST_F(Violations, ADoubleDribbleNeedsItsRuleButNamesItsPrincipalFirst) {
    GameType_SetRuleValue(20, 0);
    EVT_DoubleDribble(players[0][2]);
    EXPECT_FALSE(GameFlow_IsStoppagePending());
    EXPECT_EQ(GameEvents_GetRecord()->principal, players[0][2]);
    GameType_SetRuleValue(20, 1);
    EVT_DoubleDribble(players[0][2]);
    EXPECT_EQ(TraceArgs("Official_PushMakeCall", true), std::vector<int>{13});
    EXPECT_EQ(TraceArgs("Team_SetUpInbound", true), std::vector<int>{10});
}

TEST_F(Violations, OnlyADefenderKicksTheBall) {
    GameType_SetRuleValue(16, 1);
    EVT_KickedBallViolation(players[0][2], &ball);
    EXPECT_FALSE(GameFlow_IsStoppagePending());
    EVT_KickedBallViolation(players[1][2], &ball);
    EXPECT_EQ(TraceArgs("Team_SetUpInbound"), std::vector<int>{0});
    EXPECT_NE(ball.flags & 0x20000u, 0u);
    EXPECT_TRUE(GameFlow_IsStoppagePending());
}

}  // namespace
