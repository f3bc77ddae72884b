#include "basketball/ai/player_choice.h"

#include <gtest/gtest.h>

#include "basketball/ai/offense_play_services.h"
#include "basketball/ai/teamai_test_scene.h"

namespace {

class PlayerChoice : public ::testing::Test {
protected:
    PlayerChoice() { BallScreen_Reset(); }
    ~PlayerChoice() override {
        BallScreen_Reset();
        Mvs_SetFreeMovingOrScreening(world_.Attacker(1), false);
    }
    static void Rate(AI_PLAYER* p, int32_t attribute, float value) {
        p->attribute_cache[attribute] = p->base_attribute_cache[attribute] = value;
    }
    float basket_z() const { return CourtGeometry_Get()->BasketZ; }
    TEAMAI_TEST_SCENE world_;
};

TEST(FreeTeammateCost, BehindTheBasketDoublesAndUnderItGrowsBackOut) {
    EXPECT_FLOAT_EQ(AI_FreeTeammateDistanceCost(500.0f, true), 1000.0f);
    EXPECT_FLOAT_EQ(AI_FreeTeammateDistanceCost(500.0f, false), 500.0f - 121.92f);
    EXPECT_NEAR(AI_FreeTeammateDistanceCost(60.96f, false), 97.536f, 1e-3f);  // 2 ft: (4 - 2) ft x 1.6
}

TEST_F(PlayerChoice, TheFreeTeammateNearestTheBasketWinsWithTheRatingAndBehaviourTerms) {
    for (int32_t n = 0; n < 5; ++n) world_.Place(world_.Attacker(n), 0.0f, basket_z() - 1000.0f - 100.0f * n);
    world_.Place(world_.Attacker(3), 0.0f, basket_z() - 400.0f);
    EXPECT_EQ(AI_PickFreeTeammate(AI_GetTeam(0), nullptr), world_.Attacker(3));
    EXPECT_NE(AI_PickFreeTeammate(AI_GetTeam(0), world_.Attacker(3)), world_.Attacker(3));
    // A user-driven player is not free.
    world_.Attacker(3)->controller->slot = 0;
    EXPECT_NE(AI_PickFreeTeammate(AI_GetTeam(0), nullptr), world_.Attacker(3));
    world_.Attacker(3)->controller->slot = -1;
    // Attribute 17 counts 2 ft a full point for the offense.
    world_.Place(world_.Attacker(2), 0.0f, basket_z() - 400.0f - 30.0f);
    Rate(world_.Attacker(2), 17, 1.0f);
    Rate(world_.Attacker(3), 17, 0.0f);
    EXPECT_EQ(AI_PickFreeTeammate(AI_GetTeam(0), nullptr), world_.Attacker(2));
}

TEST_F(PlayerChoice, AReceiverAheadCountsNearByRatingsOrByHisEdgeOverHisMan) {
    AI_PLAYER* receiver = world_.Attacker(1);
    for (int32_t a : {8, 10, 12, 31}) Rate(receiver, a, 0.3f);
    EXPECT_TRUE(Pass_IsAheadTarget(receiver, 457.2f));  // 15 ft: always
    EXPECT_FALSE(Pass_IsAheadTarget(receiver, 700.0f));  // no man matched against him
    Rate(receiver, 10, 0.6f);
    EXPECT_TRUE(Pass_IsAheadTarget(receiver, 700.0f));
    Rate(receiver, 10, 0.3f);
    world_.MatchUp(1);
    AI_PLAYER* opponent = world_.Defender(1);
    Rate(opponent, 31, 0.0f);
    Rate(opponent, 25, 0.0f);
    Rate(receiver, 12, 0.45f);
    Rate(receiver, 31, 0.0f);
    EXPECT_TRUE(Pass_IsAheadTarget(receiver, 700.0f));  // edge 0.225
    Rate(opponent, 25, 0.2f);
    EXPECT_FALSE(Pass_IsAheadTarget(receiver, 700.0f));  // edge 0.095
}

TEST_F(PlayerChoice, FinishersByTheirScoringRatings) {
    AI_PLAYER* p = world_.Attacker(0);
    for (int32_t a : {2, 3, 4, 12, 13, 14, 15, 32, 40}) Rate(p, a, 0.4f);
    EXPECT_FALSE(Pass_IsGoodFinisher(p));
    Rate(p, 3, 0.5f);
    EXPECT_TRUE(Pass_IsGoodFinisher(p));
    EXPECT_NEAR(Pass_GetFinishingScore(p), 0.4f, 1e-5f);
    Rate(p, 12, 1.0f);
    EXPECT_NEAR(Pass_GetFinishingScore(p), (0.4f * 8.5f + 3.0f) / 11.5f, 1e-5f);
}

TEST_F(PlayerChoice, TheScreenWatchStartsAtSixteenFeetAndWidensOnceWatching) {
    world_.MatchUp(0);
    world_.scene.ball->AttachToPlayer(world_.Attacker(0));
    world_.Place(world_.Defender(0), 0.0f, basket_z() - 400.0f);
    world_.Place(world_.Attacker(1), 0.0f, basket_z() - 300.0f);
    world_.Attacker(1)->velocity = KZVECTOR4{150.0f, 0.0f, 0.0f, 0.0f};  // across the basket line
    Mvs_SetFreeMovingOrScreening(world_.Attacker(1), true);
    const auto at_feet = [&](float feet) {
        world_.Place(world_.Attacker(0), 0.0f, basket_z() - feet * 30.48f);
        BallScreen_Update();
        return BallScreen_IsWatching();
    };
    EXPECT_FALSE(at_feet(14.0f));  // inside the band's start: nothing changes
    EXPECT_TRUE(at_feet(16.0f));
    EXPECT_EQ(BallScreen_GetScreener(), world_.Attacker(1));
    EXPECT_TRUE(at_feet(12.5f));  // 3 ft wider once watching
    Mvs_SetFreeMovingOrScreening(world_.Attacker(1), false);
    EXPECT_TRUE(at_feet(11.0f));  // outside the widened band: kept
    EXPECT_FALSE(at_feet(30.0f));  // in it, and nobody screens
    world_.scene.ball->DetachPropFromActor();
    world_.scene.ball->holder = nullptr;
    BallScreen_Update();
    EXPECT_EQ(BallScreen_GetScreener(), nullptr);
}


TEST_F(PlayerChoice, WithoutABallTheDriveStopperIsTheMostSettledTeammate) {
    for (int32_t n = 0; n < 5; ++n) world_.Defender(n)->velocity = KZVECTOR4{300.0f, 0.0f, 0.0f, 0.0f};
    world_.Defender(3)->velocity = KZVECTOR4{10.0f, 0.0f, 0.0f, 0.0f};
    EXPECT_EQ(AI_PickDriveStopper(world_.Defender(0)), world_.Defender(3));
    EXPECT_NE(AI_PickSettledTeammate(world_.Defender(3)), world_.Defender(3));
}

TEST_F(PlayerChoice, TheDriveStopperIsTheTeammateWhoMeetsTheDriveSoonest) {
    world_.scene.ball->AttachToPlayer(world_.Attacker(0));
    world_.Place(world_.Attacker(0), 0.0f, basket_z() - 800.0f);
    for (int32_t n = 0; n < 5; ++n) world_.Place(world_.Defender(n), 600.0f, basket_z() - 1500.0f);
    world_.Place(world_.Defender(2), 150.0f, basket_z() - 300.0f);  // in the lane ahead of the drive
    world_.Place(world_.Defender(4), 400.0f, basket_z() - 700.0f);
    EXPECT_EQ(AI_PickDriveStopper(world_.Defender(0)), world_.Defender(2));
}

}  // namespace
