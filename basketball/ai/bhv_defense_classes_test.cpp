#include "basketball/ai/bhv_defense_classes.h"

#include <gtest/gtest.h>

#include "basketball/ai/bhv_defense_test_scene.h"
#include "basketball/ai/bhv_doubleteam.h"
#include "basketball/ai/bhv_help.h"
#include "basketball/ai/bhv_utility.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/defense_info.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

struct DefenseClassIdCase {
    const char* name;
    KZCLASSID id;
    KZCLASSID expected;
};

TEST(DefenseClasses, ClassIdsAreTheCrcsOfTheirNames) {
    const DefenseClassIdCase cases[] = {
        {"BHV_DEFENSE", BHV_DEFENSE::ClassId, 0x9C0C5B11u},
        {"BHV_DEFENSEWAITTIME", BHV_DEFENSEWAITTIME::ClassId, 0xB7CB45ABu},
        {"BHV_DEFENSEDELAY", BHV_DEFENSEDELAY::ClassId, 0xD0AC48C8u},
        {"BHV_WALKBACK", BHV_WALKBACK::ClassId, 0x42DEBBC0u},
        {"BHV_GUARDBREAK", BHV_GUARDBREAK::ClassId, 0x12FFD153u},
        {"BHV_STEAL", BHV_STEAL::ClassId, 0x8A4D91E2u},
        {"BHV_STEALPASS", BHV_STEALPASS::ClassId, 0x30F83992u},
        {"BHV_TAKECHARGE", BHV_TAKECHARGE::ClassId, 0xA161A951u},
        {"BHV_INTENTIONALFOUL", BHV_INTENTIONALFOUL::ClassId, 0x34C130B4u},
        {"BHV_HELPROTATE", BHV_HELPROTATE::ClassId, 0x9CDED573u},
        {"BHV_HELPONSWITCH", BHV_HELPONSWITCH::ClassId, 0x1CDA6CFAu},
        {"BHV_STOPBALL", BHV_STOPBALL::ClassId, 0x7B2A5B02u},
        {"BHV_HELPCOMMIT", BHV_HELPCOMMIT::ClassId, 0xE583A9D2u},
        {"BHV_HELPHEDGE", BHV_HELPHEDGE::ClassId, 0xBD98E1E4u},
        {"BHV_REBOUNDBOXOUT", BHV_REBOUNDBOXOUT::ClassId, 0x1297AC76u},
        {"BHV_DOUBLETEAM", BHV_DOUBLETEAM::ClassId, 0xCD72A534u},
    };
    for (const DefenseClassIdCase& c : cases) EXPECT_EQ(c.id, c.expected) << c.name;
}

class DefenseClassesTest : public ::testing::Test {
protected:
    BHV_DEFENSE_TEST_SCENE world;
    AI_PLAYER* defender = world.Defender(0);
    AI_PLAYER* attacker = world.Attacker(0);
    CON_COMMAND& command = defender->controller->input;

    BHV_BASE* Top(AI_QBL_ACTOR* actor) { return Bhv_GetTopBehaviour(Bhv_GetStack(actor)).Get(); }
    int32_t Depth(AI_QBL_ACTOR* actor) { return Bhv_GetStack(actor)->depth; }
};

TEST_F(DefenseClassesTest, PushDefenseLeavesADefensiveTopAlone) {
    ASSERT_EQ(Bhv_PushActorBehaviour(defender, new BHV_STEALPASS(attacker, KZVECTOR4{0, 0, 0, 1}, 0)), 1);
    EXPECT_EQ(Top(defender)->flags, 0x3u);
    EXPECT_EQ(Bhv_PushDefense(defender), 1);
    EXPECT_EQ(Depth(defender), 1);
    EXPECT_TRUE(Bhv_IsTopStealPass(defender));
}

TEST_F(DefenseClassesTest, PushDefenseEndsAWalkBackAndRecordsThePickUp) {
    world.MatchUp(0);
    world.Place(attacker, 10000.0f, 200.0f);
    ASSERT_EQ(Bhv_PushWalkBack(defender), 1);
    EXPECT_EQ(Bhv_PushDefense(defender), 1);
    ASSERT_EQ(Depth(defender), 1);
    BHV_DEFENSE* defense = KZ_Cast<BHV_DEFENSE>(Top(defender));
    ASSERT_NE(defense, nullptr);
    EXPECT_EQ(defense->restart, 1);
    EXPECT_EQ(defense->movement_memo, BHV_DEFENSE_MEMO_START);
    ASSERT_NE(defense->info, nullptr);
    // The offense attacks +z: both basket targets sit on its basket.
    EXPECT_FLOAT_EQ(defense->info->GetTarget(DEFENSE_SLOT_SPOT)->GetPosition().z, CourtGeometry_Get()->BasketZ);
    EXPECT_NE(defense->info->GetTarget(DEFENSE_SLOT_BALL), nullptr);
    const TEAM_DEFENSE_SLOT* slot = TeamAi_GetDefenseSlot(defender->team, defender->position_slot);
    // The pick-up point is the man's position, pulled 45.72 cm inside the sideline.
    EXPECT_FLOAT_EQ(slot->pickup_point.x, CourtGeometry_Get()->HalfWidth - 45.72f);
    EXPECT_FLOAT_EQ(slot->pickup_time, 100.0f);
    EXPECT_TRUE(Bhv_GetStack(defender)->stack_flags & BHV_STACK_AUTO_PICKUP);
}

