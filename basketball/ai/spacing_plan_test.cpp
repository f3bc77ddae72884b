#include "basketball/ai/spacing_plan.h"

#include <gtest/gtest.h>

#include "basketball/ai/bhv_actor_data.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/courtspots.h"
#include "basketball/ai/teamai_test_scene.h"

namespace {

class SpacingPlan : public ::testing::Test {
protected:
    SpacingPlan() {
        SpacingPlan_Reset(&plan_);
        for (int32_t n = 0; n < 5; ++n) world_.Place(world_.Attacker(n), -600.0f + 300.0f * n, 900.0f);
    }
    ~SpacingPlan() override { *Formation_GetMoveDoneFlag() = false; }
    TEAMAI_TEST_SCENE world_;
    SPACING_PLAN plan_{};
};

TEST_F(SpacingPlan, AResetNeverOffersTheFirstSixSpots) {
    EXPECT_EQ(plan_.free_mask & 0x3fu, 0u);
    EXPECT_EQ(plan_.second_mask & 0x3fu, 0u);
    EXPECT_EQ(plan_.assigned_mask, 0u);
    SpacingPlan_AssignRemaining(&plan_, AI_GetTeam(0));
    for (int32_t slot = 1; slot <= 5; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_GE(plan_.spots[slot - 1], 6);
    }
    EXPECT_EQ(plan_.assigned_mask, 0x1fu);
}

TEST_F(SpacingPlan, AfterThreeRightSideSpotsNoRightSideSpotIsFree) {
    SpacingPlan_AssignSpot(&plan_, world_.Attacker(0), 13, false);
    SpacingPlan_AssignSpot(&plan_, world_.Attacker(1), 16, false);
    EXPECT_NE(plan_.free_mask & COURT_SPOTS_RIGHT, 0u);
    SpacingPlan_AssignSpot(&plan_, world_.Attacker(2), 7, false);
    EXPECT_EQ(plan_.right_count, 3);
    EXPECT_EQ(plan_.free_mask & COURT_SPOTS_RIGHT, 0u);
    SpacingPlan_AssignRemaining(&plan_, AI_GetTeam(0));
    for (int32_t slot = 4; slot <= 5; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ((COURT_SPOTS_RIGHT >> plan_.spots[slot - 1]) & 1u, 0u);
    }
}

TEST_F(SpacingPlan, AWideSpotTakesItsWideNeighboursFromBothMasks) {
    SpacingPlan_AssignSpot(&plan_, world_.Attacker(0), 20, true);
    EXPECT_EQ(plan_.free_mask & SpacingPlan_GetWideNeighbours(20), 0u);
    EXPECT_EQ(plan_.second_mask & SpacingPlan_GetWideNeighbours(20), 0u);
    SPACING_PLAN narrow{};
    SpacingPlan_Reset(&narrow);
    SpacingPlan_AssignSpot(&narrow, world_.Attacker(0), 20, false);
    EXPECT_EQ(narrow.second_mask, 0xffffffc0u & ~(1u << 20));
    EXPECT_NE(narrow.second_mask & (1u << 7), 0u);  // a wide neighbour stays a second choice
}

TEST_F(SpacingPlan, APostPlayerTwoMetresRightPostsUpRightAndThePasserTakesTheRightWing) {
    AI_PLAYER* passer = world_.Attacker(0);
    AI_PLAYER* post = world_.Attacker(4);
    world_.Place(post, 200.0f, 1100.0f);
    int32_t requested = 0;
    SpacingPlan_SetUpPostEntry(&plan_, AI_GetTeam(0), passer, post, &requested);
    EXPECT_EQ(plan_.spots[4], 22);
    EXPECT_EQ(plan_.spots[0], 9);
    EXPECT_EQ(requested, 9);
    EXPECT_EQ(plan_.assigned_mask, 0x1fu);
    EXPECT_EQ(plan_.free_mask & (1u << 15), 0u);
}

TEST_F(SpacingPlan, TheFormationMovesOnlyPlayersFarFromTheirPoint) {
    AI_PLAYER* near = world_.Attacker(0);
    AI_PLAYER* far = world_.Attacker(1);
    KZVECTOR4 points[5];
    for (int32_t n = 0; n < 5; ++n) points[n] = world_.Attacker(n)->position;
    points[0].z += 40.0f;
    points[1].z += 300.0f;
    const int32_t near_depth = Bhv_GetStack(near)->depth;
    const int32_t far_depth = Bhv_GetStack(far)->depth;
    Formation_MoveTeamTo(nullptr, points, near, false);
    EXPECT_EQ(Bhv_GetStack(near)->depth, near_depth);
    EXPECT_EQ(Bhv_GetStack(far)->depth, far_depth + 1);
    EXPECT_TRUE(*Formation_GetMoveDoneFlag());
}

TEST_F(SpacingPlan, TheBallHandlerDecidesTheMirrorAndTheMajorityOtherwise) {
    KZVECTOR4 points[5];
    for (int32_t n = 0; n < 5; ++n) points[n] = KZVECTOR4{-world_.Attacker(n)->position.x, 0, 900, 1};
    // Slot 3 stands at x = 0: he does not count.
    EXPECT_TRUE(Formation_ShouldMirror(points));
    points[0].x = -points[0].x;
    points[1].x = -points[1].x;
    EXPECT_FALSE(Formation_ShouldMirror(points));  // two the same side, two across
    world_.GiveBall(world_.Attacker(3));
    EXPECT_TRUE(Formation_ShouldMirror(points));
    FORMATION_SET set{};
    Formation_MoveTeamTo(&set, points, world_.Attacker(3), true);
    EXPECT_EQ(set.actors[0], world_.Attacker(3));
    EXPECT_EQ(set.moved, 1);
    EXPECT_FLOAT_EQ(set.targets[0].point.x, -points[3].x);
    EXPECT_FLOAT_EQ(set.scales[1], 1.0f);
}

}  // namespace
