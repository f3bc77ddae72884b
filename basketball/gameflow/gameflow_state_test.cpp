#include "basketball/gameflow/gameflow_state.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/sideline_actors.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

// A game world's clock tree and two teams with game records.
class GameFlowState : public testing::Test {
protected:
    GameFlowState() {
        GameMode_InitSetup();
        GameType_ResetFacts();
        world_ = AI_CreateFullWorld(AI_GetWorldSet(), AI_GAME_WORLD_ID);
        AI_SetGameWorld(world_);
        world_->populate = false;
        world_->Start();
        AI_CreateTeams();
        for (int side = 0; side < 2; ++side) AI_GetTeam(side)->game_record = &records_[side];
        GameType_StartNormalGame();
        GameType_SetActive(false);
        GameType_SetGameState(0);
    }
    ~GameFlowState() override {
        GameType_DestroyCurrent();
        GameFlow_ReleaseClocks();
        AI_DestroyTeams();
        AiWorldSet_DestroyAll(AI_GetWorldSet());
        AI_SetGameWorld(nullptr);
        GameType_ResetFacts();
        GameMode_InitSetup();
    }

    GAME_FLOW_STATE& State() { return *GameFlow_GetState(); }

    AI_WORLD_FULL* world_ = nullptr;
    AI_TEAM_GAME_RECORD records_[2]{};
};

TEST_F(GameFlowState, ANormalGameStartsInPeriodOneWithTheQuarterOnThePausedPeriodClock) {
    GameFlow_Start();
    EXPECT_EQ(State().current_period, 1);
    EXPECT_EQ(State().period_count, 4);
    EXPECT_FLOAT_EQ(State().period_length, 720.0f);
    EXPECT_DOUBLE_EQ(State().period_clock.time, 720.0);
    EXPECT_FALSE(AiClock_IsRunning(&State().period_clock));
    EXPECT_EQ(State().period_clock.parent, &world_->game_clock);
    EXPECT_EQ(State().shot_clock.parent, &State().period_clock);
    EXPECT_FLOAT_EQ(State().shot_clock_length, 24.0f);
    EXPECT_EQ(State().offense, AI_GetTeam(0));
    EXPECT_EQ(State().defense, AI_GetTeam(1));
    EXPECT_EQ(State().game_opening, 1);
    EXPECT_EQ((State().long_shot_value), 3);
    // The same start directions as the team records' own set-up.
    EXPECT_EQ(records_[0].attack_direction, -1);
    EXPECT_EQ(records_[1].attack_direction, 1);
    EXPECT_EQ(records_[0].full_timeouts, 6);
    EXPECT_EQ(records_[0].short_timeouts, 1);
    // Game-flow clocks count down.
    AiClock_Resume(&State().period_clock);
    AiClock_AdvanceRoot(&world_->game_clock, 1.0f);
    EXPECT_DOUBLE_EQ(State().period_clock.time, 719.0);
    EXPECT_DOUBLE_EQ(State().shot_clock.time, 23.0);
}

TEST_F(GameFlowState, RuleTwentyFourMakesTheShotsWorthTwoOneAndOne) {
    GameType_SetRuleValue(24, 1);
    GameFlow_Start();
    EXPECT_EQ(State().long_shot_value, 2);
    EXPECT_EQ(State().shot_value, 1);
    EXPECT_EQ(State().free_throw_value, 1);
}

TEST_F(GameFlowState, PracticeAndStreetModesPlayOneEndlessPeriod) {
    struct CASE {
        int mode;
        int rule_flag_9;
        float shot_clock;
    };
    for (const CASE& c : {CASE{4, 0, 24.0f}, CASE{5, 0, 40.0f}, CASE{12, 0, 40.0f}}) {
        GameMode_SetSetupMode(c.mode);
        GameFlow_Start();
        EXPECT_EQ(State().period_count, 1) << c.mode;
        EXPECT_EQ(State().current_period, 4) << c.mode;
        EXPECT_FLOAT_EQ(State().shot_clock_length, c.shot_clock) << c.mode;
        EXPECT_FLOAT_EQ(GameClock_GetElapsedGameTime(), 0.0f) << c.mode;
    }
}

