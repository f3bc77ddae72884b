#include "basketball/gameflow/gameflow_state.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/gametypes/gametype.h"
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
    }
    ~GameFlowState() override {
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
    EXPECT_EQ(records_[0].attack_direction, 1);
    EXPECT_EQ(records_[1].attack_direction, -1);
    EXPECT_EQ(records_[0].full_timeouts, 6);
    EXPECT_EQ(records_[0].short_timeouts, 1);
    // Game-flow clocks count down.
    AiClock_Resume(&State().period_clock);
    AiClock_AdvanceRoot(&world_->game_clock, 1.0f);
    EXPECT_DOUBLE_EQ(State().period_clock.time, 719.0);
    EXPECT_DOUBLE_EQ(State().shot_clock.time, 23.0);
}

TEST_F(GameFlowState, RuleTwentyFourMakesTheShotsWorthTwoOneAndOne) {
    GameRules_SetValue(24, 1);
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