TEST_F(DefenseClassesTest, DelayFreezesThenFinishesAfterItsDuration) {
    ASSERT_EQ(Bhv_PushDefenseDelay(defender, 0.15f, 0.0f, BHV_DEFENSE_KEEP_DIRECTION), 1);
    BHV_BASE* delay = Top(defender);
    command.stickSpeed = 0.9f;
    command.stickDirection = 1234;
    command.inputFlags = CON_COMMAND_SPRINT;
    EXPECT_EQ(delay->Update(defender), 0);
    EXPECT_EQ(command.stickSpeed, 0.0f);
    EXPECT_EQ(command.stickDirection, 1234u);
    EXPECT_EQ(command.inputFlags & CON_COMMAND_SPRINT, 0u);
    world.SetTime(100.15);
    EXPECT_EQ(delay->Update(defender), 0);
    world.SetTime(100.16);
    EXPECT_EQ(delay->Update(defender), BHV_RESULT_FINISHED);
}

TEST_F(DefenseClassesTest, DelayWithAnOpenPhaseSlowsAndHoldsItsDirection) {
    BHV_DEFENSEDELAY delay(1.0f, 3.4e38f, 0x8000);
    command.stickSpeed = 0.9f;
    EXPECT_EQ(delay.Update(defender), 0);
    EXPECT_FLOAT_EQ(command.stickSpeed, 0.625f);
    EXPECT_EQ(command.stickDirection, 32768u);
    command.stickSpeed = 0.3f;
    EXPECT_EQ(delay.Update(defender), 0);
    EXPECT_FLOAT_EQ(command.stickSpeed, 0.3f);
}

TEST_F(DefenseClassesTest, WalkBackEndsAtOnceWhenHisTeamHasTheBall) {
    world.scene.ball->AttachPropToActor(world.Defender(1));
    BHV_WALKBACK walk(defender);
    walk.start_time = 1.0e9f;
    EXPECT_EQ(walk.Update(defender), BHV_RESULT_FINISHED | BHV_RESULT_RUN_AGAIN);
}

TEST_F(DefenseClassesTest, WalkBackRunsHomeWithAManAndWalksWithoutOne) {
    BHV_WALKBACK walk(defender);
    walk.start_time = 0.0f;
    // Without a man: stand until moving, then walk toward his own basket.
    EXPECT_EQ(walk.Update(defender), 0);
    EXPECT_EQ(command.stickSpeed, 0.0f);
    EXPECT_EQ(walk.walking, 0);
    defender->motion_data->desired_speed = 0.5f;
    EXPECT_EQ(walk.Update(defender), 0);
    EXPECT_EQ(walk.walking, 1);
    EXPECT_EQ(walk.Update(defender), 0);
    EXPECT_FLOAT_EQ(command.stickSpeed, 0.41f);
    // Team 1 attacks -z and defends the +z basket... facing 0 heads toward it.
    EXPECT_EQ(command.stickDirection, 0u);
    world.MatchUp(0);
    world.Place(attacker, 0.0f, 0.0f);
    world.Place(defender, 0.0f, 400.0f);
    EXPECT_EQ(walk.Update(defender), 0);
    EXPECT_FLOAT_EQ(command.stickSpeed, 1.0f);
    EXPECT_TRUE(command.inputFlags & CON_COMMAND_SPRINT);
}

TEST_F(DefenseClassesTest, WalkBackStartsLateOnlyWhenNotAlreadyRetreatingFast) {
    defender->velocity = KZVECTOR4{0, 0, -100.0f, 0};
    EXPECT_EQ(BHV_WALKBACK(defender).start_time, 0.0f);
    defender->velocity = KZVECTOR4{0, 0, -91.44f, 0};
    const float start = BHV_WALKBACK(defender).start_time;
    EXPECT_GE(start, 100.1f);
    EXPECT_LT(start, 100.3f);
}

