// The matchup score and likeness, the pick-up choices (ties, locks) and
// the transition update's first and second defenders.
#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include "basketball/ai/teamai_test_scene.h"
#include "basketball/ai/transition_pickup.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

class TransitionPickupTest : public ::testing::Test {
protected:
    TransitionPickupTest() {
        GameType_SetGameState(10);
        TransitionPickup_Reset();
        for (int32_t n = 0; n < 5; ++n) {
            world.Place(world.Attacker(n), -400.0f + 200.0f * static_cast<float>(n), -300.0f);
            world.Place(world.Defender(n), -400.0f + 200.0f * static_cast<float>(n), 300.0f);
        }
    }
    ~TransitionPickupTest() override { TransitionPickup_Reset(); }
    static float BasketZ() { return CourtGeometry_Get()->BasketZ; }
    TEAMAI_TEST_SCENE world;
};

TEST_F(TransitionPickupTest, ScoreOfADefenderBetweenHisManAndTheBasket) {
    AI_PLAYER* a = world.Attacker(0);
    AI_PLAYER* d = world.Defender(0);
    world.Place(a, 0, BasketZ() - 365.76f);
    world.Place(d, 0, BasketZ() - 265.76f);
    // s = 100 - 100 = 0; at 12 ft only the near curves count.
    EXPECT_NEAR(Matchup_GetScore(d, a), 1.0f - 0.4f * 100.0f / 365.76f, 1e-4f);
    // A defender beaten by the same distance scores far less.
    world.Place(d, 0, BasketZ() - 465.76f);
    EXPECT_LT(Matchup_GetScore(d, a), 0.45f);
    EXPECT_EQ(Matchup_GetScore(nullptr, a), 0.0f);
}

TEST_F(TransitionPickupTest, PositionLikenessBySlot) {
    const struct {
        int32_t defender_slot, attacker_slot, likeness;
    } cases[] = {{1, 1, 2}, {1, 2, 1}, {2, 3, 1}, {4, 5, 1}, {1, 3, 0}, {3, 4, 0}, {0, 1, 0}, {5, 5, 2}};
    for (const auto& c : cases) {
        world.Defender(0)->position_slot = c.defender_slot;
        world.Attacker(0)->position_slot = c.attacker_slot;
        EXPECT_EQ(Matchup_GetPositionLikeness(world.Defender(0), world.Attacker(0)), c.likeness)
            << c.defender_slot << " on " << c.attacker_slot;
    }
    world.Defender(0)->position_slot = 1;
    world.Attacker(0)->position_slot = 1;
}

TEST_F(TransitionPickupTest, EqualTotalsKeepTheFirstCandidate) {
    AI_PLAYER* attacker = world.Attacker(2);  // slot 3: no natural bonus for slots 1 and 5
    world.Place(attacker, 0, 0);
    world.Place(world.Defender(0), -150, 100);
    world.Place(world.Defender(4), 150, 100);
    AI_ACTOR* order_a[2] = {world.Defender(0), world.Defender(4)};
    Transition_PickFor(attacker, order_a, 2, false);
    EXPECT_EQ(AI_GetPlayerMatchedAgainst(attacker), world.Defender(0));
    TransitionPickup_Reset();
    AI_SetMatchup(world.Defender(0), nullptr);
    AI_ACTOR* order_b[2] = {world.Defender(4), world.Defender(0)};
    Transition_PickFor(attacker, order_b, 2, false);
    EXPECT_EQ(AI_GetPlayerMatchedAgainst(attacker), world.Defender(4));
}

