#include "basketball/ai/defense_steal.h"

#include <gtest/gtest.h>

#include "basketball/ai/actor_queries.h"
#include "basketball/ai/bhv_defense_classes.h"
#include "basketball/ai/defense_helpers.h"
#include "basketball/ai/double_team.h"
#include "basketball/ai/defense_steal_services.h"
#include "basketball/ai/teamai_test_scene.h"
#include "basketball/gameflow/gameclock.h"
#include "common/ai/ai_calltrace.h"

namespace {

TEST(DefenseStealRules, DelaysScaleWithTheSetUpModeAndPressureFollowsItsCurves) {
    EXPECT_FLOAT_EQ(DefenseSteal_GetModeFactor(4), 0.7f);
    EXPECT_FLOAT_EQ(DefenseSteal_GetModeFactor(13), 0.5f);
    EXPECT_FLOAT_EQ(DefenseSteal_NormalDelay(10.0f, 1.0f, 0.5f), 11.0f);
    EXPECT_FLOAT_EQ(DefenseSteal_ShortDelay(10.0f, 0.5f, 0.7f), 10.35f);
    EXPECT_FLOAT_EQ(DefenseSteal_GetPressureFactor(0.0f, false), 5.0f);
    EXPECT_FLOAT_EQ(DefenseSteal_GetPressureFactor(76.2f, true), 1.0f);
    EXPECT_FLOAT_EQ(DefenseSteal_GetPressureFactor(121.92f, false), 0.9f);
    EXPECT_FLOAT_EQ(DefenseSteal_GetPressureFactor(200.0f, false), 0.0f);
    EXPECT_FLOAT_EQ(DefenseSteal_GetPressureFactor(130.0f, true), 0.0f);
}

// The handler 600 cm up the court attacking +z, his defender between him
// and the basket facing him.
class DefenseSteal : public ::testing::Test {
protected:
    DefenseSteal() {
        GameType_SetGameState(10);
        DefenseSteal_Reset();
        DefenseStealServices_Reset();
        Defense_Reset();
        DoubleTeam_ResetAll();
        GAMEFLOW_FACTS facts{1, 720.0f, 600.0f, 1, {0, 0}, 1.0f / 60.0f};
        GameFlow_SetFacts(facts);
        world_.scene.ball->AttachPropToActor(handler());
        world_.Place(handler(), 0.0f, 600.0f);
        for (int32_t n = 1; n < 5; ++n) {
            world_.Place(world_.Attacker(n), -800.0f + 400.0f * n, -200.0f);
            world_.Place(world_.Defender(n), -800.0f + 400.0f * n, -400.0f);
        }
        world_.MatchUp(0);
        PlaceDefender(152.0f);
        world_.SetTime(100.0);
        AiTrace_Clear();
    }
    ~DefenseSteal() override {
        DefenseSteal_Reset();
        DefenseStealServices_Reset();
        Defense_Reset();
        DoubleTeam_ResetAll();
        GameFlow_ResetFacts();
    }
    AI_PLAYER* handler() { return world_.Attacker(0); }
    AI_PLAYER* defender() { return world_.Defender(0); }
    void PlaceDefender(float distance) {
        world_.Place(defender(), 0.0f, 600.0f + distance);
        Mvs_SetActorDirection(defender(), Actor_GetHeadingToActor(defender(), handler()));
    }
    TEAMAI_TEST_SCENE world_;
};

TEST_F(DefenseSteal, AClosePressuringDefenderPressuresAtOnceAndNeverBeyondReach) {
    EXPECT_TRUE(DefenseSteal_IsPressuringBall(defender(), handler()));
    PlaceDefender(182.9f);
    EXPECT_FALSE(DefenseSteal_IsPressuringBall(defender(), handler()));
    PlaceDefender(152.0f);
    Mvs_SetActorDirection(defender(), Actor_GetHeadingToActor(handler(), defender()));  // back to him
    EXPECT_FALSE(DefenseSteal_IsPressuringBall(defender(), handler()));
    PlaceDefender(152.0f);
    DoubleTeam_GetRecord()->state = DOUBLE_TEAM_ENGAGED_TEAM;  // a trap is on
    EXPECT_FALSE(DefenseSteal_IsPressuringBall(defender(), handler()));
}

TEST_F(DefenseSteal, PressureTimeGrowsByTheFrameStepWhilePressuring) {
    DefenseSteal_AccumulatePressure(AI_GetTeam(1));
    DefenseSteal_AccumulatePressure(AI_GetTeam(1));
    EXPECT_NEAR(DefenseSteal_GetState()->slot_pressure_time[0], 2.0f / 60.0f, 1e-6f);
    EXPECT_FLOAT_EQ(DefenseSteal_GetState()->slot_pressure_time[1], 0.0f);
}

TEST_F(DefenseSteal, AnOnBallStealNeedsPressureAndCountsAtMostThreeSeconds) {
    DEFENSE_STEAL_STATE* state = DefenseSteal_GetState();
    AI_PLAYER* stealer = nullptr;
    // c(152 cm) x 0.8 s since the mark: 0.456 per pressure second.
    state->slot_time_mark[0] = 99.2f;
    EXPECT_FALSE(DefenseSteal_FindOnBallStealer(AI_GetTeam(1), &stealer));
    state->slot_pressure_time[0] = 3.0f;
    EXPECT_TRUE(DefenseSteal_FindOnBallStealer(AI_GetTeam(1), &stealer));
    EXPECT_EQ(stealer, defender());
    state->slot_time_mark[0] = 99.3f;  // 0.7 s: 3 s of pressure falls short
    EXPECT_FALSE(DefenseSteal_FindOnBallStealer(AI_GetTeam(1), &stealer));
    state->slot_pressure_time[0] = 10.0f;  // and more than 3 s counts as 3
    EXPECT_FALSE(DefenseSteal_FindOnBallStealer(AI_GetTeam(1), &stealer));
}

TEST_F(DefenseSteal, NoOnBallTryStartsBeforeTheNextAttemptTime) {
    DefenseStealServices_GetFacts()->vulnerability = 1;
    DefenseStealServices_GetFacts()->roll = true;
    DEFENSE_STEAL_STATE* state = DefenseSteal_GetState();
    state->phase = 1;
    state->next_attempt_time = 100.5f;
    DefenseSteal_Update(AI_GetTeam(1));
    EXPECT_EQ(AiTrace_CountNamed("Def_FindStealer"), 0);
    world_.SetTime(100.5);
    DefenseSteal_Update(AI_GetTeam(1));
    EXPECT_EQ(AiTrace_CountNamed("Def_FindStealer"), 1);
    EXPECT_GT(state->next_attempt_time, 101.0f);
}

TEST_F(DefenseSteal, TheFoulerIsTheNearestEligibleOpponent) {
    EXPECT_EQ(DefenseSteal_PickFouler(handler()), defender());
    DefenseStealServices_GetFacts()->fouls[defender()->actor_id] = 6;  // fouled out at the rule's 6
    GameType_SetFacts(GAMETYPE_FACTS{5, false, false, 6});
    EXPECT_NE(DefenseSteal_PickFouler(handler()), defender());
    for (int32_t n = 0; n < 5; ++n) DefenseStealServices_GetFacts()->fouls[world_.Defender(n)->actor_id] = 6;
    EXPECT_EQ(DefenseSteal_PickFouler(handler()), defender());  // nobody eligible: the nearest
    GameType_ResetFacts();
}

TEST_F(DefenseSteal, TheFoulOrderSendsTheFoulMessageInLivePlay) {
    AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(AI_GetTeam(1));
    record->backcourt_flag = 1;
    record->backcourt_actor = nullptr;
    DefenseSteal_UpdateFoulRequest(AI_GetTeam(1));
    EXPECT_EQ(AiTrace_CountNamed("Actor_SendMessage"), 1);
    GameType_SetGameState(8);
    DefenseSteal_UpdateFoulRequest(AI_GetTeam(1));
    EXPECT_EQ(AiTrace_CountNamed("Actor_SendMessage"), 1);
}

TEST_F(DefenseSteal, TheChosenStealerStartsHisStealOnceTheHandlerIsExposed) {
    DEFENSE_STEAL_STATE* state = DefenseSteal_GetState();
    state->phase = 1;
    DefenseStealServices_GetFacts()->stealer = defender();
    DefenseSteal_Update(AI_GetTeam(1));  // not exposed: nobody is asked
    EXPECT_EQ(AiTrace_CountNamed("Def_FindStealer"), 0);
    DefenseStealServices_GetFacts()->vulnerability = 1;
    DefenseSteal_Update(AI_GetTeam(1));
    EXPECT_EQ(AiTrace_CountNamed("Def_FindStealer"), 1);
    EXPECT_TRUE(Bhv_HasSteal(defender()));
}

TEST_F(DefenseSteal, AHelperWithoutAManReachesInWhenHisRollSucceeds) {
    AI_PLAYER* helper = world_.Defender(1);
    world_.Place(helper, 150.0f, 600.0f);
    Mvs_SetActorDirection(helper, Actor_GetHeadingToActor(helper, handler()));
    EXPECT_TRUE(DefenseSteal_CanReachIn(helper, handler()));
    EXPECT_FALSE(DefenseSteal_CanReachIn(defender(), handler()));  // the handler is his own man
    DefenseSteal_UpdateReachIns(AI_GetTeam(1), handler());
    EXPECT_EQ(AiTrace_CountNamed("Def_RollStealSuccess"), 1);
    EXPECT_EQ(AiTrace_CountNamed("Actor_SendMessage"), 0);
    DefenseStealServices_GetFacts()->roll = true;
    DefenseSteal_UpdateReachIns(AI_GetTeam(1), handler());
    EXPECT_EQ(AiTrace_CountNamed("Actor_SendMessage"), 1);
    world_.Place(helper, 160.0f, 600.0f);  // beyond 152.4 cm
    DefenseSteal_UpdateReachIns(AI_GetTeam(1), handler());
    EXPECT_EQ(AiTrace_CountNamed("Actor_SendMessage"), 1);
}

}  // namespace
