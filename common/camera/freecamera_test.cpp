#include "common/camera/freecamera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/lockstep/lockstep.h"

namespace {

constexpr int32_t kSlot = 2;
constexpr float kFrame = 1.0f / 60.0f;

class FreeCameraTest : public ::testing::Test {
protected:
    void SetUp() override { Release(); }
    void TearDown() override { Release(); }
    static void Hold(uint32_t buttons, float stick_x = 0, float stick_y = 0) {
        const float axes[2] = {stick_x, stick_y};
        Lockstep_SetSlotInput(kSlot, 1, buttons, axes, 2);
    }
    static void Release() { Lockstep_SetSlotInput(kSlot, 0, 0, nullptr, 0); }
    FREECAMERA camera{};
};

TEST_F(FreeCameraTest, LimitsClampDistanceAndPitch) {
    FreeCamera_Init(&camera, -1, 10.0f, 0, 20000, nullptr, nullptr);
    EXPECT_FLOAT_EQ(camera.distance, 50.0f);
    EXPECT_EQ(camera.pitch, 16020);
    camera.distance = 20000.0f;
    camera.pitch = -30000;
    FreeCamera_Refresh(&camera);
    EXPECT_FLOAT_EQ(camera.distance, 10000.0f);
    EXPECT_EQ(camera.pitch, -16020);
}

TEST_F(FreeCameraTest, AfterInitTheSmoothedViewEqualsTheComputedOne) {
    FreeCamera_Init(&camera, -1, 500.0f, 16384, 4096, nullptr, nullptr);
    EXPECT_FLOAT_EQ(camera.smoothed_eye.x, camera.eye[0]);
    EXPECT_FLOAT_EQ(camera.smoothed_eye.y, camera.eye[1]);
    EXPECT_FLOAT_EQ(camera.smoothed_eye.z, camera.eye[2]);
    // Yaw a quarter turn: the eye stands at -x of the target, raised by sin(pitch) x distance.
    EXPECT_NEAR(camera.eye[0], -500.0f * std::cos(4096 * 6.2831853f / 65536), 0.01f);
    EXPECT_NEAR(camera.eye[1], 500.0f * std::sin(4096 * 6.2831853f / 65536), 0.01f);
    EXPECT_NEAR(camera.eye[2], 0.0f, 0.01f);
    FreeCamera_Update(&camera, kFrame, kSlot, nullptr, 0);
    EXPECT_FLOAT_EQ(camera.smoothed_eye.x, camera.eye[0]);  // the first update still snaps
}

TEST_F(FreeCameraTest, AButtonHeldAtStartActsOnlyAfterRelease) {
    const FREECAMERA_CONTROLS controls;
    FreeCamera_Init(&camera, -1, 500.0f, 0, 0, nullptr, &controls);
    Hold(controls.zoom_closer_buttons);
    FreeCamera_Update(&camera, kFrame, kSlot, nullptr, 0);
    EXPECT_FLOAT_EQ(camera.distance, 500.0f);
    Release();
    FreeCamera_Update(&camera, kFrame, kSlot, nullptr, 0);
    Hold(controls.zoom_closer_buttons);
    FreeCamera_Update(&camera, kFrame, kSlot, nullptr, 0);
    EXPECT_FLOAT_EQ(camera.distance, 500.0f * (1.0f - kFrame));
}

TEST_F(FreeCameraTest, TheStickWaitsForReleaseThenTurnsScaledByDistance) {
    FreeCamera_Init(&camera, -1, 1000.0f, 0, 0, nullptr, nullptr);
    Hold(0, 1.0f, 0.0f);
    FreeCamera_Update(&camera, kFrame, kSlot, nullptr, 0);
    EXPECT_EQ(camera.yaw, 0);  // pushed when the camera started
    Hold(0, 0.1f, 0.0f);       // inside the dead zone
    FreeCamera_Update(&camera, kFrame, kSlot, nullptr, 0);
    Hold(0, 1.0f, 0.0f);
    FreeCamera_Update(&camera, kFrame, kSlot, nullptr, 0);
    // weight = clamp(8.5 x 1000 x 0.0001, 0.8, 1.3) = 0.85
    EXPECT_EQ(camera.yaw, static_cast<int32_t>(1.0f * kFrame * 0.85f * 16384.0f));
}

TEST_F(FreeCameraTest, MovingDetachesAndStandingStillReattachesWithinTheSnapRadius) {
    const FREECAMERA_CONTROLS controls;
    const FREECAMERA_POINT track[2] = {{0, 0, 0, 1}, {1000, 0, 0, 1}};
    FreeCamera_Init(&camera, 0, 500.0f, 0, 0, nullptr, &controls);
    Release();
    FreeCamera_Update(&camera, kFrame, kSlot, track, 2);
    EXPECT_EQ(FreeCamera_GetMode(&camera), FREECAMERA_MODE_ATTACHED);

    Hold(controls.move_x_plus);
    FreeCamera_Update(&camera, 0.1f, kSlot, track, 2);
    EXPECT_EQ(FreeCamera_GetMode(&camera), FREECAMERA_MODE_FREE);
    // speed = clamp(500 x 0.7344, 367, 1591) = 367.2; a tenth of a second along +x at yaw 0.
    EXPECT_NEAR(camera.target.x, 36.72f, 0.01f);

    Release();
    FreeCamera_Update(&camera, kFrame, kSlot, track, 2);
    EXPECT_EQ(FreeCamera_GetMode(&camera), FREECAMERA_MODE_ATTACHED);
    EXPECT_EQ(camera.point_index, 0);
    EXPECT_FLOAT_EQ(camera.target.x, 0.0f);

    Hold(controls.move_x_plus);
    FreeCamera_Update(&camera, 0.5f, kSlot, track, 2);  // 183.6 cm away
    Release();
    FreeCamera_Update(&camera, kFrame, kSlot, track, 2);
    EXPECT_EQ(FreeCamera_GetMode(&camera), FREECAMERA_MODE_ROAMING);
}

TEST_F(FreeCameraTest, AnAttachedCameraKeepsAUserHeightUntilTheTracksHeightChanges) {
    FREECAMERA_POINT track[1] = {{100, 50, 200, 1}};
    FreeCamera_Init(&camera, 0, 500.0f, 0, 0, nullptr, nullptr);
    FreeCamera_Update(&camera, kFrame, kSlot, track, 1);
    EXPECT_FLOAT_EQ(camera.target.y, 50.0f);
    camera.target.y = 120.0f;  // the user's height
    track[0].x = 150;
    FreeCamera_Update(&camera, kFrame, kSlot, track, 1);
    EXPECT_FLOAT_EQ(camera.target.x, 150.0f);
    EXPECT_FLOAT_EQ(camera.target.y, 120.0f);
    track[0].y = 80;
    FreeCamera_Update(&camera, kFrame, kSlot, track, 1);
    EXPECT_FLOAT_EQ(camera.target.y, 80.0f);
}

TEST_F(FreeCameraTest, AHeightBoundMovesThePitchOntoIt) {
    FREECAMERA_TUNING tuning;
    tuning.max_height = 100.0f;
    FreeCamera_Init(&camera, -1, 200.0f, 0, 8192, &tuning, nullptr);  // 45 degrees would reach 141
    EXPECT_FLOAT_EQ(camera.eye[1], 100.0f);
    EXPECT_NEAR(camera.pitch, 65536 / 12, 2);  // asin(0.5) = 30 degrees
}

TEST_F(FreeCameraTest, SmoothingMovesAFractionAndNeverOvershoots) {
    FreeCamera_Init(&camera, -1, 500.0f, 0, 0, nullptr, nullptr);
    Release();
    camera.target.x = 100.0f;
    FreeCamera_UpdateView(&camera, 0.05f, false);
    EXPECT_FLOAT_EQ(camera.smoothed_target.x, 40.0f);  // 0.05 x 8
    FreeCamera_UpdateView(&camera, 1.0f, false);
    EXPECT_FLOAT_EQ(camera.smoothed_target.x, 100.0f);
}

TEST_F(FreeCameraTest, NearestPointTakesTheFirstOfEqualDistancesInTheGroundPlane) {
    FreeCamera_Init(&camera, -1, 500.0f, 0, 0, nullptr, nullptr);
    const FREECAMERA_POINT points[3] = {{0, 0, 150, 1}, {90, 900, 0, 1}, {-90, 0, 0, 1}};
    int32_t index = -1;
    EXPECT_TRUE(FreeCamera_FindNearestPoint(&camera, 3, points, &index));
    EXPECT_EQ(index, 1);  // height does not count
    EXPECT_FALSE(FreeCamera_FindNearestPoint(&camera, 0, points, &index));
}

}  // namespace
