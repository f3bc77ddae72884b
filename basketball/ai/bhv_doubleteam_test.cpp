#include "basketball/ai/bhv_doubleteam.h"

#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/bhv_defense_classes.h"
#include "basketball/ai/bhv_defense_test_scene.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/defense_action_services.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "common/ai/ai_calltrace.h"

namespace {

class DoubleTeamTest : public ::testing::Test {
protected:
    void TearDown() override { Mvs_SetPastHalfOfAnimation(false); }

    BHV_DEFENSE_TEST_SCENE world;
    AI_PLAYER* defender = world.Defender(0);
    AI_PLAYER* handler = world.Attacker(0);
    const float basket = CourtGeometry_Get()->BasketZ;
};

TEST_F(DoubleTeamTest, RecordStartsAsTheHandlerStandsAndStopsOnRequest) {
    world.Place(handler, 100.0f, 200.0f);
    ASSERT_EQ(Bhv_PushDoubleTeam(defender, handler, 2), 1);
    BHV_DOUBLETEAM* double_team = KZ_Cast<BHV_DOUBLETEAM>(Bhv_GetTopBehaviour(Bhv_GetStack(defender)).Get());
    ASSERT_NE(double_team, nullptr);
    EXPECT_EQ(double_team->flags, 0x2u);
    EXPECT_FLOAT_EQ(double_team->handler_position.x, 100.0f);
    EXPECT_FLOAT_EQ(double_team->approach_value, -1.0f);
    EXPECT_FLOAT_EQ(double_team->start_time, 100.25f);
    Bhv_StopDoubleTeam(defender, 1);
    EXPECT_EQ(double_team->stop, 0);
    Bhv_StopDoubleTeam(defender, 0);
    EXPECT_EQ(double_team->stop, 1);
    EXPECT_TRUE(Bhv_HasDoubleTeam(defender, 1));
}

TEST_F(DoubleTeamTest, PartnerIsNeverTheDefenderHimself) {
    EXPECT_EQ(Defense_FindDoubleTeamPartner(defender, handler), nullptr);
    world.MatchUp(0);
    EXPECT_EQ(Defense_FindDoubleTeamPartner(defender, handler), nullptr);
    TeamAi_SetDoubleTeam(defender->team, 3, defender);
    EXPECT_EQ(Defense_FindDoubleTeamPartner(defender, handler), nullptr);
    ASSERT_EQ(Bhv_PushDoubleTeam(world.Defender(3), handler, 0), 1);
    EXPECT_EQ(Defense_FindDoubleTeamPartner(defender, handler), world.Defender(3));
    TeamAi_SetDoubleTeam(defender->team, 3, world.Defender(2));
    EXPECT_EQ(Defense_FindDoubleTeamPartner(defender, handler), world.Defender(2));
    EXPECT_EQ(Defense_FindDoubleTeamPartner(world.Defender(1), handler), defender);
}

TEST_F(DoubleTeamTest, OwnManPointLiesFourFeetTowardTheBasket) {
    world.MatchUp(0);
    world.Place(handler, 0.0f, basket - 600.0f);
    // The partner stands on the basket side of the handler, on the line.
    world.Place(world.Defender(1), 10.0f, basket - 500.0f);
    KZVECTOR4 point{};
    EXPECT_EQ(Defense_ComputeDoubleTeamPoint(defender, world.Defender(1), handler, &point), 0);
    EXPECT_NEAR(point.x, 0.0f, 0.05f);
    EXPECT_NEAR(point.z, basket - 600.0f + 121.92f, 0.05f);
    // A running handler leads the point by 0.3 s, less any run away from the basket.
    handler->motion_data->speed_class = 4;
    handler->velocity = KZVECTOR4{100.0f, 0, -200.0f, 0};
    EXPECT_EQ(Defense_ComputeDoubleTeamPoint(defender, world.Defender(1), handler, &point), 1);
    EXPECT_NEAR(std::hypot(point.x - 30.0f, point.z - (basket - 600.0f)), 121.92f, 0.05f);
}

TEST_F(DoubleTeamTest, TrapOfATeammatesManStandsBesideThePartner) {
    world.Place(handler, 0.0f, basket - 600.0f);
    world.Place(world.Defender(1), 0.0f, basket - 500.0f);
    world.Place(defender, 300.0f, basket - 600.0f);
    KZVECTOR4 point{};
    Defense_ComputeDoubleTeamPoint(defender, world.Defender(1), handler, &point);
    EXPECT_NEAR(std::hypot(point.x, point.z - (basket - 600.0f)), 76.2f, 0.05f);
}

TEST_F(DoubleTeamTest, MoveRequestFailsFarAwayAndClearsTheRequest) {
    world.Place(defender, 0.0f, 0.0f);
    AiTrace_Clear();
    EXPECT_EQ(Defense_RequestMoveToPoint(defender, nullptr, KZVECTOR4{0, 0, 213.36f, 1}, 0, 0, 0), 0);
    EXPECT_EQ(AiTrace_GetCount(), 0);
    EXPECT_EQ(Defense_RequestMoveToPoint(defender, nullptr, KZVECTOR4{0, 0, 150.0f, 1}, 2, 3, 0), 1);
    EXPECT_EQ(AiTrace_GetCount(), 2);
    // Keep going: only a standing defender asks again, and keeps his answer.
    defender->motion_data->desired_speed = 0.5f;
    EXPECT_EQ(Defense_RequestMoveToPoint(defender, nullptr, KZVECTOR4{0, 0, 150.0f, 1}, 2, 3, 5), 0);
    defender->motion_data->desired_speed = 0.0f;
    EXPECT_EQ(Defense_RequestMoveToPoint(defender, nullptr, KZVECTOR4{0, 0, 150.0f, 1}, 2, 3, 5), 5);
    // A target that stands still fails.
    EXPECT_EQ(Defense_RequestMoveToPoint(defender, handler, KZVECTOR4{0, 0, 150.0f, 1}, 2, 3, 0), 0);
}

TEST_F(DoubleTeamTest, StealerStopsClosingOnAStillPassingHandler) {
    world.scene.ball->AttachPropToActor(handler);
    world.scene.ball->holder = handler;
    Bhv_SetMotionFlags(handler, MVS_QBL_PASS_UNDER_WAY);
    world.Place(defender, 5.0f, 7.0f);
    KZVECTOR4 point{1, 0, 1, 1};
    Steal_HoldNearStationaryHandler(defender, handler, &point, 61.0f);
    EXPECT_EQ(point.x, 1.0f);
    Steal_HoldNearStationaryHandler(defender, handler, &point, 50.0f);
    EXPECT_EQ(point.x, 5.0f);
    world.scene.ball->holder = nullptr;
    Bhv_ClearMotionFlags(handler, MVS_QBL_PASS_UNDER_WAY);
}

TEST_F(DoubleTeamTest, CrashLimitStopsAFartherCrasherOrRefuses) {
    const KZVECTOR4 ball{0, 0, basket, 1};
    world.Place(defender, 0.0f, basket - 200.0f);
    world.Place(world.Defender(1), 0.0f, basket - 100.0f);
    ASSERT_EQ(Bhv_PushReboundBoxOut(world.Defender(1)), 1);
    BHV_REBOUNDBOXOUT* crasher = KZ_Cast<BHV_REBOUNDBOXOUT>(Bhv_GetTopBehaviour(Bhv_GetStack(world.Defender(1))).Get());
    crasher->crash = 1;
    EXPECT_EQ(Rebound_CanCrashBoards(defender, nullptr, ball, 1), 0);
    EXPECT_EQ(crasher->crash, 1);
    world.Place(world.Defender(1), 0.0f, basket - 300.0f);
    EXPECT_EQ(Rebound_CanCrashBoards(defender, nullptr, ball, 1), 1);
    EXPECT_EQ(crasher->crash, 0);
}

TEST_F(DoubleTeamTest, EffectiveHolderIsTheReceiverLateInAPass) {
    world.scene.ball->AttachPropToActor(handler);
    world.scene.ball->holder = handler;
    EXPECT_EQ(AI_GetEffectiveBallHolder(), handler);
    Bhv_SetMotionFlags(handler, MVS_QBL_PASS_UNDER_WAY);
    Ball_SetPassReceiver(world.Attacker(1));
    EXPECT_EQ(AI_GetEffectiveBallHolder(), handler);
    Mvs_SetPastHalfOfAnimation(true);
    EXPECT_EQ(AI_GetEffectiveBallHolder(), world.Attacker(1));
    MvsStateTypes_Set(handler, 28);
    EXPECT_EQ(Mvs_IsLateInPass(handler), 0);
    Ball_SetPassReceiver(nullptr);
    world.scene.ball->holder = nullptr;
    Bhv_ClearMotionFlags(handler, MVS_QBL_PASS_UNDER_WAY);
}

TEST_F(DoubleTeamTest, PostDefenseSteeringTakesOverOnlyInThePostState) {
    EXPECT_EQ(Defense_UpdatePostDefenseSteering(defender), 0);
    MvsStateTypes_Set(defender, 35);
    defender->controller->input.inputFlags = 0x8u | 0x1u;
    EXPECT_EQ(Defense_UpdatePostDefenseSteering(defender), 1);
    EXPECT_EQ(defender->controller->input.inputFlags, 0x1u);
}

}  // namespace
