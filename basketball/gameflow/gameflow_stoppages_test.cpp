#include "basketball/gameflow/gameflow_stoppages.h"

#include <gtest/gtest.h>

#include "basketball/ai/frame_services.h"
#include "basketball/ai/sideline_staging.h"
#include "basketball/gameflow/gameflow_test_world.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

int g_FirstConditionCalls = 0;
int g_ActionCalls = 0;
bool g_ConditionAnswer = false;
bool FirstCondition() {
    ++g_FirstConditionCalls;
    return g_ConditionAnswer;
}
bool SecondCondition() { return true; }
void CountingAction() {
    ++g_ActionCalls;
    GameFlow_CancelStoppage();
}
void OtherAction() {}

class GameFlowStoppages : public testing::Test, protected GAMEFLOW_TEST_WORLD {
protected:
    GameFlowStoppages() {
        g_FirstConditionCalls = 0;
        g_ActionCalls = 0;
        g_ConditionAnswer = false;
    }
    static STOPPAGE_RECORD RecordResumingAt(float time) {
        STOPPAGE_RECORD record{};
        record.earliest_resume = time;
        return record;
    }
    // Long stops allowed: a game type whose description carries the flag.
    static void AllowLongStops() { GameType_SetFlag(&GameType_GetCurrent()->description, 8, 1); }
};

TEST_F(GameFlowStoppages, ASecondStoppageKeepsTheFirstConditionActionAndResumeTime) {
    AllowLongStops();
    const STOPPAGE_RECORD first = RecordResumingAt(Now() + 5.0f);
    GameFlow_BeginStoppage(&FirstCondition, &CountingAction, &first);
    Advance(1.0f);
    const STOPPAGE_RECORD second = RecordResumingAt(Now() + 0.5f);
    GameFlow_BeginStoppage(&SecondCondition, &OtherAction, &second);
    EXPECT_EQ(State().stoppage_condition, &FirstCondition);
    EXPECT_EQ(State().stoppage_action, &CountingAction);
    EXPECT_FLOAT_EQ(State().stoppage_record.earliest_resume, first.earliest_resume);
    // The start time alone moves with the second whistle.
    EXPECT_FLOAT_EQ(State().stoppage_start, Now());
}

TEST_F(GameFlowStoppages, TheActionRunsOnceTheConditionLetsPlayResume) {
    GameFlow_BeginStoppage(&FirstCondition, &CountingAction, nullptr);
    GameFlow_UpdateStoppage();
    GameFlow_UpdateStoppage();
    EXPECT_EQ(g_FirstConditionCalls, 2);
    EXPECT_EQ(g_ActionCalls, 0);
    g_ConditionAnswer = true;
    GameFlow_UpdateStoppage();
    GameFlow_UpdateStoppage();
    EXPECT_EQ(g_ActionCalls, 1);
    EXPECT_FALSE(GameFlow_IsStoppagePending());
}

TEST_F(GameFlowStoppages, ResumeTimeIsCappedAtTwoSecondsInDrillsAndQuickGameTypes) {
    const struct {
        bool situation;
        bool long_stops;
        float expected_delay;
    } cases[] = {{true, true, 2.0f}, {false, false, 2.0f}, {false, true, 6.0f}};
    for (const auto& c : cases) {
        Situation_SetRunning(c.situation);
        GameType_SetFlag(&GameType_GetCurrent()->description, 8, c.long_stops);
        const STOPPAGE_RECORD record = RecordResumingAt(Now() + 6.0f);
        GameFlow_BeginStoppage(&FirstCondition, &CountingAction, &record);
        EXPECT_FLOAT_EQ(State().stoppage_record.earliest_resume - State().stoppage_start, c.expected_delay)
            << c.situation << c.long_stops;
        GameFlow_CancelStoppage();
    }
    Situation_SetRunning(false);
}

TEST_F(GameFlowStoppages, TheWhistleReactionWaitsPointSevenSecondsAndForTheShotToLand) {
    STOPPAGE_RECORD record = RecordResumingAt(Now() + 3.0f);
    record.whistle_pending = 1;
    GameFlow_BeginStoppage(&FirstCondition, &CountingAction, &record);
    Advance(0.5f);
    GameFlow_UpdateStoppage();
    EXPECT_EQ(CountTrace("Bhv_StartWhistleReaction"), 0);
    Advance(0.3f);
    ball.state = AIBALL_STATE_SHOT;
    GameFlow_UpdateStoppage();
    EXPECT_EQ(CountTrace("Bhv_StartWhistleReaction"), 0);
    ball.state = AIBALL_STATE_AT_REST;
    GameFlow_UpdateStoppage();
    GameFlow_UpdateStoppage();
    EXPECT_EQ(CountTrace("Bhv_StartWhistleReaction"), 1);
    EXPECT_EQ(State().stoppage_record.whistle_pending, 0);
}

