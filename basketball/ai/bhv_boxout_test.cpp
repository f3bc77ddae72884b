#include "basketball/ai/bhv_boxout.h"

#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/bhv_defense_classes.h"
#include "basketball/ai/bhv_defense_test_scene.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/defense_action_services.h"
#include "basketball/ai/defense_target.h"
#include "basketball/ai/mvs_shot_queries.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

class BoxOutTest : public ::testing::Test {
protected:
    void TearDown() override {
        Mvs_SetBallExposure(0.0f);
        GameFlow_SetLiveBallPhase(false);
        Ball_SetImmediateReboundFlag(false);
        AI_SetBodyUpPartner(defender, nullptr);
        MvsShotQueries_SetShooting(nullptr, nullptr);
    }

    // The defender between the basket and his opponent at distance c, the
    // opponent `angle` (16-bit) off the line from the basket through him.
    void PlaceBoxOut(float c, int32_t angle) {
        const float basket = CourtGeometry_Get()->BasketZ;
        world.Place(defender, 0.0f, basket - 300.0f);
        const KZVECTOR4 unit = Defense_HeadingToUnit(static_cast<uint32_t>(32768 + angle) & 0xFFFFu);
        world.Place(opponent, unit.x * c, basket - 300.0f + unit.z * c);
    }

    BHV_DEFENSE_TEST_SCENE world;
    AI_PLAYER* defender = world.Defender(0);
    AI_PLAYER* opponent = world.Attacker(0);
};

TEST_F(BoxOutTest, ConeNarrowsWithDistanceAndOpensWhenEngaged) {
    EXPECT_EQ(Rebound_GetBoxOutHalfAngle(152.4f, 0), 16384);
    EXPECT_EQ(Rebound_GetBoxOutHalfAngle(243.84f, 0), 10923);
    EXPECT_EQ(Rebound_GetBoxOutHalfAngle(100.0f, 1), 19115);
    // Below 4 ft he boxes out whatever the angle; at exactly 4 ft the cone counts.
    PlaceBoxOut(121.0f, 30000);
    EXPECT_EQ(Rebound_IsBoxingOut(defender, opponent, 0), 1);
    PlaceBoxOut(121.92f, 30000);
    EXPECT_EQ(Rebound_IsBoxingOut(defender, opponent, 0), 0);
    PlaceBoxOut(121.92f, 16000);
    EXPECT_EQ(Rebound_IsBoxingOut(defender, opponent, 0), 1);
}

TEST_F(BoxOutTest, NineFeetNeedsTheEngagedFlag) {
    PlaceBoxOut(274.32f, 15000);
    EXPECT_EQ(Rebound_IsBoxingOut(defender, opponent, 0), 0);
    defender->controller->input.inputFlags |= BHV_BOXOUT_COMMAND_FLAG;
    EXPECT_EQ(Rebound_IsBoxingOut(defender, opponent, 0), 1);
    PlaceBoxOut(274.32f, 20000);
    EXPECT_EQ(Rebound_IsBoxingOut(defender, opponent, 0), 0);
    PlaceBoxOut(310.0f, 0);
    EXPECT_EQ(Rebound_IsBoxingOut(defender, opponent, 0), 0);
}

TEST_F(BoxOutTest, BoxOutFlagFollowsTheStickAndTheCrash) {
    BHV_REBOUNDBOXOUT boxout(defender);
    CON_COMMAND& command = defender->controller->input;
    PlaceBoxOut(100.0f, 0);
    command.stickSpeed = 1.0f;
    boxout.UpdateBoxOutFlag(defender, world.scene.ball, opponent);
    EXPECT_TRUE(command.inputFlags & BHV_BOXOUT_COMMAND_FLAG);
    boxout.crash = 1;
    boxout.UpdateBoxOutFlag(defender, world.scene.ball, opponent);
    EXPECT_FALSE(command.inputFlags & BHV_BOXOUT_COMMAND_FLAG);
    command.stickSpeed = 0.9f;
    boxout.UpdateBoxOutFlag(defender, world.scene.ball, opponent);
    EXPECT_TRUE(command.inputFlags & BHV_BOXOUT_COMMAND_FLAG);
    Ball_SetImmediateReboundFlag(true);
    boxout.UpdateBoxOutFlag(defender, world.scene.ball, opponent);
    EXPECT_FALSE(command.inputFlags & BHV_BOXOUT_COMMAND_FLAG);
}

