// The ball handler's threat and the single helper's commit test.
#include <cstdint>

#include <gtest/gtest.h>

#include "basketball/ai/bhv_defense_test_scene.h"
#include "basketball/ai/defense_threat.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

class DefenseThreatTest : public ::testing::Test {
protected:
    float BasketZ() const { return CourtGeometry_Get()->BasketZ; }
    // Far from everyone so nobody else matters.
    void ClearTheFloor() {
        for (int32_t n = 0; n < 5; ++n) {
            world.Place(world.Attacker(n), -600.0f + 50.0f * static_cast<float>(n), -1000.0f);
            world.Place(world.Defender(n), 600.0f - 50.0f * static_cast<float>(n), -1000.0f);
        }
    }
    BHV_DEFENSE_TEST_SCENE world;
};

TEST_F(DefenseThreatTest, UnguardedStandingHandlerFourMetresOutIsAboutPointEight) {
    ClearTheFloor();
    AI_PLAYER* handler = world.Attacker(0);
    world.Place(handler, 0, BasketZ() - 400.0f);
    world.scene.ball->holder = handler;
    // w 0, v -152.4 -> E 1; K 1; M = -0.2 x 1.0247.
    EXPECT_NEAR(Def_GetBallHandlerThreat(handler, false), 1.0f - 0.2f * (1.0f + 3.76f / 152.4f), 1e-4f);
    EXPECT_NEAR(Def_GetBallHandlerThreat(handler, false), 0.795f, 1e-3f);
}

TEST_F(DefenseThreatTest, HandlerWithoutTheBallIsNoThreatUnlessAnyHandlerCounts) {
    ClearTheFloor();
    AI_PLAYER* handler = world.Attacker(0);
    world.Place(handler, 0, BasketZ() - 400.0f);
    EXPECT_EQ(Def_GetBallHandlerThreat(handler, false), 0.0f);
    EXPECT_NEAR(Def_GetBallHandlerThreat(handler, true), 0.795f, 1e-3f);
}

TEST_F(DefenseThreatTest, DribblingAwayFarOutDoublesTheNegativeDriveTerm) {
    ClearTheFloor();
    AI_PLAYER* handler = world.Attacker(0);
    world.Place(handler, 0, BasketZ() - 900.0f);
    handler->velocity = KZVECTOR4{0, 0, -200, 0};
    world.scene.ball->holder = handler;
    // u + v = 747.6: E on the first segment; M = -1.0 x 2.0.
    const float e = 1.0f - 0.5f * (747.6f - 548.64f) / (762.0f - 548.64f);
    EXPECT_NEAR(Def_GetBallHandlerThreat(handler, false), e - 2.0f, 1e-4f);
    EXPECT_LT(Def_GetBallHandlerThreat(handler, false), 0.0f);
}

TEST_F(DefenseThreatTest, PassingAndCatchingStatesLowerTheThreat) {
    ClearTheFloor();
    AI_PLAYER* handler = world.Attacker(0);
    world.Place(handler, 0, BasketZ() - 400.0f);
    const float base = Def_GetBallHandlerThreat(handler, true);
    MvsStateTypes_Set(handler, 20);
    EXPECT_NEAR(Def_GetBallHandlerThreat(handler, true), base - 0.25f, 1e-5f);
    MvsStateTypes_Set(handler, 16);
    EXPECT_NEAR(Def_GetBallHandlerThreat(handler, true), base - 0.15f, 1e-5f);
}

TEST_F(DefenseThreatTest, ContainingDefenderCutsTheThreat) {
    ClearTheFloor();
    AI_PLAYER* handler = world.Attacker(0);
    AI_PLAYER* defender = world.Defender(0);
    world.Place(handler, 0, BasketZ() - 600.0f);
    world.Place(defender, 0, BasketZ() - 500.0f);
    world.MatchUp(0);
    // A defender standing square between him and the basket contains him.
    const float contained = Def_GetBallHandlerThreat(handler, true);
    // Gone far to the side, the same defender contains nothing.
    world.Place(defender, 600, BasketZ() - 600.0f);
    const float loose = Def_GetBallHandlerThreat(handler, true);
    EXPECT_LT(contained, loose - 0.2f);
}

TEST_F(DefenseThreatTest, CommitRefusedFarOutWhileTheHelperIsAlreadyClose) {
    ClearTheFloor();
    AI_PLAYER* attacker = world.Attacker(0);
    AI_PLAYER* helper = world.Defender(1);
    // The helper stands beside the attacker, not in his way.
    world.Place(attacker, 0, BasketZ() - 900.0f);
    world.Place(helper, 60, BasketZ() - 900.0f);
    EXPECT_FALSE(Def_ShouldCommitHelp(helper, attacker, 1.0f, KZVECTOR4{30, 0, BasketZ() - 880.0f, 1}));
    // Nearer the basket the same helper commits at full aggressiveness.
    world.Place(attacker, 0, BasketZ() - 500.0f);
    world.Place(helper, 60, BasketZ() - 500.0f);
    EXPECT_TRUE(Def_ShouldCommitHelp(helper, attacker, 1.0f, KZVECTOR4{30, 0, BasketZ() - 480.0f, 1}));
}

TEST_F(DefenseThreatTest, CommitNeedsAggressivenessAboveTheContainment) {
    ClearTheFloor();
    AI_PLAYER* attacker = world.Attacker(0);
    AI_PLAYER* helper = world.Defender(1);
    world.Place(attacker, 0, BasketZ() - 500.0f);
    world.Place(helper, 300, BasketZ() - 350.0f);
    const KZVECTOR4 spot{0, 0, BasketZ() - 400.0f, 1};
    // T = 0.7 + curve(|A-D| - (a-d)); a helper nearer the basket by about
    // the same as his distance scores about 0.7.
    EXPECT_TRUE(Def_ShouldCommitHelp(helper, attacker, 0.6f, spot));
    // Low aggressiveness stays home.
    EXPECT_FALSE(Def_ShouldCommitHelp(helper, attacker, 0.2f, spot));
    EXPECT_FALSE(Def_ShouldCommitHelp(nullptr, attacker, 1.0f, spot));
}

}  // namespace
