#include "common/conversation/screenfade.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
class ScreenFades : public ::testing::Test {
protected:
    void SetUp() override {
        ScreenFade_Destroy();
        ScreenFade_Create();
    }
    void TearDown() override { ScreenFade_Destroy(); }
};

TEST_F(ScreenFades, CreatedOnceWithItsDefaultsAndKeptAcrossCreates) {
    SCREEN_FADE* fade = ScreenFade_Get();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->colour_hash, SCREEN_FADE_DEFAULT_COLOUR);
    EXPECT_EQ(fade->overlay_duration, 3.0f);
    EXPECT_EQ(fade->overlay_max_opacity, 0.7f);
    EXPECT_EQ(fade->blur_max, 17.0f);
    ScreenFade_Begin(1, 1);
    EXPECT_EQ(ScreenFade_Create(), fade);
    EXPECT_EQ(ScreenFade_IsActive(), 1);  // a second create keeps the running fade
    ScreenFade_Destroy();
    EXPECT_EQ(ScreenFade_Begin(1, 1), nullptr);
    EXPECT_EQ(ScreenFade_IsActive(), 0);
}

TEST_F(ScreenFades, TheOverlayReachesItsMaximumOpacityAfterThreeSecondsAndStays) {
    ScreenFade_Begin(0, 1);
    for (int i = 0; i < 30; ++i) ScreenFade_Draw(0, 0.1f);
    ScreenFade_Draw(0, 0.1f);
    EXPECT_FLOAT_EQ(ScreenFade_GetDrawn()->overlay_opacity, 0.7f);
    EXPECT_EQ(ScreenFade_GetDrawn()->overlay_argb, 0xB2000000u);  // 0.7f x 255 rounds to 178
    ScreenFade_Draw(0, 1.0f);
    EXPECT_FLOAT_EQ(ScreenFade_GetDrawn()->overlay_opacity, 0.7f);
    ScreenFade_StopOverlay();
    ScreenFade_Draw(0, 0.1f);
    EXPECT_EQ(ScreenFade_GetDrawn()->overlay_argb, 0u);
}

TEST_F(ScreenFades, TheBlurKernelStepsThroughOddSizesUpToSeventeen) {
    ScreenFade_Begin(1, 0);
    std::vector<int32_t> kernels;
    for (int i = 0; i < 6; ++i) {
        ScreenFade_Draw(0, 0.5f);  // amount 3, 5, 7 ... by 2 each draw
        kernels.push_back(ScreenFade_GetDrawn()->blur_kernel);
    }
    EXPECT_EQ(kernels, (std::vector<int32_t>{3, 5, 7, 9, 11, 13}));
    for (int i = 0; i < 10; ++i) ScreenFade_Draw(0, 0.5f);
    EXPECT_EQ(ScreenFade_GetDrawn()->blur_kernel, 17);
    EXPECT_EQ(ScreenFade_Get()->blur_amount, 17.0f);

    ScreenFade_Destroy();
    ScreenFade_Create();
    ScreenFade_Begin(1, 0);
    std::vector<int32_t> slow;
    for (int i = 0; i < 5; ++i) {
        ScreenFade_Draw(0, 0.25f);  // amount 2, 3, 4, 5, 6
        slow.push_back(ScreenFade_GetDrawn()->blur_kernel);
    }
    EXPECT_EQ(slow, (std::vector<int32_t>{0, 3, 3, 5, 5}));
}

TEST_F(ScreenFades, ASecondBeginKeepsARampingBlurAndDoesNotRestartAFinishedOne) {
    ScreenFade_Begin(1, 0);
    ScreenFade_Draw(0, 0.5f);
    ScreenFade_Begin(1, 0);
    EXPECT_EQ(ScreenFade_Get()->blur_amount, 3.0f);
    EXPECT_EQ(ScreenFade_Get()->blur_requested, 1);
    for (int i = 0; i < 10; ++i) ScreenFade_Draw(0, 0.5f);
    ScreenFade_Begin(1, 0);
    EXPECT_EQ(ScreenFade_Get()->blur_requested, 0);
    EXPECT_EQ(ScreenFade_Get()->blur_amount, 17.0f);
}

TEST_F(ScreenFades, HeldOnlyDrawsWaitForTheHoldFlagAndResetEndsTheFade) {
    ScreenFade_Begin(0, 1);
    EXPECT_FALSE(ScreenFade_Draw(1, 0.1f));
    ScreenFade_PushHold();
    EXPECT_TRUE(ScreenFade_Draw(1, 0.1f));
    ScreenFade_PopHold();
    EXPECT_EQ(ScreenFade_GetHold(), 0);
    ScreenFade_OnFrameRendered();
    EXPECT_EQ(ScreenFade_Get()->frame_captured, 1);
    ScreenFade_SetColour(0x1234u);
    ScreenFade_Reset();
    EXPECT_EQ(ScreenFade_IsActive(), 0);
    EXPECT_EQ(ScreenFade_Get()->finished, 1);
    EXPECT_EQ(ScreenFade_Get()->colour_hash, SCREEN_FADE_DEFAULT_COLOUR);
    EXPECT_EQ(ScreenFade_Get()->frame_captured, 0);
    EXPECT_FALSE(ScreenFade_Draw(0, 0.1f));
}
}  // namespace
