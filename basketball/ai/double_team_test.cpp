// The double team in the ten-player defence world (team 1 defends the
// basket at +z): when the team calls one, how it engages and ends, the
// value of doubling a ball handler and the trap zones.
#include "basketball/ai/double_team.h"

#include <cmath>

#include <gtest/gtest.h>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/bhv_doubleteam.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/defense_help_plan.h"
#include "basketball/ai/defense_slot.h"
#include "basketball/ai/double_team_services.h"
#include "basketball/ai/double_team_value.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/teamai_defense.h"
#include "basketball/ai/teamai_test_scene.h"
#include "basketball/gametypes/gametype.h"

namespace {

class DoubleTeamWorld : public ::testing::Test {
protected:
    DoubleTeamWorld() {
        GameType_SetGameState(10);
        DoubleTeam_ResetAll();
        DoubleTeamServices_ResetForTests();
        Help_ResetRecords();
        DefenseHelp_ResetAll();
        for (int32_t n = 0; n < 5; ++n) {
            world_.MatchUp(n);
            world_.Place(world_.Attacker(n), -400.0f + 200.0f * n, 700.0f);
            world_.Place(world_.Defender(n), -400.0f + 200.0f * n, 760.0f);
        }
    }
    ~DoubleTeamWorld() override {
        for (int32_t n = 0; n < 5; ++n)
            if (world_.Defender(n)->controller) world_.Defender(n)->controller->slot = -1;
        DoubleTeam_ResetAll();
        DoubleTeamServices_ResetForTests();
        Help_ResetRecords();
        DefenseHelp_ResetAll();
        DefenseSlot_ClearAll(nullptr);
    }
    AI_TEAM* Defence() { return AI_GetTeam(1); }
    float Now() { return static_cast<float>(world_.scene.world->game_clock.time); }
    // The help plan of kind 2 names the defender as the helper.
    void PlanHelper(AI_ACTOR* helper) {
        DefenseHelp_SetCurrentKind(2);
        DefenseHelp_GetSet(2)->actors[2] = helper;
    }
    void SlotsReactTo(AI_ACTOR* possessor) {
        for (int32_t slot = 1; slot <= 5; ++slot) DefenseSlot_GetState(slot)->reference_actor = possessor;
    }

