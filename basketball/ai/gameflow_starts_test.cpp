#include "basketball/ai/gameflow_starts.h"

#include <gtest/gtest.h>

#include <vector>

#include "basketball/ai/ai_ball.h"

#include "basketball/ai/gameflow_possession.h"
#include "basketball/ai/gameflow_starts_services.h"
#include "basketball/ai/official_calls.h"
#include "basketball/ai/stats_module.h"
#include "basketball/ai/teamai_test_scene.h"
#include "basketball/gameflow/gamestatblock.h"
#include "basketball/gameflow/gameflow_stoppages.h"
#include "basketball/specialevents/courtgeometry.h"
#include "basketball/gametypes/gametype.h"
#include "common/ai/ai_calltrace.h"

namespace {

constexpr int32_t kRuleSetupMode = 18;
constexpr int32_t kRuleTargetScore = 23;
constexpr int32_t kRuleWinningMargin = 24;
constexpr int32_t kRuleFirstPossession = 71;
constexpr int32_t kRuleMadeBasketClock = 74;

class GameFlowStarts : public ::testing::Test {
protected:
    GameFlowStarts() {
        for (int32_t side = 0; side < 2; ++side) GameStats_SetTeamBlock(side, &blocks_[side]);
        AiTrace_Clear();
    }
    ~GameFlowStarts() override {
        for (int32_t entry : {kRuleSetupMode, kRuleTargetScore, kRuleWinningMargin, kRuleFirstPossession,
                              kRuleMadeBasketClock})
            GameRules_SetValue(entry, 0);
        for (int32_t side = 0; side < 2; ++side) GameStats_SetTeamBlock(side, nullptr);
        GAME_FLOW_STATE& state = flow();
        state.game_over = 0;
        state.period_ended = 0;
        state.keep_clear = 0;
        state.made_basket_state = 0;
        state.winning_team = nullptr;
        state.alternating_team = nullptr;
        state.restricted_player = nullptr;
        GameFlow_CancelStoppage();
        GameFlowStarts_ResetServices();
    }
    static GAME_FLOW_STATE& flow() { return *GameFlow_GetState(); }
    AI_TEAM* home() { return AI_GetTeam(0); }
    AI_TEAM* away() { return AI_GetTeam(1); }
    void SetScore(int home_points, int away_points) {
        blocks_[0].scoring[0].points = home_points;
        blocks_[1].scoring[0].points = away_points;
    }
    // The end of a period with no time left that the game flow may close.
    void EndOfPeriod(int32_t period) {
        flow().current_period = period;
        flow().period_clock.time = 0.0;
        flow().period_ended = 0;
    }

