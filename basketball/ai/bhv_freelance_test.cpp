#include "basketball/ai/bhv_freelance.h"

#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/bhv_defense_test_scene.h"
#include "basketball/ai/bhv_screen.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/offense_play_services.h"
#include "common/ai/ai_calltrace.h"

namespace {

class FreelanceTest : public ::testing::Test {
protected:
    void SetUp() override { Freelance_ResetSlots(); }
    void TearDown() override {
        Freelance_ResetSlots();
        OffensePlayServices_Reset();
    }

    BHV_DEFENSE_TEST_SCENE world;
    AI_PLAYER* cutter = world.Attacker(1);
    const float basket = CourtGeometry_Get()->BasketZ;
};

TEST_F(FreelanceTest, ClassFlagsAreThoseOfTheirRoles) {
    EXPECT_EQ(BHV_CUTTOBASKET(cutter, nullptr, 0).flags, 0x110u);
    EXPECT_EQ(BHV_FADE(KZVECTOR4{}).flags, 0x10u);
    EXPECT_EQ(BHV_FREELANCEGOTOPOINT(KZVECTOR4{}, 0, 0).flags, 0x10u);
    EXPECT_EQ(BHV_OFFBALLCUT(KZVECTOR4{}).flags, 0x30u);
    EXPECT_EQ(BHV_FREELANCEBALLHANDLER().flags, 0x8u);
    EXPECT_EQ(BHV_POSTUPOFFBALL(KZVECTOR4{}, 0, nullptr).no_step, 1);
}

TEST_F(FreelanceTest, CutThenFadeLeavesTheFadeAssignment) {
    ASSERT_EQ(Freelance_PushCutToBasket(cutter, nullptr, 0), 1);
    EXPECT_EQ(Freelance_GetAssignment(cutter), FREELANCE_CUT_TO_BASKET);
    ASSERT_EQ(Freelance_PushFade(cutter, KZVECTOR4{0, 0, 500, 1}), 1);
    EXPECT_EQ(Freelance_GetAssignment(cutter), FREELANCE_FADE);
    // Ending the older cut (beneath the fade) leaves the fade's assignment.
    Bhv_GetStack(cutter)->stack[0]->End(cutter);
    EXPECT_EQ(Freelance_GetAssignment(cutter), FREELANCE_FADE);
    Bhv_PopTopBehaviour(cutter);
    EXPECT_EQ(Freelance_GetAssignment(cutter), 0);
    EXPECT_EQ(Freelance_GetSlot(cutter)->previous_assignment, FREELANCE_FADE);
}

TEST_F(FreelanceTest, LastClearStampsAllClearAndANewAssignmentResetsIt) {
    ASSERT_EQ(Freelance_PushCutToBasket(world.Attacker(1), nullptr, 0), 1);
    ASSERT_EQ(Freelance_PushGoToPoint(world.Attacker(2), KZVECTOR4{100, 0, 200, 1}, 1, 2), 1);
    EXPECT_FLOAT_EQ(Freelance_GetSlot(world.Attacker(2))->target_point.z, 200.0f);
    world.SetTime(110.0);
    Bhv_PopTopBehaviour(world.Attacker(1));
    EXPECT_EQ(Freelance_GetAllClearAt(), FREELANCE_NEVER);
    world.SetTime(120.0);
    Bhv_PopTopBehaviour(world.Attacker(2));
    EXPECT_FLOAT_EQ(Freelance_GetAllClearAt(), 120.0f);
    EXPECT_FLOAT_EQ(Freelance_GetSlot(world.Attacker(2))->cleared_at, 120.0f);
    ASSERT_EQ(Freelance_PushPostUpOffBall(world.Attacker(3), KZVECTOR4{0, 0, 900, 1}, 0, nullptr), 1);
    EXPECT_EQ(Freelance_GetAllClearAt(), FREELANCE_NEVER);
    EXPECT_EQ(Freelance_GetAssignment(world.Attacker(3)), FREELANCE_POST_UP_OFF_BALL);
}

TEST_F(FreelanceTest, DefendersGetNoAssignment) {
    ASSERT_EQ(Freelance_PushCutToBasket(world.Defender(1), nullptr, 0), 1);
    EXPECT_EQ(Freelance_GetSlot(world.Defender(1))->assignment, 0);
}

TEST_F(FreelanceTest, OffBallCutIntoTheSidelineIsTooShort) {
    const float limit = CourtGeometry_Get()->HalfWidth - 91.44f;
    world.Place(cutter, limit - 150.0f, 0.0f);
    const float squared = Freelance_PushOffBallCut(cutter, 16384);
    EXPECT_NEAR(squared, 150.0f * 150.0f, 1.0f);
    EXPECT_EQ(Bhv_GetStack(cutter)->depth, 0);
    world.Place(cutter, 0.0f, 0.0f);
    AiTrace_Clear();
    EXPECT_EQ(Freelance_PushOffBallCut(cutter, 0), 0.0f);
    EXPECT_EQ(Bhv_GetStack(cutter)->depth, 1);
    EXPECT_EQ(AiTrace_GetCount(), 1);
}

TEST_F(FreelanceTest, EntryPassSpotStepsTowardTheReceiver) {
    AI_PLAYER* handler = world.Attacker(0);
    world.Place(handler, 0.0f, 0.0f);
    world.Place(cutter, 100.0f, 0.0f);
    KZVECTOR4 spot{};
    EXPECT_FLOAT_EQ(Freelance_GetEntryPassSpot(&spot, handler, cutter, 0), 100.0f);
    EXPECT_FLOAT_EQ(spot.x, 0.0f);
    world.Place(cutter, 1000.0f, 0.0f);
    Freelance_GetEntryPassSpot(&spot, handler, cutter, 0);
    EXPECT_FLOAT_EQ(spot.x, 304.8f);
    world.Place(cutter, 400.0f, 0.0f);
    Freelance_GetEntryPassSpot(&spot, handler, cutter, 0);
    EXPECT_FLOAT_EQ(spot.x, 400.0f - 152.4f);
}

TEST_F(FreelanceTest, NonShooterSpacingAnswersByItsRadius) {
    BHV_SPACEPERIMETER space;
    int32_t facing = 7;
    const KZVECTOR4 wing{500.0f, 0.0f, basket - 500.0f, 1.0f};
    Freelance_GetSlot(cutter)->spacing_distance = 300.0f;
    EXPECT_EQ(Freelance_GetSpacingMove(&space, cutter, wing, 300.0f * 300.0f, &facing), 1);
    EXPECT_EQ(facing, 0);
    EXPECT_EQ(Freelance_GetSpacingMove(&space, cutter, wing, 310.0f * 310.0f, &facing), 3);
    Freelance_GetSlot(cutter)->spacing_distance = 100.0f;
    EXPECT_EQ(Freelance_GetSpacingMove(&space, cutter, wing, 300.0f * 300.0f, &facing), 4);
    const KZVECTOR4 corner{-700.0f, 0.0f, basket - 50.0f, 1.0f};
    EXPECT_EQ(Freelance_GetSpacingMove(&space, cutter, corner, 100.0f, &facing), 13);
    EXPECT_EQ(facing, 16384);
}

TEST_F(FreelanceTest, CutInsideBallRunsSquareToTheTargetsLineToTheBasket) {
    world.Place(cutter, -300.0f, basket - 600.0f);
    const KZVECTOR4 target{0.0f, 0.0f, basket - 400.0f, 1.0f};
    const BHV_FREELANCECUTINSIDEBALL cut(cutter, target, 0.5f);
    EXPECT_EQ(cut.side == 1 || cut.side == -1, true);
    EXPECT_FLOAT_EQ(cut.cut_direction.x * 0.0f + cut.cut_direction.z * 400.0f, 0.0f);
    EXPECT_FLOAT_EQ(std::fabs(cut.cut_direction.x), 400.0f);
}

TEST_F(FreelanceTest, DefenderOnTheBasketLineCountsOnlyAfterASecondAndAHalf) {
    world.MatchUp(1);
    // The defender stands between the cutter and the basket.
    world.Place(cutter, 0.0f, basket - 300.0f);
    world.Place(world.Defender(1), 50.0f, basket - 150.0f);
    BHV_CUTTOBASKET cut(cutter, nullptr, 1);
    EXPECT_EQ(cut.IsDefenderTrailing(cutter), 0);
    world.SetTime(101.5);
    EXPECT_EQ(cut.IsDefenderTrailing(cutter), 1);
    BHV_CUTTOBASKET plain(cutter, nullptr, 0);
    world.SetTime(105.0);
    EXPECT_EQ(plain.IsDefenderTrailing(cutter), 0);
}

TEST_F(FreelanceTest, BallHandlerComesOffAScreenSetOnHisDefender) {
    AI_PLAYER* handler = world.Attacker(0);
    world.MatchUp(0);
    world.Place(handler, 0.0f, basket - 800.0f);
    world.Place(world.Defender(0), 0.0f, basket - 700.0f);
    EXPECT_EQ(Freelance_TryUseBallScreen(handler), 0);
    // Screen beside the defender, facing him.
    const KZVECTOR4 screen{100.0f, 0.0f, basket - 700.0f, 1.0f};
    Mvs_SetScreenPosition(world.Attacker(2), &screen, 49152);
    EXPECT_EQ(Freelance_TryUseBallScreen(handler), 1);
    EXPECT_TRUE(Bhv_IsActorTopBehaviour(handler, Bhv_IsUseBallScreen));
}

TEST_F(FreelanceTest, OffenseTests) {
    const KZVECTOR4 position{0, 0, 0, 1};
    const KZVECTOR4 target{0, 0, 100, 1};
    const KZVECTOR4 along{0, 0, 1, 0};
    EXPECT_FALSE(Offense_HasArrived(position, target, along, 50.0f, 20.0f));
    EXPECT_TRUE(Offense_HasArrived(KZVECTOR4{0, 0, 90, 1}, target, along, 50.0f, 20.0f));
    EXPECT_FALSE(Offense_HasArrived(KZVECTOR4{0, 0, 75, 1}, target, along, 50.0f, 20.0f));
    EXPECT_TRUE(Offense_HasArrived(KZVECTOR4{0, 0, 75, 1}, target, KZVECTOR4{0, 0, 0, 0}, 50.0f, 20.0f));
    world.Place(cutter, 0.0f, 0.0f);
    world.Place(world.Attacker(2), 0.0f, -10.0f);
    EXPECT_TRUE(Offense_IsBehindHeading(cutter, world.Attacker(2), 0));
    EXPECT_FALSE(Offense_IsBehindHeading(cutter, nullptr, 0));
    EXPECT_TRUE(Offense_IsWingRunnerCandidate(world.Attacker(0)));
    CON_COMMAND& command = cutter->controller->input;
    command.inputFlags = 0x100u;
    Offense_SetFacingCommand(cutter, 2, target);
    EXPECT_EQ(command.stickDirection, 0u);
    EXPECT_EQ(command.stickSpeed, 1.0f);
    EXPECT_TRUE(command.inputFlags & CON_COMMAND_SPRINT);
    Offense_SetFacingCommand(cutter, 4, target);
    EXPECT_FALSE(command.inputFlags & 0x100u);
}

}  // namespace
