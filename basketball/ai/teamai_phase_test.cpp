#include "basketball/ai/teamai_phase.h"

#include <gtest/gtest.h>

#include <string>

#include "basketball/ai/ai_possession.h"
#include "basketball/ai/bhv_defense_test_scene.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/bhv_transition.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/teamai_phase_services.h"
#include "basketball/ai/teamai_transition.h"
#include "common/ai/ai_calltrace.h"

namespace {

bool PhaseTestTraced(const char* name) {
    for (int32_t i = 0; i < AiTrace_GetCount(); ++i)
        if (std::string(AiTrace_GetEntry(i)->name) == name) return true;
    return false;
}

// Team 0 attacks +z with the ball; every defender stands far back near the
// attacked basket unless a test moves them.
class OffensePhase : public ::testing::Test {
protected:
    void SetUp() override {
        Transition_ClearPlan();
        AiTeam_SetOffensiveDirectiveForTest(nullptr, nullptr);
        TeamAi_SetStopReboundBreakForTest(false);
        record_ = AiTeam_GetAiRecord(AI_GetTeam(0));
        ASSERT_NE(record_, nullptr);
        for (int32_t n = 0; n < 5; ++n) {
            scene_.Place(scene_.Attacker(n), -300.0f + 150.0f * n, -600.0f);
            scene_.Place(scene_.Defender(n), -300.0f + 150.0f * n, -900.0f);
        }
    }
    void TearDown() override {
        if (ball()->holder) ball()->DetachPropFromActor();
        Transition_ClearPlan();
        AiTeam_SetOffensiveDirectiveForTest(nullptr, nullptr);
    }
    AI_BALL* ball() { return scene_.scene.ball; }
    void GiveBall(AI_PLAYER* player, float ball_z) {
        ball()->AttachPropToActor(player);
        ball()->body.position = KZVECTOR4{player->position.x, 100.0f, ball_z, 1.0f};
    }
    void MoveBall(float z) { ball()->body.position.z = z; }
    TRANSITION_PLAN* plan() { return Transition_GetPlan(); }

