#include "basketball/ai/ai_timestamp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/ai/ai_report.h"

namespace {

struct TimeStamp : ::testing::Test {
    void SetUp() override {
        AI_StopTimeStamp();
        AI_StartTimeStamp();
        AI_InitTimerPool();
    }
    void TearDown() override {
        AI_ReleaseTimerPool();
        AI_StopTimeStamp();
    }
};

TEST_F(TimeStamp, DurationStampsAndStart) {
    uint32_t d = 0;
    AI_MakeDurationStamp(&d, 0.05f);
    EXPECT_EQ(d, 0xCCCDu);
    AI_MakeDurationStamp(&d, 1.0f);
    EXPECT_EQ(d, 0x100001u);
    AI_MakeDurationStamp(&d, -1.0f);
    EXPECT_EQ(d, 0u);
    EXPECT_EQ(AI_GetTimeStamp(), 1u);
    AI_StartTimeStamp();
    EXPECT_EQ(AI_GetTimeStamp(), 1u) << "a second start leaves the running stamp";
}

TEST_F(TimeStamp, OneSecondTimerAfterTwentyAndTwentyOneSteps) {
    AI_COUNTDOWN_TIMER* timer = AI_AllocTimer();
    ASSERT_NE(timer, nullptr);
    AI_ArmTimer(timer, 1.0f);
    for (int i = 0; i < 20; ++i) {
        AI_AdvanceTimeStamp(0.05f);
        AI_UpdateCountdownTimers();
    }
    EXPECT_FALSE(AI_IsTimerExpired(timer));
    EXPECT_FLOAT_EQ(timer->remaining, 4.0f / 262144.0f);
    AI_AdvanceTimeStamp(0.05f);
    AI_UpdateCountdownTimers();
    EXPECT_TRUE(AI_IsTimerExpired(timer));
    EXPECT_EQ(timer->remaining, 0.0f);
}

TEST_F(TimeStamp, ZeroArmExpiresAndThePoolHoldsTwenty) {
    AI_COUNTDOWN_TIMER* timers[AI_TIMER_COUNT];
    for (AI_COUNTDOWN_TIMER*& timer : timers) {
        timer = AI_AllocTimer();
        ASSERT_NE(timer, nullptr);
        EXPECT_TRUE(AI_IsTimerExpired(timer)) << "a fresh timer reads as expired";
    }
    EXPECT_EQ(AI_AllocTimer(), nullptr);
    AI_ArmTimer(timers[0], 0.0f);
    EXPECT_TRUE(AI_IsTimerExpired(timers[0]));
    AI_FreeTimer(timers[3]);
    EXPECT_EQ(AI_AllocTimer(), timers[3]);
    EXPECT_TRUE(AI_IsTimerExpired(nullptr));
}

TEST_F(TimeStamp, StoppedStampAndBadSteps) {
    const uint32_t before = AI_GetTimeStamp();
    AI_AdvanceTimeStamp(-0.1f);
    AI_AdvanceTimeStamp(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(AI_GetTimeStamp(), before);
    AI_AdvanceTimeStamp(0.0f);
    EXPECT_EQ(AI_GetTimeStamp(), before);
    AI_StopTimeStamp();
    EXPECT_EQ(AI_GetTimeStamp(), 0u);
    AI_COUNTDOWN_TIMER* timer = AI_AllocTimer();
    AI_ArmTimer(timer, 1.0f);
    EXPECT_EQ(timer->expiry, 0x100001u);
    AI_AdvanceTimeStamp(0.5f);
    EXPECT_EQ(AI_GetTimeStamp(), 0u);
}

TEST_F(TimeStamp, TimerAcrossTheWrapOfTheCount) {
    // Five seconds before the 30-bit count wraps.
    const uint32_t near_end = ((0x40000000u - 5u * 262144u) << 2) | AI_TIMESTAMP_VALID;
    AI_SetTimeStamp(near_end);
    AI_COUNTDOWN_TIMER* timer = AI_AllocTimer();
    AI_ArmTimer(timer, 10.0f);
    EXPECT_NE(timer->expiry & AI_TIMESTAMP_PARITY, near_end & AI_TIMESTAMP_PARITY);
    EXPECT_FALSE(timer->expiry & 0x80000000u) << "the expiry lies in the lower half of the range";
    EXPECT_NEAR(timer->remaining, 10.0f, 1e-4);
    for (int i = 0; i < 4; ++i) {
        AI_AdvanceTimeStamp(2.0f);
        AI_UpdateCountdownTimers();
        EXPECT_FALSE(AI_IsTimerExpired(timer)) << i;
        EXPECT_NEAR(timer->remaining, 10.0f - 2.0f * (i + 1), 1e-4) << i;
    }
    AI_AdvanceTimeStamp(2.0f);
    AI_UpdateCountdownTimers();
    EXPECT_TRUE(AI_IsTimerExpired(timer));
}

TEST_F(TimeStamp, LongDurationsAreClampedWithAReport) {
    const int32_t reports = AI_GetReportCount();
    uint32_t d = 0;
    AI_MakeDurationStamp(&d, 5000.0f);
    uint32_t largest = 0;
    AI_MakeDurationStamp(&largest, AI_TIMESTAMP_MAX_SECONDS);
    EXPECT_EQ(d, largest);
    EXPECT_EQ(AI_GetReportCount(), reports + 1);
    // Armed for 5000 s, the timer does not fire after 904 s.
    AI_COUNTDOWN_TIMER* timer = AI_AllocTimer();
    AI_ArmTimer(timer, 5000.0f);
    for (int i = 0; i < 905; ++i) AI_AdvanceTimeStamp(1.0f);
    AI_UpdateCountdownTimers();
    EXPECT_FALSE(AI_IsTimerExpired(timer));
}

TEST(TimeStampOrder, BeforeAndEqual) {
    EXPECT_TRUE(AI_IsTimeStampBefore(0, 1));
    EXPECT_FALSE(AI_IsTimeStampBefore(0, 0));
    EXPECT_TRUE(AI_IsTimeStampBefore((5u << 2) | 1u, (6u << 2) | 1u));
    EXPECT_TRUE(AI_IsTimeStampBefore(0x80000001u, 0x00000003u)) << "b wrapped past a";
    EXPECT_TRUE(AI_AreTimeStampsEqual(0xCCCDu, 0xCCCDu));
    uint32_t sum = 0;
    AI_AddTimeStamps(0xFFFFFFFDu, &sum, 0x5u);
    EXPECT_EQ(sum, 0x00000003u) << "the count wrapped and the parity flipped";
}

}  // namespace
