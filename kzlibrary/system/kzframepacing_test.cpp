#include "kzlibrary/system/kzframepacing.h"

#include <gtest/gtest.h>

#include "kzlibrary/graphics/kzdisplaysettings.h"
#include "kzlibrary/graphics/kzscreenframe.h"
#include "kzlibrary/graphics/kzscreenhooks.h"

namespace {

constexpr uint64_t kTicksPerSecond = 1000000;

// Advances one tick on every read, so a busy wait ends after exactly as many
// reads as it had to wait ticks.
struct CountingClock {
    uint64_t now = 1000;
    uint64_t reads = 0;
    static uint64_t Read(void* context) {
        auto* clock = static_cast<CountingClock*>(context);
        ++clock->reads;
        return clock->now++;
    }
};

class FramePacing : public ::testing::Test {
protected:
    void SetUp() override {
        KZScreen_ResetDisplay();
        const MAIN_PACING_CLOCK pacing_clock{&CountingClock::Read, kTicksPerSecond, &clock_};
        Main_SetPacingClock(&pacing_clock);
        Main_InitFramePacing();
    }
    void TearDown() override {
        Main_EndFixedStep();
        Main_SetFramePacingMode(MAIN_PACING_NORMAL);
        Main_SetPacingClock(nullptr);
        KZScreen_RemoveSecondaryFrameCallback(&Main_PaceFrame);
        KZScreen_SetPresentInterval(1);
        KZScreen_ResetDisplay();
    }
    // Sets up the display so that vertical sync and refresh are known.
    static void UseDisplay(float refresh_rate, uint8_t vsync) {
        KZSCREEN_SETTINGS settings = KZScreen_GetDisplay()->settings;
        settings.refresh_rate = refresh_rate;
        settings.vsync = vsync;
        KZScreen_ApplySettings(&settings);
    }
    // Ticks waited by one paced frame that follows a frame paced just now.
    uint64_t TicksWaitedByNextFrame() {
        Main_PaceFrame();
        const uint64_t start = clock_.now;
        Main_PaceFrame();
        return clock_.now - start;
    }
    CountingClock clock_;
};

TEST_F(FramePacing, TheIntervalIsTheLargestRequestAndAtLeastOne) {
    EXPECT_EQ(Main_GetPresentInterval(), 1);
    EXPECT_EQ(KZScreen_GetPresentInterval(), 1);
    Main_RequestPresentInterval(3, 2, 0);
    EXPECT_EQ(Main_GetPresentInterval(), 2);
    EXPECT_EQ(KZScreen_GetPresentInterval(), 2);
    Main_RequestPresentInterval(5, 1, 0);
    EXPECT_EQ(Main_GetPresentInterval(), 2);
    Main_RequestPresentInterval(3, 1, 0);
    EXPECT_EQ(Main_GetPresentInterval(), 1);
    for (const int32_t request : {0, -1, -100}) {
        Main_RequestPresentInterval(0, request, 0);
        EXPECT_EQ(Main_GetPresentInterval(), 1) << request;
        EXPECT_EQ(KZScreen_GetPresentInterval(), 1) << request;
    }
}

TEST_F(FramePacing, ARequesterOutsideTheEightIsRefused) {
    EXPECT_EQ(Main_RequestPresentInterval(8, 2, 1), 0);
    EXPECT_EQ(Main_RequestPresentInterval(-1, 2, 1), 0);
    EXPECT_EQ(Main_GetPresentInterval(), 1);
    EXPECT_FALSE(Main_AnyRequesterFollowsStep());
    EXPECT_EQ(Main_RequestPresentInterval(7, 2, 1), 1);
    EXPECT_TRUE(Main_AnyRequesterFollowsStep());
}

TEST_F(FramePacing, FixedStepAndTheUnpacedModePresentWithoutInterval) {
    Main_RequestPresentInterval(1, 2, 0);
    Main_BeginFixedStep(30.0f);
    EXPECT_TRUE(Main_IsFixedStep());
    EXPECT_EQ(KZScreen_GetPresentInterval(), 0);
    EXPECT_EQ(Main_GetPresentInterval(), 2);
    Main_EndFixedStep();
    EXPECT_FALSE(Main_IsFixedStep());
    EXPECT_EQ(KZScreen_GetPresentInterval(), 2);
    Main_SetFramePacingMode(MAIN_PACING_UNPACED);
    EXPECT_EQ(KZScreen_GetPresentInterval(), 0);
    Main_SetFramePacingMode(MAIN_PACING_CATCHING_UP);
    EXPECT_TRUE(Main_IsCatchingUp());
    EXPECT_EQ(KZScreen_GetPresentInterval(), 2);
}

TEST_F(FramePacing, FixedStepKeepsVsyncOnlyWhenTheRefreshHoldsTheRate) {
    struct Case {
        float refresh;
        float rate;
        uint8_t vsync_during;
    };
    const Case cases[] = {{60.0f, 30.0f, 1}, {59.94f, 30.0f, 1}, {60.0f, 60.0f, 1},
                          {75.0f, 30.0f, 0}, {144.0f, 60.0f, 0}, {120.0f, 60.0f, 1}};
    for (const Case& c : cases) {
        UseDisplay(c.refresh, 1);
        ASSERT_EQ(Main_BeginFixedStep(c.rate), 1);
        EXPECT_EQ(KZScreen_GetDisplay()->settings.vsync, c.vsync_during) << c.refresh << " Hz, " << c.rate;
        Main_EndFixedStep();
        EXPECT_EQ(KZScreen_GetDisplay()->settings.vsync, 1) << c.refresh << " Hz, " << c.rate;
    }
}

TEST_F(FramePacing, FixedStepLeavesVsyncOffWhenItWasOff) {
    UseDisplay(75.0f, 0);
    Main_BeginFixedStep(30.0f);
    Main_EndFixedStep();
    EXPECT_EQ(KZScreen_GetDisplay()->settings.vsync, 0);
}

TEST_F(FramePacing, ASecondBeginKeepsTheFirstStepAndABadRateIsRefused) {
    EXPECT_EQ(Main_BeginFixedStep(0.0f), 0);
    EXPECT_EQ(Main_BeginFixedStep(-30.0f), 0);
    EXPECT_FALSE(Main_IsFixedStep());
    Main_BeginFixedStep(30.0f);
    Main_BeginFixedStep(60.0f);
    EXPECT_FLOAT_EQ(Main_GetStepLength(), 1.0f / 30.0f);
    Main_EndFixedStep();
    Main_EndFixedStep();
    EXPECT_FALSE(Main_IsFixedStep());
    EXPECT_EQ(Main_GetStepLength(), KZScreen_GetMeasuredFrameTime());
}

TEST_F(FramePacing, TheFixedFrameTimeIsCappedAtAFifteenthOfASecond) {
    Main_BeginFixedStep(30.0f);
    EXPECT_FLOAT_EQ(Main_GetFixedFrameTime(), 1.0f / 30.0f);
    Main_RequestPresentInterval(2, 2, 0);
    EXPECT_EQ(Main_GetFixedFrameTime(), 0.06666667f);
}

TEST_F(FramePacing, TheFrameTimeFollowsTheStepOnlyWhenARequesterAsks) {
    EXPECT_EQ(Main_GetFrameTime(0.2f), 0.06666667f);
    EXPECT_EQ(Main_GetFrameTime(0.01f), 0.01f);
    Main_BeginFixedStep(60.0f);
    Main_RequestPresentInterval(0, 2, 0);
    EXPECT_EQ(Main_GetFrameTime(0.01f), 0.01f);
    Main_RequestPresentInterval(4, 1, 1);
    EXPECT_FLOAT_EQ(Main_GetFrameTime(0.01f), 1.0f / 30.0f);
    Main_RequestPresentInterval(0, 5, 0);
    EXPECT_EQ(Main_GetFrameTime(0.01f), 0.06666667f);
    Main_EndFixedStep();
    EXPECT_EQ(Main_GetFrameTime(0.01f), 0.01f);
}

TEST_F(FramePacing, TheFirstFrameNeverWaits) {
    Main_PaceFrame();
    EXPECT_EQ(clock_.reads, 1u);
}

TEST_F(FramePacing, FramesAreAtLeastTheFloorApart) { EXPECT_EQ(TicksWaitedByNextFrame(), 4166u + 1u); }

TEST_F(FramePacing, FixedStepFramesLastTheStep) {
    Main_BeginFixedStep(30.0f);
    EXPECT_EQ(TicksWaitedByNextFrame(), 33333u + 1u);
    Main_RequestPresentInterval(0, 2, 0);
    EXPECT_EQ(TicksWaitedByNextFrame(), 66666u + 1u);
}

TEST_F(FramePacing, CatchingUpAndUnpacedFramesNeverWait) {
    for (const int32_t mode : {MAIN_PACING_CATCHING_UP, MAIN_PACING_UNPACED}) {
        Main_SetFramePacingMode(mode);
        Main_BeginFixedStep(30.0f);
        clock_.reads = 0;
        Main_PaceFrame();
        Main_PaceFrame();
        EXPECT_EQ(clock_.reads, 2u) << mode;
        Main_EndFixedStep();
    }
}

TEST_F(FramePacing, BeginningAFixedStepForgetsThePreviousFrame) {
    Main_PaceFrame();
    Main_BeginFixedStep(30.0f);
    clock_.reads = 0;
    Main_PaceFrame();
    EXPECT_EQ(clock_.reads, 1u);
}

TEST_F(FramePacing, PacingRunsAtTheEndOfEveryPresentingFrame) {
    KZScreen_RunSecondaryFrameCallbacks();
    EXPECT_EQ(clock_.reads, 1u);
    KZScreen_RunSecondaryFrameCallbacks();
    EXPECT_GT(clock_.reads, 4166u);
}

TEST_F(FramePacing, StartUpForgetsEveryRequest) {
    Main_RequestPresentInterval(2, 2, 1);
    Main_SetFramePacingMode(MAIN_PACING_CATCHING_UP);
    Main_InitFramePacing();
    EXPECT_EQ(Main_GetPresentInterval(), 1);
    EXPECT_FALSE(Main_AnyRequesterFollowsStep());
    EXPECT_EQ(Main_GetFramePacingMode(), MAIN_PACING_NORMAL);
}

}  // namespace