TEST_F(DefenseClassesTest, HelpRotateModeFollowsPointAndKind) {
    const KZVECTOR4 point{0, 0, 0, 1};
    EXPECT_EQ(BHV_HELPROTATE(attacker, &point, 1).mode, 6);
    EXPECT_EQ(BHV_HELPROTATE(attacker, &point, 0).mode, 7);
    EXPECT_EQ(BHV_HELPROTATE(attacker, nullptr, 1).mode, 3);
    EXPECT_EQ(BHV_HELPROTATE(attacker, nullptr, 0).mode, 4);
    EXPECT_EQ(BHV_HELPROTATE(attacker, nullptr, 0).help_angle, 10923);
    EXPECT_FLOAT_EQ(BHV_HELPROTATE(attacker, nullptr, 0).deadline, 100.75f);
}

TEST_F(DefenseClassesTest, DefenseQueriesLookOnlyAtATopDefense) {
    ASSERT_EQ(Bhv_PushDefense(defender), 1);
    Bhv_SetDefenseRestart(defender, 0);
    EXPECT_EQ(Bhv_GetDefenseRestart(defender), 0);
    Bhv_GetStack(defender)->stack[0].Get();
    KZ_Cast<BHV_DEFENSE>(Top(defender))->defense_word_b = 7;
    KZ_Cast<BHV_DEFENSE>(Top(defender))->defense_word_a = 5;
    ASSERT_EQ(Bhv_PushHelpRotate(defender, world.Attacker(1), nullptr, 0), 1);
    EXPECT_EQ(Bhv_GetDefenseRestart(defender), 0);
    EXPECT_EQ(Bhv_GetDefenseWordA(defender), 0);
    EXPECT_EQ(Bhv_FindDefenseWordB(defender), 7);
    EXPECT_TRUE(Defense_IsHelping(defender));
    EXPECT_EQ(Bhv_GetHelpRotateMode(defender), 4);
    EXPECT_EQ(Bhv_GetHelpRotateTarget(defender), world.Attacker(1));
    // The rotation's end marks the defense resumed.
    Bhv_PopTopBehaviour(defender);
    EXPECT_EQ(Bhv_GetDefenseRestart(defender), 1);
    EXPECT_EQ(Bhv_GetDefenseWordA(defender), 0);
}

TEST_F(DefenseClassesTest, RestoreSavedCommandGivesAnAIDefenderHisStickBack) {
    BHV_ACTOR_DATA* stack = Bhv_GetStack(defender);
    stack->saved_command.stickSpeed = 0.5f;
    stack->saved_command.stickDirection = 4096;
    command.stickSpeed = 1.0f;
    command.stickDirection = 100;
    command.inputFlags = 0x1u | 0x2u | 0x8u | 0x2000u | 0x40u;
    Bhv_SetMotionFlags(defender, BHV_DEFENSE_STANCE_BIT | BHV_DEFENSE_HELP_BIT);
    Bhv_RestoreSavedCommand(defender);
    EXPECT_FLOAT_EQ(command.stickSpeed, 0.5f);
    EXPECT_EQ(command.stickDirection, 4096u);
    EXPECT_EQ(command.inputFlags, 0x40u);
    EXPECT_EQ(stack->saved_command.inputFlags, 0x40u);
    EXPECT_EQ(Bhv_GetMotionFlags(defender) & (BHV_DEFENSE_STANCE_BIT | BHV_DEFENSE_HELP_BIT), 0u);
    // A user-driven defender keeps his stick; the marks still go.
    defender->controller->slot = 0;
    command.stickSpeed = 1.0f;
    Bhv_SetMotionFlags(defender, BHV_DEFENSE_STANCE_BIT);
    Bhv_RestoreSavedCommand(defender);
    EXPECT_FLOAT_EQ(command.stickSpeed, 1.0f);
    EXPECT_EQ(Bhv_GetMotionFlags(defender) & BHV_DEFENSE_STANCE_BIT, 0u);
    defender->controller->slot = -1;
}

TEST_F(DefenseClassesTest, SwitchEndFreesOnlyARotateHelpEntry) {
    ASSERT_EQ(Bhv_PushHelpOnSwitch(defender, world.Attacker(1), world.Attacker(2), 1.0f), 1);
    TEAM_HELP_ENTRY* entry = TeamAi_GetHelpEntry(defender->team, defender->position_slot);
    EXPECT_EQ(entry->kind, TEAMAI_HELP_ROTATE);
    EXPECT_EQ(entry->target, world.Attacker(1));
    EXPECT_TRUE(Bhv_GetMotionFlags(defender) & BHV_DEFENSE_HELP_BIT);
    Bhv_PopTopBehaviour(defender);
    EXPECT_EQ(entry->kind, 0);
    EXPECT_EQ(entry->target, nullptr);
    // An entry of another kind stays.
    ASSERT_EQ(Bhv_PushHelpOnSwitch(defender, world.Attacker(1), world.Attacker(2), 1.0f), 1);
    entry->kind = TEAMAI_HELP_COMMIT;
    Bhv_PopTopBehaviour(defender);
    EXPECT_EQ(entry->kind, TEAMAI_HELP_COMMIT);
}