TEST_F(BoxOutTest, BoxOutDistanceIsDrawnBetweenFiveAndElevenFeet) {
    world.Place(defender, 0.0f, 0.0f);
    for (int32_t i = 0; i < 20; ++i) {
        const float distance = BHV_REBOUNDBOXOUT(defender).boxout_distance;
        EXPECT_GE(distance, 152.4f);
        EXPECT_LT(distance, 335.28f);
    }
    world.Place(defender, 0.0f, CourtGeometry_Get()->BasketZ - 100.0f);
    EXPECT_NEAR(BHV_REBOUNDBOXOUT(defender).boxout_distance, 100.0f, 0.01f);
}

TEST_F(BoxOutTest, PushBoxOutReplacesTheRunningOneAndClearsTheLatchOnlyForANewOne) {
    EXPECT_EQ(Bhv_PushReboundBoxOut(opponent), 0);
    Bhv_SetBoxOutLatch(1);
    ASSERT_EQ(Bhv_PushReboundBoxOut(defender), 1);
    EXPECT_EQ(Bhv_GetBoxOutLatch(), 0);
    Bhv_PushWalkBack(defender);
    Bhv_SetBoxOutLatch(1);
    ASSERT_EQ(Bhv_PushReboundBoxOut(defender), 1);
    EXPECT_EQ(Bhv_GetBoxOutLatch(), 1);
    EXPECT_EQ(Bhv_GetStack(defender)->depth, 2);
    EXPECT_TRUE(Bhv_IsActorTopBehaviour(defender, Bhv_IsWalkBack));
    Bhv_SetBoxOutTarget(defender->position_slot, opponent);
    Bhv_SetBoxOutTarget(3, opponent);
    Bhv_ClearBoxOutTarget(opponent);
    EXPECT_EQ(Bhv_GetBoxOutTarget(defender->position_slot), nullptr);
    EXPECT_EQ(Bhv_GetBoxOutTarget(3), nullptr);
}

struct StealChanceCase {
    float skill;
    float exposure;
    float chance;
};

TEST_F(BoxOutTest, StealChanceRunsFromThirtyPercentToTheExposure) {
    const StealChanceCase cases[] = {
        {0.25f, 1.0f, 0.3f}, {0.1f, -1.0f, 0.3f}, {0.0f, 0.8f, 0.3f},
        {0.99f, 1.0f, 1.0f}, {0.99f, -1.0f, 0.0f}, {0.62f, 1.0f, 0.65f},
    };
    for (const StealChanceCase& c : cases) {
        defender->attribute_cache[23] = c.skill;
        Mvs_SetBallExposure(c.exposure);
        EXPECT_NEAR(Steal_GetSuccessChance(defender, opponent), c.chance, 1e-4f) << c.skill << " " << c.exposure;
    }
    EXPECT_EQ(Steal_RollSuccess(defender, opponent, 4), 0);
    defender->attribute_cache[23] = 0.25f;
    Mvs_SetBallExposure(1.0f);
    int32_t successes = 0;
    for (int32_t i = 0; i < 2000; ++i) successes += Steal_RollSuccess(defender, opponent, 0);
    EXPECT_NEAR(successes / 2000.0, 0.3, 0.05);
}

TEST_F(BoxOutTest, StealOnAShooterNeedsKindThreeAndAShooterInFront) {
    const float basket = CourtGeometry_Get()->BasketZ;
    world.Place(opponent, 0.0f, basket - 500.0f);
    world.Place(defender, 0.0f, basket - 400.0f);
    defender->direction = 32768;
    EXPECT_EQ(Steal_IsTargetInFront(defender, opponent), 1);
    const MVS_SHOT_DATA shot{1, 0};
    MvsShotQueries_SetShooting(opponent, &shot);
    EXPECT_EQ(Bhv_PushSteal(defender, opponent, 0), 0);
    defender->direction = 0;
    EXPECT_EQ(Bhv_PushSteal(defender, opponent, 3), 0);
    defender->direction = 32768;
    EXPECT_EQ(Bhv_PushSteal(defender, opponent, 3), 1);
    EXPECT_EQ(Bhv_PushSteal(defender, opponent, 3), 0);
    MvsShotQueries_SetShooting(nullptr, nullptr);
    world.Place(opponent, 0.0f, basket - 600.0f);
    Bhv_PopBehavioursTo(defender, 0);
    EXPECT_EQ(Bhv_PushSteal(defender, opponent, 0), 0);
}