TEST_F(GameFlowStoppages, AHeldBallRaisesALowShotClockToTheInboundMinimumAndPausesTheClocks) {
    State().shot_clock.time = 2.0;
    AiClock_Resume(&State().period_clock);
    GameFlow_CallHeldBall(nullptr, players[0][0], players[1][0]);
    EXPECT_DOUBLE_EQ(State().shot_clock.time, 5.0);
    EXPECT_EQ(State().shot_clock_shown, 5);
    EXPECT_FALSE(AiClock_IsRunning(&State().period_clock));
    EXPECT_FALSE(AiClock_IsRunning(&State().shot_clock));
    EXPECT_TRUE(GameFlow_IsHeldBallPending());
    EXPECT_EQ(GameType_GetGameState(), GAME_STATE_DEAD_BALL);
    EXPECT_EQ(State().jump_kind, 0);
    // Play resumes with the jump ball.
    GameFlow_UpdateStoppage();
    EXPECT_EQ(GameType_GetGameState(), GAME_STATE_JUMP_BALL);
    EXPECT_FALSE(GameFlow_IsStoppagePending());
}

TEST_F(GameFlowStoppages, AHeldBallNearAFreeThrowLineUsesThatCircle) {
    const float depth = CourtGeometry_Get()->FreeThrowLineZ;
    AiClock_Resume(&State().period_clock);
    State().shot_clock.time = 20.0;
    // The offense's jumper stands near the negative free-throw line.
    AI_WarpActorTo(players[0][0], 30.0f, -depth + 20.0f);
    GameFlow_CallHeldBall(nullptr, players[0][0], players[1][0]);
    EXPECT_FLOAT_EQ(State().jump_spot.z, -depth);
    EXPECT_FLOAT_EQ(State().jump_spot.w, 1.0f);
    EXPECT_DOUBLE_EQ(State().shot_clock.time, 20.0);
}

TEST_F(GameFlowStoppages, AShotCountsByTheGameStateAtRelease) {
    const uint32_t counts = 1u << 5;
    GameType_SetGameState(GAME_STATE_LIVE);
    State().period_clock.time = 0.0;
    ball.flags = counts;
    GameFlow_MarkShotCounts(players[0][0], &ball);
    EXPECT_EQ(ball.flags & counts, 0u) << "released with 0.0 on the period clock";
    State().period_clock.time = 10.0;
    GameFlow_MarkShotCounts(players[0][0], &ball);
    EXPECT_NE(ball.flags & counts, 0u);
    GameType_SetGameState(GAME_STATE_DEAD_BALL);
    GameFlow_MarkShotCounts(players[0][0], &ball);
    EXPECT_EQ(ball.flags & counts, 0u);
    State().stoppage_record.continuation = 1;
    GameFlow_MarkShotCounts(players[0][0], &ball);
    EXPECT_NE(ball.flags & counts, 0u);
    GameType_SetGameState(GAME_STATE_FREE_THROWS);
    State().restart.actor = players[0][1];
    GameFlow_MarkShotCounts(players[0][0], &ball);
    EXPECT_EQ(ball.flags & counts, 0u) << "only the free-throw shooter's shot counts";
    EXPECT_EQ(State().free_throw_flag, 1);
}

TEST_F(GameFlowStoppages, TheSmallestPossessionResetDelayWins) {
    GameRules_SetValue(46, 1);
    GameFlow_ArmPossessionReset(1.0f, 0);
    GameFlow_ArmPossessionReset(0.5f, 0);
    GameFlow_ArmPossessionReset(0.75f, 0);
    EXPECT_TRUE(GameFlow_IsPossessionResetArmed());
    EXPECT_FLOAT_EQ(State().reset_delay, 0.5f);
    GameRules_SetValue(46, 0);
    GameFlow_SetPossessionResetArmed(0);
    GameFlow_ArmPossessionReset(0.2f, 0);
    EXPECT_FALSE(GameFlow_IsPossessionResetArmed()) << "both sides off and not forced";
    GameFlow_ArmPossessionReset(0.2f, 1);
    EXPECT_TRUE(GameFlow_IsPossessionResetArmed());
}