TEST_F(DefenseClassesTest, TakeChargeAndFoulEndsClearTheirOwnBits) {
    BHV_TAKECHARGE charge(attacker, 0);
    EXPECT_FLOAT_EQ(charge.deadline, 102.0f);
    command.inputFlags = 0x10u | 0x800u | 0x4u;
    charge.End(defender);
    EXPECT_EQ(command.inputFlags, 0x4u);
    defender->controller->aiOverride = 0x100u | 0x1u;
    BHV_INTENTIONALFOUL foul;
    foul.End(defender);
    EXPECT_EQ(defender->controller->aiOverride, 0x1u);
    defender->controller->aiOverride = 0;
}

TEST_F(DefenseClassesTest, TransitionBackAndRotationQueries) {
    EXPECT_FALSE(Bhv_IsTopTransitionBack(nullptr));
    ASSERT_EQ(Bhv_PushGuardBreak(defender, 1), 1);
    EXPECT_TRUE(Bhv_IsTopTransitionBack(defender));
    EXPECT_TRUE(Bhv_HasGuardBreak(defender));
    EXPECT_EQ(Defense_CanRotate(defender), 1);
    TeamAi_SetDoubleTeam(defender->team, TEAMAI_DOUBLE_TEAM_BREAKING, nullptr);
    EXPECT_EQ(Defense_CanRotate(defender), 0);
    TeamAi_SetDoubleTeam(defender->team, 2, nullptr);
    EXPECT_EQ(Defense_CanRotate(defender), 1);
    ASSERT_EQ(Bhv_PushHelpHedge(defender, attacker, world.Attacker(1), 0), 1);
    EXPECT_EQ(Defense_CanRotate(defender), 0);
}

TEST_F(DefenseClassesTest, RetargetMovesOnlyTheRotationOfTheOldTarget) {
    ASSERT_EQ(Bhv_PushHelpRotate(defender, world.Attacker(1), nullptr, 0), 1);
    EXPECT_EQ(Bhv_RetargetHelpRotate(defender, world.Attacker(2), world.Attacker(3)), 0);
    world.scene.ball->AttachPropToActor(world.Attacker(3));
    EXPECT_EQ(Bhv_RetargetHelpRotate(defender, world.Attacker(1), world.Attacker(3)), 0);
    world.scene.ball->DetachPropFromActor();
    world.MatchUp(3);
    EXPECT_EQ(Bhv_RetargetHelpRotate(defender, world.Attacker(1), world.Attacker(3)), 1);
    BHV_HELPROTATE* rotate = Bhv_AsHelpRotate(Bhv_GetTopBehaviour(Bhv_GetStack(defender)));
    ASSERT_NE(rotate, nullptr);
    EXPECT_EQ(rotate->target, world.Attacker(3));
    EXPECT_EQ(rotate->target_defender, world.Defender(3));
    Bhv_ClearHelpRotateMode(defender);
    EXPECT_FALSE(Bhv_HasHelpRotateMode(defender));
}

TEST_F(DefenseClassesTest, WaitTimeKeepsTheSavedStickOfAnAIDefender) {
    BHV_ACTOR_DATA* stack = Bhv_GetStack(defender);
    stack->saved_command.stickSpeed = 0.9f;
    stack->saved_command.stickDirection = 777;
    defender->motion_data->desired_speed = 0.5f;
    BHV_DEFENSEWAITTIME moving(defender, 2.0f);
    EXPECT_FLOAT_EQ(moving.throttle, 0.635f);
    EXPECT_EQ(moving.direction, 777);
    EXPECT_FLOAT_EQ(moving.end_time, 102.0f);
    defender->motion_data->desired_speed = 0.1f;
    EXPECT_FLOAT_EQ(BHV_DEFENSEWAITTIME(defender, 1.0f).throttle, 0.0f);
    // Driven by a user: his ground velocity decides.
    defender->controller->slot = 0;
    defender->motion_data->desired_speed = 0.5f;
    defender->velocity = KZVECTOR4{100.0f, 0, 0, 0};
    const BHV_DEFENSEWAITTIME user(defender, 1.0f);
    EXPECT_FLOAT_EQ(user.throttle, 0.401f);
    EXPECT_EQ(user.direction, 16384);
    defender->motion_data->desired_speed = 0.0f;
    EXPECT_EQ(BHV_DEFENSEWAITTIME(defender, 1.0f).direction, 0);
    defender->controller->slot = -1;
}

}  // namespace