    TEAMAI_TEST_SCENE world_;
    GAME_TEAM_STAT_BLOCK blocks_[2]{};
};

TEST_F(GameFlowStarts, TheFirstPossessionRuleGivesTheBallOnceToItsTeam) {
    struct CASE {
        int32_t rule;
        int32_t side;
    };
    for (const CASE& c : {CASE{0, 0}, CASE{1, 1}}) {
        SCOPED_TRACE(c.rule);
        GameRules_SetValue(kRuleFirstPossession, c.rule);
        flow().offense = AI_GetTeam(1 - c.side);  // whoever had it before
        flow().defense = AI_GetTeam(c.side);
        AiTrace_Clear();
        GameFlow_StartGameFromRule(false, 1);
        EXPECT_EQ(flow().offense, AI_GetTeam(c.side));
        EXPECT_EQ(flow().defense, AI_GetTeam(1 - c.side));
        EXPECT_EQ(AiTrace_CountNamed("EVT_ChangeOfPossession"), 1);
        EXPECT_EQ(flow().restart_team, AI_GetTeam(c.side));
        EXPECT_EQ(flow().alternating_team, AI_GetTeam(1 - c.side));
        EXPECT_EQ(GameType_GetGameState(), GAME_STATE_NEW_POSSESSION);
    }
}

TEST_F(GameFlowStarts, StartingFromTheRuleTurnsBothTeamsToTheGivenDirection) {
    GameRules_SetValue(kRuleFirstPossession, 0);
    GameFlow_StartGameFromRule(false, -1);
    EXPECT_EQ(AiTeam_GetAttackDirection(home()), -1);
    EXPECT_EQ(AiTeam_GetAttackDirection(away()), -1);
    const KZVECTOR4 check = GameFlow_GetCheckSpot(home());
    EXPECT_FLOAT_EQ(flow().restart_spot.z, check.z);
    for (int32_t side = 0; side < 2; ++side) AI_GetTeam(side)->game_record->attack_direction = side == 0 ? 1 : -1;
}

TEST_F(GameFlowStarts, AScrimmageThreeASideRestartsAtTheCheckSpot) {
    GameRules_SetValue(kRuleFirstPossession, 0);
    for (int32_t n = 3; n < 5; ++n) {
        world_.Bench(world_.Attacker(n));
        world_.Bench(world_.Defender(n));
    }
    Scrimmage_Start();
    EXPECT_EQ(flow().offense, home());
    EXPECT_EQ(flow().restart_team, home());
    EXPECT_EQ(GameType_GetGameState(), GAME_STATE_NEW_POSSESSION);
    const KZVECTOR4 check = GameFlow_GetCheckSpot(home());
    EXPECT_FLOAT_EQ(flow().restart_spot.x, check.x);
    EXPECT_FLOAT_EQ(flow().restart_spot.z, check.z);
    EXPECT_EQ(flow().alternating_team, away());
    EXPECT_EQ(AiTrace_CountNamed("Scrimmage_NotifyStart"), 1);
    for (int32_t n = 3; n < 5; ++n) {
        world_.Rejoin(world_.Attacker(n));
        world_.Rejoin(world_.Defender(n));
    }
}

TEST_F(GameFlowStarts, ATieAtTheEndOfRegulationIsNotTheEnd) {
    SetScore(90, 90);
    EndOfPeriod(4);
    GameFlow_CheckGameEnd();
    EXPECT_EQ(flow().game_over, 0);
    SetScore(91, 90);
    GameFlow_CheckGameEnd();
    EXPECT_EQ(flow().game_over, 1);
    EXPECT_EQ(flow().winning_team, home());
    EXPECT_EQ(AiTrace_CountNamed("Ball_OnGameOver"), 1);
    // A game already over stays over without a second notice.
    GameFlow_CheckGameEnd();
    EXPECT_EQ(AiTrace_CountNamed("Ball_OnGameOver"), 1);
}

TEST_F(GameFlowStarts, TheFirstThreePeriodsNeverEndTheGame) {
    SetScore(50, 10);
    EndOfPeriod(3);
    flow().game_over = 1;
    GameFlow_CheckGameEnd();
    EXPECT_EQ(flow().game_over, 1);  // a margin keeps a set mark
    SetScore(10, 10);
    GameFlow_CheckGameEnd();
    EXPECT_EQ(flow().game_over, 0);
}

TEST_F(GameFlowStarts, AScoreTargetGameEndsAtTheTargetByTheMargin) {
    GameRules_SetValue(kRuleSetupMode, 5);
    GameRules_SetValue(kRuleTargetScore, 21);
    GameRules_SetValue(kRuleWinningMargin, 2);
    flow().current_period = 4;
    flow().period_clock.time = 300.0;
    SetScore(21, 20);
    GameFlow_CheckGameEnd();
    EXPECT_EQ(flow().game_over, 0);
    SetScore(20, 21);
    GameFlow_CheckGameEnd();
    EXPECT_EQ(flow().game_over, 0);
    SetScore(21, 19);
    GameFlow_CheckGameEnd();
    EXPECT_EQ(flow().game_over, 1);
    EXPECT_EQ(flow().winning_team, home());
    EXPECT_DOUBLE_EQ(flow().period_clock.time, 0.0);
}

TEST_F(GameFlowStarts, AMadeBasketStopsTheClockLateByTheRule) {
    struct CASE {
        int32_t rule;
        int32_t period;
        double seconds;
        bool stops;
    };
    const CASE cases[] = {{0, 4, 119.0, true}, {1, 4, 119.0, true},  {0, 2, 59.0, true},
                          {1, 2, 59.0, false}, {0, 2, 61.0, false}, {2, 4, 10.0, false}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << "rule " << c.rule << " period " << c.period << " at " << c.seconds);
        GameRules_SetValue(kRuleMadeBasketClock, c.rule);
        flow().keep_clear = 1;
        flow().made_basket_state = MADE_BASKET_IDLE;
        flow().current_period = c.period;
        flow().period_clock.time = c.seconds;
        AiClock_Resume(&flow().period_clock);
        GameType_OnMadeBasket();
        EXPECT_EQ(!AiClock_IsRunning(&flow().period_clock), c.stops);
        EXPECT_EQ(flow().made_basket_state, MADE_BASKET_CELEBRATE);
        EXPECT_FALSE(AiClock_IsRunning(&flow().inbound_clock));
        EXPECT_DOUBLE_EQ(flow().inbound_clock.time, 6.0);
    }
}

