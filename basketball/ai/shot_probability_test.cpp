// Shot make probability: the contest sum, the distance bands, the curve
// table and its layers, and the difficulty factor.
#include <cstdint>

#include <gtest/gtest.h>

#include "basketball/ai/con_controller.h"
#include "basketball/ai/shot_probability.h"
#include "basketball/ai/teamai_test_scene.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/settings/gamesettings.h"

namespace {

TEST(ShotProbability, ContestValuesAreWeightedByRank) {
    const float five[5] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    EXPECT_FLOAT_EQ(Shot_SumContestValues(five, 5), 2.125f);
    // Sorted highest first; a sixth counts nothing.
    const float six[6] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.9f};
    EXPECT_FLOAT_EQ(Shot_SumContestValues(six, 6), 0.9f + 0.5f + 0.9f * 0.4f + 0.75f * 0.3f + 0.6f * 0.2f);
}

TEST(ShotProbability, DistanceBandsAndTheirBlend) {
    struct CASE {
        float ball, shooter;
        int32_t band;
        float blend;
    };
    for (const CASE& c : {CASE{100, 100, 0, 0.0f}, CASE{167.64f, 167.64f, 0, 0.5f}, CASE{250, 250, 1, 0.0f},
                          CASE{300, 731.52f, 3, 0.0f}, CASE{300, 800, 3, 0.0f}, CASE{300, 651.51f, 2, 0.5f},
                          CASE{300, 1219.2f, 5, 0.0f}, CASE{300, 1882.14f, 5, 0.5f}, CASE{300, 3000, 5, 1.0f}}) {
        int32_t band = -1;
        float blend = -1.0f;
        Shot_GetDistanceBand(c.ball, c.shooter, &band, &blend);
        EXPECT_EQ(band, c.band) << c.shooter;
        EXPECT_NEAR(blend, c.blend, 1e-3f) << c.shooter;
    }
    // Close to the rim the ball's distance decides.
    int32_t band = -1;
    Shot_GetDistanceBand(100, 500, &band, nullptr);
    EXPECT_EQ(band, 0);
}

TEST(ShotProbability, CurvesAreFlatOutsideTheirKnots) {
    EXPECT_FLOAT_EQ(Shot_EvaluateCurve(0, 0, 1, 0.2f), 0.5f);
    EXPECT_FLOAT_EQ(Shot_EvaluateCurve(0, 0, 1, 0.55f), 0.55f);
    EXPECT_FLOAT_EQ(Shot_EvaluateCurve(0, 0, 1, 0.95f), 0.65f);
    EXPECT_FLOAT_EQ(Shot_EvaluateCurve(0, 0, 1, 2.0f), 0.7f);
    // Post shots (group 3) never go in from bands 4-6.
    for (int32_t layer = 0; layer < 4; ++layer)
        for (int32_t band = 4; band < 7; ++band)
            for (float x : {0.0f, 0.7f, 1.5f}) EXPECT_FLOAT_EQ(Shot_EvaluateCurve(layer, 3, band, x), 0.0f);
    EXPECT_EQ(Shot_GetCategoryGroup(5), 3);
    EXPECT_EQ(Shot_GetCategoryGroup(6), 3);
    EXPECT_EQ(Shot_GetCategoryGroup(12), 2);
    EXPECT_EQ(Shot_GetCategoryGroup(16), 1);
}

TEST(ShotProbability, ContestGradeChoosesTheLayers) {
    int32_t segment = -1;
    float fraction = -1.0f;
    Shot_GetLayerSegment(0.4f, &segment, &fraction);
    EXPECT_EQ(segment, 0);
    EXPECT_FLOAT_EQ(fraction, 0.4f);
    Shot_GetLayerSegment(1.0f, &segment, &fraction);
    EXPECT_EQ(segment, 1);
    EXPECT_FLOAT_EQ(fraction, 0.0f);
    Shot_GetLayerSegment(1.25f, &segment, &fraction);
    EXPECT_FLOAT_EQ(fraction, 0.5f);
    Shot_GetLayerSegment(1.8f, &segment, &fraction);
    EXPECT_EQ(segment, 1);
    EXPECT_FLOAT_EQ(fraction, 1.0f);
}

class ShotProbabilityWorldTest : public ::testing::Test {
protected:
    ShotProbabilityWorldTest() { saved_difficulty_ = GameSettings_GetDifficulty(); }
    ~ShotProbabilityWorldTest() override {
        GameSettings_SetDifficulty(saved_difficulty_);
        world.Attacker(0)->controller->slot = -1;
    }
    TEAMAI_TEST_SCENE world;
    float saved_difficulty_ = 0.5f;
};

