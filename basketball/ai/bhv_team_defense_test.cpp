#include "basketball/ai/bhv_team_defense.h"

#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/bhv_defense_classes.h"
#include "basketball/ai/bhv_defense_test_scene.h"
#include "basketball/ai/defense_default_directive.h"
#include "basketball/ai/defense_guard.h"
#include "basketball/ai/defense_services.h"
#include "basketball/ai/matchups.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"

namespace {

class TeamDefenseTest : public ::testing::Test {
protected:
    BHV_DEFENSE_TEST_SCENE world_;
    BHV_LIVE_GAME game_;
};

TEST_F(TeamDefenseTest, StackedSchemeLinesDefendersUp213_36Apart) {
    AI_PLAYER* man = world_.Attacker(0);
    const KZVECTOR4 basket = AI_GetTeamBasketPosition(man);
    man->position = {basket.x, 0, basket.z - 1100.0f, 1};
    KZVECTOR4 spots[5];
    for (int32_t n = 0; n < 5; ++n) {
        AI_PLAYER* defender = world_.Defender(n);
        defender->position = {300.0f, 0, 0, 1};
        AI_GUARD_POSITION guard;
        AI_ComputeStackedPosition(&guard, defender, man);
        EXPECT_EQ(guard.man, man);
        spots[n] = guard.spot;
    }
    for (int32_t n = 1; n < 5; ++n) {
        const float dx = spots[n].x - spots[n - 1].x, dz = spots[n].z - spots[n - 1].z;
        EXPECT_NEAR(std::sqrt(dx * dx + dz * dz), AI_STACKED_SPACING, 0.01f) << n;
        EXPECT_GT(spots[n].z, spots[n - 1].z) << "each one nearer the basket";
    }
}

TEST_F(TeamDefenseTest, StackedLineStopsAtTheBasket) {
    AI_PLAYER* man = world_.Attacker(0);
    const KZVECTOR4 basket = AI_GetTeamBasketPosition(man);
    man->position = {basket.x, 0, basket.z - 300.0f, 1};
    AI_GUARD_POSITION guard;
    AI_ComputeStackedPosition(&guard, world_.Defender(4), man);
    EXPECT_NEAR(guard.spot.z, basket.z, 0.01f);
    // Without a man he keeps his own position.
    AI_ComputeStackedPosition(&guard, world_.Defender(4), nullptr);
    EXPECT_FLOAT_EQ(guard.spot.x, world_.Defender(4)->position.x);
}

TEST_F(TeamDefenseTest, TheTeamWithTheBallLeavesItsDefenseAtOnce) {
    AI_PLAYER* attacker = world_.Attacker(1);
    BHV_DEFENSE defense(attacker);
    EXPECT_EQ(Bhv_DefenseDecide(&defense, attacker), BHV_DEFENSE_LEAVE);
    EXPECT_EQ(defense.Update(attacker), BHV_RESULT_FINISHED);
    // In a half-court inbound the rule keeps him defending.
    GameType_SetGameState(8);
    GameType_SetRuleValue(5, 1);
    EXPECT_NE(Bhv_DefenseDecide(&defense, attacker), BHV_DEFENSE_LEAVE);
    GameType_SetRuleValue(5, 0);
}

TEST_F(TeamDefenseTest, DefenderActsInLivePlayAndHoldsInAPickCollision) {
    AI_PLAYER* defender = world_.Defender(1);
    world_.MatchUp(1);
    BHV_DEFENSE defense(defender);
    EXPECT_EQ(Bhv_DefenseDecide(&defense, defender), BHV_DEFENSE_ACT);
    MvsStateTypes_Set(defender, 42);
    EXPECT_EQ(Bhv_DefenseDecide(&defense, defender), BHV_DEFENSE_HOLD);
    EXPECT_TRUE(Bhv_GetMotionFlags(defender) & (1ull << 53));
    MvsStateTypes_Set(defender, 0);
}

TEST_F(TeamDefenseTest, WaitTimeEndsWhenPlayGoesLive) {
    GameType_SetGameState(18);
    AI_PLAYER* defender = world_.Defender(2);
    BHV_DEFENSEWAITTIME wait(defender, 2.0f);
    EXPECT_EQ(wait.Update(defender), 0);
    GameType_SetGameState(10);
    EXPECT_EQ(wait.Update(defender), BHV_RESULT_FINISHED | BHV_RESULT_RUN_AGAIN);
    EXPECT_EQ(wait.Update(world_.Attacker(2)), BHV_RESULT_FINISHED) << "not on the defending team";
}


class FollowUserGuardTargetTest : public TeamDefenseTest {
protected:
    void SetUp() override {
        TeamDefenseTest::SetUp();
        AI_ResetDefenderSlots();
        world_.MatchUp(0);
        world_.MatchUp(1);
        user()->controller->slot = 0;
        // The scheme lists attacker 1 as his guard target.
        Defense_SetGuardTarget(DEFENSE_GUARD_TARGET{world_.Attacker(1)->position, 1u, world_.Attacker(1)});
        const KZVECTOR4 basket = AI_GetTeamBasketPosition(world_.Attacker(1));
        world_.Attacker(1)->position = {basket.x, 0, basket.z - 600.0f, 1};
    }
    void TearDown() override {
        user()->controller->slot = -1;
        Defense_SetGuardTarget(DEFENSE_GUARD_TARGET{{0, 0, 0, 1}, 0u, nullptr});
        AI_ResetDefenderSlots();
        TeamDefenseTest::TearDown();
    }
    AI_PLAYER* user() { return world_.Defender(0); }
    // The user's defender `gap` cm in front of attacker 1, toward the basket.
    void GuardFrom(float gap) {
        const KZVECTOR4 man = world_.Attacker(1)->position;
        user()->position = {man.x, 0, man.z + gap, 1};
    }
};

TEST_F(FollowUserGuardTargetTest, UserWhoKeepsGuardingAnotherManTakesHimAfterASecond) {
    GuardFrom(200.0f);
    for (int32_t i = 0; i < 9; ++i) AI_FollowUserGuardTarget(user()->team, 0.1f);
    EXPECT_EQ(AI_GetMatchupOpponent(user()), world_.Attacker(0)) << "0.9 s is not yet a second";
    AI_FollowUserGuardTarget(user()->team, 0.1f);
    EXPECT_EQ(AI_GetMatchupOpponent(user()), world_.Attacker(1));
}

TEST_F(FollowUserGuardTargetTest, TooFarOrOffTheLineKeepsHisMan) {
    GuardFrom(300.0f);
    for (int32_t i = 0; i < 20; ++i) AI_FollowUserGuardTarget(user()->team, 0.1f);
    EXPECT_EQ(AI_GetMatchupOpponent(user()), world_.Attacker(0));
    // Close but beside the man, far off his line to the basket.
    const KZVECTOR4 man = world_.Attacker(1)->position;
    user()->position = {man.x + 200.0f, 0, man.z - 50.0f, 1};
    for (int32_t i = 0; i < 20; ++i) AI_FollowUserGuardTarget(user()->team, 0.1f);
    EXPECT_EQ(AI_GetMatchupOpponent(user()), world_.Attacker(0));
}

TEST_F(FollowUserGuardTargetTest, AComputerDefenderNeverFollows) {
    user()->controller->slot = -1;
    GuardFrom(100.0f);
    for (int32_t i = 0; i < 20; ++i) AI_FollowUserGuardTarget(user()->team, 0.1f);
    EXPECT_EQ(AI_GetMatchupOpponent(user()), world_.Attacker(0));
}

}  // namespace