TEST_F(TransitionPickupTest, LockedSlotIsNotReassignedThatFrame) {
    AI_PLAYER* attacker = world.Attacker(2);
    world.Place(attacker, 0, 0);
    world.Place(world.Defender(0), -50, 60);   // the better placed
    world.Place(world.Defender(4), 300, 300);
    TransitionPickup_GetRecord()->locks[world.Defender(0)->position_slot] = 1;
    AI_ACTOR* candidates[2] = {world.Defender(0), world.Defender(4)};
    Transition_PickFor(attacker, candidates, 2, false);
    EXPECT_EQ(AI_GetPlayerMatchedAgainst(attacker), world.Defender(4));
    // Now defender 4 guards him and the assignment locked his slot: a second
    // pick in the same frame keeps him although defender 0 is free again.
    TransitionPickup_GetRecord()->locks[world.Defender(0)->position_slot] = 0;
    Transition_PickFor(attacker, candidates, 2, false);
    EXPECT_EQ(AI_GetPlayerMatchedAgainst(attacker), world.Defender(4));
}

TEST_F(TransitionPickupTest, WithoutPossessorFirstAndSecondNeverSwap) {
    // The attackers run at the basket; the defenders are behind them.
    for (int32_t n = 0; n < 5; ++n) {
        world.Place(world.Attacker(n), -300.0f + 150.0f * static_cast<float>(n), BasketZ() - 300.0f - 100.0f * n);
        world.Place(world.Defender(n), -300.0f + 150.0f * static_cast<float>(n), BasketZ() - 250.0f - 120.0f * n);
    }
    TRANSITION_RECORD* record = TransitionPickup_GetRecord();
    for (int32_t frame = 0; frame < 5; ++frame) {
        world.SetTime(100.0 + frame * 1.1);
        Transition_Update(AI_GetTeam(1));
        EXPECT_EQ(record->swap_done, 0);
    }
    ASSERT_EQ(record->engaged, 1);
    // The first defender is the one nearest his basket (slot 1 here, no
    // big man's preference beats 100 cm).
    EXPECT_EQ(record->first, world.Defender(0));
    // A possessor on defence counts as none.
    world.GiveBall(world.Defender(2));
    Transition_Update(AI_GetTeam(1));
    EXPECT_EQ(record->swap_done, 0);
    EXPECT_EQ(record->first, world.Defender(0));
}

TEST_F(TransitionPickupTest, BigManNearlyAsDeepIsPreferredAsFirstDefender) {
    world.Place(world.Defender(0), 0, BasketZ() - 300.0f);  // slot 1
    world.Place(world.Defender(4), 0, BasketZ() - 400.0f);  // slot 5, 100 cm farther
    EXPECT_EQ(Transition_ChooseFirstDefender(world.Defender(0), world.Defender(4)), world.Defender(4));
    world.Place(world.Defender(4), 0, BasketZ() - 500.0f);  // 200 cm farther
    EXPECT_EQ(Transition_ChooseFirstDefender(world.Defender(0), world.Defender(4)), world.Defender(0));
    EXPECT_EQ(Transition_ChooseFirstDefender(world.Defender(0), nullptr), world.Defender(0));
}

TEST_F(TransitionPickupTest, HandOverExchangesWhenExactlyOneHasTheOthersMan) {
    for (int32_t n = 0; n < 2; ++n) {
        AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(AI_GetTeam(1));
        record->default_matchup[n] = world.Attacker(n);
    }
    AI_TakeMatchup(world.Defender(0), world.Attacker(1));
    AI_TakeMatchup(world.Defender(1), world.Attacker(3));
    Matchup_HandOver(world.Defender(0), world.Defender(1));
    EXPECT_EQ(AI_GetMatchupOpponent(world.Defender(0)), world.Attacker(3));
    EXPECT_EQ(AI_GetMatchupOpponent(world.Defender(1)), world.Attacker(1));
    // Both on each other's man: nothing to hand over.
    AI_TakeMatchup(world.Defender(0), world.Attacker(1));
    AI_TakeMatchup(world.Defender(1), world.Attacker(0));
    Matchup_HandOver(world.Defender(0), world.Defender(1));
    EXPECT_EQ(AI_GetMatchupOpponent(world.Defender(0)), world.Attacker(1));
    EXPECT_EQ(AI_GetMatchupOpponent(world.Defender(1)), world.Attacker(0));
}

}  // namespace
