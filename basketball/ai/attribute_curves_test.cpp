#include "basketball/ai/attribute_curves.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_player.h"
#include "common/settings/gamesettings.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/ratings.h"
#include "qbl/roster/roster_testing.h"

namespace {

TEST(AttributeCurves, TablesRiseInXAndStayInTheirRanges) {
    for (int32_t curve = 0; curve < AI_CURVE_COUNT; ++curve) {
        int32_t count = 0;
        const MATH_POINT* points = AI_GetAttributeCurve(curve, &count);
        ASSERT_NE(points, nullptr) << curve;
        ASSERT_GE(count, 2) << curve;
        EXPECT_EQ(points[0].x, 0.0f) << curve;
        for (int32_t i = 1; i < count; ++i) EXPECT_GT(points[i].x, points[i - 1].x) << curve << " " << i;
    }
    EXPECT_EQ(AI_GetAttributeCurve(AI_CURVE_COUNT, nullptr), nullptr);
    const struct { int32_t curve; float x, y; } cases[] = {
        {AI_CURVE_A, 0.5f, 0.5f},     {AI_CURVE_B, 0.25f, -0.5f},  {AI_CURVE_C, 62.5f, 0.725f},
        {AI_CURVE_C, 120.0f, 1.0f},   {AI_CURVE_D, 5.0f, 0.3f},    {AI_CURVE_E, 99.0f, 0.6f},
        {AI_CURVE_F, 0.75f, 1.25f},   {AI_CURVE_G, 95.0f, 0.075f}, {AI_CURVE_H, -10.0f, 0.2f},
        {AI_CURVE_I, 82.5f, 0.925f},
    };
    for (const auto& c : cases) EXPECT_NEAR(AI_EvaluateAttributeCurve(c.curve, c.x), c.y, 1e-6f) << c.curve << " " << c.x;
}

TEST(AttributeCurves, DifficultyShiftsAttribute129BeforeItsCurves) {
    const struct { float difficulty, offset; } cases[] = {{0.0f, -15.0f}, {0.25f, 0.0f}, {0.375f, 5.0f}, {1.0f, 30.0f}};
    for (const auto& c : cases) {
        GameSettings_SetDifficulty(c.difficulty);
        EXPECT_NEAR(AI_GetAttributeDifficultyOffset(), c.offset, 1e-5f) << c.difficulty;
    }
    GameSettings_SetDifficulty(0.25f);
    AI_SetNewPlayerKind(AI_KIND_COURT_PLAYER);
    AI_PLAYER player(nullptr);
    PLAYERDATA record = BlankPlayer();
    player.roster_record = &record;
    Player_SetRating(&record, 129, 50);
    Player_SetRating(&record, 124, 75);
    Player_SetRating(&record, 128, 90);
    EXPECT_NEAR(AI_GetAttributeChance129(&player), 0.7f, 1e-6f);
    EXPECT_NEAR(AI_GetAttributeChance129Floor(&player), 0.85f, 1e-6f);
    GameSettings_SetDifficulty(1.0f);
    EXPECT_NEAR(AI_GetAttributeChance129(&player), 0.8f + 5.0f / 15.0f * 0.1f, 1e-6f) << "50 + 30 = 80";
    EXPECT_NEAR(AI_GetAttributeChance124(&player), 0.85f, 1e-6f);
    EXPECT_NEAR(AI_GetAttributeChance128(&player), 0.05f, 1e-6f);
    GameMode_SetSetupMode(6);
    EXPECT_NEAR(AI_GetAttributeChance124ForMode(&player), 0.7f + 25.0f / 49.0f * 0.29f, 1e-6f);
    GameMode_SetSetupMode(1);
    EXPECT_NEAR(AI_GetAttributeChance124ForMode(&player), 0.3f + 25.0f / 49.0f * 0.3f, 1e-6f);
    // The neutral tuning sliders (0.5).
    EXPECT_NEAR(AI_GetSlider48Weight(&player), 0.5f, 1e-6f);
    EXPECT_NEAR(AI_AddSlider48Bias(&player, 0.995f), 0.99f, 1e-6f);
    EXPECT_NEAR(AI_ScaleBySlider51(&player, 0.6f), 0.6f, 1e-6f);
    EXPECT_NEAR(AI_ScaleBySlider51(&player, 1.5f), 1.0f, 1e-6f);
    GameSettings_SetDifficulty(0.5f);
    GameMode_InitSetup();
}

}  // namespace
