#include "basketball/ai/shot_outcome.h"

#include <gtest/gtest.h>

#include <cmath>

#include "basketball/ai/ball_listener.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/physics_math.h"
#include "basketball/ai/physics_shapes.h"
#include "basketball/ai/world_start.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/lockstep/lockstep.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

class ShotOutcomeTest : public ::testing::Test {
protected:
    void SetUp() override {
        CourtGeometry_Set(CourtGeometry_Get(), COURT_KIND_STANDARD);
        KZRandom_Seed(AI_GetRandom(), 2024u);
        // The online rule: a fixed number of tries, no clock.
        Lockstep_SetOnline(true);
    }
    void TearDown() override {
        Lockstep_SetOnline(false);
        Situation_SetRuleFlags(0, 0);
        Situation_SetRunning(false);
        GameType_ResetFacts();
    }
    float BasketZ() const { return CourtGeometry_Get()->BasketZ; }
    PHYSICS_BODY BallAt(float x, float y, float z) {
        PHYSICS_BODY body;
        Phy_MakeBallBody(&body);
        PhysicsBody_SetState(&body, PHYSICS_BODY_STATE{Vec(x, y, z, 1), {0, 0, 0, 1}, {}, {}});
        return body;
    }
};

TEST_F(ShotOutcomeTest, ForcedMakeAndMissOverrideTheQuality) {
    float quality = 0.0f;
    EXPECT_EQ(Phy_DecideShotMake(nullptr, &quality, SHOT_FLAG_FORCE_MAKE, nullptr), 1);
    quality = 1.0f;
    EXPECT_EQ(Phy_DecideShotMake(nullptr, &quality, SHOT_FLAG_FORCE_MISS, nullptr), 0);
    // A situation's forced miss wins unless the shot is a close one.
    Situation_SetRunning(true);
    Situation_SetRuleFlags(8, 0);
    float margin = 0.0f;
    EXPECT_EQ(Phy_DecideShotMake(nullptr, &quality, SHOT_FLAG_FORCE_MAKE, &margin), 0);
    EXPECT_EQ(margin, 1.0f);
    EXPECT_EQ(Phy_DecideShotMake(nullptr, &quality, SHOT_FLAG_FORCE_MAKE | SHOT_FLAG_CLOSE, nullptr), 1);
    Situation_SetRuleFlags(0, 0x20000000);
    EXPECT_EQ(Phy_DecideShotMake(nullptr, &quality, SHOT_FLAG_FORCE_MISS, nullptr), 1);
}

TEST_F(ShotOutcomeTest, ShootoutRaisesTheAimingQuality) {
    GAMETYPE_FACTS facts{5, false, true, 6};
    GameType_SetFacts(facts);
    float quality = 0.5f;
    Phy_DecideShotMake(nullptr, &quality, 0, nullptr);
    EXPECT_FLOAT_EQ(quality, 0.9f);
}

TEST_F(ShotOutcomeTest, BankChanceOfAJumpShot) {
    struct Case {
        float distance;
        float quality;
        float chance;
    } cases[] = {{700.0f, 0.0f, 0.1f}, {700.0f, 0.05f, 0.05f}, {500.0f, 0.0f, 0.0f}, {1100.0f, 0.9f, 0.33f}};
    for (const Case& c : cases) {
        const KZVECTOR4 ball = Vec(0, 200, BasketZ() - c.distance, 1);
        EXPECT_NEAR(Phy_ShotBankChance(ball, 1, c.quality), c.chance, 1e-5) << c.distance;
    }
    // Past the attack line nobody banks.
    EXPECT_EQ(Phy_ShotBankChance(Vec(0, 200, 800, 1), 1, 0.0f), 0.0f);
}

TEST_F(ShotOutcomeTest, ChanceCurvesFollowTheirBands) {
    EXPECT_NEAR(Phy_CleanShotChance(121.92f, 0.5f), 0.6f, 1e-5);
    EXPECT_NEAR(Phy_CleanShotChance(50.0f, 1.0f), 0.95f, 1e-5);
    EXPECT_NEAR(Phy_ShortShotChance(2438.4f, 1.0f), 0.4f, 1e-5);
    EXPECT_NEAR(Phy_ShortShotChance((426.72f + 731.52f) / 2, 0.0f), 0.275f, 1e-4);
}

TEST_F(ShotOutcomeTest, LastTryOfAWantedMakeAimsAtTheCleanDisc) {
    for (int32_t type : {0, 1, 3, 4, 5, 8}) {
        KZVECTOR4 offset{};
        int32_t minimum = -1;
        EXPECT_EQ(Phy_MakeAimOffset(&offset, &minimum, 1, 1, 500.0f, 0, type, 1.0f), SHOT_AIM_CLEAN);
        EXPECT_LT(Length3(offset), 8.934521f + 1e-3f);
        EXPECT_EQ(minimum, 0);
    }
    KZVECTOR4 offset{};
    int32_t minimum = 0;
    EXPECT_EQ(Phy_MakeAimOffset(&offset, &minimum, 1, 0, 500.0f, 0, SHOT_AIM_BANK, 1.0f), SHOT_AIM_BANK);
    EXPECT_EQ(Phy_MakeAimOffset(&offset, &minimum, 1, 0, 500.0f, 0, SHOT_AIM_SHORT, 1.0f), SHOT_AIM_AROUND);
    EXPECT_EQ(Phy_MakeAimOffset(&offset, &minimum, 1, 0, 500.0f, 0, SHOT_AIM_RATTLE, 0.1f), SHOT_AIM_RATTLE);
    EXPECT_EQ(minimum, 2);
}

