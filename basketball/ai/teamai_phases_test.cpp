#include "basketball/ai/teamai_phases.h"

#include <gtest/gtest.h>

#include "basketball/ai/defense_help_graph.h"
#include "basketball/ai/gameflow_possession_services.h"
#include "basketball/ai/teamai_phases_services.h"
#include "basketball/ai/teamai_test_scene.h"
#include "basketball/gameflow/gamestatblock.h"
#include "common/ai/ai_calltrace.h"

namespace {

class TeamAiPhases : public ::testing::Test {
protected:
    TeamAiPhases() { TeamAi_ResetForGame(); }
    ~TeamAiPhases() override {
        TeamAi_ResetForGame();
        Coach_SetTimeoutReasonForTests(0);
        GameType_SetRuleValue(27, 0);
    }
    AI_TEAM* home() { return AI_GetTeam(0); }
    TEAMAI_TEST_SCENE world_;
};

TEST_F(TeamAiPhases, PhaseSixIsOnlyEnteredInLivePlay) {
    GameType_SetGameState(8);
    TeamAi_SetPhase(home(), 2);
    TeamAi_SetPhase(home(), 6);
    EXPECT_EQ(TeamAi_GetTeamPhase(home()), 2);
    GameType_SetGameState(10);
    TeamAi_SetPhase(home(), 6);
    EXPECT_EQ(TeamAi_GetTeamPhase(home()), 6);
}

TEST_F(TeamAiPhases, EachPhaseRunsItsEntryAndLeavingTransitionRestartsThePlayChoice) {
    world_.SetTime(12.5);
    AiTrace_Clear();
    TeamAi_SetPhase(home(), 1);
    EXPECT_EQ(AiTrace_CountNamed("Transition_OpenWindow"), 1);
    EXPECT_FLOAT_EQ(TeamAi_GetControlRecord(home())->phase_time, 12.5f);
    TeamAi_GetControlRecord(home())->first_option_word = 7;
    TeamAi_SetPhase(home(), 3);
    EXPECT_EQ(AiTrace_CountNamed("TeamPlay_OnPossessionRestart"), 1);
    EXPECT_EQ(TeamAi_GetControlRecord(home())->first_option_word, 0);
    TeamAi_SetPhase(home(), 2);  // the offense's set-play entry
    EXPECT_EQ(AiTrace_CountNamed("SetPlay_EnterPhase"), 1);
    TeamAi_SetPhase(AI_GetTeam(1), 2);  // not for the defence
    EXPECT_EQ(AiTrace_CountNamed("SetPlay_EnterPhase"), 1);
}

TEST_F(TeamAiPhases, TheGameResetLoadsTheHelpGraphAndReadsWhoIsUserControlled) {
    world_.Attacker(2)->controller->slot = 0;
    const int32_t failures = DefenseHelp_GetLoadFailureCount();
    TeamAi_ResetForGame();
    // The load either holds a graph or counts one more failure.
    EXPECT_TRUE(DefenseHelp_GetGraph() != nullptr || DefenseHelp_GetLoadFailureCount() == failures + 1);
    EXPECT_EQ(TeamAi_GetControlBits(home()), 1u);
    EXPECT_EQ(TeamAi_GetControlBits(AI_GetTeam(1)), 0u);
    world_.Attacker(2)->controller->slot = -1;
}

TEST_F(TeamAiPhases, TheCushionGrowsWithTheDistanceToTheTargetBetweenThreeAndTenFeet) {
    EXPECT_FLOAT_EQ(TeamAi_CushionForDistance(0.0f), 91.44f);
    EXPECT_FLOAT_EQ(TeamAi_CushionForDistance(304.8f), 91.44f);
    EXPECT_FLOAT_EQ(TeamAi_CushionForDistance(304.8f + 1219.2f), 304.8f);
    EXPECT_FLOAT_EQ(TeamAi_CushionForDistance(5000.0f), 304.8f);
    EXPECT_NEAR(TeamAi_CushionForDistance(304.8f + 609.6f), 91.44f + 106.68f, 1e-3f);
}

TEST_F(TeamAiPhases, NoReboundSettingLeavesEveryFirstRoleAtOne) {
    TeamAi_GetControlRecord(home())->rebound_setting = 0.0f;
    Roles_GetTable()->slots[2].first_role = 4;
    Roles_AssignAfterShot(home(), world_.Attacker(0));
    for (const TEAMAI_ROLE_ENTRY& entry : Roles_GetTable()->slots) EXPECT_EQ(entry.first_role, 1);
    EXPECT_EQ(Roles_GetTable()->assignment_done, 0);
    TeamAi_GetControlRecord(home())->rebound_setting = 0.5f;
    Roles_AssignAfterShot(home(), world_.Attacker(0));
    EXPECT_EQ(Roles_GetTable()->assignment_done, 1);
    int32_t lane_runners = 0;
    for (const TEAMAI_ROLE_ENTRY& entry : Roles_GetTable()->slots) lane_runners += entry.second_role != 0 ? 1 : 0;
    EXPECT_EQ(lane_runners, 3);
}

TEST_F(TeamAiPhases, ASubstitutionOfAPlayerOnTheOtherTeamIsDroppedWithoutASwap) {
    // The entry names an away player for the home team.
    ASSERT_TRUE(Subs_Queue(home(), world_.Defender(1), world_.Defender(2)));
    EXPECT_FALSE(Subs_ApplyPending(home()));
    EXPECT_EQ(TeamAi_GetControlRecord(home())->pending[0].leaving, nullptr);
    EXPECT_FALSE(Subs_ApplyAll());
}

TEST_F(TeamAiPhases, TheCoachCallsAMustCallTimeOutAtOnce) {
    GAME_TEAM_STAT_BLOCK blocks[2]{};
    GameStats_SetTeamBlock(0, &blocks[0]);
    GameStats_SetTeamBlock(1, &blocks[1]);
    GameType_SetRuleValue(27, 1);
    GameType_SetGameState(10);
    GameFlow_GetState()->period_clock.time = 200.0;
    world_.scene.ball->AttachToPlayer(world_.Attacker(0));
    home()->game_record->full_timeouts = 3;
    TeamAi_GetControlRecord(home())->control_bits = 1;
    Coach_SetTimeoutReasonForTests(9);
    Coach_ConsiderTimeout();
    EXPECT_EQ(GameType_GetGameState(), 17);
    EXPECT_EQ(TeamAi_GetControlRecord(home())->timeout_counter, 1);
    EXPECT_EQ(Coach_GetLastTimeout()->reason, 9);
    EXPECT_FLOAT_EQ(Coach_GetLastTimeout()->clock, 200.0f);
    GameStats_SetTeamBlock(0, nullptr);
    GameStats_SetTeamBlock(1, nullptr);
}


TEST_F(TeamAiPhases, ThePointGuardBringsTheBallUpUnlessHeIsFarBackBehindTwoFasterMen) {
    const float z[5] = {-100.0f, 400.0f, 300.0f, -600.0f, -700.0f};
    for (int32_t n = 0; n < 5; ++n) world_.Place(world_.Attacker(n), 50.0f * static_cast<float>(n), z[n]);
    world_.scene.ball->body.position = KZVECTOR4{0.0f, 100.0f, 0.0f, 1.0f};
    EXPECT_EQ(Roles_PickBallCarrier(home()), world_.Attacker(0));
    world_.Place(world_.Attacker(0), 0.0f, -500.0f);  // third fastest and 500 cm behind half court
    EXPECT_EQ(Roles_PickBallCarrier(home()), world_.Attacker(1));
}

}  // namespace
