// The defensive reads in the ten-player defence world (team 0 attacks +z).
#include "basketball/ai/defense_screen_reads.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/bhv_defense_test_scene.h"
#include "basketball/ai/defense_pressure.h"
#include "basketball/ai/offense_play_services.h"

namespace {

class DefenseReadsWorld : public ::testing::Test {
protected:
    DefenseReadsWorld() {
        Defense_ResetTuning();
        for (int32_t n = 0; n < 5; ++n) {
            world_.MatchUp(n);
            world_.Place(world_.Attacker(n), -1200.0f + 100.0f * n, -1000.0f);
            world_.Place(world_.Defender(n), 1200.0f - 100.0f * n, -1000.0f);
        }
    }
    ~DefenseReadsWorld() override {
        Def_SetPressureLevelForTesting(0);
        world_.scene.ball->holder = nullptr;
    }
    BHV_DEFENSE_TEST_SCENE world_;
};

TEST_F(DefenseReadsWorld, LevelWithTheDriverCoversNothingAndEightFeetAheadOnTheLineCoversTwo) {
    AI_PLAYER* driver = world_.Attacker(0);
    AI_PLAYER* defender = world_.Defender(0);
    const KZVECTOR4 up{0, 0, 1, 0};
    world_.Place(driver, 0.0f, 0.0f);
    for (int32_t level = 0; level <= 4; ++level) {
        Def_SetPressureLevelForTesting(level);
        world_.Place(defender, 0.0f, 0.0f);
        EXPECT_EQ(Defense_RateDriveLine(defender, driver, up), 0.0f) << level;
        world_.Place(defender, 0.0f, 243.84f);
        EXPECT_FLOAT_EQ(Defense_RateDriveLine(defender, driver, up), 2.0f) << level;
    }
    world_.Place(defender, 0.0f, -10.0f);
    EXPECT_EQ(Defense_RateDriveLine(defender, driver, up), -1.0f);
}

TEST_F(DefenseReadsWorld, TheLateralMapTightensWithTheGuardingLevel) {
    AI_PLAYER* driver = world_.Attacker(0);
    AI_PLAYER* defender = world_.Defender(0);
    const KZVECTOR4 up{0, 0, 1, 0};
    world_.Place(driver, 0.0f, 0.0f);
    world_.Place(defender, 121.92f, 243.84f);
    Def_SetPressureLevelForTesting(2);
    const float loose = Defense_RateDriveLine(defender, driver, up);
    Def_SetPressureLevelForTesting(3);
    EXPECT_FLOAT_EQ(Defense_RateDriveLine(defender, driver, up), 1.0f);
    Def_SetPressureLevelForTesting(4);
    const float tight = Defense_RateDriveLine(defender, driver, up);
    EXPECT_GT(loose, 1.0f);
    EXPECT_LT(tight, 1.0f);
}

TEST(DefenseCutoff, ASpeedRatingOfZeroGivesTheLargestRatio) {
    EXPECT_FLOAT_EQ(Defense_GetCutoffSpeedRatio(0.8f, 0.0f), 1.5f);
    EXPECT_FLOAT_EQ(Defense_GetCutoffSpeedRatio(0.0f, 0.0f), 1.5f);
    EXPECT_FLOAT_EQ(Defense_GetCutoffSpeedRatio(0.3f, 0.9f), 0.5f);
    EXPECT_FLOAT_EQ(Defense_GetCutoffSpeedRatio(0.6f, 0.5f), 1.2f);
}

TEST_F(DefenseReadsWorld, ADefenderOnTheDriversBasketLineCutsHimOffBetterThanOneBeside) {
    AI_PLAYER* driver = world_.Attacker(0);
    AI_PLAYER* defender = world_.Defender(0);
    const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
    const RANGE_MAP2 lateral{0.0f, 1.0f, 100.0f, 0.5f, 300.0f, 0.0f};
    const RANGE_MAP2 angle{0.0f, 1.0f, 8192.0f, 0.5f, 32768.0f, 0.0f};
    world_.Place(driver, basket.x, basket.z - 700.0f);
    world_.Place(defender, basket.x, basket.z - 500.0f);
    const float on_line = Defense_RateCutoff(defender, driver, lateral, angle, 0.0f);
    world_.Place(defender, basket.x + 250.0f, basket.z - 500.0f);
    const float beside = Defense_RateCutoff(defender, driver, lateral, angle, 0.0f);
    EXPECT_GT(on_line, beside);
    EXPECT_GE(beside, 0.0f);
    // On the line: 0 off the line from Q, half a turn seen from P, both best.
    EXPECT_NEAR(on_line, 1.0f, 1e-3f);
}

TEST_F(DefenseReadsWorld, AScreenedPlayerWithTheBallSkipsTheHeadingAndTargetChecks) {
    AI_PLAYER* screener = world_.Attacker(1);
    AI_PLAYER* screened = world_.Attacker(0);
    AI_PLAYER* defender = world_.Defender(0);
    world_.Place(screener, 0.0f, 600.0f);
    world_.Place(screened, 0.0f, 400.0f);
    world_.Place(defender, 0.0f, 350.0f);
    screened->velocity = KZVECTOR4{0, 0, 100.0f, 0};
    defender->velocity = KZVECTOR4{0, 0, 200.0f, 0};
    Mvs_SetActorDirection(screened, 32768u);  // facing away from the screener
    EXPECT_FALSE(ScreenDefense_IsScreenEngaged(world_.Defender(1), screener, screened, defender, 0));
    world_.scene.ball->holder = screened;
    EXPECT_TRUE(ScreenDefense_IsScreenEngaged(world_.Defender(1), screener, screened, defender, 0));
    // The defender backing away from the screen is not caught by it.
    defender->velocity = KZVECTOR4{0, 0, -100.0f, 0};
    EXPECT_FALSE(ScreenDefense_IsScreenEngaged(world_.Defender(1), screener, screened, defender, 0));
    EXPECT_TRUE(ScreenDefense_IsScreenEngaged(world_.Defender(1), screener, screened, defender, 1));  // strict: -152.4
}

TEST_F(DefenseReadsWorld, TheScreenedTeammateIsTheOneWhoseDefenderRunsIntoTheScreen) {
    AI_PLAYER* screener = world_.Attacker(1);
    AI_PLAYER* handler = world_.Attacker(0);
    world_.Place(screener, 0.0f, 600.0f);
    world_.Place(handler, 0.0f, 400.0f);
    world_.Place(world_.Defender(0), 0.0f, 350.0f);
    handler->velocity = KZVECTOR4{0, 0, 100.0f, 0};
    world_.Defender(0)->velocity = KZVECTOR4{0, 0, 200.0f, 0};
    world_.scene.ball->holder = handler;
    // A screener who is not free-moving or screening screens for nobody.
    EXPECT_EQ(ScreenDefense_FindScreenedTeammate(world_.Defender(1), screener, nullptr), nullptr);
    Mvs_SetFreeMovingOrScreening(screener, true);
    EXPECT_EQ(ScreenDefense_FindScreenedTeammate(world_.Defender(1), screener, nullptr), handler);
    // A preferred teammate whose defender is not caught leaves the nearest one.
    EXPECT_EQ(ScreenDefense_FindScreenedTeammate(world_.Defender(1), screener, world_.Attacker(4)), handler);
    world_.Defender(0)->velocity = KZVECTOR4{0, 0, -200.0f, 0};
    EXPECT_EQ(ScreenDefense_FindScreenedTeammate(world_.Defender(1), screener, nullptr), nullptr);
    Mvs_SetFreeMovingOrScreening(screener, false);
}

TEST_F(DefenseReadsWorld, TheNearestOpponentInsideTheConeIsFound) {
    AI_PLAYER* player = world_.Attacker(0);
    world_.Place(player, 0.0f, 0.0f);
    world_.Place(world_.Defender(0), 0.0f, 300.0f);     // straight ahead (+z)
    world_.Place(world_.Defender(1), 100.0f, 100.0f);   // 45 degrees off
    world_.Place(world_.Defender(2), 0.0f, -50.0f);     // behind, nearest of all
    EXPECT_EQ(Defense_FindOpponentInCone(player, 0u, 4096), world_.Defender(0));
    EXPECT_EQ(Defense_FindOpponentInCone(player, 0u, 8193), world_.Defender(1));
    EXPECT_EQ(Defense_FindOpponentInCone(player, 32768u, 4096), world_.Defender(2));
}

}  // namespace
