#include "kzlibrary/graphics/kzscreenqueries.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenQueriesTest, NearestStandardAspectRatio)
{
    struct Case {
        int32_t width, height, any;
        uint32_t index;
    } cases[] = {
        {1920, 1080, 0, 6}, {1280, 1024, 0, 3}, {1000, 333, 0, 0}, {1000, 333, 1, 8}, {1024, 768, 0, 1},
        {1920, 1200, 0, 7}, {1080, 1920, 0, 15}, {2560, 1080, 1, 8}, {0, 1080, 1, 0}, {1920, -5, 1, 0},
        {640, 640, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KZScreen_FindAspectRatio(c.width, c.height, c.any), c.index) << c.width << "x" << c.height;
}

TEST(ScreenQueriesTest, TiesGoToTheFirstEntry)
{
    // Every table entry finds itself, though some lie close together.
    for (uint32_t index = 0; index < KZSCREEN_ASPECT_RATIO_COUNT; ++index) {
        float ratio = KZScreen_AspectRatios[index];
        int32_t height = 100000;
        int32_t width = int32_t(ratio * float(height) + 0.5f);
        EXPECT_EQ(KZScreen_FindAspectRatio(width, height, 0), index) << ratio;
    }
}

}  // namespace
