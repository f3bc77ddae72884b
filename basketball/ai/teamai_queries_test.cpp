// The team AI's small shared rules: strong side, approach limit, spacing,
// reaction delays by mode, the switch cost, throwing ahead and block
// arming.
#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include "basketball/ai/ai_world.h"
#include "basketball/ai/bhv_defense_classes.h"
#include "basketball/ai/bhv_defense_test_scene.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/matchup_switch.h"
#include "basketball/ai/teamai_queries.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

class TeamAiQueriesTest : public ::testing::Test {
protected:
    TeamAiQueriesTest() {
        for (int32_t n = 0; n < 5; ++n) {
            world.Place(world.Attacker(n), 0, -200);
            world.Place(world.Defender(n), 0, -150);
        }
    }
    BHV_DEFENSE_TEST_SCENE world;
};

TEST_F(TeamAiQueriesTest, StrongSideCountsPlayersBeyondThreeFeetOnly) {
    world.Place(world.Attacker(0), 91.44f, 0);
    world.Place(world.Attacker(1), -91.44f, 0);
    EXPECT_EQ(TeamAi_GetStrongSide(nullptr), 0.0f);
    world.Place(world.Attacker(2), 200, 0);
    EXPECT_EQ(TeamAi_GetStrongSide(nullptr), static_cast<float>(AI_GetOffenseDirection()));
    // Leaving him out balances the sides again.
    EXPECT_EQ(TeamAi_GetStrongSide(world.Attacker(2)), 0.0f);
    world.Place(world.Attacker(3), -200, 0);
    world.Place(world.Attacker(4), -300, 0);
    EXPECT_EQ(TeamAi_GetStrongSide(nullptr), -static_cast<float>(AI_GetOffenseDirection()));
}

TEST_F(TeamAiQueriesTest, LimitApproachNeverPassesTheAnchor) {
    const struct {
        float distance;
        float moved;
    } cases[] = {{30.0f, 30.0f}, {457.2f, 60.96f}, {685.8f, 68.58f}, {2000.0f, 76.2f}, {0.0f, 0.0f}};
    for (const auto& c : cases) {
        KZVECTOR4 point{c.distance, 0, 0, 1};
        TeamAi_LimitApproach(&point, KZVECTOR4{0, 0, 0, 1});
        EXPECT_NEAR(point.x, c.distance - c.moved, 1e-3f) << c.distance;
        EXPECT_GE(point.x, 0.0f);
    }
}

TEST_F(TeamAiQueriesTest, SpacingIsOpenOnlyWithRoomOnEverySide) {
    EXPECT_TRUE(TeamAi_IsSpacingOpen(90000.0f, 150000.0f, 400.0f));
    EXPECT_TRUE(TeamAi_IsSpacingOpen(155000.0f, 150000.0f, 400.0f));
    EXPECT_FALSE(TeamAi_IsSpacingOpen(100000.0f, 150000.0f, 400.0f));
    EXPECT_FALSE(TeamAi_IsSpacingOpen(90000.0f, 160000.0f, 400.0f));
    EXPECT_FALSE(TeamAi_IsSpacingOpen(90000.0f, 150000.0f, 304.8f));
}

TEST_F(TeamAiQueriesTest, ReactionModeFactorsAndModesBeyondTheTable) {
    EXPECT_FLOAT_EQ(TeamAi_GetReactionModeFactor(0), 1.0f);
    EXPECT_FLOAT_EQ(TeamAi_GetReactionModeFactor(3), 0.95f);
    EXPECT_FLOAT_EQ(TeamAi_GetReactionModeFactor(4), 0.7f);
    EXPECT_FLOAT_EQ(TeamAi_GetReactionModeFactor(6), 0.5f);
    EXPECT_FLOAT_EQ(TeamAi_GetReactionModeFactor(13), 0.5f);
    // Beyond the fourteen factors the normal pace holds, never a read past the table.
    EXPECT_FLOAT_EQ(TeamAi_GetReactionModeFactor(14), 1.0f);
    EXPECT_FLOAT_EQ(TeamAi_GetReactionModeFactor(40), 1.0f);
    EXPECT_FLOAT_EQ(TeamAi_GetReactionModeFactor(-1), 1.0f);
    const float now = static_cast<float>(AI_GetGameClock()->time);
    for (int32_t i = 0; i < 20; ++i) {
        const float quick = TeamAi_GetReactionTime(true) - now;
        const float slow = TeamAi_GetReactionTime(false) - now;
        EXPECT_GE(quick, 0.0f);
        EXPECT_LT(quick, 1.0f);
        EXPECT_GE(slow, 0.5f * TeamAi_GetReactionModeFactor(0));
        EXPECT_LT(slow, 2.0f);
    }
}

