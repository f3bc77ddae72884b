#include "basketball/ai/evt_game_ball.h"

#include <gtest/gtest.h>

#include <vector>

#include "basketball/ai/evt_game_test_world.h"
#include "basketball/gameflow/gameflow_stoppages.h"

namespace {

class BallEvents : public testing::Test, protected EVT_GAME_TEST_WORLD {
protected:
    BallEvents() {
        GameType_SetRuleValue(1, 1);
        GameEvents_SetLateShot(0);
        GameEvents_SetPeriodOver(0);
        AddOfficial(71, 0, 0);
    }
    ~BallEvents() override {
        GameEvents_SetLateShot(0);
        GameEvents_SetPeriodOver(0);
    }
};

struct OUT_OF_BOUNDS_CASE {
    const char* name;
    float x;
    float z;
    int inbound_side;   // the inbounding team's side
    int spot_and_sign;  // spot kind × 10 + side sign
};

class BallOutOfBounds : public BallEvents, public testing::WithParamInterface<OUT_OF_BOUNDS_CASE> {};

TEST_P(BallOutOfBounds, TheOpponentOfTheLastToucherInboundsFromTheSpotOfTheLineCrossed) {
    const OUT_OF_BOUNDS_CASE& c = GetParam();
    ball.holder = players[0][1];
    ball.body.position = {c.x, 100, c.z, 1};
    Ball_CheckOutOfBounds(&ball, 0);
    EXPECT_EQ(TraceArgs("Team_SetUpInbound"), std::vector<int>{c.inbound_side});
    EXPECT_EQ(TraceArgs("Team_SetUpInbound", true), std::vector<int>{c.spot_and_sign});
    EXPECT_EQ(Signallers(), std::vector<int>{71});
    EXPECT_TRUE(GameFlow_IsStoppagePending());
    EXPECT_EQ(GameType_GetGameState(), GAME_STATE_DEAD_BALL);
    EXPECT_EQ(TraceArgs("EVT_Turnover", true), std::vector<int>{4});
}

// Over an end line the crossed end's sign goes with the spot, forced or not.
INSTANTIATE_TEST_SUITE_P(Lines, BallOutOfBounds,
                         testing::Values(OUT_OF_BOUNDS_CASE{"far_end_line", 0, 1500, 1, 61},
                                         OUT_OF_BOUNDS_CASE{"near_end_line", 0, -1500, 1, 59},
                                         OUT_OF_BOUNDS_CASE{"sideline", 800, 300, 1, 0},
                                         OUT_OF_BOUNDS_CASE{"sideline_negative", -800, -300, 1, 0}),
                         [](const testing::TestParamInfo<OUT_OF_BOUNDS_CASE>& info) { return info.param.name; });

TEST_F(BallEvents, TheBallInsideTheLinesIsNotOut) {
    ball.holder = players[0][1];
    ball.body.position = {700, 100, 1400, 1};
    Ball_CheckOutOfBounds(&ball, 0);
    EXPECT_TRUE(TraceArgs("Team_SetUpInbound").empty());
}

TEST_F(BallEvents, ASecondOutOfBoundsCallForTheSameBallDoesNothing) {
    ball.holder = players[0][1];
    ball.body.position = {800, 100, 0, 1};
    Ball_OnOutOfBounds(&ball, 0, 1);
    Ball_OnOutOfBounds(&ball, 1, 1);
    EXPECT_EQ(TraceArgs("Team_SetUpInbound").size(), 1u);
    EXPECT_EQ(Signallers().size(), 1u);
}

TEST_F(BallEvents, WhenNobodyTouchedItLastTheOffenseInboundsWithoutASignalOrRestart) {
    ball.body.position = {800, 100, 0, 1};
    Ball_OnOutOfBounds(&ball, 0, 1);
    EXPECT_EQ(TraceArgs("Team_SetUpInbound"), std::vector<int>{0});
    EXPECT_TRUE(Signallers().empty());
    EXPECT_FALSE(GameFlow_IsStoppagePending());
}

TEST_F(BallEvents, AMissAfterTheShotClockExpiredIsAViolationUnlessItTouchedTheRim) {
    GameEvents_SetLateShot(1);
    EVT_ShotMissed(&ball, 1);
    EXPECT_EQ(TraceArgs("EVT_ShotClockViolation").size(), 1u);
    AiTrace_Clear();
    GameEvents_SetLateShot(1);
    ball.flags |= AIBALL_FLAG_RIM_TOUCHED;
    EVT_ShotMissed(&ball, 1);
    EXPECT_TRUE(TraceArgs("EVT_ShotClockViolation").empty());
    EXPECT_FALSE(GameEvents_IsLateShot());
}

TEST_F(BallEvents, ABasketAfterTheShotClockExpiredWhileThePeriodRunsIsReviewed) {
    AddOfficial(72, -300, 0);
    GameEvents_SetLateShot(1);
    ball.holder = players[0][1];
    EVT_ShotMade(&ball, 2);
    EXPECT_EQ(GameType_GetGameState(), 13);
    EXPECT_EQ(GameEvents_GetRecord()->call_kind, OFFICIAL_CALL_REVIEW);
    EXPECT_EQ(Signallers("BHV_REFEREEREVIEWPLAY"), std::vector<int>{72});
}

TEST_F(BallEvents, AMadeBasketHasTheDefenseInboundAfterIt) {
    ball.holder = players[0][1];
    ball.flags |= 0x20u;
    EVT_ShotMade(&ball, 2);
    EXPECT_EQ(State().restart_team, AI_GetTeam(1));
    EXPECT_EQ(GameType_GetGameState(), GAME_STATE_NEW_POSSESSION);
    EXPECT_EQ(TraceArgs("Coach_RequestSidelineReaction", true), (std::vector<int>{4, 5}));
}

TEST_F(BallEvents, ATimeoutIsSignalledAndClearsThePrincipals) {
    GameEvents_SetPrincipals(players[0][0], players[1][0]);
    EVT_TimeoutCalled(AI_GetTeam(0), 1, 0, 0, 0);
    EXPECT_EQ(TraceArgs("Official_PushMakeCall", true), std::vector<int>{23});
    EXPECT_EQ(GameEvents_GetRecord()->principal, nullptr);
    EXPECT_EQ(GameEvents_GetRecord()->second, nullptr);
    EVT_TimeoutEnd();
    EXPECT_EQ(GameEvents_GetRecord()->call_kind, OFFICIAL_CALL_TIMEOUT_ENDED);
}

TEST_F(BallEvents, AGoaltendingTouchOnAShotInFlightCallsGoaltending) {
    GameType_SetRuleValue(17, 1);
    ball.state = AIBALL_STATE_SHOT;
    ball.previous_holder = players[0][0];
    Ball_OnTouchedByPlayer(&ball, players[1][4], 3, 0, 1);
    EXPECT_EQ(TraceArgs("EVT_Goaltend").size(), 1u);
    EXPECT_EQ(GameEvents_GetRecord()->current_kind, 3);
}

}  // namespace