TEST_F(BoxOutTest, StealPassRefusesASecondAndPlacesItsInterceptPoint) {
    const KZVECTOR4 point{0.0f, 50.0f, 1000.0f, 1.0f};
    EXPECT_EQ(Bhv_PushStealPass(defender, opponent, point, 0), 0);
    GameFlow_SetLiveBallPhase(true);
    ASSERT_EQ(Bhv_PushStealPass(defender, opponent, point, 0), 1);
    EXPECT_EQ(Bhv_PushStealPass(defender, opponent, point, 0), 0);
    // 457.2 cm from the pass start: 60.96 cm short of the point.
    Bhv_SetStealPassPoint(defender, point, KZVECTOR4{0.0f, 0.0f, 1000.0f - 457.2f, 1.0f});
    BHV_STEALPASS* steal = KZ_Cast<BHV_STEALPASS>(Bhv_GetTopBehaviour(Bhv_GetStack(defender)).Get());
    ASSERT_NE(steal, nullptr);
    EXPECT_NEAR(steal->point.z, 1000.0f - 60.96f, 0.01f);
    EXPECT_EQ(steal->point.y, 0.0f);
    Bhv_SetStealPassPoint(defender, point, point);
    EXPECT_EQ(steal->point.z, 1000.0f);
}

TEST_F(BoxOutTest, GuardBreakPointsTurnWithTheAttackAndFoulsSetTheController) {
    // Team 1 attacks -z.
    EXPECT_FLOAT_EQ(Bhv_GetGuardBreakPoint(defender, 0).z, -409.0f);
    EXPECT_FLOAT_EQ(Bhv_GetGuardBreakPoint(defender, 2).x, -240.0f);
    EXPECT_FLOAT_EQ(Bhv_GetGuardBreakPoint(opponent, 1).z, 263.0f);
    EXPECT_EQ(Bhv_PushIntentionalFoul(defender), 0);
}

TEST_F(BoxOutTest, ReactionDelayStaysWithinItsJitter) {
    defender->attribute_cache[18] = 0.5f;
    for (int32_t i = 0; i < 20; ++i) {
        const float ordinary = Rebound_GetDefenderReactionDelay(defender, world.scene.ball);
        EXPECT_GE(ordinary, 0.0f);
        EXPECT_LE(ordinary, 0.3f);
    }
    Ball_SetImmediateReboundFlag(true);
    defender->attribute_cache[18] = 0.99f;
    for (int32_t i = 0; i < 20; ++i) EXPECT_LE(std::fabs(Rebound_GetDefenderReactionDelay(defender, world.scene.ball)), 0.2f);
}

TEST_F(BoxOutTest, BodyUpDefenderSteersAwayFromHisPartner) {
    EXPECT_EQ(Defense_SteerAwayFromBodyUp(defender, nullptr), 0);
    MvsStateTypes_Set(defender, 3);
    AI_SetBodyUpPartner(defender, opponent);
    world.Place(defender, 0.0f, 0.0f);
    world.Place(opponent, 0.0f, 100.0f);
    EXPECT_EQ(Defense_SteerAwayFromBodyUp(defender, opponent), 0);
    EXPECT_EQ(Defense_SteerAwayFromBodyUp(defender, nullptr), 1);
    EXPECT_EQ(defender->controller->input.stickDirection, 32768u);
    EXPECT_EQ(defender->controller->input.stickSpeed, 1.0f);
}

TEST_F(BoxOutTest, MoveSpeedFactorTakesTheSmallerOfTurnAndBallCurves) {
    const float basket = CourtGeometry_Get()->BasketZ;
    world.Place(defender, 0.0f, basket - 300.0f);
    PhysicsBody_SetState(&world.scene.ball->body,
                         PHYSICS_BODY_STATE{{0, 0, basket - 500.0f, 1}, {0, 0, 0, 1}, {}, {}});
    // Toward the basket, ball near: the turn curve 1.25 (1.5 flagged) wins over 1.25.
    EXPECT_FLOAT_EQ(Defense_GetMoveSpeedFactor(defender, KZVECTOR4{0, 0, basket, 1}, 0), 1.25f);
    EXPECT_FLOAT_EQ(Defense_GetMoveSpeedFactor(defender, KZVECTOR4{0, 0, 0, 1}, 0), 0.83f);
    PhysicsBody_SetState(&world.scene.ball->body, PHYSICS_BODY_STATE{{0, 0, basket - 2438.4f, 1}, {0, 0, 0, 1}, {}, {}});
    EXPECT_FLOAT_EQ(Defense_GetMoveSpeedFactor(defender, KZVECTOR4{0, 0, basket, 1}, 1), 0.8f);
}

}  // namespace