TEST_F(ShotProbabilityWorldTest, AUserTeamAtTheEasiestLevelScoresMore) {
    GameSettings_SetDifficulty(0.0f);
    EXPECT_FLOAT_EQ(Shot_GetDifficultyFactor(AI_GetTeam(0)), 0.8f);
    world.Attacker(0)->controller->slot = 0;
    world.Attacker(0)->controller->aiOverride = 0;
    EXPECT_FLOAT_EQ(Shot_GetDifficultyFactor(AI_GetTeam(0)), 1.3f);
    GameSettings_SetDifficulty(1.0f);
    EXPECT_FLOAT_EQ(Shot_GetDifficultyFactor(AI_GetTeam(0)), 0.85f);
}

TEST_F(ShotProbabilityWorldTest, TheContestRecordCapsTheSumAndNamesTheNearest) {
    const float basket_z = CourtGeometry_Get()->BasketZ;
    AI_PLAYER* shooter = world.Attacker(0);
    world.Place(shooter, 0, basket_z - 500);
    for (int32_t n = 0; n < 5; ++n) {
        world.Place(world.Attacker(n == 0 ? 0 : n), n == 0 ? 0.0f : -900.0f, n == 0 ? basket_z - 500 : -900.0f);
        world.Place(world.Defender(n), -60.0f + 30.0f * static_cast<float>(n), basket_z - 440 - 5.0f * static_cast<float>(n));
        world.Defender(n)->direction = 32768;
    }
    SHOT_CONTEST_RESULT result{};
    const float sum = Shot_ComputeContest(&result, shooter, 0);
    EXPECT_FLOAT_EQ(result.contest_sum, std::min(sum, 1.0f));
    EXPECT_EQ(result.nearest_defender, world.Defender(2));
    EXPECT_NEAR(result.nearest_distance, 50.0f, 1e-3f);
    EXPECT_LE(result.top_value, 1.0f);
    // Nobody on the other team: no contest, nobody nearest.
    for (int32_t n = 0; n < 5; ++n) world.Bench(world.Defender(n));
    EXPECT_FLOAT_EQ(Shot_ComputeContest(&result, shooter, 0), 0.0f);
    EXPECT_EQ(result.top_contester, nullptr);
    EXPECT_EQ(result.nearest_distance, std::numeric_limits<float>::infinity());
    for (int32_t n = 0; n < 5; ++n) world.Rejoin(world.Defender(n));
}

TEST_F(ShotProbabilityWorldTest, AnOpenShotAtTheRimGoesInForAComputerTeam) {
    GameSettings_SetDifficulty(0.75f);
    const float basket_z = CourtGeometry_Get()->BasketZ;
    AI_PLAYER* shooter = world.Attacker(0);
    world.Place(shooter, 0, basket_z - 50);
    AI_GetGameBall()->body.position = KZVECTOR4{0, 250, basket_z - 50, 1};
    SHOT_PARAMETERS shot{};
    const float chance = Shot_GetJumpShotMakeProbability(nullptr, shooter, 2, shot, 0.0f, 0);
    // Category 7 (group 0), band 0, wide open: the curve is 1 at any rating.
    EXPECT_FLOAT_EQ(chance, 1.0f);
    // Heaved from far away it is unlikely.
    world.Place(shooter, 0, basket_z - 1500);
    AI_GetGameBall()->body.position = KZVECTOR4{0, 250, basket_z - 1500, 1};
    EXPECT_LT(Shot_GetJumpShotMakeProbability(nullptr, shooter, 2, shot, 0.0f, 0), 0.11f);
}

}  // namespace

namespace {

TEST(ShotProbability, CloseShotsLeanTowardTheLayupValue) {
    EXPECT_FLOAT_EQ(Shot_BlendWithLayupValue(0.6f, 0.5f), 0.6f);
    EXPECT_FLOAT_EQ(Shot_BlendWithLayupValue(0.6f, 0.75f), 0.8f);
    EXPECT_FLOAT_EQ(Shot_BlendWithLayupValue(0.6f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(Shot_BlendWithLayupValue(0.6f, 0.25f), 0.3f);
    EXPECT_FLOAT_EQ(Shot_BlendWithLayupValue(0.6f, 0.0f), 0.0f);
}

}  // namespace