TEST_F(GameFlowState, AShotClockResetNearThePeriodsEndAddsASecond) {
    GameFlow_Start();
    GameClock_SetPeriodTime(10.0f);
    EXPECT_EQ(GameClock_ResetShotClock(), 25);
    EXPECT_DOUBLE_EQ(State().shot_clock.time, 25.0);
    GameClock_SetPeriodTime(300.0f);
    EXPECT_EQ(GameClock_ResetShotClock(), 24);
    EXPECT_FALSE(AiClock_IsRunning(&State().period_clock));
}

TEST_F(GameFlowState, ElapsedTimeCountsRegulationAndOvertimes) {
    GameFlow_Start();
    State().current_period = 6;
    GameClock_SetPeriodTime(120.0f);  // 3 of the 5 overtime minutes played
    EXPECT_FLOAT_EQ(GameClock_GetElapsedGameTime(), 3360.0f);
    State().period_ended = 1;
    EXPECT_FLOAT_EQ(GameClock_GetElapsedGameTime(), 3180.0f);
    State().period_ended = 0;
    State().current_period = 2;
    GameClock_SetPeriodTime(700.0f);
    EXPECT_FLOAT_EQ(GameClock_GetElapsedGameTime(), 740.0f);
}

TEST_F(GameFlowState, OvertimeMinutesFollowTheQuarterLength) {
    const std::pair<float, int> cases[] = {{120, 1}, {180, 2}, {299, 2}, {300, 3}, {479, 3}, {480, 4}, {720, 5}};
    for (const auto& [seconds, minutes] : cases) EXPECT_EQ(GameFlow_GetOvertimeMinutes(seconds), minutes) << seconds;
}

TEST_F(GameFlowState, LateInTheFourthRulesSetZeroCapsFullTimeoutsAtOne) {
    GameFlow_Start();
    State().current_period = 4;
    GameClock_SetPeriodTime(90.0f);
    records_[0].full_timeouts = 4;
    records_[1].full_timeouts = 0;
    GameFlow_CapTimeoutsLate();
    EXPECT_EQ(records_[0].full_timeouts, 1);
    EXPECT_EQ(records_[1].full_timeouts, 0);
    GameClock_SetPeriodTime(300.0f);
    records_[0].full_timeouts = 5;
    GameFlow_CapTimeoutsLate();
    EXPECT_EQ(records_[0].full_timeouts, 3);
}

TEST_F(GameFlowState, HalfTimeAndOvertimeRefreshTheTimeouts) {
    GameRules_SetValue(75, 1);
    GameFlow_Start();
    EXPECT_EQ(records_[0].full_timeouts, 2);
    records_[0].full_timeouts = 1;
    GameFlow_RefreshTimeoutsForHalf();
    EXPECT_EQ(records_[0].full_timeouts, 3);  // 1 + 3, at most 3
    GameFlow_SetOvertimeTimeouts();
    EXPECT_EQ(records_[0].full_timeouts, 1);  // nothing kept, 1 given
    EXPECT_EQ(records_[0].short_timeouts, 0);
}

TEST_F(GameFlowState, PenaltyComesFromLateFoulsOrThePeriodsFouls) {
    GameFlow_Start();
    AI_TEAM* team = AI_GetTeam(0);
    records_[0].late_fouls = 2;
    EXPECT_TRUE(AiTeam_IsInPenalty(team));
    records_[0].late_fouls = 1;
    records_[0].period_fouls = 4;
    EXPECT_FALSE(AiTeam_IsInPenalty(team));
    State().current_period = 5;
    EXPECT_TRUE(AiTeam_IsInPenalty(team));
    GameRules_SetValue(77, 1);
    EXPECT_FALSE(AiTeam_IsInPenalty(team));
    records_[0].late_fouls = 5;
    EXPECT_TRUE(AiTeam_IsInPenalty(team));
    EXPECT_FALSE(AiTeam_IsInPenalty(nullptr));
}

