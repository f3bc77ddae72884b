#include "basketball/ai/pass_start.h"

#include <gtest/gtest.h>

#include "basketball/ai/pass_launch.h"
#include "basketball/ai/pass_start_services.h"

namespace {

TEST(PassBouncePromotion, OnlyInsideTheRangeAndOnlyWhenClearlyBetter) {
    struct Case {
        float distance;
        uint32_t flags;
        float plain, bounce;
        uint32_t bounce_flags;
        bool in_range, expected;
    } cases[] = {
        {1219.1f, 0, 0.3f, 0.6f, 1, true, true},
        {1219.2f, 0, 0.3f, 0.6f, 1, true, false},   // at the range: never
        {600.0f, 8, 0.3f, 0.6f, 1, true, false},    // a kind already asked for
        {600.0f, 0x10, 0.3f, 0.6f, 1, true, true},  // other bits do not count
        {600.0f, 0, 0.45f, 0.6f, 1, true, false},   // not better by 0.2
        {600.0f, 0, -0.5f, -0.1f, 1, true, false},  // better but not positive
        {600.0f, 0, 0.3f, 0.6f, 0, true, false},    // the bounce choice's flag
        {600.0f, 0, 0.3f, 0.6f, 1, false, false},   // target beyond his range
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pass_ShouldPromoteToBounce(c.distance, c.flags, c.plain, c.bounce, c.bounce_flags, c.in_range),
                  c.expected)
            << c.distance << " " << c.flags << " " << c.plain << " " << c.bounce;
}

TEST(PassQuickInbound, TheBandLiesBehindThePassersOwnEndLine) {
    EXPECT_TRUE(Pass_IsInQuickInboundBand(-1250.0f, 1));
    EXPECT_FALSE(Pass_IsInQuickInboundBand(-1240.0f, 1));
    EXPECT_TRUE(Pass_IsInQuickInboundBand(1250.0f, -1));   // attacking -z: his end line is +z
    EXPECT_FALSE(Pass_IsInQuickInboundBand(1250.0f, 1));   // the far end
    EXPECT_TRUE(Pass_IsInQuickInboundBand(-1463.04f, 1));
    EXPECT_FALSE(Pass_IsInQuickInboundBand(-1470.0f, 1));
}

TEST(PassLaunchTrajectory, ABouncePassTooShortLongOrQuickFliesDirect) {
    const float feet5 = 152.4f * 152.4f, feet50 = 1524.0f * 1524.0f;
    struct Case {
        int32_t kind;
        float distance_squared, flight;
        int32_t expected;
    } cases[] = {
        {1, 150.0f * 150.0f, 0.5f, 0},  // 150 cm: kind 0
        {1, feet5, 0.5f, 1},
        {1, 600.0f * 600.0f, 0.5f, 1},
        {1, feet50, 0.5f, 1},
        {1, 1530.0f * 1530.0f, 0.5f, 0},
        {1, 600.0f * 600.0f, 0.1f, 1},
        {1, 600.0f * 600.0f, 0.09f, 0},
        {0, 150.0f * 150.0f, 0.5f, 0},
        {3, 600.0f * 600.0f, 0.5f, 3},
        {4, 600.0f * 600.0f, 0.5f, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pass_GetLaunchTrajectoryKind(c.kind, c.distance_squared, c.flight), c.expected)
            << c.kind << " " << c.distance_squared << " " << c.flight;
}

TEST(PassLaunchRecord, SpeedClassAndTurnSpeed) {
    EXPECT_EQ(Pass_GetSpeedClass(0.95f), 1);
    EXPECT_EQ(Pass_GetSpeedClass(0.9f), 0);
    EXPECT_EQ(Pass_GetSpeedClass(0.25f), 0);
    EXPECT_EQ(Pass_GetSpeedClass(0.2f), 2);
    // 1000 units left over (1 - 1/6) - 0.25 s.
    EXPECT_NEAR(Pass_ComputeTurnSpeed(0.25f, 1.0f, 500, 1500, 1000), 1000.0f / (1.0f - 1.0f / 6.0f - 0.25f), 0.01f);
    EXPECT_EQ(Pass_ComputeTurnSpeed(0.25f, 1.0f, 500, 0, 1000), 0.0f);
    EXPECT_EQ(Pass_ComputeTurnSpeed(0.25f, 1.0f, 500, PASS_NO_STORED_TURN, 1000), 0.0f);
    EXPECT_EQ(Pass_ComputeTurnSpeed(0.9f, 1.0f, 500, 1500, 1000), 0.0f);  // released after the end
    EXPECT_EQ(Pass_ComputeTurnSpeed(0.0f, 0.2f, 0, 30000, 0), 32768.0f);  // clamped
}

TEST(PassSelectorFlags, EachSelectorAsksForItsKind) {
    const struct {
        int32_t selector;
        uint32_t flags;
    } cases[] = {{2, 4}, {15, 4}, {16, 4}, {3, 8}, {13, 8}, {14, 8}, {8, 0x2000},
                 {12, 2}, {19, 0x8000}, {20, 0x8000}, {1, 0}, {5, 0}};
    for (const auto& c : cases) EXPECT_EQ(Mvs_PassFlagsForSelector(c.selector), c.flags) << c.selector;
}

}  // namespace