    TEAMAI_TEST_SCENE world_;
};

TEST_F(DoubleTeamWorld, ClassOneIsNeverDoubledAndWaitsAHundredSeconds) {
    world_.GiveBall(world_.Attacker(2));
    PlanHelper(world_.Defender(1));
    Coach_SetDoubleTeamSettingForTests(0, world_.Attacker(2), 1);
    EXPECT_EQ(DoubleTeam_GetPossessorClass(Defence(), world_.Attacker(2)), 1);
    EXPECT_EQ(Def_GetDoubleTeamDesire(Defence(), world_.Attacker(2), world_.Defender(1)), -1.0f);
    TeamAi_UpdateDoubleTeam(Defence());
    EXPECT_EQ(DoubleTeam_GetRecord()->state, DOUBLE_TEAM_NONE);
    EXPECT_FLOAT_EQ(DoubleTeam_GetRecord()->nextCheck, Now() + 100.0f);
}

TEST_F(DoubleTeamWorld, ReCheckDelaysFollowTheClass) {
    const float expected[5] = {3.0f, 100.0f, 0.2f, 0.1f, 0.1f};
    for (int32_t possessor_class = 0; possessor_class < 5; ++possessor_class)
        EXPECT_FLOAT_EQ(DoubleTeam_GetRecheckDelay(possessor_class), expected[possessor_class]);
}

TEST_F(DoubleTeamWorld, SettingThreeUsesThePostRuleInsideAndTheMotionRuleOutside) {
    world_.GiveBall(world_.Attacker(2));
    Coach_SetDoubleTeamSettingForTests(1, nullptr, 3);
    DoubleTeam_GetRecord()->ballFar = 0;
    EXPECT_EQ(DoubleTeam_GetPossessorClass(Defence(), world_.Attacker(2)), 2);
    DoubleTeam_GetRecord()->ballFar = 1;
    EXPECT_EQ(DoubleTeam_GetPossessorClass(Defence(), world_.Attacker(2)), 3);
    // The first directive with a setting wins.
    Coach_SetDoubleTeamSettingForTests(0, world_.Attacker(2), 2);
    EXPECT_EQ(DoubleTeam_GetPossessorClass(Defence(), world_.Attacker(2)), 4);
}

TEST_F(DoubleTeamWorld, PostRuleReachesFartherForTheTrappedPlayer) {
    const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
    AI_PLAYER* post = world_.Attacker(2);
    world_.Place(post, basket.x, basket.z - 780.0f);
    EXPECT_EQ(DoubleTeam_PostDesire(post), -1.0f);
    DoubleTeam_GetRecord()->trapped = post;
    EXPECT_GE(DoubleTeam_PostDesire(post), 0.0f);
    world_.Place(post, basket.x, basket.z - 200.0f);
    EXPECT_EQ(DoubleTeam_PostDesire(post), 2.0f);
}

TEST_F(DoubleTeamWorld, ACatcherIsCheckedNoLaterThanHalfASecondAfterThePassLeft) {
    world_.GiveBall(world_.Attacker(2));
    DoubleTeam_GetRecord()->nextCheck = Now() + 3.0f;
    world_.scene.ball->state = AIBALL_STATE_PASS;
    TeamAi_UpdateDoubleTeam(Defence());
    world_.scene.ball->state = AIBALL_STATE_HELD;
    EXPECT_FLOAT_EQ(DoubleTeam_GetRecord()->nextCheck, Now() + 0.5f);
}

TEST_F(DoubleTeamWorld, ATeamOfTwoNeverDoubles) {
    world_.GiveBall(world_.Attacker(2));
    Coach_SetDoubleTeamSettingForTests(0, nullptr, 2);
    EXPECT_EQ(Def_GetDoubleTeamDesire(Defence(), world_.Attacker(2), world_.Defender(1)), 2.0f);
    world_.Bench(world_.Defender(0));
    world_.Bench(world_.Defender(3));
    world_.Bench(world_.Defender(4));
    EXPECT_EQ(Def_GetDoubleTeamDesire(Defence(), world_.Attacker(2), world_.Defender(1)), -1.0f);
    PlanHelper(world_.Defender(1));
    TeamAi_UpdateDoubleTeam(Defence());
    EXPECT_EQ(DoubleTeam_GetRecord()->state, DOUBLE_TEAM_NONE);
    world_.Rejoin(world_.Defender(0));
    world_.Rejoin(world_.Defender(3));
    world_.Rejoin(world_.Defender(4));
}

TEST_F(DoubleTeamWorld, TeamCallEngagesBothTrappersAndEndingClearsEveryDoubleTeam) {
    AI_PLAYER* possessor = world_.Attacker(2);
    world_.GiveBall(possessor);
    SlotsReactTo(possessor);
    PlanHelper(world_.Defender(1));
    Coach_SetDoubleTeamSettingForTests(0, nullptr, 2);
    TeamAi_UpdateDoubleTeam(Defence());
    ASSERT_EQ(DoubleTeam_GetRecord()->state, DOUBLE_TEAM_TEAM_CALL);
    EXPECT_EQ(DoubleTeam_GetRecord()->trapped, possessor);
    // A team call waits for its check time before it engages.
    TeamAi_UpdateDoubleTeam(Defence());
    EXPECT_EQ(DoubleTeam_GetRecord()->state, DOUBLE_TEAM_TEAM_CALL);
    world_.SetTime(Now() + 0.8f);
    TeamAi_UpdateDoubleTeam(Defence());
    ASSERT_EQ(DoubleTeam_GetRecord()->state, DOUBLE_TEAM_ENGAGED_TEAM);
    EXPECT_EQ(DoubleTeam_GetRecord()->trapperA, world_.Defender(2));
    EXPECT_EQ(DoubleTeam_GetRecord()->trapperB, world_.Defender(1));
    EXPECT_EQ(DoubleTeam_GetLastDoubled(Defence()), possessor);
    EXPECT_TRUE(Help_HasRecord(world_.Defender(2), DOUBLE_TEAM_HELP_KIND));
    EXPECT_TRUE(Help_HasRecord(world_.Defender(1), DOUBLE_TEAM_HELP_KIND));
    ASSERT_NE(Bhv_FindAs<BHV_DOUBLETEAM>(world_.Defender(1)), nullptr);
    TeamAi_UpdateDoubleTeam(Defence());
    EXPECT_EQ(DoubleTeam_GetRecord()->state, DOUBLE_TEAM_ENGAGED_TEAM);

    DoubleTeam_EndCall();  // a call, not an engaged trap: nothing
    EXPECT_EQ(DoubleTeam_GetRecord()->state, DOUBLE_TEAM_ENGAGED_TEAM);
    DoubleTeam_End();
    EXPECT_EQ(DoubleTeam_GetRecord()->state, DOUBLE_TEAM_NONE);
    EXPECT_EQ(DoubleTeam_GetRecord()->trapped, nullptr);
    EXPECT_EQ(DoubleTeam_GetRecord()->trapperB, nullptr);
    EXPECT_FALSE(Help_HasRecord(world_.Defender(1), DOUBLE_TEAM_HELP_KIND));
    EXPECT_EQ(Bhv_FindAs<BHV_DOUBLETEAM>(world_.Defender(1))->stop, 1);
    EXPECT_EQ(Bhv_FindAs<BHV_DOUBLETEAM>(world_.Defender(2))->stop, 1);
}

TEST_F(DoubleTeamWorld, ATrapperWhoseDoubleTeamEndsEndsTheTeamsDoubleTeam) {
    AI_PLAYER* possessor = world_.Attacker(2);
    world_.GiveBall(possessor);
    SlotsReactTo(possessor);
    DoubleTeam_StartCall(DOUBLE_TEAM_USER_CALL, possessor, world_.Defender(1));
    ASSERT_EQ(DoubleTeam_TryEngage(possessor, Defence()), world_.Defender(1));
    EXPECT_EQ(DoubleTeam_GetRecord()->state, DOUBLE_TEAM_ENGAGED_USER);
    Bhv_PopBehavioursTo(world_.Defender(3), 0);  // not a trapper
    EXPECT_EQ(DoubleTeam_GetRecord()->state, DOUBLE_TEAM_ENGAGED_USER);
    Bhv_PopBehavioursTo(world_.Defender(1), 0);
    EXPECT_EQ(DoubleTeam_GetRecord()->state, DOUBLE_TEAM_NONE);
}

TEST_F(DoubleTeamWorld, NothingEngagesWhileTheDefendersSlotReactsToAnotherPossessor) {
    AI_PLAYER* possessor = world_.Attacker(2);
    world_.GiveBall(possessor);
    SlotsReactTo(world_.Attacker(0));
    PlanHelper(world_.Defender(1));
    DoubleTeam_StartCall(DOUBLE_TEAM_TEAM_CALL, possessor, nullptr);
    DoubleTeam_TryEngage(possessor, Defence());
    EXPECT_EQ(DoubleTeam_GetRecord()->state, DOUBLE_TEAM_TEAM_CALL);
    EXPECT_FALSE(Help_HasRecord(world_.Defender(1), DOUBLE_TEAM_HELP_KIND));
}

TEST_F(DoubleTeamWorld, TheBehavioursSeeTheDoublingTeamsStateAndSecondTrapper) {
    AI_PLAYER* possessor = world_.Attacker(2);
    world_.GiveBall(possessor);
    SlotsReactTo(possessor);
    DoubleTeam_StartCall(DOUBLE_TEAM_USER_CALL, possessor, world_.Defender(1));
    EXPECT_EQ(TeamAi_GetDoubleTeamState(Defence()), DOUBLE_TEAM_USER_CALL);
    EXPECT_EQ(TeamAi_GetDoubleTeamState(AI_GetTeam(0)), 0);
    DoubleTeam_TryEngage(possessor, Defence());
    EXPECT_EQ(TeamAi_GetDoubleTeamState(Defence()), DOUBLE_TEAM_ENGAGED_USER);
    EXPECT_EQ(TeamAi_GetDoubleTeamSecond(Defence()), world_.Defender(1));
    EXPECT_EQ(TeamAi_GetDoubleTeamSecond(AI_GetTeam(0)), nullptr);
    TeamAi_ResetDefenseTables();
    EXPECT_EQ(TeamAi_GetDoubleTeamState(Defence()), DOUBLE_TEAM_NONE);
}

TEST_F(DoubleTeamWorld, TheTrapEndsWhenThePossessorLosesTheBallOrLeavesLivePlay) {
    AI_PLAYER* possessor = world_.Attacker(2);
    world_.GiveBall(possessor);
    DoubleTeam_StartCall(DOUBLE_TEAM_TEAM_CALL, possessor, nullptr);
    world_.GiveBall(world_.Attacker(3));
    TeamAi_UpdateDoubleTeam(Defence());
    EXPECT_EQ(DoubleTeam_GetRecord()->state, DOUBLE_TEAM_NONE);

    DoubleTeam_StartCall(DOUBLE_TEAM_USER_CALL, world_.Attacker(3), world_.Defender(0));
    GameType_SetGameState(14);
    TeamAi_UpdateDoubleTeam(Defence());
    EXPECT_EQ(DoubleTeam_GetRecord()->state, DOUBLE_TEAM_NONE);
}

TEST_F(DoubleTeamWorld, AUserHelperAlwaysTakesTheRotation) {
    AI_PLAYER* possessor = world_.Attacker(2);
    world_.GiveBall(possessor);
    PlanHelper(world_.Defender(1));
    DEFENSE_HELP_SET rotation{};
    EXPECT_EQ(DoubleTeam_ChooseSecondTrapper(Defence(), world_.Defender(2), possessor, &rotation), world_.Defender(1));
    EXPECT_EQ(rotation.actors[1], world_.Defender(2));
    DoubleTeam_StartCall(DOUBLE_TEAM_USER_CALL, possessor, world_.Defender(4));
    rotation = DEFENSE_HELP_SET{};
    EXPECT_EQ(DoubleTeam_ChooseSecondTrapper(Defence(), world_.Defender(2), possessor, &rotation), world_.Defender(4));
    EXPECT_EQ(rotation.actors[0], possessor);
    EXPECT_EQ(rotation.actors[1], world_.Defender(2));
    EXPECT_EQ(rotation.actors[2], world_.Defender(4));
}

TEST_F(DoubleTeamWorld, AnUnusablePlanFallsBackToTheOtherScheme) {
    AI_PLAYER* possessor = world_.Attacker(2);
    world_.GiveBall(possessor);
    PlanHelper(world_.Defender(1));
    DefenseHelp_GetSet(3)->actors[2] = world_.Defender(3);
    DefenseHelp_GetResult(2)->flags = 0x1000u;
    DEFENSE_HELP_SET rotation{};
    EXPECT_EQ(DoubleTeam_ChooseSecondTrapper(Defence(), world_.Defender(2), possessor, &rotation), world_.Defender(3));
    DefenseHelp_GetResult(3)->flags = 0x1000u;
    EXPECT_NE(DoubleTeam_ChooseSecondTrapper(Defence(), world_.Defender(2), possessor, &rotation), world_.Defender(3));
}

TEST_F(DoubleTeamWorld, APossessorWhoseCountReachesThreeDrawsNoHelpReactions) {
    AI_PLAYER* possessor = world_.Attacker(2);
    EXPECT_FLOAT_EQ(DoubleTeam_GetHelpReactionFactor(1), 0.8f);
    EXPECT_FLOAT_EQ(DoubleTeam_GetHelpReactionFactor(2), 0.33f);
    Mvs_SetPossessorCountValueForTests(3);
    for (int32_t round = 0; round < 20; ++round) Defense_RollHelpReactions(possessor, 0, 0);
    EXPECT_EQ(Help_GetQueuedReactionCount(), 0);
    EXPECT_EQ(DefenseSlot_GetState(1)->reference_actor, possessor);
    Mvs_SetPossessorCountValueForTests(0);
    for (int32_t round = 0; round < 20; ++round) Defense_RollHelpReactions(possessor, 0, 0);
    EXPECT_GT(Help_GetQueuedReactionCount(), 0);
}

TEST_F(DoubleTeamWorld, NearestToBallNeedsEveryTeammateFartherThanHimPlusEightFeet) {
    AI_PLAYER* possessor = world_.Attacker(0);
    world_.GiveBall(possessor);
    for (int32_t n = 1; n < 5; ++n) world_.Place(world_.Defender(n), 2000.0f, -900.0f + 100.0f * n);
    world_.Place(possessor, 0.0f, 700.0f);
    world_.Place(world_.Defender(0), 500.0f, 700.0f);
    world_.Place(world_.Defender(1), 100.0f, 700.0f);
    EXPECT_FALSE(DoubleTeam_IsNearestToBall(world_.Defender(0)));  // he guards the ball
    EXPECT_TRUE(DoubleTeam_IsNearestToBall(world_.Defender(1)));
    // 400 cm out: a teammate must not stand within 400 - 243.84 = 156.16.
    world_.Place(world_.Defender(1), 400.0f, 700.0f);
    world_.Place(world_.Defender(2), 0.0f, 500.0f);
    EXPECT_TRUE(DoubleTeam_IsNearestToBall(world_.Defender(1)));
    world_.Place(world_.Defender(2), 0.0f, 550.0f);
    EXPECT_FALSE(DoubleTeam_IsNearestToBall(world_.Defender(1)));
}

TEST_F(DoubleTeamWorld, AUserCallOnHisOwnManStartsTheCallAndAnotherDefenderBecomesTheHelper) {
    AI_PLAYER* possessor = world_.Attacker(2);
    world_.GiveBall(possessor);
    DoubleTeam_UserCall(world_.Defender(2)->position_slot);
    EXPECT_EQ(DoubleTeam_GetRecord()->state, DOUBLE_TEAM_USER_CALL);
    EXPECT_EQ(DoubleTeam_GetRecord()->trapped, possessor);
    EXPECT_EQ(DoubleTeam_GetRecord()->userHelper, nullptr);
    DoubleTeam_UserCall(world_.Defender(4)->position_slot);
    EXPECT_EQ(DoubleTeam_GetRecord()->userHelper, world_.Defender(4));
    DoubleTeam_EndFor(world_.Defender(3));  // not a trapper
    EXPECT_EQ(DoubleTeam_GetRecord()->state, DOUBLE_TEAM_USER_CALL);
    DoubleTeam_EndCall();
    EXPECT_EQ(DoubleTeam_GetRecord()->state, DOUBLE_TEAM_NONE);
}

TEST_F(DoubleTeamWorld, AUserWhoLeavesHisManForTheBallIsTheDoubler) {
    AI_PLAYER* handler = world_.Attacker(2);
    AI_PLAYER* user = world_.Defender(1);
    const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
    world_.Place(handler, basket.x, basket.z - 600.0f);
    world_.Place(world_.Defender(2), basket.x, basket.z - 500.0f);
    world_.Place(user, basket.x - 150.0f, basket.z - 600.0f);       // 150 cm from the ball
    world_.Place(world_.Attacker(1), basket.x - 600.0f, basket.z - 300.0f);  // his man 540 cm away
    EXPECT_EQ(DoubleTeam_FindUserDoubler(handler, Defence()), nullptr);  // nobody is user-driven yet
    ASSERT_NE(user->controller, nullptr);
    user->controller->slot = 0;
    user->controller->aiOverride = 0;
    EXPECT_EQ(DoubleTeam_FindUserDoubler(handler, Defence()), user);
    // Closing on his own man, he is not doubling.
    user->velocity = KZVECTOR4{-200.0f, 0, 0, 0};
    EXPECT_EQ(DoubleTeam_FindUserDoubler(handler, Defence()), nullptr);
    user->velocity = KZVECTOR4{};
    // The transition defence holds the doubler back for three seconds.
    AiTeam_GetAiRecord(Defence())->state = 20;
    EXPECT_EQ(DoubleTeam_FindUserDoubler(handler, Defence()), nullptr);
    AiTeam_GetAiRecord(Defence())->state = 0;
    world_.SetTime(Now() + 2.9f);
    EXPECT_EQ(DoubleTeam_FindUserDoubler(handler, Defence()), nullptr);
    world_.SetTime(Now() + 0.2f);
    EXPECT_EQ(DoubleTeam_FindUserDoubler(handler, Defence()), user);
    // Inside the call's check time the trigger starts a user call with him.
    DoubleTeam_GetRecord()->nextCheck = Now() + 1.0f;
    world_.GiveBall(handler);
    TeamAi_UpdateDoubleTeam(Defence());
    EXPECT_EQ(DoubleTeam_GetRecord()->state, DOUBLE_TEAM_USER_CALL);
    EXPECT_EQ(DoubleTeam_GetRecord()->userHelper, user);
}

// ---- the value of doubling

DOUBLE_TEAM_VALUE_INPUTS ScorerInputs(float remaining) {
    DOUBLE_TEAM_VALUE_INPUTS in{};
    in.shootingSkill = 0.9f;  // curve A: 0.15
    in.teamPoints = 40.0f;
    in.playerPoints = 40.0f;  // share 1
    in.rhythmLevel = 2;
    in.remainingTime = remaining;
    in.ballFar = true;
    return in;
}

TEST(DoubleTeamValue, TheFinalMinuteScalesByOnePointTwoAndThreeMinutesOutByOne) {
    const float late = DoubleTeam_ComputeValue(ScorerInputs(30.0f));
    const float minute = DoubleTeam_ComputeValue(ScorerInputs(60.0f));
    const float early = DoubleTeam_ComputeValue(ScorerInputs(180.0f));
    const float earlier = DoubleTeam_ComputeValue(ScorerInputs(900.0f));
    // (0.15 + 1) × h lies on the first segment of the share curve (0.3 / 1.5).
    EXPECT_NEAR(early, 1.15f * 0.2f, 1e-5f);
    EXPECT_NEAR(late, 1.2f * early, 1e-5f);
    EXPECT_NEAR(minute, late, 1e-5f);
    EXPECT_NEAR(earlier, early, 1e-5f);
    EXPECT_NEAR(DoubleTeam_ComputeValue(ScorerInputs(120.0f)), 1.1f * early, 1e-5f);
}

TEST(DoubleTeamValue, EarlyInTheGameNobodyIsWorthDoubling) {
    DOUBLE_TEAM_VALUE_INPUTS in = ScorerInputs(900.0f);
    in.teamPoints = 19.0f;
    in.playerPoints = 7.0f;
    EXPECT_EQ(DoubleTeam_ComputeValue(in), -1.0f);
    in.playerPoints = 8.0f;
    EXPECT_GT(DoubleTeam_ComputeValue(in), 0.0f);
}

TEST(DoubleTeamValue, ATeamWithoutMadeShotsGivesTheScoringShareZero) {
    DOUBLE_TEAM_VALUE_INPUTS in = ScorerInputs(900.0f);
    in.playerPoints = 0.0f;  // share 0: the scoring share decides
    in.attempts = 10;
    in.made = 4.0f;
    in.teamMade = 0.0f;
    const float value = DoubleTeam_ComputeValue(in);
    EXPECT_TRUE(std::isfinite(value));
    in.attempts = 7;  // too few attempts: t = 0 as well
    EXPECT_FLOAT_EQ(value, DoubleTeam_ComputeValue(in));
    in.attempts = 10;
    in.teamMade = 8.0f;  // half the team's makes: t = 0.43
    EXPECT_GT(DoubleTeam_ComputeValue(in), value);
}

TEST(DoubleTeamValue, PinnedHandlersAndWeakMatchupsShiftTheValue) {
    DOUBLE_TEAM_VALUE_INPUTS in = ScorerInputs(900.0f);
    const float plain = DoubleTeam_ComputeValue(in);
    in.pinned = true;
    EXPECT_NEAR(DoubleTeam_ComputeValue(in), plain + 0.2f, 1e-5f);
    in.pinned = false;
    in.helperHasMan = true;
    in.rating136 = 0.3f;
    in.helperManRating136 = 0.9f;  // clamped at -0.1 before the share curve
    EXPECT_NEAR(DoubleTeam_ComputeValue(in), (1.15f - 0.1f) * 0.2f, 1e-5f);
}

TEST_F(DoubleTeamWorld, ATeamWithAUserControlledDefenderGetsNoValue) {
    AI_PLAYER* possessor = world_.Attacker(2);
    world_.GiveBall(possessor);
    const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
    world_.Place(possessor, basket.x, basket.z - 300.0f);
    DOUBLE_TEAM_VALUE_INPUTS in{};
    EXPECT_TRUE(DoubleTeam_GatherValueInputs(Defence(), possessor, world_.Defender(1), &in));
    ASSERT_NE(world_.Defender(3)->controller, nullptr);
    world_.Defender(3)->controller->slot = 0;
    EXPECT_FALSE(DoubleTeam_GatherValueInputs(Defence(), possessor, world_.Defender(1), &in));
    EXPECT_EQ(DoubleTeam_GetValue(Defence(), possessor, world_.Defender(1)), -1.0f);
    Coach_SetDoubleTeamSettingForTests(0, nullptr, 0);
    EXPECT_EQ(Def_GetDoubleTeamDesire(Defence(), possessor, world_.Defender(1)), -1.0f);
}

TEST_F(DoubleTeamWorld, HandlersBeyondThirtyFeetAreNotDoubled) {
    AI_PLAYER* possessor = world_.Attacker(2);
    const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
    DOUBLE_TEAM_VALUE_INPUTS in{};
    world_.Place(possessor, basket.x, basket.z - 910.0f);
    world_.Place(world_.Defender(2), basket.x, basket.z - 850.0f);
    const bool shooter = DoubleTeam_GatherValueInputs(Defence(), possessor, world_.Defender(1), &in);
    // Out there only a good shooter (skill 0.5 or more) is worth a look.
    EXPECT_EQ(shooter, in.shootingSkill >= 0.5f);
    world_.Place(possessor, basket.x, basket.z - 920.0f);
    EXPECT_FALSE(DoubleTeam_GatherValueInputs(Defence(), possessor, world_.Defender(1), &in));
}

TEST_F(DoubleTeamWorld, HelpIsTooFarOnlyWhenBothDefendersLoseTheRaceByFourFeet) {
    AI_PLAYER* attacker = world_.Attacker(2);
    EXPECT_FALSE(DoubleTeam_IsHelpTooFar(nullptr, world_.Defender(1), attacker));
    const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
    world_.Place(attacker, basket.x, basket.z - 500.0f);
    world_.Place(world_.Defender(2), basket.x, basket.z - 400.0f);  // between him and the basket
    world_.Place(world_.Defender(1), basket.x + 600.0f, basket.z - 1100.0f);
    EXPECT_FALSE(DoubleTeam_IsHelpTooFar(world_.Defender(2), world_.Defender(1), attacker));
    world_.Place(world_.Defender(2), basket.x - 600.0f, basket.z - 1100.0f);
    EXPECT_TRUE(DoubleTeam_IsHelpTooFar(world_.Defender(2), world_.Defender(1), attacker));
}

// ---- traps

TEST(TrapZones, ABoundaryIsNotInsideAndTheSettingLimitsTheZones) {
    EXPECT_FALSE(Trap_IsInZone(1, 396.24f, 500.0f, 0.0f));
    EXPECT_TRUE(Trap_IsInZone(1, 396.25f, 500.0f, 0.0f));
    EXPECT_FALSE(Trap_IsInZone(2, 100.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Trap_IsInZone(2, 100.0f, -100.0f, 152.4f));
    EXPECT_EQ(Trap_GetLastZone(0), 1);
    EXPECT_EQ(Trap_GetLastZone(1), 2);
    EXPECT_EQ(Trap_GetLastZone(3), 4);
    EXPECT_EQ(Trap_GetLastZone(4), 4);
}

TEST_F(DoubleTeamWorld, SettingZeroTrapsOnTheWingsAndInZoneZeroOnlyAPostUp) {
    AI_PLAYER* handler = world_.Attacker(2);
    world_.GiveBall(handler);
    world_.Place(handler, 100.0f, 200.0f);  // zone 2: not tested under setting 0
    Trap_Update(Defence());
    EXPECT_EQ(Trap_GetState()->active, 0);
    world_.Place(handler, 100.0f, 1000.0f);  // zone 0, not posting up
    Trap_Update(Defence());
    EXPECT_EQ(Trap_GetState()->active, 0);
    MvsStateTypes_Set(handler, 34);
    Trap_Update(Defence());
    ASSERT_EQ(Trap_GetState()->active, 1);
    EXPECT_EQ(Trap_GetState()->zone, 0);
    EXPECT_EQ(Trap_GetState()->first, world_.Defender(2));
    EXPECT_NE(Trap_GetState()->second, nullptr);
    EXPECT_NE(Bhv_FindAs<BHV_DOUBLETEAM>(world_.Defender(2)), nullptr);
    MvsStateTypes_Set(handler, 0);
    // Inside the grown zone the trap holds while both trappers double.
    Trap_Update(Defence());
    EXPECT_EQ(Trap_GetState()->active, 1);
    GameType_SetGameState(14);  // a dead ball ends it
    Trap_Update(Defence());
    EXPECT_EQ(Trap_GetState()->active, 0);
}

TEST_F(DoubleTeamWorld, TheMirroredWingTrapsAndLeavingEveryZoneEndsTheTrap) {
    AI_PLAYER* handler = world_.Attacker(2);
    world_.GiveBall(handler);
    world_.Place(handler, -500.0f, 500.0f);  // zone 1 on the -x side
    Trap_Update(Defence());
    ASSERT_EQ(Trap_GetState()->active, 1);
    EXPECT_EQ(Trap_GetState()->zone, 1);
    EXPECT_EQ(Trap_GetState()->mirrored, 1);
    AI_ACTOR* second = Trap_GetState()->second;
    world_.Place(handler, 0.0f, -600.0f);  // outside every zone of setting 0
    Trap_Update(Defence());
    EXPECT_EQ(Trap_GetState()->active, 0);
    EXPECT_EQ(Trap_GetState()->second, nullptr);
    EXPECT_EQ(Bhv_FindAs<BHV_DOUBLETEAM>(second->AsQblActor())->stop, 1);
}

}  // namespace
