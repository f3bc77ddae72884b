#include "basketball/ai/game_reactions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/gameflow_possession.h"
#include "basketball/ai/teamai_test_scene.h"
#include "basketball/gameflow/gameflow_stoppages.h"
#include "basketball/gametypes/gametype.h"
#include "common/ai/ai_calltrace.h"

namespace {

constexpr int32_t kValueCallType1 = 19;

class GameReactions : public ::testing::Test {
protected:
    GameReactions() {
        GameType_SetGameState(GAME_STATE_LIVE);
        GameFlow_GetState()->offense = AI_GetTeam(0);
        GameFlow_GetState()->defense = AI_GetTeam(1);
        GameReaction_ResetRecord();
        AiTrace_Clear();
    }
    ~GameReactions() override {
        GameType_SetRuleValue(kValueCallType1, 0);
        GameFlow_CancelStoppage();
        GameReaction_ResetRecord();
        world_.scene.ball->flags = 0;
    }
    // The names recorded since the last clear, in order.
    static std::vector<std::string> Trace() {
        std::vector<std::string> names;
        for (int32_t index = 0; index < AiTrace_GetCount(); ++index) names.emplace_back(AiTrace_GetEntry(index)->name);
        return names;
    }
    static int32_t IndexOf(const std::vector<std::string>& names, const char* name) {
        for (size_t index = 0; index < names.size(); ++index)
            if (names[index] == name) return static_cast<int32_t>(index);
        return -1;
    }

