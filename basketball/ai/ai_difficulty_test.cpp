#include "basketball/ai/ai_difficulty.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_world.h"

namespace {

TEST(AiDifficulty, CurvesInterpolateBetweenTheirFivePoints) {
    const float curve[5] = {7.0f, 7.0f, 6.5f, 5.5f, 5.0f};
    const std::pair<float, float> cases[] = {{-1.0f, 7.0f}, {0.0f, 7.0f}, {0.5f, 6.5f},
                                             {0.625f, 6.0f}, {1.0f, 5.0f}, {2.0f, 5.0f}};
    for (const auto& [fraction, value] : cases) {
        EXPECT_FLOAT_EQ(AI_EvaluateDifficultyCurveAt(curve, fraction), value) << fraction;
    }
}

TEST(AiDifficulty, AFrozenWorldTimeStandsStillUntilUnfrozen) {
    AI_TIME_SCALE_RECORD record{};
    AI_FreezeWorldTime(&record);
    EXPECT_EQ(record.slow_motion_active, 1);
    EXPECT_EQ(record.slow_scale, 0.0f);
    EXPECT_FLOAT_EQ(record.time_left, 360000.0f);
    AI_UnfreezeWorldTime(&record);
    EXPECT_EQ(record.time_left, 0.0f);
    EXPECT_EQ(record.spare, 0);
}

}  // namespace
