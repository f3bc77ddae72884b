#include "kzlibrary/graphics/kzsceneviewer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kzlibrary/input/kzcontroller.h"
#include "kzlibrary/input/kzcontroller_mapping.h"

namespace {

class SceneViewerCamera : public ::testing::Test {
protected:
    void SetUp() override { SceneViewer_ResetCamera(); }
    void TearDown() override { SceneViewer_ResetCamera(); }
    static void ExpectInRange() {
        const SCENEVIEWER_CAMERA* camera = SceneViewer_GetCamera();
        EXPECT_GE(camera->pitch, -SCENEVIEWER_PITCH_LIMIT);
        EXPECT_LE(camera->pitch, SCENEVIEWER_PITCH_LIMIT);
        EXPECT_GE(camera->distance, SCENEVIEWER_MIN_DISTANCE);
        EXPECT_LE(camera->distance, SCENEVIEWER_MAX_DISTANCE);
    }
};

TEST_F(SceneViewerCamera, PitchAndDistanceStayInRangeForAnyInput) {
    const float inf = std::numeric_limits<float>::infinity();
    const float huge_inputs[] = {1.0f, -1.0f, 1e9f, -1e9f, inf, -inf};
    for (float value : huge_inputs) {
        for (int frame = 0; frame < 50; ++frame) {
            SceneViewer_PadCamera({KZBUTTON_X, value, value}, 0.1f);
            ExpectInRange();
            SceneViewer_PadCamera({KZBUTTON_B, -value, -value}, 0.1f);
            ExpectInRange();
            SceneViewer_MouseCamera({value, value, value, 1, 0x4});
            ExpectInRange();
            SceneViewer_MouseCamera({-value, -value, -value, 1, 0x40});
            ExpectInRange();
        }
    }
}

TEST_F(SceneViewerCamera, FullDeflectionTurnsAQuarterTurnASecond) {
    SceneViewer_PadCamera({0, 1.0f, 0.0f}, 1.0f);
    EXPECT_EQ(SceneViewer_GetCamera()->yaw, 16384);
    SceneViewer_PadCamera({KZBUTTON_A, 1.0f, 0.0f}, 1.0f);
    EXPECT_EQ(SceneViewer_GetCamera()->yaw, 16384) << "A holds the stick for scrubbing";
    SceneViewer_PadCamera({0, 0.2f, 0.2f}, 1.0f);
    EXPECT_EQ(SceneViewer_GetCamera()->yaw, 16384) << "inside the dead circle";
}

TEST_F(SceneViewerCamera, TheEyeOrbitsTheFocusAtTheDistance) {
    SCENEVIEWER_CAMERA* camera = SceneViewer_GetCamera();
    camera->distance = 100.0f;
    camera->yaw = 0;
    camera->pitch = 16384 / 2;  // 45 degrees up
    SceneViewer_UpdateEye(0.016f);
    EXPECT_NEAR(camera->eye[1], 100.0f * std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(camera->eye[2], -100.0f * std::sqrt(0.5f), 1e-3f);
    EXPECT_EQ(camera->smoothed_eye[2], camera->eye[2]) << "the first step snaps";
    camera->focus[0] = 10.0f;
    SceneViewer_UpdateEye(0.0625f);
    EXPECT_FLOAT_EQ(camera->smoothed_focus[0], 5.0f) << "then half way at 8 x dt = 0.5";
}

TEST(SceneViewerTime, EqualStartAndEndPlayOverTenThousand) {
    SceneViewer_SetPlaying(1);
    SCENEVIEWER_ANIMATION animation{5.0f, 5.0f, 5.0f, 0};
    SCENEVIEWER_TIME_INPUT input{};
    SceneViewer_UpdateTime(&animation, input, 9000.0f, 0.016f, 0, 1000);
    EXPECT_FLOAT_EQ(animation.current, 9005.0f);
    SceneViewer_UpdateTime(&animation, input, 2000.0f, 0.016f, 0, 1000);
    EXPECT_FLOAT_EQ(animation.current, 1005.0f) << "wraps over the range of 10,000";
    SceneViewer_SetPlaying(0);
}

TEST(SceneViewerTime, HoldingAForOverASecondStopsPlayback) {
    SceneViewer_SetPlaying(0);
    SCENEVIEWER_ANIMATION animation{0.0f, 100.0f, 50.0f, 0};
    SCENEVIEWER_TIME_INPUT press{1, 1, 0.0f, 0.0f, 0.0f};
    SceneViewer_UpdateTime(&animation, press, 0.1f, 0.1f, 1000, 1000);
    EXPECT_EQ(SceneViewer_IsPlaying(), 1);
    SCENEVIEWER_TIME_INPUT held{0, 1, 0.0f, 0.0f, 0.0f};
    SceneViewer_UpdateTime(&animation, held, 0.1f, 0.1f, 1500, 1000);
    EXPECT_EQ(SceneViewer_IsPlaying(), 1);
    SceneViewer_UpdateTime(&animation, held, 0.1f, 0.1f, 2001, 1000);
    EXPECT_EQ(SceneViewer_IsPlaying(), 0);
    SCENEVIEWER_TIME_INPUT scrub{0, 1, 1.0f, 0.0f, 0.0f};
    SceneViewer_UpdateTime(&animation, scrub, 0.1f, 0.5f, 2100, 1000);
    EXPECT_FLOAT_EQ(animation.current, 52.0f) << "the stick scrubs while A is held";
    animation.held_by_owner = 1;
    SceneViewer_UpdateTime(&animation, scrub, 0.1f, 0.5f, 2200, 1000);
    EXPECT_FLOAT_EQ(animation.current, 52.0f);
}

TEST(SceneViewerGeometry, TheGridIsBuiltOncePerSpacingAndTheAxesHaveGroundLines) {
    SceneViewer_BuildGrid(21, 21, 100.0f);
    int32_t count = 0;
    const SCENEVIEWER_POINT* grid = SceneViewer_GetGrid(&count);
    EXPECT_EQ(count, 84);
    EXPECT_EQ(grid[0].x, -1000.0f);
    EXPECT_EQ(SceneViewer_BuildGrid(21, 21, 100.0f), 0);
    EXPECT_EQ(SceneViewer_BuildGrid(21, 21, 50.0f), 1);
    SCENEVIEWER_POINT points[10];
    const float at[3] = {1.0f, 5.0f, 2.0f};
    EXPECT_EQ(SceneViewer_AxesPoints(at, points), 10);
    EXPECT_EQ(points[8].y, 0.0f);
    EXPECT_EQ(points[3].y, 25.0f);
    SceneViewer_SetGroundLines(0);
    EXPECT_EQ(SceneViewer_AxesPoints(at, points), 6);
    SceneViewer_SetGroundLines(1);
}

bool FourOnly(uint32_t count) { return count == 1 || count == 4; }

TEST(SceneViewerMenu, SampleCountsStepOnlyBetweenSupportedCounts) {
    EXPECT_EQ(SceneViewer_StepSampleCount(1, 2, FourOnly), 4u);
    EXPECT_EQ(SceneViewer_StepSampleCount(4, 5, FourOnly), 4u) << "nothing above the largest";
    EXPECT_EQ(SceneViewer_StepSampleCount(4, 3, FourOnly), 1u);
    EXPECT_EQ(SceneViewer_StepSampleCount(1, 0, FourOnly), 1u);
    EXPECT_EQ(SceneViewer_IntegerPageStep(0, 65535), 16384);
    EXPECT_EQ(SceneViewer_IntegerPageStep(0, 2), 1);
}

TEST(SceneViewerMenu, OpeningMakesTheStickStepAndClosingAtTheRootMakesItAStickAgain) {
    SceneViewer_ResetMenu();
    const KZCONTROLLER_MAPPING* first = KZController_GetMapping(0);  // null before the controller system starts
    SceneViewer_MenuBack();
    EXPECT_EQ(SceneViewer_IsMenuOpen(), 1);
    if (first) {
        EXPECT_EQ(first->thresholds[1].press, 0.7f);
    }
    SceneViewer_PushMenuLevel();
    SceneViewer_MenuBack();
    EXPECT_EQ(SceneViewer_IsMenuOpen(), 1) << "up one level first";
    EXPECT_EQ(SceneViewer_GetMenuDepth(), 0);
    SceneViewer_MenuBack();
    EXPECT_EQ(SceneViewer_IsMenuOpen(), 0);
    if (first) {
        EXPECT_EQ(first->thresholds[0].press, 2.0f);
    }
}

}  // namespace