TEST_F(GameFlowStoppages, FreeThrowsWithoutAShooterGoToTheBestFreeThrowShooter) {
    GameFlow_SetupFreeThrows(players[1][2], AI_GetTeam(1), 2);
    EXPECT_EQ(State().restart.actor, players[1][2]);
    EXPECT_EQ(State().restart.kind, 8);
    EXPECT_EQ(State().restart.sub_kind, 2);
    EXPECT_EQ(State().restart.count, 2);
    GameFlow_SetupFreeThrows(nullptr, AI_GetTeam(1), 1);
    EXPECT_NE(State().restart.actor, nullptr);
    EXPECT_EQ(State().restart.actor->team, AI_GetTeam(1));
}

TEST_F(GameFlowStoppages, ATechnicalDuringFreeThrowsSavesTheRestartAndSetsUpOneShot) {
    AllowLongStops();
    GameType_SetGameState(GAME_STATE_FREE_THROWS);
    State().restart = {players[0][1], 8, 2, 2, 0.0f};
    GameFlow_RestartAfterTechnicalFoul(players[0][3], 1);
    EXPECT_EQ(State().saved_restart.actor, players[0][1]);
    EXPECT_EQ(State().saved_restart.count, 2);
    EXPECT_EQ(State().restart.count, 1);
    EXPECT_EQ(State().restart.actor->team, AI_GetTeam(1));
    EXPECT_EQ(State().restart_team, AI_GetTeam(1));
    EXPECT_EQ(AI_GetTeam(0)->game_record->period_fouls, 1);
    EXPECT_EQ(GameType_GetGameState(), GAME_STATE_DEAD_BALL);
    EXPECT_FLOAT_EQ(State().stoppage_record.earliest_resume, Now() + 3.0f);
    EXPECT_EQ(State().stoppage_action, &GameFlow_RestartAfterDeadBall);
}

class TARGETED_REQUEST : public GAMEFLOW_DEFERRED_REQUEST {
public:
    AI_QBL_ACTOR* TargetPlayer() override { return target; }
    bool AcceptsValue(int32_t /*value*/) override { return accepts; }
    AI_QBL_ACTOR* target = nullptr;
    bool accepts = true;
};

TEST_F(GameFlowStoppages, ADeferredRequestWaitsForARestartAndIsNotReplaced) {
    TARGETED_REQUEST first;
    TARGETED_REQUEST second;
    EXPECT_TRUE(GameFlow_QueueDeferredAction(&first, 1));
    EXPECT_FALSE(GameFlow_QueueDeferredAction(&second, 1));
    GameType_SetGameState(GAME_STATE_DEAD_BALL);
    GameFlow_RunDeferredAction();
    EXPECT_EQ(CountTrace("GameEvents_RunDeferredAction"), 0);
    GameType_SetGameState(GAME_STATE_NEW_POSSESSION);
    GameFlow_RunDeferredAction();
    EXPECT_EQ(CountTrace("GameEvents_RunDeferredAction"), 1);
    EXPECT_EQ(State().deferred_request, nullptr);
    // A request that does not take its value needs a target player.
    second.accepts = false;
    EXPECT_FALSE(GameFlow_QueueDeferredAction(&second, 1));
    second.target = players[0][0];
    EXPECT_TRUE(GameFlow_QueueDeferredAction(&second, 1));
    EXPECT_EQ(State().deferred_value, 0);
}

TEST_F(GameFlowStoppages, TheRestartEventRaisesTheFlagWithDirectorEvent182) {
    GameFlow_FireRestartEvent();
    EXPECT_EQ(State().restart_event, 1);
    ASSERT_GT(AiTrace_GetCount(), 0);
    EXPECT_STREQ(AiTrace_GetEntry(0)->name, "Director_TriggerEvent");
    EXPECT_FLOAT_EQ(AiTrace_GetEntry(0)->first, 182.0f);
    GameType_SetGameState(GAME_STATE_NEW_POSSESSION);
    State().inbound_phase = 1;
    EXPECT_TRUE(GameFlow_IsRestartEventWindow());
}

}  // namespace

