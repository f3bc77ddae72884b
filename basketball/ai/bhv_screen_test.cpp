#include "basketball/ai/bhv_screen.h"

#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/bhv_defense_test_scene.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/offense_play_services.h"

namespace {

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override { Freelance_ResetSlots(); }
    void TearDown() override {
        Freelance_ResetSlots();
        OffensePlayServices_Reset();
    }

    BHV_BALLSCREEN* TopScreen() {
        return KZ_Cast<BHV_BALLSCREEN>(Bhv_GetTopBehaviour(Bhv_GetStack(screener)).Get());
    }

    BHV_DEFENSE_TEST_SCENE world;
    AI_PLAYER* handler = world.Attacker(0);
    AI_PLAYER* screener = world.Attacker(1);
    AI_PLAYER* defender = world.Defender(0);
    const float basket = CourtGeometry_Get()->BasketZ;
};

TEST_F(ScreenTest, OffsetAngleRunsFromEightyFiveToSixtyFiveDegrees) {
    EXPECT_EQ(Screen_GetOffsetAngle(0), 15474);
    EXPECT_EQ(Screen_GetOffsetAngle(3641), 15474);
    EXPECT_EQ(Screen_GetOffsetAngle(5461), 11833);
    EXPECT_EQ(Screen_GetOffsetAngle(8000), 11833);
    EXPECT_EQ(Screen_GetOffsetAngle(4551), 15474 + (13256881 - 3641 * 4551) / 1820);
}

TEST_F(ScreenTest, ScreenSpotStandsBesideTheDefender) {
    world.MatchUp(0);
    world.Place(handler, 0.0f, basket - 900.0f);
    world.Place(defender, 0.0f, basket - 800.0f);
    Screen_PushBallScreen(screener, handler, 0, 0, 1, 0);
    BHV_BALLSCREEN* screen = TopScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->defender, defender);
    // Straight at the basket: 85 degrees off his line, 137.16 cm from the defender.
    EXPECT_NEAR(std::hypot(screen->screen_spot.x, screen->screen_spot.z - (basket - 800.0f)), 137.16f, 0.01f);
    const uint32_t line = (0u - 15474u) & 0xFFFFu;
    EXPECT_EQ(screen->screen_facing, static_cast<int32_t>((line + 32768u) & 0xFFFFu));
    EXPECT_EQ(Bhv_GetStack(screener)->memory[BHV_MEMORY_SCREEN_FACING], screen->screen_facing);
    EXPECT_EQ(Freelance_GetAssignment(screener), FREELANCE_BALL_SCREEN);
}

TEST_F(ScreenTest, ScreenSpotOfAHandlerComingInAtAnAngleIsSixtyFiveDegreesOff) {
    world.MatchUp(0);
    // 30 degrees off straight.
    world.Place(handler, -std::sin(0.5236f) * 900.0f, basket - std::cos(0.5236f) * 900.0f);
    world.Place(defender, 0.0f, basket - 700.0f);
    Screen_PushBallScreen(screener, handler, 0, 0, 1, 0);
    BHV_BALLSCREEN* screen = TopScreen();
    ASSERT_NE(screen, nullptr);
    const int32_t to_basket = static_cast<int32_t>(AI_GetHeadingToBasket(handler));
    EXPECT_EQ(screen->screen_facing, ((to_basket - 11833 + 32768) & 0xFFFF));
}

TEST_F(ScreenTest, SecondBallScreenReplacesInPlaceAndKeepsAssignmentTwo) {
    world.MatchUp(0);
    Screen_PushBallScreen(screener, handler, 0, 0, 1, 5);
    ASSERT_EQ(Bhv_GetStack(screener)->depth, 1);
    BHV_BALLSCREEN* first = TopScreen();
    ASSERT_EQ(Bhv_PushWalkBack(screener), 1);
    Screen_PushBallScreen(screener, handler, 1, 0, 1, 6);
    EXPECT_EQ(Bhv_GetStack(screener)->depth, 2);
    BHV_BALLSCREEN* second = KZ_Cast<BHV_BALLSCREEN>(Bhv_GetStack(screener)->stack[0].Get());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->option_d, 6);
    EXPECT_EQ(Freelance_GetAssignment(screener), FREELANCE_BALL_SCREEN);
    EXPECT_EQ(Bhv_GetBallScreenOptionD(screener), 6);
    EXPECT_TRUE(Bhv_IsBallScreenStillOn(screener));
    second->count = 4;
    EXPECT_FALSE(Bhv_IsBallScreenStillOn(screener));
}

TEST_F(ScreenTest, NoDefenderNoScreen) {
    Screen_PushBallScreen(screener, handler, 0, 0, 1, 0);
    EXPECT_EQ(Bhv_GetStack(screener)->depth, 0);
    EXPECT_EQ(Freelance_GetAssignment(screener), 0);
}

