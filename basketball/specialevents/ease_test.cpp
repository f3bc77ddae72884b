#include "basketball/specialevents/ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using EASE_FUNCTION = float (*)(float, float, int);

void ExpectEaseCurve(EASE_FUNCTION ease) {
    const float quarter[] = {0.25f, 0.0625f, 0.5f, 0.15625f};
    for (int mode = 0; mode < 4; ++mode) EXPECT_FLOAT_EQ(ease(1.0f, 4.0f, mode), quarter[mode]) << mode;
    EXPECT_FLOAT_EQ(ease(1.0f, 2.0f, EASE_SMOOTHSTEP), 0.5f);
    EXPECT_FLOAT_EQ(ease(1.0f, 4.0f, 7), 1.0f);
    EXPECT_FLOAT_EQ(ease(1.0f, 1e-8f, EASE_LINEAR), 1.0f);
    EXPECT_FLOAT_EQ(ease(1.0f, -1e-8f, EASE_QUADRATIC), 1.0f);
    EXPECT_FLOAT_EQ(ease(5.0f, 4.0f, EASE_LINEAR), 1.0f);
    for (int mode = 0; mode < 4; ++mode) {
        float early = ease(-1.0f, 4.0f, mode);
        EXPECT_FALSE(std::isnan(early)) << mode;
        EXPECT_FLOAT_EQ(early, 0.0f) << mode;
    }
}

TEST(Ease, ShapesTheHeldFractionByModeUnderBothNames) {
    ExpectEaseCurve(&Anm_EaseProgress);
    ExpectEaseCurve(&Mvs_EaseFraction);
}

}  // namespace