    BHV_DEFENSE_TEST_SCENE scene_;
    AI_TEAM_AI_RECORD* record_ = nullptr;
};

TEST_F(OffensePhase, AfterAChangeOfPossessionTheOffenceBreaksThenReachesItsSetOffence) {
    GiveBall(scene_.Attacker(0), -600.0f);
    plan()->state = TRANSITION_STATE_PRIMARY;  // the possession change planned a break
    TeamAi_UpdateOffensePhase();
    EXPECT_EQ(record_->phase, OFFENSE_PHASE_TRANSITION);
    EXPECT_FLOAT_EQ(plan()->deadline, 104.2f);
    EXPECT_FLOAT_EQ(record_->phase_time, 100.0f);

    scene_.SetTime(102.0);
    TeamAi_UpdateOffensePhase();  // still short of half court, the clock runs
    EXPECT_EQ(record_->phase, OFFENSE_PHASE_TRANSITION);
    EXPECT_EQ(plan()->state, TRANSITION_STATE_PRIMARY);

    scene_.SetTime(104.3);  // the deadline passed before the ball crossed
    TeamAi_UpdateOffensePhase();
    EXPECT_EQ(record_->phase, OFFENSE_PHASE_BREAK_OVER);
    EXPECT_EQ(plan()->state, TRANSITION_STATE_NONE);
    TeamAi_UpdateOffensePhase();
    EXPECT_EQ(record_->phase, OFFENSE_PHASE_SET);
}

TEST_F(OffensePhase, AGainedBallRunsAPrimaryThenASecondaryBreakIntoTheSetOffence) {
    AI_PLAYER* handler = scene_.Attacker(0);
    GiveBall(handler, -600.0f);
    TeamAi_StartTransition(AI_GetTeam(0));
    ASSERT_EQ(plan()->state, TRANSITION_STATE_PRIMARY);
    for (int32_t n = 0; n < 5; ++n)
        EXPECT_TRUE(Bhv_IsActorTopBehaviour(scene_.Attacker(n), Bhv_IsFastBreak) ||
                    Bhv_IsActorTopBehaviour(scene_.Attacker(n), Bhv_IsTrailer))
            << n;
    TeamAi_UpdateOffensePhase();
    EXPECT_EQ(record_->phase, OFFENSE_PHASE_TRANSITION);

    scene_.SetTime(101.0);
    MoveBall(200.0f);  // the ball crosses half court: three more seconds
    TeamAi_UpdateOffensePhase();
    EXPECT_EQ(plan()->crossed, 1);
    EXPECT_FLOAT_EQ(plan()->deadline, 104.0f);

    scene_.SetTime(104.1);  // the primary break's time is up after the crossing
    TeamAi_UpdateOffensePhase();
    EXPECT_EQ(plan()->state, TRANSITION_STATE_SECONDARY);
    EXPECT_EQ(record_->phase, OFFENSE_PHASE_TRANSITION);

    scene_.SetTime(plan()->deadline + 0.1);
    TeamAi_UpdateOffensePhase();
    EXPECT_EQ(record_->phase, OFFENSE_PHASE_BREAK_OVER);
    TeamAi_UpdateOffensePhase();
    EXPECT_EQ(record_->phase, OFFENSE_PHASE_SET);
}

TEST_F(OffensePhase, NothingHappensBeforeAPlayerHoldsTheBall) {
    TeamAi_UpdateOffensePhase();
    EXPECT_EQ(record_->phase, OFFENSE_PHASE_BEGIN);
}

TEST_F(OffensePhase, ATempoOfZeroOrNoPermissionGoesStraightToTheSetOffence) {
    OFFENSIVE_DIRECTIVE_RECORD directive;
    directive.tempo = 0;
    AiTeam_SetOffensiveDirectiveForTest(AI_GetTeam(0), &directive);
    GiveBall(scene_.Attacker(0), -600.0f);
    TeamAi_UpdateOffensePhase();
    EXPECT_EQ(record_->phase, OFFENSE_PHASE_SET);

    AiTeam_SetOffensiveDirectiveForTest(nullptr, nullptr);
    record_->phase = OFFENSE_PHASE_BEGIN;
    record_->transition_permitted = 0;
    TeamAi_UpdateOffensePhase();
    EXPECT_EQ(record_->phase, OFFENSE_PHASE_SET);
}

TEST_F(OffensePhase, ACrossedBreakWhoseDeadlinePassesTurnsSecondary) {
    GiveBall(scene_.Attacker(0), 100.0f);
    plan()->state = TRANSITION_STATE_PRIMARY;
    plan()->deadline = 104.2f;
    EXPECT_EQ(TeamAi_UpdatePrimaryBreak(AI_GetTeam(0), 4, 0.5f), 1);
    EXPECT_EQ(plan()->crossed, 1);
    EXPECT_FLOAT_EQ(plan()->deadline, 103.0f);
    EXPECT_TRUE(PhaseTestTraced("TeamAi_OnBreakCrossing"));

    scene_.SetTime(103.5);
    EXPECT_EQ(TeamAi_UpdateTransition(AI_GetTeam(0)), 1);
    EXPECT_EQ(plan()->state, TRANSITION_STATE_SECONDARY);
    // Secondary deadline: the ball's run of 1332.56 cm to the end line at
    // 457.2 cm/s (2.91 s) is shorter than the 5 s of a tendency of 0.5.
    EXPECT_NEAR(plan()->deadline, 103.5f + 1332.56f / 457.2f, 1e-3f);
    MoveBall(-1000.0f);
    TeamAi_SetSecondaryBreakDeadline(AI_GetTeam(0), 0.0f);  // 5.32 s to run: the tendency's 5 s
    EXPECT_NEAR(plan()->deadline, 103.5f + 5.0f, 1e-3f);
}

TEST_F(OffensePhase, EvenNumbersKeepTheBreakOnlyWithTendencyWhileTheDefenceIsNotBack) {
    GiveBall(scene_.Attacker(0), 100.0f);
    plan()->crossed = 1;
    plan()->deadline = 102.0f;
    EXPECT_EQ(TeamAi_UpdatePrimaryBreak(AI_GetTeam(0), 4, 0.3f), 1);
    EXPECT_EQ(TeamAi_UpdatePrimaryBreak(AI_GetTeam(0), 4, 0.2f), 2);
    EXPECT_EQ(TeamAi_UpdatePrimaryBreak(AI_GetTeam(0), 5, 0.3f), 2);
    EXPECT_EQ(TeamAi_UpdatePrimaryBreak(AI_GetTeam(0), 6, 0.1f), 1);
    EXPECT_EQ(TeamAi_UpdatePrimaryBreak(AI_GetTeam(0), 2, 0.0f), 1);
    // Four defenders back near the basket: the random rule (never 1).
    for (int32_t n = 0; n < 4; ++n) scene_.Place(scene_.Defender(n), 0.0f, 1100.0f);
    for (int32_t i = 0; i < 20; ++i) EXPECT_NE(TeamAi_UpdatePrimaryBreak(AI_GetTeam(0), 4, 0.3f), 1);
    // With no tendency the random rule always ends the break.
    EXPECT_EQ(TeamAi_UpdatePrimaryBreak(AI_GetTeam(0), 7, 0.0f), 0);
}

TEST_F(OffensePhase, ALimitedTempoEndsBreaksOfThreeOnTwoAndEverySecondaryBreak) {
    OFFENSIVE_DIRECTIVE_RECORD directive;
    directive.tempo = 1;
    AiTeam_SetOffensiveDirectiveForTest(AI_GetTeam(0), &directive);
    GiveBall(scene_.Attacker(0), -600.0f);
    plan()->state = TRANSITION_STATE_SECONDARY;
    plan()->deadline = 110.0f;
    EXPECT_EQ(TeamAi_UpdateTransition(AI_GetTeam(0)), 0);
    EXPECT_EQ(plan()->state, TRANSITION_STATE_NONE);
}

TEST_F(OffensePhase, ALooseBallInTheBackCourtEndsEvenASecondaryBreak) {
    ball()->state = AIBALL_STATE_LOOSE;
    ball()->body.position = KZVECTOR4{0, 50, -200, 1};
    plan()->state = TRANSITION_STATE_SECONDARY;
    plan()->deadline = 110.0f;
    EXPECT_EQ(TeamAi_UpdateTransition(AI_GetTeam(0)), 0);
    ball()->state = AIBALL_STATE_AT_REST;
}

TEST_F(OffensePhase, TheOutletEndsOnlyAfterFourTenthsOfASecondOfSprinting) {
    AI_PLAYER* holder = scene_.Attacker(0);
    GiveBall(holder, -600.0f);
    plan()->state = TRANSITION_STATE_PRIMARY;
    plan()->deadline = 110.0f;
    holder->controller->input.inputFlags |= CON_COMMAND_SPRINT;
    TeamAi_UpdateTransition(AI_GetTeam(0));
    EXPECT_EQ(plan()->outlet_sprint_seen, 1);
    scene_.SetTime(100.3);
    holder->controller->input.inputFlags &= ~CON_COMMAND_SPRINT;  // a release restarts the timer
    TeamAi_UpdateTransition(AI_GetTeam(0));
    holder->controller->input.inputFlags |= CON_COMMAND_SPRINT;
    scene_.SetTime(100.35);
    TeamAi_UpdateTransition(AI_GetTeam(0));
    scene_.SetTime(100.7);
    TeamAi_UpdateTransition(AI_GetTeam(0));
    EXPECT_EQ(plan()->outlet_done, 0);
    scene_.SetTime(100.8);
    TeamAi_UpdateTransition(AI_GetTeam(0));
    EXPECT_EQ(plan()->outlet_done, 1);
}

TEST_F(OffensePhase, ATeammateWithTheHandlerStatusTakesOverTheHandlerRole) {
    AI_PLAYER* handler = scene_.Attacker(0);
    AI_PLAYER* other = scene_.Attacker(1);
    plan()->positions[0].role = TRANSITION_ROLE_DESIGNATED_HANDLER;
    scene_.Place(other, 0.0f, -1000.0f);
    GiveBall(other, -1000.0f);
    TeamAi_ReplanTransition(AI_GetTeam(0));
    EXPECT_EQ(plan()->positions[0].role, TRANSITION_ROLE_DESIGNATED_HANDLER);
    EXPECT_EQ(plan()->positions[1].role, 0);

    Player_SetTransitionHandlerStatusForTest(other, true);
    TeamAi_ReplanTransition(AI_GetTeam(0));
    Player_SetTransitionHandlerStatusForTest(other, false);
    EXPECT_EQ(plan()->positions[0].role, 0);
    EXPECT_EQ(plan()->positions[1].role, TRANSITION_ROLE_DESIGNATED_HANDLER);
    EXPECT_TRUE(Bhv_IsActorTopBehaviour(handler, Bhv_IsFastBreak) || Bhv_IsActorTopBehaviour(handler, Bhv_IsTrailer));
}

TEST_F(OffensePhase, TheHandlerRoleIsDroppedOnceTheBallIsDeepEnough) {
    plan()->positions[0].role = TRANSITION_ROLE_DESIGNATED_HANDLER;
    scene_.Place(scene_.Attacker(0), 0.0f, -200.0f);
    GiveBall(scene_.Attacker(0), -200.0f);
    TeamAi_ReplanTransition(AI_GetTeam(0));
    EXPECT_EQ(plan()->positions[0].role, 0);
}

TEST_F(OffensePhase, EachRunnerGetsTheBehaviourOfHisKind) {
    plan()->positions[0] = {TRANSITION_ROLE_DESIGNATED_HANDLER, 2, 0, 0};
    plan()->positions[1] = {0, 4, 2, 1};
    AiTrace_Clear();
    Bhv_PushTransitionBehaviour(scene_.Attacker(0));
    Bhv_PushTransitionBehaviour(scene_.Attacker(1));
    EXPECT_TRUE(Bhv_IsActorTopBehaviour(scene_.Attacker(0), Bhv_IsFastBreak));
    EXPECT_TRUE(Bhv_IsActorTopBehaviour(scene_.Attacker(1), Bhv_IsTrailer));
    EXPECT_TRUE(PhaseTestTraced("Bhv_PushReceiveOutlet"));
}

TEST_F(OffensePhase, TheTendencyIsTheTeamValueAndNoneWithoutATeam) {
    EXPECT_EQ(TeamAi_GetTransitionTendency(nullptr), 0.0f);
    record_->transition_value = 0.3f;
    EXPECT_FLOAT_EQ(TeamAi_GetTransitionTendency(AI_GetTeam(0)), 0.3f);
}

}  // namespace