TEST_F(ScreenTest, FinishKindFollowsTypeAndTendencies) {
    const float only_kind1[3] = {0.0f, 0.0f, 1.0f};
    Player_SetScreenTendencies(only_kind1);
    for (int32_t i = 0; i < 20; ++i) EXPECT_EQ(Screen_ChooseFinishKind(screener, 0), 1);
    const float only_kind3[3] = {1.0f, 0.0f, 0.0f};
    Player_SetScreenTendencies(only_kind3);
    for (int32_t i = 0; i < 20; ++i) EXPECT_EQ(Screen_ChooseFinishKind(screener, 3), 3);
    EXPECT_EQ(Screen_ChooseFinishKind(screener, 1), 1);
    screener->attribute_cache[75] = 0.3f;
    screener->attribute_cache[76] = 0.6f;
    EXPECT_EQ(Screen_ChooseFinishKind(screener, 2), 3);
    screener->attribute_cache[75] = 0.6f;
    EXPECT_EQ(Screen_ChooseFinishKind(screener, 2), 2);
    EXPECT_EQ(Screen_ChooseFinishKind(screener, 4), 0);
}

TEST_F(ScreenTest, StepToScreenLineSideStepsOnlyWhenWellOffTheLine) {
    Mvs_SetFreeMovingOrScreening(screener, true);
    world.Place(screener, 0.0f, 0.0f);
    screener->direction = 0;
    CON_COMMAND& command = screener->controller->input;
    command.stickSpeed = 0.7f;
    Screen_StepToScreenLine(screener, KZVECTOR4{40.0f, 0, 100.0f, 1}, 0);
    EXPECT_EQ(command.stickSpeed, 0.0f);
    Screen_StepToScreenLine(screener, KZVECTOR4{80.0f, 0, 100.0f, 1}, 0);
    EXPECT_EQ(command.stickSpeed, 1.0f);
    EXPECT_EQ(command.stickDirection, 16384u);
    // A point behind him stops him.
    Screen_StepToScreenLine(screener, KZVECTOR4{80.0f, 0, -100.0f, 1}, 0);
    EXPECT_EQ(command.stickSpeed, 0.0f);
}

TEST_F(ScreenTest, UseScreenEndLeavesALaterAssignment) {
    BHV_USESCREEN use(screener);
    Freelance_SetAssignment(world.Attacker(2), FREELANCE_CUT_TO_BASKET);
    Freelance_GetSlot(world.Attacker(2))->screen_use_flag = 1;
    use.End(world.Attacker(2));
    EXPECT_EQ(Freelance_GetAssignment(world.Attacker(2)), FREELANCE_CUT_TO_BASKET);
    EXPECT_EQ(Freelance_GetSlot(world.Attacker(2))->screen_use_flag, 0);
    Freelance_SetAssignment(world.Attacker(2), FREELANCE_USE_SCREEN);
    use.End(world.Attacker(2));
    EXPECT_EQ(Freelance_GetAssignment(world.Attacker(2)), 0);
}

TEST_F(ScreenTest, UseBallScreenFormsAndRelease) {
    world.scene.ball->AttachPropToActor(handler);
    ASSERT_EQ(Screen_PushUseBallScreenRoute(handler, screener, KZVECTOR4{0, 0, 10.0f, 1}, KZVECTOR4{0, 0, 500, 1}, 1, 3),
              1);
    BHV_USEBALLSCREEN* use = KZ_Cast<BHV_USEBALLSCREEN>(Bhv_GetTopBehaviour(Bhv_GetStack(handler)).Get());
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(use->state, 1);
    EXPECT_FLOAT_EQ(use->point_a.z, 182.88f);
    EXPECT_EQ(use->point_b.w, 1.0f);
    EXPECT_EQ(use->routine.mode, 2);
    EXPECT_TRUE(Screen_IsReady(use));
    Screen_ReleaseHandler(screener);
    EXPECT_EQ(Bhv_GetStack(handler)->depth, 1);
    use->state = 2;
    use->wait_flag = 1;
    Screen_StopWaiting(screener);
    EXPECT_EQ(use->wait_flag, 0);
    Screen_ReleaseHandler(screener);
    EXPECT_EQ(Bhv_GetStack(handler)->depth, 0);
}

TEST_F(ScreenTest, ApproachPointsPassBesideTheScreener) {
    BHV_USEBALLSCREEN use(screener);
    use.side = 1;
    world.Place(handler, 0.0f, basket - 900.0f);
    world.Place(screener, 0.0f, basket - 700.0f);
    Screen_UpdateApproach(&use, handler);
    EXPECT_EQ(use.tracked_screener.w, 1.0f);
    EXPECT_FLOAT_EQ(use.tracked_screener.z, basket - 700.0f);
    // Side set: past the screener's +x side, 304.8 cm on from 60.96 cm beside him.
    const float gx = 60.96f;
    const float length = std::hypot(gx, 200.0f);
    EXPECT_NEAR(use.exit_point.x, gx + 304.8f * gx / length, 0.05f);
    EXPECT_NEAR(use.turn_point.x, 30.48f, 0.05f);
    EXPECT_GT(use.exit_point.z, basket - 700.0f);
    EXPECT_FLOAT_EQ(Screen_GetApproachSpeed(&use, handler), 1.0f);
}

}  // namespace