    TEAMAI_TEST_SCENE world_;
};

TEST_F(GameReactions, ATypeOneCallOutsideLivePlayOrWithoutItsRuleChangesNothing) {
    AI_PLAYER* player = world_.Attacker(0);
    GameType_SetRuleValue(kValueCallType1, 1);
    GameType_SetGameState(GAME_STATE_NEW_POSSESSION);
    const GAMEFLOW_STOPPAGE_ACTION pending = GameFlow_GetState()->stoppage_action;
    AiTrace_Clear();
    GameReaction_CallType1(player);
    EXPECT_EQ(AiTrace_GetCount(), 0);
    EXPECT_EQ(GameType_GetGameState(), GAME_STATE_NEW_POSSESSION);
    GameType_SetRuleValue(kValueCallType1, 0);
    GameType_SetGameState(GAME_STATE_LIVE);
    AiTrace_Clear();
    GameReaction_CallType1(player);
    EXPECT_EQ(AiTrace_GetCount(), 0);
    EXPECT_EQ(GameReaction_GetRecord()->call_actor, nullptr);
    EXPECT_EQ(GameFlow_GetState()->stoppage_action, pending);
    EXPECT_EQ(GameType_GetGameState(), GAME_STATE_LIVE);
}

TEST_F(GameReactions, ACallChargesThePlayerThenHoldsPlayAndTheBenchesReact) {
    AI_PLAYER* player = world_.Attacker(1);
    GameType_SetRuleValue(kValueCallType1, 1);
    GameFlow_CancelStoppage();
    world_.SetTime(200.0);
    GameReaction_CallType1(player);
    const GAME_REACTION_RECORD* record = GameReaction_GetRecord();
    EXPECT_EQ(record->call_actor, player);
    EXPECT_FLOAT_EQ(record->call_time, 200.0f);
    EXPECT_EQ(record->restart_actors[0], player);
    EXPECT_EQ(record->restart_actors[1], player->next_teammate ? player->next_teammate
                                                                : AI_GetTeam(0)->player_lists[0]);
    EXPECT_EQ(record->flow_codes[0], 10);
    EXPECT_EQ(GameType_GetGameState(), GAME_STATE_DEAD_BALL);
    EXPECT_EQ(GameFlow_GetState()->stoppage_record.first_actor, player);
    EXPECT_FLOAT_EQ(GameFlow_GetState()->stoppage_record.earliest_resume, 205.0f);
    const std::vector<std::string> names = Trace();
    const int32_t whistle = IndexOf(names, "Director_OnWhistle");
    const int32_t charged = IndexOf(names, "GameEvents_ChargeCall");
    const int32_t presented = IndexOf(names, "Presentation_OnCall");
    const int32_t bench = IndexOf(names, "Bench_ReactTeam");
    const int32_t officials = IndexOf(names, "Officials_ReactToCall");
    ASSERT_GE(whistle, 0);
    EXPECT_LT(whistle, charged);
    EXPECT_LT(charged, presented);
    EXPECT_LT(presented, bench);
    EXPECT_LT(bench, officials);
    // The charged team's bench hears event 14, the other 13.
    EXPECT_FLOAT_EQ(AiTrace_GetEntry(bench)->first, 14.0f);
    EXPECT_FLOAT_EQ(AiTrace_GetEntry(bench + 1)->first, 13.0f);
    // The defense gets the ball.
    EXPECT_EQ(GameFlow_GetState()->restart_team, AI_GetTeam(1));
}

TEST_F(GameReactions, TheGameEndKindRunsOnlyTheGameEndReaction) {
    GameReaction_OnFlowEnded(2);
    EXPECT_EQ(AiTrace_CountNamed("GameReaction_NotifyGameEndParties"), 1);
    EXPECT_EQ(AiTrace_CountNamed("GameReaction_NotifyPeriodEndParties"), 0);
    const std::vector<std::string> names = Trace();
    const int32_t rhythm = IndexOf(names, "Rhythm_SendEventToBothTeams");
    ASSERT_GE(rhythm, 0);
    EXPECT_FLOAT_EQ(AiTrace_GetEntry(rhythm)->first, 22.0f);
    for (int32_t kind : {1, 3, 4}) {
        SCOPED_TRACE(kind);
        AiTrace_Clear();
        GameReaction_OnFlowEnded(kind);
        EXPECT_EQ(AiTrace_CountNamed("GameReaction_NotifyGameEndParties"), 0);
        EXPECT_EQ(AiTrace_CountNamed("GameReaction_NotifyPeriodEndParties"), 1);
        // The short ends leave the coaching satisfaction alone.
        EXPECT_EQ(AiTrace_CountNamed("CoachSatisfaction_OnPeriodEnd"), kind == 4 ? 1 : 0);
    }
}

TEST_F(GameReactions, MarkingTheBallDeadTwiceOnlyResetsItsTimersTheSecondTime) {
    AI_BALL* ball = world_.scene.ball;
    AI_PLAYER* player = world_.Attacker(0);
    GameReaction_MarkBallDead(ball, player, KZVECTOR4{1, 0, 2, 1}, 3);
    EXPECT_TRUE(ball->flags & 0x80u);
    EXPECT_EQ(GameReaction_GetRecord()->dead_ball_player, player);
    EXPECT_EQ(GameReaction_GetRecord()->dead_ball_value, 3);
    EXPECT_EQ(AiTrace_CountNamed("Bench_ReactTeam"), 2);
    GameReaction_MarkBallDead(ball, world_.Defender(0), KZVECTOR4{5, 0, 5, 1}, 7);
    EXPECT_EQ(GameReaction_GetRecord()->dead_ball_player, player);
    EXPECT_EQ(AiTrace_CountNamed("Bench_ReactTeam"), 2);
}

TEST_F(GameReactions, LeavingTheRestartStateHandsTheBallToTheRestartTeam) {
    GameFlow_GetState()->restart_team = AI_GetTeam(1);
    GameReaction_OnGameStateChanged(GAME_STATE_LIVE, GAME_STATE_NEW_POSSESSION);
    EXPECT_EQ(GameFlow_GetState()->offense, AI_GetTeam(1));
    EXPECT_EQ(AiTrace_CountNamed("EVT_ChangeOfPossession"), 1);
    AiTrace_Clear();
    GameReaction_OnGameStateChanged(GAME_STATE_NEW_POSSESSION, GAME_STATE_LIVE);
    EXPECT_EQ(AiTrace_CountNamed("TeamAi_MarkAllPlayersDirty"), 1);
    EXPECT_EQ(AiTrace_CountNamed("EVT_ChangeOfPossession"), 0);
    GameFlow_GetState()->restart_team = nullptr;
}

TEST_F(GameReactions, AFreeThrowWithMoreToComeOnlyTellsTheCoaching) {
    AI_PLAYER* shooter = world_.Attacker(0);
    GAME_FLOW_STATE& flow = *GameFlow_GetState();
    FREE_THROW_SETUP* free_throws = GameFlow_GetFreeThrowSetup();
    const FREE_THROW_SETUP saved = *free_throws;
    *free_throws = FREE_THROW_SETUP{shooter, 7, 2, 2, 0};
    flow.free_throw_flag = 1;
    GameReaction_OnShotReleased(shooter);
    EXPECT_EQ(AiTrace_CountNamed("Coach_ClearShotAssist"), 1);
    EXPECT_EQ(AiTrace_CountNamed("TeamAi_OnOwnShot"), 0);
    EXPECT_EQ(AiTrace_CountNamed("Coach_PostMessage"), 1);
    AiTrace_Clear();
    flow.free_throw_flag = 0;
    GameReaction_OnShotReleased(shooter);
    EXPECT_EQ(AiTrace_CountNamed("TeamAi_OnOwnShot"), 1);
    EXPECT_EQ(AiTrace_CountNamed("TeamAi_OnDefenceShotReaction"), 1);
    *free_throws = saved;
}

TEST_F(GameReactions, ASecuredBallMakesBothBenchesReact) {
    GameReaction_OnBallSecured(world_.Defender(2));
    const std::vector<std::string> names = Trace();
    const int32_t bench = IndexOf(names, "Bench_ReactTeam");
    ASSERT_GE(bench, 0);
    EXPECT_FLOAT_EQ(AiTrace_GetEntry(bench)->first, 7.0f);
    EXPECT_FLOAT_EQ(AiTrace_GetEntry(bench + 1)->first, 8.0f);
    EXPECT_LT(IndexOf(names, "Situation_OnTrainingEvent"), bench);
}

TEST_F(GameReactions, TheJumpBallTossStartsTheFlowCodeHistoryAgain) {
    GameReaction_PushFlowCode(10);
    GameReaction_OnJumpBallToss();
    EXPECT_EQ(GameReaction_GetRecord()->flow_codes[0], 0);
    EXPECT_EQ(GameReaction_GetRecord()->flow_codes[1], 10);
    const std::vector<std::string> names = Trace();
    EXPECT_LT(IndexOf(names, "Presentation_OnJumpBallToss"), IndexOf(names, "Director_ResetVariable"));
    EXPECT_EQ(AiTrace_CountNamed("TeamAi_RefreshBallHandlerMarkers"), 2);
}

}  // namespace
