#include "basketball/gameflow/gameflow_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "common/ai/ai_calltrace.h"
#include "common/ai/ai_clock.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

// A game world with both teams, a reset game-flow state and a normal game.
class GameFlowRules : public testing::Test {
protected:
    GameFlowRules() {
        GameMode_InitSetup();
        GameType_ResetFacts();
        world_ = AI_CreateFullWorld(AI_GetWorldSet(), AI_GAME_WORLD_ID);
        AI_SetGameWorld(world_);
        world_->populate = false;
        world_->Start();
        AI_CreateTeams();
        GameFlow_ResetState();
        GameFlow_InitTeamRecords();
        GameType_StartNormalGame();
    }
    ~GameFlowRules() override {
        GameType_DestroyCurrent();
        GameFlow_ReleaseClocks();
        AI_DestroyTeams();
        AiWorldSet_DestroyAll(AI_GetWorldSet());
        AI_SetGameWorld(nullptr);
        GameType_ResetFacts();
        GameFlow_ResetFacts();
        GameMode_InitSetup();
    }

    static GAME_FLOW_STATE& State() { return *GameFlow_GetState(); }
    static AI_TEAM_GAME_RECORD& Record(int side) { return *AI_GetTeam(side)->game_record; }
    static int ViolationCount() {
        int count = 0;
        for (int32_t i = 0; i < AiTrace_GetCount(); ++i) {
            count += std::string(AiTrace_GetEntry(i)->name) == "EVT_ShotClockViolation";
        }
        return count;
    }

    AI_WORLD_FULL* world_ = nullptr;
};

TEST_F(GameFlowRules, RegulationTimeLeftAndOvertimeLengths) {
    State().current_period = 1;
    State().period_clock.time = 300.0;
    EXPECT_FLOAT_EQ(GameClock_GetRegulationTimeLeft(), 2460.0f);
    State().period_ended = 1;
    EXPECT_FLOAT_EQ(GameClock_GetRegulationTimeLeft(), 2160.0f);
    int32_t period = 0;
    float left = -1.0f;
    GameClock_GetPeriodAndTimeLeft(&period, &left);
    EXPECT_EQ(period, 1);
    EXPECT_EQ(left, 0.0f);
    const struct {
        float minutes, overtime;
    } cases[] = {{3.0f, 120.0f}, {11.99f, 240.0f}, {12.0f, 300.0f}, {2.9f, 60.0f}, {7.0f, 180.0f}};
    for (const auto& c : cases) {
        State().period_length = c.minutes * 60.0f;
        EXPECT_FLOAT_EQ(GameClock_GetOvertimeLength(), c.overtime) << c.minutes;
    }
}

TEST_F(GameFlowRules, ShotClockResetsAndStops) {
    GameType_SetRuleValue(0, 1);
    State().period_clock.time = 20.0;
    State().shot_clock.time = 10.0;
    GameClock_ResetShotClock();
    EXPECT_EQ(State().shot_clock.time, 25.0);
    EXPECT_FALSE(GameClock_IsShotClockOn());
    State().period_clock.time = 300.0;
    GameClock_ResetShotClock();
    EXPECT_TRUE(GameClock_IsShotClockOn());

    State().shot_clock.time = 16.0;
    State().shot_clock_shown = 16;
    GameClock_ResetShotClockShort();
    EXPECT_EQ(State().shot_clock.time, 16.0);
    EXPECT_EQ(State().shot_clock_shown, 16);
    State().shot_clock.time = 3.2;
    GameClock_ResetShotClockShort();
    EXPECT_EQ(State().shot_clock.time, 14.0);
    EXPECT_EQ(State().shot_clock_shown, 14);

    State().period_clock.time = 0.02;
    GameClock_StopPeriodClock();
    EXPECT_FLOAT_EQ(static_cast<float>(State().period_clock.time), 0.105f);
    EXPECT_FALSE(AiClock_IsRunning(&State().period_clock));
}

