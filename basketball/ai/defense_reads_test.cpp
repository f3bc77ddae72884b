// The defensive reads: basket and score threats, the help release, the
// zone spot neighbours and zone shifts.
#include <cstdint>

#include <gtest/gtest.h>

#include "basketball/ai/bhv_defense_test_scene.h"
#include "basketball/ai/defense_reads.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

class DefenseReadsTest : public ::testing::Test {
protected:
    DefenseReadsTest() { Def_ResetZoneState(); }
    ~DefenseReadsTest() override { Def_ResetZoneState(); }
    float BasketZ() const { return CourtGeometry_Get()->BasketZ; }
    BHV_DEFENSE_TEST_SCENE world;
};

TEST_F(DefenseReadsTest, AttackerBeyondTwentyFeetIsNeverABasketThreat) {
    AI_PLAYER* a = world.Attacker(1);
    world.Place(a, 0, BasketZ() - 610);
    a->velocity = KZVECTOR4{0, 0, 500, 0};
    EXPECT_FALSE(Def_IsBasketThreat(a));
    world.Place(a, 0, BasketZ() - 600);
    EXPECT_TRUE(Def_IsBasketThreat(a));
    // Sideways faster than toward the basket: no threat.
    a->velocity = KZVECTOR4{400, 0, 250, 0};
    EXPECT_FALSE(Def_IsBasketThreat(a));
    // Slow toward the basket: no threat.
    a->velocity = KZVECTOR4{0, 0, 200, 0};
    EXPECT_FALSE(Def_IsBasketThreat(a));
}

TEST_F(DefenseReadsTest, SpeedTowardBasketSplitsTheVelocity) {
    AI_PLAYER* a = world.Attacker(0);
    world.Place(a, 0, BasketZ() - 400);
    a->velocity = KZVECTOR4{300, 0, 400, 0};
    float sideways = 0.0f;
    EXPECT_NEAR(Def_GetSpeedTowardBasket(a, &sideways), 400.0f, 1e-3f);
    EXPECT_NEAR(sideways, 300.0f, 1e-3f);
    // Moving away along the court still counts its z component when that is larger.
    a->velocity = KZVECTOR4{0, 0, -100, 0};
    EXPECT_NEAR(Def_GetSpeedTowardBasket(a, nullptr), -100.0f, 1e-3f);
}

TEST_F(DefenseReadsTest, ScoreThreatNeedsSpeedFacingAndDrive) {
    AI_PLAYER* a = world.Attacker(2);
    world.Place(a, 0, BasketZ() - 500);
    a->direction = 0;  // facing +z, the basket
    a->velocity = KZVECTOR4{0, 0, 300, 0};
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(a);
    ASSERT_NE(data, nullptr);
    data->motion_level = 4;
    EXPECT_TRUE(Def_IsScoreThreat(a));
    Def_SetStopBallBudget(-0.05f);
    EXPECT_TRUE(Def_ShouldStopBall(a));
    Def_SetStopBallBudget(-0.2f);
    EXPECT_FALSE(Def_ShouldStopBall(a));
    a->direction = 0x4000;  // facing across
    EXPECT_FALSE(Def_IsScoreThreat(a));
    a->direction = 0;
    data->motion_level = 3;
    EXPECT_FALSE(Def_IsScoreThreat(a));
    // A shooter is a threat whatever he does.
    MvsStateTypes_Set(a, 37);
    EXPECT_TRUE(Def_IsScoreThreat(a));
    MvsStateTypes_Set(a, 0);
    data->motion_level = 1;
    EXPECT_FALSE(Def_ShouldStopBall(nullptr));
}