TEST_F(TeamAiQueriesTest, SwitchCostTerms) {
    SWITCH_COST_ENTRY entry{};
    entry.predictedDistance = 100.0f;
    entry.distance = 200.0f;
    entry.assignedTime = 2.0f;
    entry.mismatch = 2;
    // 120 + 60 + 0 + 60.96
    EXPECT_NEAR(Def_GetSwitchCost(&entry, 0), 240.96f, 1e-3f);
    entry.mismatch = 0;
    EXPECT_NEAR(Def_GetSwitchCost(&entry, 0), 180.0f + 304.8f, 1e-3f);
    // A previous man counts as the best likeness and is 30.48 cheaper.
    entry.isPrevious = 1;
    EXPECT_NEAR(Def_GetSwitchCost(&entry, 0), 180.0f + 60.96f - 30.48f, 1e-3f);
    entry.isPrevious = 0;
    entry.mismatch = 2;
    // The present man near the basket: -76.2; far: -106.68.
    entry.isCurrent = 1;
    entry.defenderToBasket = 200.0f;
    EXPECT_NEAR(Def_GetSwitchCost(&entry, 0), 240.96f - 76.2f, 1e-3f);
    entry.defenderToBasket = 2000.0f;
    EXPECT_NEAR(Def_GetSwitchCost(&entry, 0), 240.96f - 106.68f, 1e-3f);
    // The ball flag favours present assignments.
    EXPECT_NEAR(Def_GetSwitchCost(&entry, 1), 240.96f - 106.68f - 243.84f, 1e-3f);
    entry.isCurrent = 0;
    EXPECT_NEAR(Def_GetSwitchCost(&entry, 1), 240.96f + 243.84f, 1e-3f);
    // A fresh assignment costs up to 91.44 to leave.
    entry.assignedTime = 0.0f;
    EXPECT_NEAR(Def_GetSwitchCost(&entry, 0), 240.96f + 91.44f, 1e-3f);
    entry.assignedTime = 2.0f;
    entry.screenedNotByAttacker = 1;
    EXPECT_NEAR(Def_GetSwitchCost(&entry, 0), 240.96f + 274.32f, 1e-3f);
    entry.screenedNotByAttacker = 0;
    entry.holdActive = 1;
    EXPECT_NEAR(Def_GetSwitchCost(&entry, 0), 240.96f + 457.2f, 1e-3f);
}

TEST_F(TeamAiQueriesTest, InboundPassIsNeverThrownAheadBeyondFortyFiveFeet) {
    GameType_StartNormalGame();
    GameType_SetGameState(8);
    AI_PLAYER* passer = world.Attacker(0);
    AI_PLAYER* receiver = world.Attacker(1);
    // A finisher the lob would go to almost surely (value 0.99 after the
    // distance curve).
    receiver->attribute_cache[2] = receiver->base_attribute_cache[2] = 0.9f;
    world.Place(passer, 0, -1200);
    for (float gap : {1371.7f, 1500.0f, 2400.0f}) {
        world.Place(receiver, 0, -1200 + gap);
        for (int32_t i = 0; i < 10; ++i) EXPECT_FALSE(Pass_ShouldThrowAhead(passer, receiver, 1.0f, true, 0));
    }
    int32_t thrown = 0;
    world.Place(receiver, 0, -1200 + 1371.5f);
    for (int32_t i = 0; i < 10; ++i) thrown += Pass_ShouldThrowAhead(passer, receiver, 1.0f, true, 0) ? 1 : 0;
    EXPECT_GE(thrown, 8);
    // In live play the same long lob goes.
    GameType_SetGameState(10);
    thrown = 0;
    world.Place(receiver, 0, -1200 + 1500.0f);
    for (int32_t i = 0; i < 10; ++i) thrown += Pass_ShouldThrowAhead(passer, receiver, 1.0f, true, 0) ? 1 : 0;
    EXPECT_GE(thrown, 8);
    GameType_DestroyCurrent();
}

TEST_F(TeamAiQueriesTest, BadOutletIsAReceiverFarFromTheBasket) {
    const float basket_z = CourtGeometry_Get()->BasketZ;
    world.Place(world.Attacker(0), 0, basket_z - 1200);
    world.Place(world.Attacker(1), 0, basket_z - 1000);
    EXPECT_TRUE(Pass_IsBadOutlet(world.Attacker(0), world.Attacker(1)));
    world.Place(world.Attacker(1), 0, basket_z - 300);
    EXPECT_FALSE(Pass_IsBadOutlet(world.Attacker(0), world.Attacker(1)));
}

TEST_F(TeamAiQueriesTest, ShotArmsTheBlockOfEveryAiDefenderOnce) {
    GameType_StartNormalGame();
    GameType_SetGameState(10);
    AI_PLAYER* shooter = world.Attacker(0);
    AI_PLAYER* blocker = world.Defender(0);
    ASSERT_EQ(Bhv_PushActorBehaviour(blocker, new BHV_BLOCK(blocker, shooter, 0, -1, 0)), 1);
    auto* block = Bhv_FindAs<BHV_BLOCK>(blocker);
    ASSERT_NE(block, nullptr);
    block->jump_delay = 0.0f;
    Def_ArmBlocksAtShot(shooter, 1);
    EXPECT_EQ(block->jump_delay, 0.0f);  // flag set: left alone
    Def_ArmBlocksAtShot(shooter, 0);
    EXPECT_GE(block->jump_delay, 0.15f);
    EXPECT_LT(block->jump_delay, 0.25f);
    // Already armed: kept.
    const float armed = block->jump_delay;
    Def_ArmBlocksAtShot(shooter, 0);
    EXPECT_EQ(block->jump_delay, armed);
    // Outside live play nothing is armed.
    block->jump_delay = 0.0f;
    GameType_SetGameState(8);
    Def_ArmBlocksAtShot(shooter, 0);
    EXPECT_EQ(block->jump_delay, 0.0f);
    GameType_DestroyCurrent();
}

}  // namespace