TEST_F(GameFlowRules, FoulsToGiveByPeriodAndLateFouls) {
    struct CASE {
        int32_t period, fouls, late_fouls, variant;
        float clock;
        int32_t to_give;
        bool has_one, penalty;
    };
    const CASE cases[] = {
        {4, 4, 0, 0, 90.0f, 1, false, false},   {4, 2, 0, 0, 300.0f, 3, true, false},
        {4, 2, 1, 0, 90.0f, 0, false, false},   {5, 2, 0, 0, 300.0f, 2, true, false},
        {5, 2, 0, 2, 300.0f, 3, true, false},   {4, 2, 2, 1, 90.0f, 2, true, false},
        {0, 0, 0, 0, 300.0f, 0, true, false},   {2, 5, 0, 0, 300.0f, 0, false, true},
    };
    for (const CASE& c : cases) {
        State().current_period = c.period;
        State().period_clock.time = c.clock;
        GameRules_SetValue(77, c.variant);
        Record(0).period_fouls = c.fouls;
        Record(0).late_fouls = c.late_fouls;
        EXPECT_EQ(TeamGame_GetFoulsToGive(AI_GetTeam(0)), c.to_give) << c.period << " " << c.fouls;
        EXPECT_EQ(TeamGame_HasFoulToGive(AI_GetTeam(0)), c.has_one) << c.period << " " << c.fouls;
        EXPECT_EQ(TeamGame_IsInPenalty(AI_GetTeam(0)), c.penalty) << c.period << " " << c.fouls;
    }
}

TEST_F(GameFlowRules, TimeoutsAndDirectionsFromTheRules) {
    struct CASE {
        int32_t timeout_variant, timeouts_on, same_basket;
        int32_t full, short_ones, home_direction, away_direction;
    };
    const CASE cases[] = {
        {0, 1, 0, 6, 1, -1, 1},
        {1, 1, 0, 2, 0, -1, 1},
        {0, 0, 0, 0, 0, -1, 1},
        {0, 1, 1, 6, 1, 1, 1},
    };
    for (const CASE& c : cases) {
        GameRules_SetValue(75, c.timeout_variant);
        GameType_SetRuleValue(27, c.timeouts_on);
        GameType_SetRuleFlag(5, c.same_basket);
        GameFlow_InitTeamRecords();
        for (int side = 0; side < 2; ++side) {
            EXPECT_EQ(Record(side).full_timeouts, c.full) << c.timeout_variant << c.timeouts_on;
            EXPECT_EQ(Record(side).short_timeouts, c.short_ones) << c.timeout_variant << c.timeouts_on;
            EXPECT_EQ(TeamGame_GetTimeoutsLeft(&Record(side), 0), c.full + c.short_ones);
            EXPECT_EQ(TeamGame_GetTimeoutsLeft(&Record(side), 1), c.full);
        }
        EXPECT_EQ(Record(0).attack_direction, c.home_direction);
        EXPECT_EQ(Record(1).attack_direction, c.away_direction);
    }
}

TEST_F(GameFlowRules, ATeamFoulCountsLateInsideTheLastTwoMinutes) {
    AI_SetNewPlayerKind(AI_KIND_COURT_PLAYER);
    AI_PLAYER player(world_);
    player.SetTeam(AI_GetTeam(1));
    State().period_clock.time = 200.0;
    GameFlow_CountTeamFoul(&player, 1);
    GameFlow_CountTeamFoul(&player, 0);
    State().period_clock.time = 100.0;
    GameFlow_CountTeamFoul(&player, 1);
    EXPECT_EQ(Record(1).period_fouls, 2);
    EXPECT_EQ(Record(1).late_fouls, 1);
    EXPECT_EQ(Record(0).period_fouls, 0);
}

// A court player of team 1 holding the game ball; the shot clock is on.
class ShotClockExpiry : public GameFlowRules {
protected:
    ShotClockExpiry() {
        AI_SetNewPlayerKind(AI_KIND_COURT_PLAYER);
        shooter_ = new AI_PLAYER(world_);
        shooter_->SetTeam(AI_GetTeam(1));
        ball_.previous_holder = shooter_;
        AI_SetGameBall(&ball_);
        GameType_SetRuleValue(0, 1);
        State().shot_clock.time = 0.0;
        AiTrace_Clear();
    }
    ~ShotClockExpiry() override {
        AI_SetGameBall(nullptr);
        ball_.previous_holder = nullptr;
        delete shooter_;
    }
    // One frame of 1/60 s: the world clock moves, then the expiry check.
    void Frame() {
        AiClock_AdvanceRoot(AI_GetGameClock(), 1.0f / 60.0f);
        State().shot_clock.time = std::min(State().shot_clock.time, 0.0);
        GameFlow_ExpireShotClock();
    }
    void MakeCloseAndLate() {
        GameType_SetRuleValue(25, 1);
        State().current_period = 4;
        State().period_clock.time = 30.0;
        GameFlow_SetFacts({4, 720.0f, 30.0f, 1, {-3, 3}, 1.0f / 60.0f});
    }