TEST_F(GameFlowState, LaneClocksAreShorterWithTheWorldsTeamStateFlag) {
    GameFlow_Start();
    GameFlow_ResetLaneClocks();
    EXPECT_DOUBLE_EQ(State().offensive_lane_clocks[0].time, 4.0);
    EXPECT_DOUBLE_EQ(State().defensive_lane_clocks[4].time, 4.5);
    world_->flags |= AI_WORLD_FLAG_TEAM_STATE;
    GameFlow_ResetLaneClocks();
    EXPECT_DOUBLE_EQ(State().offensive_lane_clocks[2].time, 3.35);
    EXPECT_DOUBLE_EQ(State().defensive_lane_clocks[2].time, 3.4);
}

}  // namespace

namespace {

TEST_F(GameFlowState, MarginsFollowTheSidesOnOffenseAndDefense) {
    GAMEFLOW_FACTS facts{1, 720.0f, 720.0f, 1, {7, -7}, 0.0f};
    GameFlow_SetFacts(facts);
    State().offense = State().defense = nullptr;
    EXPECT_EQ(GameStats_GetOffenseScoreMargin(), 0);  // nobody has the ball
    State().offense = AI_GetTeam(1);
    State().defense = AI_GetTeam(0);
    EXPECT_EQ(GameStats_GetOffenseScoreMargin(), -7);
    EXPECT_EQ(GameStats_GetDefenseScoreMargin(), 7);
    State().offense = State().defense = nullptr;
    GameFlow_ResetFacts();
}

TEST_F(GameFlowState, AStoppageIsKeptThroughDeadBallsUntilTheBallIsHandedIn) {
    struct CASE {
        bool active;
        int32_t state;
        int32_t inbound_phase;
        bool kept;
        bool flag_after;
    };
    const CASE cases[] = {
        {true, 12, 0, true, true},   {true, 17, 0, true, true},   {true, 8, 2, true, true},
        {true, 8, 3, false, true},   {true, 10, 0, false, false}, {false, 12, 0, false, false},
        {true, 23, 0, false, true},
    };
    for (const CASE& c : cases) {
        GameType_SetActive(c.active);
        GameType_SetGameState(c.state);
        State().inbound_phase = c.inbound_phase;
        State().stoppage = 1;
        State().stoppage_timer = 2.0f;
        EXPECT_EQ(GameFlow_IsStoppageFlagKept(), c.kept) << c.state << " " << c.inbound_phase;
        EXPECT_EQ(State().stoppage != 0, c.flag_after) << c.state;
        EXPECT_EQ(State().stoppage_timer, c.flag_after ? 2.0f : 0.0f) << c.state;
    }
    State().stoppage = 0;
    EXPECT_FALSE(GameFlow_IsStoppageFlagKept());
    GameType_SetActive(false);
    GameType_SetGameState(0);
    State().inbound_phase = 0;
}

}  // namespace

namespace {

// A court player of team 1 who last held the game ball, rule 25 on.
class CloseCall : public GameFlowState {
protected:
    CloseCall() {
        AI_SetNewPlayerKind(AI_KIND_COURT_PLAYER);
        shooter_ = new AI_PLAYER(world_);
        shooter_->SetTeam(AI_GetTeam(1));
        ball_.previous_holder = shooter_;
        AI_SetGameBall(&ball_);
        GameType_SetRuleValue(25, 1);
        SetPeriodAndMargin(4, -2);
    }
    ~CloseCall() override {
        AI_SetGameBall(nullptr);
        ball_.previous_holder = nullptr;
        delete shooter_;
        GameType_SetRuleValue(25, 0);
        State().close_call_decision = 0;
        State().time_at_zero = 0.0f;
        GameFlow_ResetFacts();
    }
    static void SetPeriodAndMargin(int period, int margin) {
        GAMEFLOW_FACTS facts{period, 720.0f, 0.0f, 1, {-margin, margin}, 0.0f};
        GameFlow_SetFacts(facts);
    }

