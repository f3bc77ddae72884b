#include "basketball/gameflow/gamestats_counters.h"

#include <gtest/gtest.h>

#include "basketball/gameflow/gameflow_boxscore.h"
#include "basketball/gameflow/gameflow_test_world.h"
#include "common/history/history.h"

namespace {

class TeamCounters : public testing::Test, protected GAMEFLOW_TEST_WORLD {
protected:
    TeamCounters() {
        GameStats_ResetStandIn();
        GameStats_ResetBoxScore();
        GameStats_ResetTeamCounters();
        GameStats_SetTeamBlock(0, &blocks_[0]);
        GameStats_SetTeamBlock(1, &blocks_[1]);
        History_DeinitModule(true);
        History_InitModule();
        History_SetTime(0.0f);
    }
    ~TeamCounters() override {
        History_DeinitModule(true);
        History_SetTime(0.0f);
        GameStats_ResetStandIn();
        GameStats_ResetBoxScore();
        GameStats_ResetTeamCounters();
    }
    static void RecordAt(float time, int32_t type) {
        History_SetTime(time);
        HISTORY_EVENT event{};
        event.type = type;
        ASSERT_EQ(History_RecordEvent(&event), 1) << type;
    }
    GAME_TEAM_STAT_BLOCK blocks_[2]{};
};

TEST_F(TeamCounters, TeamReboundsAndPossessionsCountInTheLineAndTheTotal) {
    State().current_period = 3;
    GameStats_GetPlayState()->pending_after_turnover = 1;
    GameStats_CreditTeamRebound(AI_GetTeam(1));
    EXPECT_EQ(GameStats_GetTeamCounters(AI_GetTeam(1))->team_rebounds[3], 1);
    EXPECT_EQ(GameStats_GetTeamCounters(AI_GetTeam(1))->team_rebounds[0], 1);
    EXPECT_EQ(GameStats_GetPlayState()->pending_after_turnover, 0);
    GameStats_OnPossessionGained(AI_GetTeam(0), AI_GetTeam(1));
    EXPECT_EQ(blocks_[0].possessions[3], 1);
    EXPECT_EQ(blocks_[0].possessions[0], 1);
    EXPECT_EQ(blocks_[0].possession_clock_running, 1);
    EXPECT_EQ(blocks_[1].possession_clock_running, 0);
    // Free practice counts nothing.
    GameMode_SetSetupMode(4);
    GameStats_CreditTeamRebound(AI_GetTeam(1));
    EXPECT_EQ(GameStats_GetTeamCounters(AI_GetTeam(1))->team_rebounds[0], 1);
    GameStats_CreditTeamRebound(nullptr);
}

TEST_F(TeamCounters, APossessionScoresWithABasketAfterItsStartAndGoesEmptyAfterTwoSeconds) {
    RecordAt(10.0f, 54);
    RecordAt(12.0f, 3);
    GameStats_ScorePossession(AI_GetTeam(0), 1);
    EXPECT_EQ(blocks_[0].possession_streaks[GAME_TEAM_SCORING_POSSESSIONS_IN_ROW], 1);
    RecordAt(20.0f, 54);
    History_SetTime(21.0f);
    GameStats_ScorePossession(AI_GetTeam(0), 1);
    EXPECT_EQ(blocks_[0].possession_streaks[GAME_TEAM_SCORING_POSSESSIONS_IN_ROW], 1) << "undecided after 1 s";
    EXPECT_EQ(blocks_[0].possession_streaks[GAME_TEAM_EMPTY_POSSESSIONS_IN_ROW], 0);
    History_SetTime(22.5f);
    GameStats_ScorePossession(AI_GetTeam(0), 1);
    EXPECT_EQ(blocks_[0].possession_streaks[GAME_TEAM_EMPTY_POSSESSIONS_IN_ROW], 1);
    EXPECT_EQ(blocks_[0].possession_streaks[GAME_TEAM_SCORING_POSSESSIONS_IN_ROW], 0);
}

TEST_F(TeamCounters, SmallCountersAndTheRestoredTeamFouls) {
    GameStats_CountTimeout(AI_GetTeam(1));
    GameStats_CountEjection(players[1][2]);
    EXPECT_EQ(blocks_[1].timeouts_called, 1);
    EXPECT_EQ(GameStats_GetTeamCounters(AI_GetTeam(1))->ejections, 1);
    GameStats_SetTeamFouls(1, 2, 4);
    EXPECT_EQ(blocks_[1].team_fouls[0], 4);
    EXPECT_EQ(blocks_[1].team_fouls[2], 4);
    blocks_[0].possession_seconds = 12.5;
    EXPECT_FLOAT_EQ(GameStats_GetPossessionSeconds(&blocks_[0]), 12.5f);
    GameMode_SetSetupMode(6);
    EXPECT_EQ(GameStats_GetPossessionSeconds(&blocks_[0]), 0.0f);
    EXPECT_EQ(GameStats_GetPossessionSeconds(nullptr), 0.0f);
}

TEST_F(TeamCounters, APlayResetRunsTheDetectorsAndClearsTheShotContextKeepingTheTurnoverWord) {
    GameStats_GetShotContext()->paint = 1;
    GameStats_GetPlayState()->pending_after_turnover = 1;
    AiTrace_Clear();
    GameStats_RunPlayReset();
    EXPECT_EQ(CountTrace("ShotContextDetector_PlayReset"), 5);
    EXPECT_EQ(GameStats_GetShotContext()->paint, 0);
    EXPECT_EQ(GameStats_GetPlayState()->pending_after_turnover, 1);
    GameStats_GetPlayState()->pending_after_turnover = 0;
    GameStats_RunPlayResetForPossession(AI_GetTeam(0));
    EXPECT_EQ(GameStats_GetPlayState()->pending_after_turnover, 1);
    GameStats_StartShotContextDetectors();
    EXPECT_EQ(CountTrace("ShotContextDetector_Start"), 5);
    GameStats_PassToThirdDetector(7);
    EXPECT_EQ(CountTrace("ShotContextDetector_Event"), 1);
}

TEST_F(TeamCounters, APendingShotCountsOnlyWithTheCanCountWordAndNoFoul) {
    GameStats_SetCanCountWord(1);
    EXPECT_TRUE(GameStats_CanPendingShotCount());
    GameStats_GetPlayState()->offensive_foul = 1;
    EXPECT_FALSE(GameStats_CanPendingShotCount());
    GameStats_GetPlayState()->offensive_foul = 0;
    GameStats_GetPlayState()->shooting_foul = 1;
    EXPECT_FALSE(GameStats_CanPendingShotCount());
    // A new release clears the shooting-foul flag.
    GameStats_NoteShotKindAtRelease(players[0][0]);
    EXPECT_TRUE(GameStats_CanPendingShotCount());
    GameStats_SetCanCountWord(0);
    EXPECT_FALSE(GameStats_CanPendingShotCount());
    EXPECT_EQ(GameStats_GetAssistUserIndex(), -1);
}

TEST_F(TeamCounters, TheToucherOfTheCatcherIsKeptOnlyForADefender) {
    State().offense = AI_GetTeam(0);
    State().defense = AI_GetTeam(1);
    GameStats_GetPlayState()->last_catcher = players[0][1];
    GameStats_NoteToucherOfCatcher(players[0][2], players[0][1]);
    EXPECT_EQ(GameStats_GetPlayState()->first_defensive_toucher, nullptr);
    GameStats_NoteToucherOfCatcher(players[1][2], players[0][3]);
    EXPECT_EQ(GameStats_GetPlayState()->first_defensive_toucher, nullptr) << "not the last catcher";
    GameStats_NoteToucherOfCatcher(players[1][2], players[0][1]);
    EXPECT_EQ(GameStats_GetPlayState()->first_defensive_toucher, players[1][2]);
}

TEST(BoxScoreBlocks, ATakenBackStealLeavesItsLineAndTheTotalAndAClearedBlockIsEmpty) {
    GAME_PLAYER_STAT_BLOCK block{};
    block.play[5].steals = 1;
    block.play[0].steals = 2;
    BoxScore_TakeBackSteal(&block, 7);  // overtime periods share line 5
    EXPECT_EQ(block.play[5].steals, 0);
    EXPECT_EQ(block.play[0].steals, 1);
    BoxScore_TakeBackSteal(&block, 7);
    EXPECT_EQ(block.play[0].steals, 1) << "no steal left in the line";
    BoxScore_TakeBackSteal(nullptr, 1);
    block.scoring[2].points = 9;
    block.total_seconds_played = 3.0;
    BoxScore_Clear(&block);
    EXPECT_EQ(block.scoring[2].points, 0);
    EXPECT_EQ(block.play[0].steals, 0);
    EXPECT_EQ(block.total_seconds_played, 0.0);
}

}  // namespace