    AI_BALL ball_;
    AI_PLAYER* shooter_ = nullptr;
};

TEST_F(ShotClockExpiry, NoViolationWhileTheShotIsInTheAir) {
    ball_.state = AIBALL_STATE_SHOT;
    Frame();
    Frame();
    EXPECT_EQ(ViolationCount(), 0);
    ball_.state = AIBALL_STATE_IN_NET;
    Frame();
    EXPECT_EQ(ViolationCount(), 0);
    ball_.state = AIBALL_STATE_MISSED;
    Frame();
    EXPECT_EQ(ViolationCount(), 1);
    EXPECT_EQ(State().shot_clock.time, 0.0);
    // The restart resets the clock: the expiry is over.
    State().shot_clock.time = 24.0;
    GameFlow_ExpireShotClock();
    EXPECT_EQ(ViolationCount(), 1);
}

TEST_F(ShotClockExpiry, ShotClockOffMeansNoViolation) {
    GameType_SetRuleValue(0, 0);
    ball_.state = AIBALL_STATE_HELD;
    Frame();
    EXPECT_EQ(ViolationCount(), 0);
}

TEST_F(ShotClockExpiry, ACloseLateCallWaitsATenthOfASecond) {
    MakeCloseAndLate();
    ball_.state = AIBALL_STATE_SHOT;
    State().close_call_word_b = 7;
    Frame();
    const double expiry_time = AI_GetGameClock()->time - 1.0 / 60.0;
    ball_.flight_clock = expiry_time - 0.05;  // released 0.05 s before expiry
    for (int frame = 0; frame < 4; ++frame) Frame();
    EXPECT_EQ(State().close_call_word_b, 7) << "undecided before 0.1 s of overrun";
    for (int frame = 0; frame < 3; ++frame) Frame();
    EXPECT_EQ(State().close_call_word_b, 1);
}

TEST_F(ShotClockExpiry, OutsideACloseLateGameTheCallIsDecidedAtOnce) {
    ball_.state = AIBALL_STATE_SHOT;
    ball_.flight_clock = AI_GetGameClock()->time;
    State().close_call_word_b = 7;
    Frame();
    EXPECT_EQ(State().close_call_word_b, 0);
    MakeCloseAndLate();
    GameFlow_SetFacts({4, 720.0f, 30.0f, 1, {-11, 11}, 1.0f / 60.0f});
    EXPECT_FALSE(GameFlow_IsCloseLateGame()) << "margin above 10";
    GameFlow_SetFacts({4, 720.0f, 30.0f, 1, {-10, 10}, 1.0f / 60.0f});
    EXPECT_TRUE(GameFlow_IsCloseLateGame());
    State().period_clock.time = 61.0;
    EXPECT_FALSE(GameFlow_IsCloseLateGame()) << "more than a minute left";
    State().period_ended = 1;
    EXPECT_TRUE(GameFlow_IsCloseLateGame());
}

TEST_F(GameFlowRules, GameStateTests) {
    struct CASE {
        int32_t state, phase;
        bool in_play, caught, outside_play, not_3_or_4;
    };
    const CASE cases[] = {
        {10, 0, true, false, false, true}, {10, 2, false, false, false, true}, {8, 3, true, false, false, true},
        {8, 4, true, true, false, true},   {3, 0, false, false, true, false},  {21, 0, false, false, true, true},
    };
    for (const CASE& c : cases) {
        GameType_SetGameState(c.state);
        State().inbound_phase = c.phase;
        EXPECT_EQ(GameFlow_IsBallInPlay(), c.in_play) << c.state << " " << c.phase;
        EXPECT_EQ(GameFlow_IsInboundCaught(), c.caught) << c.state << " " << c.phase;
        EXPECT_EQ(GameType_IsStateOutsidePlay(), c.outside_play) << c.state;
        EXPECT_EQ(GameType_IsNotInState3Or4(), c.not_3_or_4) << c.state;
    }
    GameType_DestroyCurrent();
    EXPECT_FALSE(GameType_IsStateOutsidePlay());
    EXPECT_TRUE(GameType_IsNotInState3Or4());
}

}  // namespace
