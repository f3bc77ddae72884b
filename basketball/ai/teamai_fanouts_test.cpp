// The shot, possession and pass fan-outs run their hooks in a fixed order;
// traced through the recorded hooks of the modules not built yet.
#include "basketball/ai/teamai_fanouts.h"

#include <gtest/gtest.h>

#include <cstring>

#include "basketball/ai/ai_test_scene.h"
#include "basketball/ai/ai_trace_testing.h"
#include "basketball/ai/bhv_actor_data.h"
#include "basketball/ai/bhv_boxout.h"
#include "basketball/ai/bhv_defense_classes.h"
#include "basketball/ai/bhv_rebound.h"
#include "basketball/ai/gameflow_restart_services.h"
#include "basketball/ai/subs_services.h"
#include "basketball/ai/teamai_fanout_services.h"
#include "basketball/ai/teamai_utility.h"

namespace {

int32_t FanoutTraceIndex(const char* name) {
    for (int32_t i = 0; i < AiTrace_GetCount(); ++i) {
        const AI_TRACE_ENTRY* entry = AiTrace_GetEntry(i);
        if (entry && entry->name && std::strcmp(entry->name, name) == 0) return i;
    }
    return -1;
}

class FanoutTest : public ::testing::Test {
protected:
    FanoutTest() : scene_(10) {
        scene_.StartLivePlay();
        flow_ = GameFlow_GetState();
        saved_shot_clock_running_ = AiClock_IsRunning(&flow_->shot_clock);
        AiClock_Resume(&flow_->shot_clock);
        flow_->free_throw_flag = 0;
        flow_->pending_shot = 0;
        TeamAi_ResetShotShared();
        AiTrace_Clear();
    }
    ~FanoutTest() override {
        flow_->free_throw_flag = 0;
        flow_->pending_shot = 0;
        flow_->last_passer = nullptr;
        flow_->pending_shooter = nullptr;
        if (saved_shot_clock_running_) AiClock_Resume(&flow_->shot_clock);
        else AiClock_Pause(&flow_->shot_clock);
        TeamAi_ResetShotShared();
        AI_ClearReboundRoles();
        scene_.EndLivePlay();
    }
    void Release() {
        AiBall_OnShotReleased(scene_.ball, scene_.players[0], 0.45f, 1, 0.5f, nullptr, 0.0f, nullptr);
    }

    AI_TEST_SCENE scene_;
    GAME_FLOW_STATE* flow_ = nullptr;
    bool saved_shot_clock_running_ = false;
};

TEST_F(FanoutTest, AFieldGoalReleaseBreaksOffThePlayBeforeTheShotReactionAndStopsTheShotClock) {
    Release();
    const int32_t break_off = FanoutTraceIndex("ShotRelease_BreakOffPlay");
    const int32_t reaction = FanoutTraceIndex("GameReaction_OnShotReleased");
    ASSERT_GE(break_off, 0);
    ASSERT_GE(reaction, 0);
    EXPECT_LT(break_off, reaction);
    EXPECT_FALSE(AiClock_IsRunning(&flow_->shot_clock));
    EXPECT_EQ(TeamAi_GetShotShared()->possession_ending, 1);
    EXPECT_EQ(TeamAi_GetShotShared()->last_shooter, scene_.players[0]);
    EXPECT_EQ(scene_.ball->shooter, scene_.players[0]);
    EXPECT_TRUE(AiTrace_HasCall("Ball_StartShotFlight"));
}

TEST_F(FanoutTest, AFreeThrowReleaseNeitherPausesTheShotClockNorEndsThePossession) {
    flow_->free_throw_flag = 1;
    Release();
    EXPECT_TRUE(AiClock_IsRunning(&flow_->shot_clock));
    EXPECT_EQ(TeamAi_GetShotShared()->possession_ending, 0);
    EXPECT_EQ(TeamAi_GetShotShared()->free_throw_follow_up, 1);
    EXPECT_FLOAT_EQ(TeamAi_GetShotShared()->free_throw_follow_up_delay, 1.5f);
    // The last free throw (none left after it) makes the ball live again.
    EXPECT_EQ(flow_->free_throw_flag, 0);
    EXPECT_TRUE(AiTrace_HasCall("GameReaction_OnPlayLive"));
    EXPECT_FALSE(AiTrace_HasCall("TeamAi_NoteShot"));
}

TEST_F(FanoutTest, AGameTypeThatTakesTheShotEndsTheFanOutAfterTheFlightStart) {
    FanoutServices_SetShotAnswers(false, true);
    Release();
    FanoutServices_SetShotAnswers(false, false);
    EXPECT_TRUE(AiTrace_HasCall("Ball_StartShotFlight"));
    EXPECT_FALSE(AiTrace_HasCall("ShotRelease_BreakOffPlay"));
    EXPECT_TRUE(AiClock_IsRunning(&flow_->shot_clock));
}

TEST_F(FanoutTest, APossessionChangeInGameState2StopsAfterStep7) {
    struct CASE {
        int32_t game_state;
        bool late_hooks;
    };
    for (const CASE c : {CASE{2, false}, CASE{10, true}}) {
        GameType_SetGameState(c.game_state);
        AiTrace_Clear();
        TeamAi_OnPossessionChange(AI_GetTeam(1), AI_GetTeam(0));
        EXPECT_TRUE(AiTrace_HasCall("Stats_CountPossession")) << c.game_state;
        for (const char* late : {"Coach_OnPossessionPersonnel", "Rhythm_OnPossessionChange", "Accolade_OnPossession",
                                 "Badge_OnPossession", "CoachSatisfaction_OnPossession", "Con_OnPossessionChange"})
            EXPECT_EQ(AiTrace_HasCall(late), c.late_hooks) << c.game_state << " " << late;
        EXPECT_EQ(TeamAi_GetShotShared()->possession_state, 3) << "the away team has the ball";
    }
}

TEST_F(FanoutTest, APendingTipOffNoteGivesItsValueOnce) {
    FanoutServices_SetTipOffNote(true);
    TeamAi_OnPossessionChange(AI_GetTeam(0), AI_GetTeam(1));
    const AI_TRACE_ENTRY* first = AiTrace_GetEntry(FanoutTraceIndex("TeamAi_PossessionValues"));
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->first, 0.2f);
    EXPECT_EQ(TeamAi_GetShotShared()->possession_state, 2);
    AiTrace_Clear();
    TeamAi_OnPossessionChange(AI_GetTeam(0), AI_GetTeam(1));
    EXPECT_FLOAT_EQ(AiTrace_GetEntry(FanoutTraceIndex("TeamAi_PossessionValues"))->first, 0.0f);
}

