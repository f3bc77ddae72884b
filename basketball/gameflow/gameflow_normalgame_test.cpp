#include "basketball/gameflow/gameflow_normalgame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basketball/ai/ai_gameevents.h"
#include "basketball/gameflow/gameflow_stoppages.h"
#include "basketball/gameflow/gameflow_test_world.h"
#include "basketball/gameflow/gamestatblock.h"

namespace {

class PERIOD_LOG : public AI_GAME_FLOW_EVENT_SUBSCRIBER {
public:
    void QuarterStarted(int32_t period) override { log.push_back("started" + std::to_string(period)); }
    void QuarterEnded(int32_t period) override { log.push_back("ended" + std::to_string(period)); }
    void GameEnded(int32_t word) override { log.push_back("game" + std::to_string(word)); }
    std::vector<std::string> log;
};

class NormalGameFlow : public testing::Test, protected GAMEFLOW_TEST_WORLD {
protected:
    NormalGameFlow() { world->GetGameFlowEventManager()->Subscribe(&periods_); }
    // Runs the period clock down from a few hundredths of a second.
    void RunOutThePeriod(int32_t period) {
        State().current_period = period;
        GameType_SetGameState(GAME_STATE_LIVE);
        State().period_clock.time = 0.05;
        AiClock_Resume(&State().period_clock);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Advance(1.0f / 60.0f);
            GameType_CallUpdate();
        }
    }
    PERIOD_LOG periods_;
};

TEST_F(NormalGameFlow, TheClockRunningOutEndsThePeriodOnceAndStartsTheNext) {
    RunOutThePeriod(1);
    Frames(4);
    EXPECT_EQ(State().current_period, 2);
    // The period break resumes once play is settled: the next frame starts period 2.
    Frames(2);
    const std::vector<std::string> expected = {"ended1", "started2"};
    EXPECT_EQ(periods_.log, expected);
    EXPECT_EQ(GameType_GetGameState(), GAME_STATE_NEW_POSSESSION);
    EXPECT_DOUBLE_EQ(State().period_clock.time, 720.0);
    EXPECT_EQ(State().period_ended, 0);
    EXPECT_EQ(State().restart_event, 1);
}

TEST_F(NormalGameFlow, ATiedFourthPeriodGoesToOvertimeAndADecidedOneEndsTheGame) {
    RunOutThePeriod(4);
    Frames(6);
    EXPECT_EQ(periods_.log, (std::vector<std::string>{"ended4", "started5"}));
    EXPECT_EQ(State().current_period, 5);
    EXPECT_DOUBLE_EQ(State().period_clock.time, 300.0);
    EXPECT_FALSE(GameFlow_IsGameOver());
    periods_.log.clear();
    GAME_TEAM_STAT_BLOCK home{};
    GAME_TEAM_STAT_BLOCK away{};
    home.scoring[0].points = 101;
    away.scoring[0].points = 99;
    GameStats_SetTeamBlock(0, &home);
    GameStats_SetTeamBlock(1, &away);
    RunOutThePeriod(5);
    Frames(6);
    EXPECT_EQ(periods_.log, (std::vector<std::string>{"game5"}));
    EXPECT_TRUE(GameFlow_IsGameOver());
    EXPECT_EQ(State().winning_team, AI_GetTeam(0));
    EXPECT_EQ(GameType_GetGameState(), GAME_STATE_PERIOD_END);
    GameStats_SetTeamBlock(0, nullptr);
    GameStats_SetTeamBlock(1, nullptr);
}

TEST_F(NormalGameFlow, UnderTheCloseCallRuleAPeriodStaysOpenForAFewTenthsOfStall) {
    GameType_SetRuleValue(25, 1);
    RunOutThePeriod(1);
    Frames(12);  // a fifth of a second at zero
    EXPECT_TRUE(periods_.log.empty());
    EXPECT_EQ(GameType_GetGameState(), 11);
    Frames(12);
    ASSERT_FALSE(periods_.log.empty());
    EXPECT_EQ(periods_.log.front(), "ended1");
    EXPECT_EQ(State().current_period, 2);
}

TEST_F(NormalGameFlow, LivePlayClearsTheRestartEventAndShowsTheClockSeconds) {
    GameType_SetGameState(GAME_STATE_LIVE);
    State().restart_event = 1;
    State().period_clock.time = 100.2;
    State().shot_clock.time = 13.5;
    Frames(1);
    EXPECT_EQ(State().restart_event, 0);
    EXPECT_EQ(State().period_clock_shown, 101);
    EXPECT_EQ(State().shot_clock_shown, 14);
}

TEST_F(NormalGameFlow, TheInterruptedFreeThrowsComeBackAfterTheTechnical) {
    GameType_SetGameState(GAME_STATE_FREE_THROWS);
    State().period_clock.time = 100.0;
    State().saved_restart = {players[0][1], 8, 2, 2, 0.0f};
    State().restart = {players[1][1], 8, 1, 1, 0.0f};
    Frames(1);
    EXPECT_EQ(State().restart.actor, players[1][1]);
    State().restart.count = 0;
    Frames(1);
    EXPECT_EQ(State().restart.actor, players[0][1]);
    EXPECT_EQ(State().restart.count, 2);
    EXPECT_EQ(State().saved_restart.kind, 0);
}

}  // namespace