    AI_BALL ball_;
    AI_PLAYER* shooter_ = nullptr;
};

TEST_F(CloseCall, ALastShotMattersOnlyWhenItCouldTieOrWinLate) {
    struct CASE {
        int period;
        int margin;
        bool three;
        bool relevant;
    };
    const CASE cases[] = {
        {2, 10, false, true},  {4, -2, false, true}, {4, -3, false, false},
        {4, -3, true, true},   {4, 0, false, true},  {5, 1, false, false},
    };
    for (const CASE& c : cases) {
        SetPeriodAndMargin(c.period, c.margin);
        ball_.flags = c.three ? 0x40u : 0u;
        EXPECT_EQ(GameFlow_IsCloseCallRelevant(), c.relevant) << c.period << " " << c.margin;
    }
    ball_.flags = 0;
    SetPeriodAndMargin(4, -2);
    GameType_SetRuleValue(25, 0);
    EXPECT_FALSE(GameFlow_IsCloseCallRelevant());
    GameType_SetRuleValue(25, 1);
    ball_.previous_holder = nullptr;
    EXPECT_FALSE(GameFlow_IsCloseCallRelevant());
}

TEST_F(CloseCall, AShotReleasedAroundTheBuzzerHoldsThePeriodOpen) {
    const double now = AI_GetGameClock()->time;
    ball_.state = AIBALL_STATE_SHOT;
    ball_.flight_clock = now - 0.3;
    State().time_at_zero = 0.2f;
    GameFlow_UpdateCloseCall();
    EXPECT_EQ(State().close_call_decision, 0);  // too early to decide
    State().time_at_zero = 0.4f;  // the clock reached zero 0.4 s ago
    ball_.flight_clock = now - 0.8;  // released 0.4 s before the buzzer
    GameFlow_UpdateCloseCall();
    EXPECT_EQ(State().close_call_decision, 0);
    ball_.flight_clock = now - 0.5;  // 0.1 s before
    GameFlow_UpdateCloseCall();
    EXPECT_EQ(State().close_call_decision, 1);
    EXPECT_FALSE(GameFlow_CanEndPeriod());
    // Once the ball is neither in flight nor in the net the call is off.
    ball_.state = AIBALL_STATE_ROLLING;
    GameFlow_UpdateCloseCall();
    EXPECT_EQ(State().close_call_decision, 0);
    EXPECT_TRUE(GameFlow_CanEndPeriod());
    State().time_at_zero = 0.2f;
    EXPECT_FALSE(GameFlow_CanEndPeriod());  // rule 25 waits 0.3 s
}

TEST_F(CloseCall, APassThatCouldReachTheRimKeepsThePeriodGoing) {
    State().time_at_zero = 1.0f;
    ball_.state = AIBALL_STATE_PASS;
    ball_.body.position = {0, 250, 0, 1};
    ball_.body.linear_velocity = {0, 300, 0, 0};  // peaks at 296 cm
    EXPECT_TRUE(GameFlow_CanEndPeriod());
    ball_.body.linear_velocity = {0, 320, 0, 0};  // peaks at 302 cm
    EXPECT_FALSE(GameFlow_CanEndPeriod());
    ball_.state = AIBALL_STATE_SHOT;
    EXPECT_FALSE(GameFlow_CanEndPeriod());
    ball_.state = AIBALL_STATE_HELD;
    GameType_SetGameState(12);
    EXPECT_FALSE(GameFlow_CanEndPeriod());
    GameType_SetGameState(0);
    EXPECT_TRUE(GameFlow_CanEndPeriod());
}

}  // namespace