TEST_F(DefenseReadsTest, ZoneNeighbourTableRuns) {
    // Top: up none, down elbow 4, weak wing 9, ball wing 2; alternative down 7.
    EXPECT_EQ(Def_GetZoneNeighbour(1, 0, false), 0);
    EXPECT_EQ(Def_GetZoneNeighbour(1, 1, false), 4);
    EXPECT_EQ(Def_GetZoneNeighbour(1, 2, false), 9);
    EXPECT_EQ(Def_GetZoneNeighbour(1, 3, false), 2);
    EXPECT_EQ(Def_GetZoneNeighbour(1, 1, true), 7);
    EXPECT_EQ(Def_GetZoneNeighbour(8, 0, true), 7);
    EXPECT_EQ(Def_GetZoneNeighbour(10, 0, false), 0);
}

TEST_F(DefenseReadsTest, ZoneShiftWithNoFreeSpotKeepsTheMask) {
    Def_SetZoneSpot(world.Defender(0), 1);
    world.Place(world.Defender(0), 0, 600);
    world.Place(world.Attacker(0), 0, 900);
    EXPECT_EQ(Def_ChooseZoneShift(world.Defender(0), world.Attacker(0), false, 0u), 0u);
    EXPECT_EQ(Def_ChooseZoneShift(world.Defender(0), world.Attacker(0), false, 1u), 1u);
}

TEST_F(DefenseReadsTest, ZoneShiftGivesTheAttackerTheSpotTowardHim) {
    Def_SetZoneSpot(world.Defender(0), 1);
    world.Place(world.Defender(0), 0, 600);
    // Deeper (toward the basket): the elbow 4.
    world.Place(world.Attacker(0), 20, 900);
    EXPECT_EQ(Def_ChooseZoneShift(world.Defender(0), world.Attacker(0), false, 0x3feu), 0x3feu & ~(1u << 4));
    EXPECT_EQ(Def_GetZoneSpot(world.Attacker(0)), 4);
    // With 4 taken the alternative 7 stands in.
    EXPECT_EQ(Def_ChooseZoneShift(world.Defender(0), world.Attacker(0), false, 0x3eeu), 0x3eeu & ~(1u << 7));
    EXPECT_EQ(Def_GetZoneSpot(world.Attacker(0)), 7);
}

TEST_F(DefenseReadsTest, HelperGoesBackOnlyWhenHisManDrifts) {
    world.MatchUp(0);
    // Nobody holds the ball: the helper may go back.
    EXPECT_TRUE(Def_CanReleaseHelp(world.Defender(0)));
    world.scene.ball->AttachPropToActor(world.Attacker(1));
    world.Place(world.Defender(0), 300, 600);
    world.Place(world.Attacker(0), 300, 800);
    world.Attacker(0)->velocity = KZVECTOR4{0, 0, -200, 0};
    EXPECT_TRUE(Def_CanReleaseHelp(world.Defender(0)));
    world.Attacker(0)->velocity = KZVECTOR4{0, 0, 200, 0};
    EXPECT_FALSE(Def_CanReleaseHelp(world.Defender(0)));
    // A man in the paint keeps the helper.
    world.Place(world.Attacker(0), 0, BasketZ() - 100);
    world.Place(world.Defender(0), 0, BasketZ() - 200);
    world.Attacker(0)->velocity = KZVECTOR4{0, 0, -200, 0};
    EXPECT_FALSE(Def_CanReleaseHelp(world.Defender(0)));
}

TEST_F(DefenseReadsTest, FacingAwayFromBasketPastSixtyDegrees) {
    AI_PLAYER* d = world.Defender(0);
    world.Place(d, 0, 600);
    d->direction = 0;
    EXPECT_FALSE(Def_IsFacingAwayFromBasket(d, world.Attacker(0), world.Attacker(1)));
    d->direction = 11000;
    EXPECT_TRUE(Def_IsFacingAwayFromBasket(d, world.Attacker(0), world.Attacker(1)));
    EXPECT_FALSE(Def_IsFacingAwayFromBasket(d, world.Attacker(1), world.Attacker(1)));
    EXPECT_FALSE(Def_IsFacingAwayFromBasket(d, world.Attacker(0), d));
}

}  // namespace