namespace {

TEST_F(GameFlowStoppages, OfficialsOneToThreeTakeTheirSpotsOthersStay) {
    AI_OFFICIAL lead(world);
    AI_OFFICIAL trail(world);
    AI_OFFICIAL spare(world);
    lead.role = 1;
    trail.role = 3;
    spare.role = 7;
    AI_WarpActorTo(&spare, 11.0f, 22.0f);
    GameFlow_PlaceOfficials(1);
    const float side = CourtGeometry_Get()->HalfWidth + 60.96f;
    EXPECT_FLOAT_EQ(lead.position.x, -side);
    EXPECT_FLOAT_EQ(lead.position.z, 60.96f);
    EXPECT_FLOAT_EQ(trail.position.x, side);
    EXPECT_FLOAT_EQ(trail.position.z, 0.0f);
    EXPECT_FLOAT_EQ(spare.position.x, 11.0f);
    EXPECT_EQ(CountTrace("Officials_StartStanding"), 2);
    // Without the warp nobody moves.
    AI_WarpActorTo(&lead, 1.0f, 2.0f);
    GameFlow_PlaceOfficials(0);
    EXPECT_FLOAT_EQ(lead.position.x, 1.0f);
}

TEST_F(GameFlowStoppages, ThePeriodJumpBallStartsThePeriodWithTheTipBehaviours) {
    State().current_period = 5;
    GameFlow_SetupPeriodJumpBall();
    EXPECT_EQ(State().jumpers[0], players[0][4]);
    EXPECT_EQ(State().jumpers[1], players[1][4]);
    EXPECT_EQ(State().jump_kind, 1);
    EXPECT_EQ(CountTrace("BHV_TIPBALL"), 2);
    EXPECT_EQ(CountTrace("BHV_WATCHTIPBALL"), 8);
    EXPECT_EQ(State().restart_event, 1);
    EXPECT_DOUBLE_EQ(State().period_clock.time, 300.0) << "overtime starts";
    EXPECT_EQ(GameType_GetGameState(), GAME_STATE_JUMP_BALL);
    // Already in a jump ball: nothing more.
    AiTrace_Clear();
    GameFlow_SetupPeriodJumpBall();
    EXPECT_EQ(CountTrace("BHV_TIPBALL"), 0);
}

TEST_F(GameFlowStoppages, AfterACallPlayResumesOnTheDirectorsWordOrOnceTheStoppageIsOver) {
    GameType_SetFlag(&GameType_GetCurrent()->description, 8, 1);
    const STOPPAGE_RECORD record = RecordResumingAt(Now() + 3.0f);
    GameFlow_BeginStoppage(&GameFlow_CanResumeAfterCall, &CountingAction, &record);
    EXPECT_FALSE(GameFlow_CanResumeAfterCall());
    Director_SetVariable(10, 1);
    EXPECT_TRUE(GameFlow_CanResumeAfterCall());
    EXPECT_EQ(Director_GetVariable(10), 0);
    EXPECT_EQ(CountTrace("Referee_Signal"), 1);
    Advance(3.5f);
    EXPECT_TRUE(GameFlow_CanResumeAfterCall());
    // Never while a shot is in the air.
    ball.state = AIBALL_STATE_SHOT;
    EXPECT_FALSE(GameFlow_CanResumeAfterCall());
}

TEST_F(GameFlowStoppages, TheInboundChoiceResetsOnceTheDeadBallIsRipe) {
    GameType_SetGameState(GAME_STATE_LIVE);
    GameType_SetGameState(GAME_STATE_NEW_POSSESSION);
    Advance(1.0f);
    GameType_CallUpdate();
    EXPECT_FALSE(GameFlow_TryResetInboundChoice());
    for (int i = 0; i < 8; ++i) {
        Advance(1.0f);
        GameType_CallUpdate();
    }
    EXPECT_TRUE(GameFlow_TryResetInboundChoice());
    EXPECT_EQ(CountTrace("TeamAi_ResetInboundChoice"), 1);
    EXPECT_TRUE(GameFlow_TryResetInboundChoice()) << "latched";
    EXPECT_EQ(CountTrace("TeamAi_ResetInboundChoice"), 1);
}

TEST_F(GameFlowStoppages, PracticeResetKindsArmByTheBallState) {
    GameRules_SetValue(46, 3);
    GameType_SetGameState(GAME_STATE_LIVE);
    ball.state = AIBALL_STATE_MISSED;
    GameFlow_CheckPossessionReset(AI_GetTeam(0));
    EXPECT_TRUE(GameFlow_IsPossessionResetArmed());
    EXPECT_FLOAT_EQ(State().reset_delay, 0.75f);
    ball.state = AIBALL_STATE_IN_NET;
    GameFlow_CheckPossessionReset(AI_GetTeam(0));
    EXPECT_FLOAT_EQ(State().reset_delay, 0.5f);
    // The away side's kind is off: nothing for the away team.
    GameFlow_SetPossessionResetArmed(0);
    GameFlow_CheckPossessionReset(AI_GetTeam(1));
    EXPECT_FALSE(GameFlow_IsPossessionResetArmed());
}

}  // namespace