TEST_F(ShotOutcomeTest, FlightsAreAcceptedOnlyWhenTheyDoWhatWasDecided) {
    struct Case {
        SHOT_FLIGHT_RESULT flight;
        int32_t make, minimum_rim, type;
        float distance;
        bool accepted;
    } cases[] = {
        {{9, 0, 0, 0}, 1, 0, SHOT_AIM_CLEAN, 400.0f, true},
        {{4, 1, 0, 0}, 1, 0, SHOT_AIM_CLEAN, 400.0f, false},  // a miss when a make was wanted
        {{4, 0, 1, 0}, 0, 0, SHOT_AIM_BANK, 400.0f, false},   // missed bank without the rim
        {{4, 1, 1, 0}, 0, 0, SHOT_AIM_BANK, 400.0f, true},
        {{4, 0, 1, 0}, 0, 0, SHOT_AIM_BANK, 500.0f, true},     // from far out it may
        {{4, 1, 0, 0}, 0, 2, SHOT_AIM_RATTLE, 400.0f, false},  // too few rim touches
        {{9, 0, 1, PHYLISTENER_BACKBOARD_BEHIND}, 1, 0, SHOT_AIM_CLEAN, 400.0f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Phy_AcceptShotFlight(c.flight, c.make, c.minimum_rim, c.type, c.distance), c.accepted)
            << c.flight.state << " " << c.type << " " << c.distance;
    }
}

TEST_F(ShotOutcomeTest, KeepOutPushesALaunchAwayFromTheRim) {
    KZVECTOR4 p = Vec(10.0f, 290.0f, BasketZ() - 20.0f, 1);
    Phy_KeepBallOutOfHoop(&p);
    const float e = std::sqrt(p.x * p.x + (p.z - BasketZ()) * (p.z - BasketZ()));
    EXPECT_NEAR(e, 41.13548f, 1e-3);
    KZVECTOR4 far = Vec(10.0f, 290.0f, BasketZ() - 200.0f, 1);
    Phy_KeepBallOutOfHoop(&far);
    EXPECT_FLOAT_EQ(far.z, BasketZ() - 200.0f);
}

TEST_F(ShotOutcomeTest, ForcedMakeFromAnyQualityFindsAMake) {
    const PHYSICS_BODY ball = BallAt(0, 240, BasketZ() - 500.0f);
    SHOT_LAUNCH launch{};
    Phy_LaunchShot(&launch, ball, nullptr, 1, 0.0f, SHOT_FLAG_FORCE_MAKE, 0, 0);
    EXPECT_EQ(launch.make, 1);
    PHYSICS_BODY flown = ball;
    PhysicsBody_SetState(&flown, launch.state);
    SHOT_LAUNCH check{};
    Phy_SimulateShotOutcome(&check, flown, 1);
    EXPECT_EQ(check.make, 1);
}

TEST_F(ShotOutcomeTest, ForcedMissNeverGoesIn) {
    const PHYSICS_BODY ball = BallAt(0, 240, BasketZ() - 500.0f);
    SHOT_LAUNCH launch{};
    Phy_LaunchShot(&launch, ball, nullptr, 1, 1.0f, SHOT_FLAG_FORCE_MISS, 0, 0);
    EXPECT_EQ(launch.make, 0);
    EXPECT_TRUE(std::isfinite(Length3(launch.state.linear_velocity)));
    PHYSICS_BODY flown = ball;
    PhysicsBody_SetState(&flown, launch.state);
    SHOT_LAUNCH check{};
    Phy_SimulateShotOutcome(&check, flown, 1);
    EXPECT_EQ(check.make, 0);
}

TEST_F(ShotOutcomeTest, SameSeedSameShot) {
    const PHYSICS_BODY ball = BallAt(50, 240, BasketZ() - 600.0f);
    SHOT_LAUNCH first{};
    SHOT_LAUNCH second{};
    KZRandom_Seed(AI_GetRandom(), 7u);
    Phy_LaunchShot(&first, ball, nullptr, 1, 0.5f, 0, 0, 0);
    KZRandom_Seed(AI_GetRandom(), 7u);
    KZRandom_Seed(KZRandom_GetGlobal(), 12345u);
    Phy_LaunchShot(&second, ball, nullptr, 1, 0.5f, 0, 0, 0);
    EXPECT_EQ(first.make, second.make);
    EXPECT_TRUE(SameLanes(first.state.linear_velocity, second.state.linear_velocity));
}

}  // namespace
