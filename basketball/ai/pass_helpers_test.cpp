#include "basketball/ai/pass_helpers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "basketball/gameflow/gameclock.h"

namespace {

KZVECTOR4 Point(float x, float y, float z) { return KZVECTOR4{x, y, z, 1}; }

TEST(PassHelpers, ScaleDistanceStretchesByReferenceAndCapsAtSixtyFourFeet) {
    struct CASE {
        float distance, reference;
        int32_t fixed;
        float expected;
    } cases[] = {
        {100, 609.6f, 0, 140.0f},      // 20 ft reference: the full 1.4
        {100, 1371.6f, 0, 120.0f},     // 45 ft: down to 1.2
        {100, 2000.0f, 0, 120.0f},     // never below 1.2
        {100, 0.0f, 0, 140.0f},        // never above 1.4
        {100, 609.6f, 1, 120.0f},      // a fixed pass always 1.2
        {1500, 609.6f, 0, 1950.72f},   // 2100 capped
        {5000, 1371.6f, 1, 1950.72f},  // capped in the fixed form too
    };
    for (const CASE& c : cases) {
        EXPECT_NEAR(Pass_ScaleDistance(c.distance, c.reference, c.fixed), c.expected, 1e-3f)
            << c.distance << " " << c.reference << " " << c.fixed;
    }
}

TEST(PassHelpers, RateToReachNeverDividesByAVanishingTime) {
    // 300 cm at 100 cm/s: 3 s, the rate is scale / 3.
    EXPECT_NEAR(Motion_RateToReach(Point(0, 0, 0), Point(0, 50, 300), 100, 0, 1.5f, 0, 0), 0.5f, 1e-5f);
    // Already there with a delay: the time floors at 1 ms.
    EXPECT_NEAR(Motion_RateToReach(Point(0, 0, 0), Point(0, 0, 0), 100, 0, 1.0f, 0, 2.0f), 1000.0f, 1e-2f);
    EXPECT_NEAR(Motion_TimeToCover(Point(0, 0, 0), Point(0, 300, 400), 100), 5.0f, 1e-5f);
}

TEST(PassHelpers, OffsetByHeadingFollowsTheCourtHeadings) {
    KZVECTOR4 ahead = Point(0, 0, 0);
    Motion_OffsetByHeading(&ahead, 0, 100);
    EXPECT_NEAR(ahead.z, 100.0f, 1e-3f);
    KZVECTOR4 side = Point(0, 0, 0);
    Motion_OffsetByHeading(&side, 16384, 100);
    EXPECT_NEAR(side.x, 100.0f, 1e-3f);
    EXPECT_NEAR(side.z, 0.0f, 1e-3f);
}

TEST(PassHelpers, SharpTurnsCapTheSpeedAndKeepAZeroDirection) {
    float speed = 400;
    KZVECTOR4 direction = Point(0, 0, 300);
    Motion_LimitTurnSpeed(8192, &speed, &direction);
    EXPECT_EQ(speed, 400.0f);
    Motion_LimitTurnSpeed(-8193, &speed, &direction);
    EXPECT_NEAR(speed, 152.4f, 1e-4f);
    EXPECT_NEAR(direction.z, 152.4f, 1e-3f);
    KZVECTOR4 still = Point(0, 0, 0);
    Motion_LimitTurnSpeed(20000, &speed, &still);
    EXPECT_EQ(still.z, 0.0f);
}

TEST(PassHelpers, ThreePointPushMovesOnlySpotsNearTheLine) {
    AI_SetOffenseDirection(1);
    KZVECTOR4 out{};
    // Corner region: inside the band moves out to the corner line plus margin.
    EXPECT_EQ(Court_PushBeyondThreePointLine(&out, Point(-650, 0, 1200), 30, 30, 20), 1);
    EXPECT_NEAR(out.x, -690.56f, 1e-3f);
    EXPECT_EQ(Court_PushBeyondThreePointLine(&out, Point(300, 0, 1200), 30, 30, 20), 0);
    EXPECT_EQ(out.x, 300.0f);
}

TEST(PassHelpers, TimingWindowNarrowsWithDifficulty) {
    const SHOT_TIMING_WINDOW easy = Shot_GetTimingWindowForDifficulty(0);
    const SHOT_TIMING_WINDOW hard = Shot_GetTimingWindowForDifficulty(1);
    EXPECT_FLOAT_EQ(easy.early, -0.35f);
    EXPECT_FLOAT_EQ(easy.late, 0.35f);
    EXPECT_FLOAT_EQ(hard.slightly_early, -0.01f);
    EXPECT_FLOAT_EQ(hard.slightly_late, 0.01f);
    EXPECT_FLOAT_EQ(Shot_GetTimingWindowForDifficulty(0.5f).early, -0.24f);
}

}  // namespace
