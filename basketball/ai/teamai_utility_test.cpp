#include <gtest/gtest.h>

#include "basketball/ai/bhv_defense_classes.h"
#include "basketball/ai/bhv_defense_test_scene.h"
#include "basketball/ai/bhv_rebound.h"
#include "basketball/ai/teamai_utility.h"

namespace {

class TeamUtilityTest : public ::testing::Test {
protected:
    ~TeamUtilityTest() override { AI_ClearReboundRoles(); }
    BHV_DEFENSE_TEST_SCENE scene;
};

TEST_F(TeamUtilityTest, EachRoleGivesItsBehaviour) {
    struct CASE {
        int32_t role;
        BHV_PREDICATE top;
    };
    const CASE cases[] = {{1, Bhv_IsClass<BHV_CRASHBOARDS>}, {2, Bhv_IsClass<BHV_CRASHBOARDS>},
                          {3, Bhv_IsWalkBack},               {4, Bhv_IsGuardBreak},
                          {5, Bhv_IsGuardBreak},             {6, Bhv_IsGuardBreak}};
    AI_QBL_ACTOR* player = scene.Attacker(2);
    for (const CASE& c : cases) {
        AI_SetReboundRole(scene.scene.players[4]->position_slot, c.role);
        AI_ApplyReboundRole(player);
        EXPECT_TRUE(Bhv_IsActorTopBehaviour(player, c.top)) << c.role;
        Bhv_PopBehavioursTo(player, 0);
    }
    AI_SetReboundRole(scene.scene.players[4]->position_slot, 1);
    AI_ApplyReboundRole(player);
    EXPECT_FLOAT_EQ(Bhv_GetTopAs<BHV_CRASHBOARDS>(player)->keep_distance, 167.64f) << "the hard crash holds close";
}

TEST_F(TeamUtilityTest, RoleZeroLeavesThePlayerAlone) {
    AI_QBL_ACTOR* player = scene.Attacker(2);
    Bhv_PushWalkBack(player);
    AI_ApplyReboundRole(player);
    EXPECT_TRUE(Bhv_IsActorTopBehaviour(player, Bhv_IsWalkBack));
}

TEST_F(TeamUtilityTest, TheComparatorPutsTheNearerFirstAndNobodyLast) {
    scene.scene.ball->AttachToPlayer(scene.Attacker(0));
    scene.Place(scene.Attacker(0), 0, 0);
    scene.Place(scene.Defender(0), 0, 100);
    scene.Place(scene.Defender(1), 0, 300);
    EXPECT_EQ(AI_CompareDistanceToBallHandler(scene.Defender(0), scene.Defender(1)), 1);
    EXPECT_EQ(AI_CompareDistanceToBallHandler(scene.Defender(1), scene.Defender(0)), -1);
    EXPECT_EQ(AI_CompareDistanceToBallHandler(nullptr, scene.Defender(0)), 1);
    EXPECT_EQ(AI_CompareDistanceToBallHandler(scene.Defender(0), nullptr), -1);
    EXPECT_EQ(AI_CompareDistanceToBallHandler(nullptr, nullptr), 0);
    scene.scene.ball->DetachPropFromActor();
}

TEST_F(TeamUtilityTest, NoBallSaverWhileTheBallStaysInTheCourt) {
    PhysicsBody_SetState(&scene.scene.ball->body, PHYSICS_BODY_STATE{{761.9f, 12, 0, 1}, {0, 0, 0, 1}, {}, {}});
    scene.scene.ball->state = AIBALL_STATE_AT_REST;
    EXPECT_EQ(AiTeam_ChooseBallSaver(AI_GetTeam(0)), nullptr);
}

TEST_F(TeamUtilityTest, TheFirstClaimantFoulsUntilANearerOneClaims) {
    scene.scene.ball->AttachToPlayer(scene.Attacker(0));
    scene.Place(scene.Attacker(0), 0, 0);
    scene.Place(scene.Defender(0), 0, 400);
    scene.Place(scene.Defender(1), 0, 100);
    scene.Place(scene.Defender(2), 0, 600);
    EXPECT_EQ(AiTeam_ClaimFouler(scene.Defender(0)), 1);
    EXPECT_EQ(AiTeam_ClaimFouler(scene.Defender(2)), 0) << "farther than the fouler";
    EXPECT_EQ(AiTeam_ClaimFouler(scene.Defender(1)), 1) << "nearer: he takes over";
    scene.scene.ball->DetachPropFromActor();
    AiTeam_ResetForPossessionChange(AI_GetTeam(1));
}

TEST_F(TeamUtilityTest, TheBreakAwayIgnoresAnAiDefender) {
    AI_TryBreakAwayFromUserDefender();
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(Bhv_IsActorTopBehaviour(scene.Attacker(i), Bhv_IsGuardBreak)) << i;
}

}  // namespace
