#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/bhv_ball_handler.h"
#include "basketball/ai/bhv_defense_classes.h"
#include "basketball/ai/bhv_defense_test_scene.h"
#include "basketball/ai/bhv_freethrow.h"
#include "basketball/ai/bhv_rebound.h"
#include "basketball/ai/possession_services.h"
#include "basketball/ai/teamai_utility.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"

namespace {

constexpr float kBasketZ = 1272.54f;

float FloorDistance(const KZVECTOR4& a, const KZVECTOR4& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Team 0 attacks the basket at +z; team 1 defends it.
class ReboundRoleTest : public ::testing::Test {
protected:
    ReboundRoleTest() {
        AI_ResetBoxOutRefresh();
        AI_ClearReboundRoles();
        FreeThrowBehaviours_Reset();
        GameFlow_GetState()->defense = AI_GetTeam(1);
    }
    ~ReboundRoleTest() override {
        AI_ResetBoxOutRefresh();
        AI_ClearReboundRoles();
        FreeThrowBehaviours_Reset();
        AI_SetTeamCrashTendency(0.5f);
        GameType_SetRuleFlag(5, 0);
        GameFlow_GetState()->free_throw_flag = 0;
        GameFlow_GetState()->defense = nullptr;
    }
    KZVECTOR4 basket{0, 0, kBasketZ, 1};
    BHV_DEFENSE_TEST_SCENE scene;
};

TEST_F(ReboundRoleTest, TheBoxOutSpotKeepsTheDefenderInsideHisBand) {
    struct CASE {
        const char* name;
        float man_distance;
        float spot_distance;
        float radius;
    };
    const CASE cases[] = {
        {"far man: the upper bound", 600.0f, 335.28f, 45.72f},
        {"near man: the lower bound, not 70", 100.0f, 152.4f, 45.72f},
        {"man inside the band: held against him", 250.0f, 220.0f, 3.048f},
    };
    for (const CASE& c : cases) {
        const KZVECTOR4 man{0, 0, kBasketZ - c.man_distance, 1};
        const REBOUND_BOXOUT_SPOT spot = Rebound_GetBoxOutSpot(man, 30.0f, basket, 152.4f, 335.28f, basket);
        EXPECT_NEAR(FloorDistance(spot.spot, basket), c.spot_distance, 1e-2) << c.name;
        EXPECT_NEAR(spot.spot.x, 0.0f, 1e-3) << c.name << ": on the line to the man";
        EXPECT_LT(spot.spot.z, kBasketZ) << c.name;
        EXPECT_FLOAT_EQ(spot.radius, c.radius) << c.name;
    }
}

TEST_F(ReboundRoleTest, AManStandingOnTheCentreStillGivesAFiniteSpotOnTheCourtSide) {
    const KZVECTOR4 landing{0, 0, kBasketZ - 200.0f, 1};
    const REBOUND_BOXOUT_SPOT spot = Rebound_GetBoxOutSpot(landing, 30.0f, landing, 106.68f, 300.0f, basket);
    ASSERT_TRUE(std::isfinite(spot.spot.x) && std::isfinite(spot.spot.z));
    EXPECT_NEAR(spot.spot.z, kBasketZ - 200.0f - 106.68f, 1e-2) << "out from the basket through the centre";
}

TEST_F(ReboundRoleTest, TheSpotNeverLiesBehindTheBackboardPlane) {
    const KZVECTOR4 man{0, 0, kBasketZ + 150.0f, 1};
    const REBOUND_BOXOUT_SPOT spot = Rebound_GetBoxOutSpot(man, 30.0f, basket, 152.4f, 335.28f, basket);
    EXPECT_LE(spot.spot.z, 1432.56f - 121.92f + 1e-3f);
}

TEST_F(ReboundRoleTest, AFarManWithADefenderBetweenHimAndTheBasketScoresOnlyOnTheAngle) {
    AI_QBL_ACTOR* defender = scene.Defender(0);
    AI_QBL_ACTOR* attacker = scene.Attacker(0);
    scene.Place(attacker, 0, kBasketZ - 1000.0f);
    scene.Place(defender, 0, kBasketZ - 300.0f);
    EXPECT_NEAR(Rebound_GetPairScore(defender, attacker), 0.2575f, 1e-4);
}

TEST_F(ReboundRoleTest, EqualDefendersTakeAttackersInTeamOrderNearestToTheBasketFirst) {
    for (int i = 0; i < 5; ++i) {
        scene.Place(scene.Attacker(i), -600.0f + 300.0f * static_cast<float>(i), 200.0f);
        scene.Place(scene.Defender(i), 2000.0f, 0.0f);
    }
    scene.Place(scene.Attacker(2), 0.0f, kBasketZ - 200.0f);
    scene.Place(scene.Attacker(4), 0.0f, kBasketZ - 400.0f);
    AI_UpdateBoxOutTargets();
    EXPECT_EQ(Bhv_GetBoxOutTarget(scene.Defender(0)->position_slot), scene.Attacker(2));
    EXPECT_EQ(Bhv_GetBoxOutTarget(scene.Defender(1)->position_slot), scene.Attacker(4));
}

TEST_F(ReboundRoleTest, OnAFreeThrowTheLanePlayersPairAcrossTheLane) {
    GameFlow_GetState()->free_throw_flag = 1;
    FreeThrow_PushLane(scene.Defender(0), 1, KZVECTOR4{0, 0, 0, 1}, 0);
    FreeThrow_PushLane(scene.Attacker(3), 5, KZVECTOR4{0, 0, 0, 1}, 0);
    FreeThrow_PushLane(scene.Defender(1), 2, KZVECTOR4{0, 0, 0, 1}, 0);
    FreeThrow_PushLane(scene.Attacker(4), 6, KZVECTOR4{0, 0, 0, 1}, 0);
    // Distances would pair them the other way round.
    scene.Place(scene.Defender(0), 100, kBasketZ - 100);
    scene.Place(scene.Attacker(4), 110, kBasketZ - 100);
    scene.Place(scene.Defender(1), -100, kBasketZ - 100);
    scene.Place(scene.Attacker(3), -110, kBasketZ - 100);
    AI_UpdateBoxOutTargets();
    EXPECT_EQ(Bhv_GetBoxOutTarget(scene.Defender(0)->position_slot), scene.Attacker(3));
    EXPECT_EQ(Bhv_GetBoxOutTarget(scene.Defender(1)->position_slot), scene.Attacker(4));
}

TEST_F(ReboundRoleTest, AThirdChaserGoesOnlyWhenNearestAndThenTheFarthestStops) {
    const KZVECTOR4 landing{0, 0, kBasketZ - 150.0f, 1};
    AI_QBL_ACTOR* first = scene.Attacker(0);
    AI_QBL_ACTOR* second = scene.Attacker(1);
    for (AI_QBL_ACTOR* chaser : {first, second}) {
        ASSERT_EQ(Bhv_PushCrashBoards(chaser, 0, 0, 1), 1);
        Bhv_GetTopAs<BHV_CRASHBOARDS>(chaser)->go_for_ball = 1;
    }
    scene.Place(first, 0, kBasketZ - 300.0f);
    scene.Place(second, 0, kBasketZ - 500.0f);
    AI_QBL_ACTOR* third = scene.Attacker(2);
    scene.Place(third, 0, kBasketZ - 400.0f);
    EXPECT_EQ(AI_ShouldGoForRebound(third, nullptr, landing, 2), 0) << "not nearer than the first";
    EXPECT_EQ(Bhv_GetTopAs<BHV_CRASHBOARDS>(second)->go_for_ball, 1);
    scene.Place(third, 0, kBasketZ - 200.0f);
    EXPECT_EQ(AI_ShouldGoForRebound(third, nullptr, landing, 2), 1);
    EXPECT_EQ(Bhv_GetTopAs<BHV_CRASHBOARDS>(second)->go_for_ball, 0) << "the farthest stops";
    EXPECT_EQ(Bhv_GetTopAs<BHV_CRASHBOARDS>(first)->go_for_ball, 1);
}

TEST_F(ReboundRoleTest, InAHalfCourtGameEveryShooterTeamPlayerCrashesSoftly) {
    GameType_SetRuleFlag(5, 1);
    AI_AssignReboundRoles(AI_GetTeam(0));
    for (int slot = 1; slot <= 5; ++slot) EXPECT_EQ(AI_GetReboundRole(slot), AI_REBOUND_ROLE_CRASH_SOFT) << slot;
}

TEST_F(ReboundRoleTest, ThreeSafetiesAreSpreadByTheirXAcrossTheCourt) {
    AI_SetTeamCrashTendency(0.1f);  // the row of 3 safeties, 2 crashers
    for (int i = 0; i < 5; ++i) scene.Place(scene.Attacker(i), 0, kBasketZ - 100.0f);
    scene.Place(scene.Attacker(0), 300.0f, -200.0f);
    scene.Place(scene.Attacker(1), -300.0f, -300.0f);
    scene.Place(scene.Attacker(2), 0.0f, -250.0f);
    AI_AssignReboundRoles(AI_GetTeam(0));
    EXPECT_EQ(AI_GetReboundRole(scene.Attacker(1)->position_slot), 6) << "x -300: index 2";
    EXPECT_EQ(AI_GetReboundRole(scene.Attacker(2)->position_slot), 5) << "x 0: index 1";
    EXPECT_EQ(AI_GetReboundRole(scene.Attacker(0)->position_slot), 4) << "x +300: index 0";
    AI_ApplyReboundRole(scene.Attacker(1));
    BHV_GUARDBREAK* run_back = Bhv_GetTopAs<BHV_GUARDBREAK>(scene.Attacker(1));
    ASSERT_NE(run_back, nullptr);
    EXPECT_FLOAT_EQ(run_back->point.x, -240.0f);
}

TEST_F(ReboundRoleTest, PlayersNearTheBasketCrashAndTheRestWalkBack) {
    AI_SetTeamCrashTendency(0.5f);  // 3 crashers, 1 safety
    for (int i = 0; i < 5; ++i) scene.Place(scene.Attacker(i), -400.0f + 200.0f * i, kBasketZ - 100.0f);
    scene.Place(scene.Attacker(4), 0, -600.0f);
    AI_AssignReboundRoles(AI_GetTeam(0));
    EXPECT_EQ(AI_GetReboundRole(scene.Attacker(4)->position_slot), 5) << "the deepest back is the safety";
    int crashers = 0;
    for (int i = 0; i < 4; ++i) crashers += AI_GetReboundRole(scene.Attacker(i)->position_slot) == 1 ? 1 : 0;
    EXPECT_EQ(crashers, 3) << "at most the row's three crash";
}

TEST_F(ReboundRoleTest, RoleCodesOfTheLowSlotsShareTheFirstEntry) {
    AI_SetReboundRole(1, 3);
    EXPECT_EQ(AI_GetReboundRole(0), 3);
    AI_SetReboundRole(5, 2);
    EXPECT_EQ(AI_GetReboundRole(7), 2);
}

TEST_F(ReboundRoleTest, TheBoxOutEndClearsTheInputAndSavesTheCommand) {
    AI_QBL_ACTOR* defender = scene.Defender(0);
    ASSERT_EQ(Bhv_PushReboundBoxOut(defender), 1);
    defender->controller->input.inputFlags |= BHV_BOXOUT_COMMAND_FLAG;
    Bhv_PopTopBehaviour(defender);
    EXPECT_EQ(defender->controller->input.inputFlags & BHV_BOXOUT_COMMAND_FLAG, 0u);
    EXPECT_EQ(Bhv_GetStack(defender)->saved_command.inputFlags & BHV_BOXOUT_COMMAND_FLAG, 0u);
}

TEST_F(ReboundRoleTest, ABoxOutEndsWhenAPlayerHoldsTheBallWithoutShooting) {
    AI_QBL_ACTOR* defender = scene.Defender(0);
    ASSERT_EQ(Bhv_PushReboundBoxOut(defender), 1);
    Bhv_SetBoxOutLatch(0);
    scene.scene.ball->state = AIBALL_STATE_HELD;
    scene.scene.ball->holder = scene.Attacker(0);
    EXPECT_EQ(Bhv_GetTopAs<BHV_REBOUNDBOXOUT>(defender)->Update(defender) & BHV_RESULT_FINISHED, BHV_RESULT_FINISHED);
    scene.scene.ball->holder = nullptr;
}

}  // namespace