TEST_F(FanoutTest, FlowEventKind2RunsOnlyTheGameEndReaction) {
    TeamAi_OnGameFlowEvent(2);
    EXPECT_TRUE(AiTrace_HasCall("GameReaction_OnGameEnded"));
    EXPECT_FALSE(AiTrace_HasCall("GameReaction_OnPeriodEnded"));
    AiTrace_Clear();
    TeamAi_OnGameFlowEvent(1);
    EXPECT_FALSE(AiTrace_HasCall("GameReaction_OnGameEnded"));
    EXPECT_TRUE(AiTrace_HasCall("GameReaction_OnPeriodEnded"));
}

TEST_F(FanoutTest, APassReleaseRecordsThePasserAndLetsTheDefenceReactInLivePlay) {
    AI_PLAYER* passer = scene_.players[0];
    AI_PLAYER* receiver = scene_.players[2];
    Player_OnPassReleased(passer, receiver, nullptr, 1.0f, receiver->position, 1.2f, 0, 0, 0, 0, 0);
    EXPECT_EQ(flow_->last_passer, passer);
    EXPECT_TRUE(AiTrace_HasCall("Defense_OnPass"));
    EXPECT_TRUE(AiTrace_HasCall("Con_MoveUserToReceiver"));
    EXPECT_TRUE(AiTrace_HasCall("TendencyRec_OnContest"));
    AiTrace_Clear();
    Player_OnPassReleased(passer, receiver, nullptr, 1.0f, receiver->position, 1.2f, 0, 0, 1, 1, 0);
    EXPECT_TRUE(AiTrace_HasCall("Mvs_PassFollowThrough"));
    EXPECT_FALSE(AiTrace_HasCall("Con_MoveUserToReceiver")) << "a lead pass keeps the user";
    EXPECT_FALSE(AiTrace_HasCall("TendencyRec_OnContest"));
    AiTrace_Clear();
    GameType_SetGameState(9);
    Player_OnPassReleased(passer, receiver, nullptr, 1.0f, receiver->position, 1.2f, 0, 0, 0, 0, 0);
    EXPECT_FALSE(AiTrace_HasCall("Defense_OnPass")) << "outside live play";
    EXPECT_TRUE(AiTrace_HasCall("GameFlowManager_OnPass"));
}

TEST_F(FanoutTest, TheShotReleaseStepSendsBothTeamsToTheReboundUnlessMoreFreeThrowsFollow) {
    AI_PLAYER* shooter = scene_.players[0];
    ShotRelease_RunStep(shooter);
    EXPECT_EQ(flow_->pending_shot, 1);
    int32_t box_outs = 0;
    for (AI_PLAYER* p = AI_GetTeam(1)->player_lists[0]; p; p = p->next_teammate)
        box_outs += Bhv_IsActorTopBehaviour(p, Bhv_IsClass<BHV_REBOUNDBOXOUT>) ? 1 : 0;
    EXPECT_EQ(box_outs, 5);
    for (AI_PLAYER* p : scene_.players) Bhv_PopBehavioursTo(p, 0);
    // A free throw with one more to come: no roles, no box-outs.
    flow_->pending_shot = 0;
    flow_->free_throw_flag = 1;
    FreeThrow_SetRemaining(2);
    ShotRelease_RunStep(shooter);
    FreeThrow_SetRemaining(0);
    EXPECT_EQ(flow_->pending_shot, 0);
    for (AI_PLAYER* p = AI_GetTeam(1)->player_lists[0]; p; p = p->next_teammate)
        EXPECT_FALSE(Bhv_IsActorTopBehaviour(p, Bhv_IsClass<BHV_REBOUNDBOXOUT>));
}

TEST_F(FanoutTest, TheWorldsShotEventReachesTheShotReleaseStep) {
    Release();
    EXPECT_EQ(flow_->pending_shot, 1) << "the release step ran through the world's shot events";
    int32_t crashers = 0;
    for (AI_PLAYER* p = AI_GetTeam(0)->player_lists[0]; p; p = p->next_teammate)
        crashers += p->behaviour_data && p->behaviour_data->depth > 0 ? 1 : 0;
    EXPECT_EQ(crashers, 5) << "every shooting-team player took his rebound role";
}

}  // namespace
