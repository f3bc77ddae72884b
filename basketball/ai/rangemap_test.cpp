#include "basketball/ai/rangemap.h"

#include <gtest/gtest.h>

namespace {

TEST(RangeMap, InterpolatesAndHoldsBetweenItsEndValues) {
    RANGE_MAP rising = {10, 0, 20, 1};
    EXPECT_FLOAT_EQ(RangeMap_Evaluate(rising, 15), 0.5f);
    EXPECT_FLOAT_EQ(RangeMap_Evaluate(rising, 5), 0.0f);
    EXPECT_FLOAT_EQ(RangeMap_Evaluate(rising, 25), 1.0f);
    // A falling map clamps to [y1, y0].
    RANGE_MAP falling = {0, 8, 4, 2};
    EXPECT_FLOAT_EQ(RangeMap_Evaluate(falling, -3), 8.0f);
    EXPECT_FLOAT_EQ(RangeMap_Evaluate(falling, 1), 6.5f);
    EXPECT_FLOAT_EQ(RangeMap_Evaluate(falling, 9), 2.0f);
    EXPECT_FLOAT_EQ(RangeMap_Evaluate(RANGE_MAP{3, 7, 3, 9}, 3), 7.0f);
}

TEST(RangeMap, TwoSegmentsMeetAtTheMiddlePoint) {
    // The world's speed map: 0 -> 0.6, 0.5 -> 1.0, 1 -> 1.2.
    RANGE_MAP2 speed = {0, 0.6f, 0.5f, 1.0f, 1, 1.2f};
    struct CASE {
        float x, y;
    } cases[] = {{-1, 0.6f}, {0, 0.6f}, {0.25f, 0.8f}, {0.5f, 1.0f}, {0.75f, 1.1f}, {1, 1.2f}, {3, 1.2f}};
    for (const CASE& c : cases) EXPECT_NEAR(RangeMap2_Evaluate(speed, c.x), c.y, 1e-6f) << c.x;
    // Falling segments, as the cut-off directive uses them.
    RANGE_MAP2 cutoff = {150, 1, 160, 0.4f, 170, 0};
    EXPECT_NEAR(RangeMap2_Evaluate(cutoff, 155), 0.7f, 1e-6f);
    EXPECT_NEAR(RangeMap2_Evaluate(cutoff, 161), 0.36f, 1e-6f);
    EXPECT_FLOAT_EQ(RangeMap2_Evaluate(cutoff, 100), 1.0f);
    EXPECT_FLOAT_EQ(RangeMap2_Evaluate(cutoff, 180), 0.0f);
}

}  // namespace