TEST_F(GameFlowStarts, TheCelebrationWaitsForASkipPress) {
    flow().made_basket_state = MADE_BASKET_CELEBRATE;
    GameType_OnMadeBasket();
    EXPECT_EQ(AiTrace_CountNamed("GameFlow_OnMadeBasketCall"), 0);
    GameFlowStarts_SetSkipPressed(true);
    GameType_OnMadeBasket();
    EXPECT_EQ(AiTrace_CountNamed("GameFlow_OnMadeBasketCall"), 1);
}

TEST_F(GameFlowStarts, LeftoverBallsLieAlongTheSideLineTowardTheOffense) {
    AI_InitBalls(4);
    AI_SetActiveBallCount(4);
    const int32_t count = AI_GetBallCount();
    ASSERT_GE(count, 3);
    for (int32_t index = 0; index < count; ++index)
        if (AI_BALL* ball = AI_GetBall(index); ball && ball->holder) ball->SetState(7);
    flow().offense = home();
    flow().defense = away();
    GameFlow_DistributeBalls();
    std::vector<float> along;
    for (int32_t index = 0; index < count; ++index) {
        const AI_BALL* ball = AI_GetBall(index);
        if (!ball || ball->holder) continue;
        EXPECT_FLOAT_EQ(ball->body.position.x, CourtGeometry_Get()->HalfWidth);
        EXPECT_NEAR(ball->body.position.y, 11.92548f, 1e-4f);
        along.push_back(ball->body.position.z);
    }
    ASSERT_GE(along.size(), 3u);
    EXPECT_FLOAT_EQ(along[0], 304.8f);
    EXPECT_FLOAT_EQ(along[1], 457.2f);
    EXPECT_FLOAT_EQ(along[2], 609.6f);
    AI_DestroyBalls();
}

TEST_F(GameFlowStarts, AComputerLiveStartWithoutTheOtherPlayerNamesNoUserShooter) {
    Stats_SetShooterUser(1);
    GameFlow_StartLivePlay(world_.Attacker(0), nullptr);
    EXPECT_EQ(Stats_GetShotContext()->shooter_user, -1);
    EXPECT_EQ(GameType_GetGameState(), GAME_STATE_LIVE);
    EXPECT_EQ(AiTrace_CountNamed("AiTeam_StartLivePlay"), 1);
}

TEST_F(GameFlowStarts, ALiveStartEndsTheMadeBasketSequence) {
    flow().made_basket_state = MADE_BASKET_AWAIT_INBOUND;
    flow().made_basket_timer = 12.0f;
    GameFlow_StartLivePlay(world_.Attacker(0), world_.Defender(0));
    EXPECT_EQ(flow().made_basket_state, MADE_BASKET_IDLE);
    EXPECT_FLOAT_EQ(flow().made_basket_timer, 0.0f);
}

TEST_F(GameFlowStarts, ARestartWithChangeGivesTheOtherTeamTheBall) {
    flow().offense = home();
    flow().defense = away();
    GameFlow_RestartAfterPlay(world_.Attacker(1), true);
    EXPECT_EQ(flow().offense, away());
    EXPECT_EQ(AiTrace_CountNamed("EVT_ChangeOfPossession"), 1);
    EXPECT_EQ(GameType_GetGameState(), GAME_STATE_NEW_POSSESSION);
    AiTrace_Clear();
    GameFlow_RestartAfterPlay(nullptr, true);
    EXPECT_EQ(AiTrace_GetCount(), 0);
}

TEST_F(GameFlowStarts, TheRestartTimerIsPendingOnlyWithItsOwnAction) {
    EXPECT_FALSE(GameFlow_IsRestartTimerPending());
    GameFlow_ScheduleRestart(&GameFlow_IsReadyToRestart, &GameFlow_OnRestartTimer, nullptr);
    EXPECT_TRUE(GameFlow_IsRestartTimerPending());
    GameFlow_CancelStoppage();
    GameFlow_ScheduleRestart(&GameFlow_IsReadyToRestart, &GameFlow_StartNextPeriodAction, nullptr);
    EXPECT_FALSE(GameFlow_IsRestartTimerPending());
}

TEST_F(GameFlowStarts, TheWorldStartClearsTheCallRing) {
    GameType_SetGameState(GAME_STATE_LIVE);
    AiOfficial_DecideCall(world_.Attacker(0), world_.Defender(0), 3, 1.0f);
    ASSERT_EQ(OfficialCall_GetNextSlot(), 1);
    GameFlow_OnWorldStart();
    EXPECT_EQ(OfficialCall_GetNextSlot(), 0);
    EXPECT_EQ(OfficialCall_GetSerialCounter(), 0);
    EXPECT_EQ(OfficialCall_GetRecord(0)->kind, 0);
}

}  // namespace
