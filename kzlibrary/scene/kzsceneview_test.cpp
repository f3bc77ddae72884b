#include "kzlibrary/scene/kzsceneview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "kzlibrary/boot/kzboot.h"
#include "kzlibrary/graphics/kztexture.h"

namespace {

KZVECTOR4 ViewVector(float x, float y, float z, float w = 0.0f) { return KZVECTOR4{x, y, z, w}; }

void ExpectNear3(const KZVECTOR4& actual, float x, float y, float z, float tolerance) {
    EXPECT_NEAR(actual.x, x, tolerance);
    EXPECT_NEAR(actual.y, y, tolerance);
    EXPECT_NEAR(actual.z, z, tolerance);
}

void ExpectAllFinite(const KZMATRIX& m) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_TRUE(std::isfinite(m.m[r][c])) << r << "," << c;
}

class SceneViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        target_.width = 1280;
        target_.height = 720;
    }
    void TearDown() override { KZSceneView_SetScreenHooks(nullptr); }
    KZTEXTURE target_;
    KZSCENEVIEW view_;
};

TEST_F(SceneViewTest, TwoDimensionalViewMapsPixelsOntoThemselves) {
    KZSceneView_Init2D(&view_, &target_);
    const KZVECTOR4 points[] = {ViewVector(0, 0, 0), ViewVector(1280, 720, 0), ViewVector(300.5f, 200.25f, 0), ViewVector(1280, 0, 0)};
    for (const KZVECTOR4& point : points) {
        KZVECTOR4 pixel;
        EXPECT_FLOAT_EQ(KZSceneView_ProjectPoint(&view_, point, &pixel), 1.0f);
        EXPECT_NEAR(pixel.x, point.x, 1e-3f);
        EXPECT_NEAR(pixel.y, point.y, 1e-3f);
        KZVECTOR4 world;
        KZSceneView_UnprojectPoint(&view_, pixel, &world, 0);
        ExpectNear3(world, point.x, point.y, 0.0f, 1e-3f);
    }
}

TEST_F(SceneViewTest, TwoDimensionalDefaults) {
    KZSceneView_Init2D(&view_, &target_);
    EXPECT_EQ(view_.perspective, 0);
    EXPECT_EQ(view_.follow, 1);
    EXPECT_EQ(view_.full_target, 1);
    ExpectNear3(view_.rect_min, -640.0f, 360.0f, -0.95f, 0.0f);
    ExpectNear3(view_.rect_max, 640.0f, -360.0f, -1000.0f, 0.0f);
    KZVECTOR4 position, forward, up, right;
    view_.GetCameraFrame(&position, &forward, &up, &right);
    ExpectNear3(position, 640.0f, 360.0f, 0.0f, 0.0f);
    ExpectNear3(forward, 0.0f, 0.0f, 1.0f, 0.0f);
    ExpectNear3(up, 0.0f, -1.0f, 0.0f, 0.0f);
    ExpectNear3(right, 1.0f, 0.0f, 0.0f, 0.0f);
}

TEST_F(SceneViewTest, OrthographicDepthUsesTheSharedScaleAndOffset) {
    KZSceneView_Init2D(&view_, &target_);
    KZVECTOR4 pixel;
    // The camera sits at z 0 looking along +z: camera depth -0.95 is world z 0.95.
    KZSceneView_ProjectPoint(&view_, ViewVector(10, 10, 0.95f), &pixel);
    EXPECT_NEAR(pixel.z, 0.0001f, 1e-6f);
    KZSceneView_ProjectPoint(&view_, ViewVector(10, 10, 1000.0f), &pixel);
    EXPECT_NEAR(pixel.z, 0.9991f, 1e-5f);
    EXPECT_FLOAT_EQ(KZSceneView_GetShared()->depth_scale, 0.999f);
    EXPECT_FLOAT_EQ(KZSceneView_GetShared()->depth_offset, 0.0001f);
}

TEST_F(SceneViewTest, ThreeDimensionalDefaults) {
    KZSceneView_Init3D(&view_, &target_);
    EXPECT_EQ(view_.perspective, 1);
    EXPECT_EQ(view_.aspect, 1);
    EXPECT_NEAR(view_.scale_x, 1.7320508f, 1e-3f);
    ExpectNear3(view_.rect_min, -640.0f, 360.0f, -32.0f, 0.0f);
    ExpectNear3(view_.rect_max, 640.0f, -360.0f, -100000.0f, 0.0f);
    EXPECT_NEAR(view_.GetProjectionScaleY(), view_.scale_x * 1280.0f / 720.0f, 1e-5f);
}

TEST_F(SceneViewTest, PerspectiveCentreNearAndFieldOfViewEdge) {
    KZSceneView_Init3D(&view_, &target_);
    KZVECTOR4 pixel;
    KZSceneView_ProjectPoint(&view_, ViewVector(0, 0, 500), &pixel);
    EXPECT_NEAR(pixel.x, 640.0f, 1e-3f);
    EXPECT_NEAR(pixel.y, 360.0f, 1e-3f);
    KZSceneView_ProjectPoint(&view_, ViewVector(0, 0, 32), &pixel);
    EXPECT_NEAR(pixel.z, view_.pixel_min.z, 1e-6f);
    KZSceneView_ProjectPoint(&view_, ViewVector(0, 0, 100000), &pixel);
    EXPECT_NEAR(pixel.z, view_.pixel_max.z, 1e-4f);
    // The camera looks along +z with right (-1, 0, 0): a point at -x tan 30 sits on the right edge.
    const float z = 100.0f;
    KZSceneView_ProjectPoint(&view_, ViewVector(-z * std::tan(3.14159265f / 6.0f), 0, z), &pixel);
    EXPECT_NEAR(pixel.x, 1280.0f, 1.0f);
}

TEST_F(SceneViewTest, PerspectiveUnprojectInvertsProject) {
    KZSceneView_Init3D(&view_, &target_);
    KZSceneView_LookAt(&view_, ViewVector(5, 2, -30), ViewVector(8, 1, 10));
    const KZVECTOR4 world = ViewVector(12.0f, -3.0f, 80.0f);
    KZVECTOR4 pixel, back;
    KZSceneView_ProjectPoint(&view_, world, &pixel);
    KZSceneView_UnprojectPoint(&view_, pixel, &back, 0);
    ExpectNear3(back, world.x, world.y, world.z, 0.05f);
}

TEST_F(SceneViewTest, SameProjectionScaleMarksNothing) {
    KZSceneView_Init3D(&view_, &target_);
    view_.UpdateAll();
    view_.dirty = 0;
    view_.SetProjectionScale(view_.scale_x, 1);
    EXPECT_EQ(view_.dirty, 0);
    view_.SetProjectionScale(view_.scale_x, 0);
    EXPECT_EQ(view_.dirty, 0x73);
    view_.dirty = 0;
    view_.SetProjectionScale(2.0f, 0);
    EXPECT_EQ(view_.dirty, 0x73);
}

TEST_F(SceneViewTest, ProjectionScaleYWithAndWithoutAspect) {
    KZSceneView_Init3D(&view_, &target_);
    view_.SetProjectionScaleY(2.0f, 1);
    EXPECT_NEAR(view_.scale_x, 2.0f * 720.0f / 1280.0f, 1e-6f);
    EXPECT_NEAR(view_.GetProjectionScaleY(), 2.0f, 1e-6f);
    view_.SetProjectionScaleY(3.0f, 0);
    EXPECT_EQ(view_.aspect, 0);
    EXPECT_FLOAT_EQ(view_.GetProjectionScaleY(), 3.0f);
}

TEST_F(SceneViewTest, IntegerViewport) {
    struct Case {
        float x0, x1;
        int32_t x, width;
    } cases[] = {{5, 5, 5, 1}, {10.7f, 3.2f, 3, 7}, {-4, 2, 0, 2}, {0, 1280, 0, 1280}};
    for (const Case& c : cases) {
        KZSceneView_Init2D(&view_, &target_);
        KZSceneView_SetViewport(&view_, ViewVector(c.x0, 0, 0.5f), ViewVector(c.x1, 720, -2.0f));
        uint32_t rect[6];
        view_.GetViewportRect(rect);
        EXPECT_EQ(static_cast<int32_t>(rect[0]), c.x) << c.x0;
        EXPECT_EQ(static_cast<int32_t>(rect[2]), c.width) << c.x0;
        float d0, d1;
        std::memcpy(&d0, &rect[4], 4);
        std::memcpy(&d1, &rect[5], 4);
        EXPECT_EQ(d0, 0.0f);  // clamped to [0, 1] and ordered
        EXPECT_EQ(d1, 0.5f);
        EXPECT_EQ(view_.full_target, 0);
    }
}

TEST_F(SceneViewTest, SphereVisibility) {
    KZSceneView_Init3D(&view_, &target_);
    // The near plane is at z 32 in front of the camera at the origin.
    EXPECT_FALSE(view_.IsSphereVisible(ViewVector(0, 0, 26), 5));
    EXPECT_TRUE(view_.IsSphereVisible(ViewVector(0, 0, 28), 5));
    EXPECT_TRUE(view_.IsSphereVisible(ViewVector(0, 0, 500), 1));
    EXPECT_FALSE(view_.IsSphereVisible(ViewVector(0, 0, 100010), 5));
    // The right edge at depth 100 lies at x = -100 tan 30 = -57.735.
    EXPECT_TRUE(view_.IsSphereVisible(ViewVector(-60, 0, 100), 5));
    EXPECT_FALSE(view_.IsSphereVisible(ViewVector(-70, 0, 100), 5));
    EXPECT_TRUE(view_.IsSphereVisible(ViewVector(60, 0, 100), 5));
    EXPECT_FALSE(view_.IsSphereVisible(ViewVector(0, 200, 100), 5));
}

TEST_F(SceneViewTest, SphereVisibleNearFarAsksForTheWholeDepth) {
    KZSceneView_Init3D(&view_, &target_);
    EXPECT_TRUE(view_.IsSphereVisible(ViewVector(0, 0, 30), 5));
    EXPECT_FALSE(view_.IsSphereVisibleNearFar(ViewVector(0, 0, 30), 5));
    EXPECT_TRUE(view_.IsSphereVisibleNearFar(ViewVector(0, 0, 40), 5));
    EXPECT_FALSE(view_.IsSphereVisibleNearFar(ViewVector(-70, 0, 100), 5));
}

TEST_F(SceneViewTest, OrthographicSphereVisibility) {
    KZSceneView_Init2D(&view_, &target_);
    EXPECT_TRUE(view_.IsSphereVisible(ViewVector(640, 360, 10), 1));
    EXPECT_TRUE(view_.IsSphereVisible(ViewVector(-3, 360, 10), 5));
    EXPECT_FALSE(view_.IsSphereVisible(ViewVector(-10, 360, 10), 5));
    EXPECT_FALSE(view_.IsSphereVisible(ViewVector(640, 730, 10), 5));
    EXPECT_FALSE(view_.IsSphereVisible(ViewVector(640, 360, -10), 5));
}

TEST_F(SceneViewTest, LookAt) {
    KZSceneView_Init3D(&view_, &target_);
    KZSceneView_LookAt(&view_, ViewVector(1, 2, 3), ViewVector(1, 2, 10));
    KZVECTOR4 position, forward, up, right;
    view_.GetCameraFrame(&position, &forward, &up, &right);
    ExpectNear3(right, -1, 0, 0, 0);
    ExpectNear3(up, 0, 1, 0, 0);
    ExpectNear3(forward, 0, 0, 1, 0);
    ExpectNear3(position, 1, 2, 3, 0);
    // Degenerate directions give zero axes rather than NaNs.
    KZSceneView_LookAt(&view_, ViewVector(1, 2, 3), ViewVector(1, 2, 3));
    view_.GetCameraFrame(nullptr, &forward, nullptr, &right);
    ExpectNear3(forward, 0, 0, 0, 0);
    KZSceneView_LookAt(&view_, ViewVector(0, 0, 0), ViewVector(0, 5, 0));
    view_.GetCameraFrame(nullptr, nullptr, nullptr, &right);
    ExpectNear3(right, 0, 0, 0, 0);
}

TEST_F(SceneViewTest, ViewMatrixSimple) {
    KZSceneView_Init3D(&view_, &target_);
    KZSceneView_LookAt(&view_, ViewVector(4, 5, 6), ViewVector(7, 5, 2));
    view_.UpdateViewMatrix();
    KZMATRIX simple;
    view_.GetViewMatrixSimple(&simple);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(simple.m[0][i], view_.view.m[i][0]);
        EXPECT_FLOAT_EQ(simple.m[1][i], -view_.view.m[i][1]);
        EXPECT_FLOAT_EQ(simple.m[2][i], -view_.view.m[i][2]);
    }
    EXPECT_FLOAT_EQ(simple.m[3][3], 1.0f);
}

TEST_F(SceneViewTest, LazyInverseMatchesTheBuiltPair) {
    for (int perspective = 0; perspective < 2; ++perspective) {
        if (perspective)
            KZSceneView_Init3D(&view_, &target_);
        else
            KZSceneView_Init2D(&view_, &target_);
        view_.UpdateAll();
        KZMATRIX built_p = view_.projection, built_inverse = view_.inverse_projection;
        view_.dirty |= KZSCENEVIEW_DIRTY_INVERSE_PROJECTION;
        view_.UpdateInverseProjection();
        view_.dirty |= KZSCENEVIEW_DIRTY_PROJECTION;
        view_.UpdateProjection();
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                EXPECT_NEAR(view_.inverse_projection.m[r][c], built_inverse.m[r][c],
                            1e-6f * (1.0f + std::fabs(built_inverse.m[r][c])));
                EXPECT_NEAR(view_.projection.m[r][c], built_p.m[r][c], 1e-5f * (1.0f + std::fabs(built_p.m[r][c])));
            }
    }
}

TEST_F(SceneViewTest, OrthographicInverseUndoesTheTranslation) {
    KZSceneView_Init2D(&view_, &target_);
    KZSceneView_SetViewport(&view_, ViewVector(100, 50, 0), ViewVector(500, 350, 1));
    view_.UpdateAll();
    KZVECTOR4 p = ViewVector(0.3f, -0.6f, 0.2f, 1.0f), q{}, r{};
    const float* in = &p.x;
    float* mid = &q.x;
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 4; ++k) mid[c] += in[k] * view_.projection.m[k][c];
    float* out = &r.x;
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 4; ++k) out[c] += mid[k] * view_.inverse_projection.m[k][c];
    ExpectNear3(r, p.x, p.y, p.z, 1e-4f);
}

TEST_F(SceneViewTest, DegenerateRectangleGivesFiniteMatrices) {
    KZSceneView_Init3D(&view_, &target_);
    view_.SetViewportRect(ViewVector(0, 0, -1), ViewVector(0, 0, -1));
    EXPECT_EQ(view_.follow, 0);
    view_.UpdateAll();
    ExpectAllFinite(view_.projection);
    ExpectAllFinite(view_.inverse_projection);
    KZSceneView_Init2D(&view_, &target_);
    view_.SetViewportRect(ViewVector(3, 3, 0), ViewVector(3, 3, 0));
    view_.UpdateAll();
    ExpectAllFinite(view_.projection);
    ExpectAllFinite(view_.inverse_projection);
}

TEST_F(SceneViewTest, PixelScale) {
    KZSceneView_Init2D(&view_, &target_);
    KZVECTOR4 projected;
    EXPECT_NEAR(view_.GetPixelScale(ViewVector(100, 100, 10), 10.0f, &projected), 10.0f, 1e-4f);
    KZSceneView_Init3D(&view_, &target_);
    // At depth 100 a length of 100 tan 30 spans half the width.
    float scale = view_.GetPixelScale(ViewVector(0, 0, 100), 100.0f * std::tan(3.14159265f / 6.0f), &projected);
    EXPECT_NEAR(scale, 640.0f, 0.5f);
}

TEST_F(SceneViewTest, FollowTargetSizeRefitsAFollowingFullTargetView) {
    KZSceneView_Init2D(&view_, &target_);
    target_.width = 1920;
    target_.height = 1080;
    view_.dirty = 0;
    view_.FollowTargetSize();
    EXPECT_EQ(view_.full_target, 1);
    EXPECT_EQ(view_.dirty & 0xF3, 0xF3);
    ExpectNear3(view_.pixel_max, 1920, 1080, 1, 0);
    ExpectNear3(view_.rect_min, -960, 540, -0.95f, 0);
    ExpectNear3(view_.rect_max, 960, -540, -1000, 0);
    KZVECTOR4 pixel;
    KZSceneView_ProjectPoint(&view_, ViewVector(1920, 1080, 0), &pixel);
    EXPECT_NEAR(pixel.x, 1920.0f, 1e-3f);
    EXPECT_NEAR(pixel.y, 1080.0f, 1e-3f);
    // The same size again changes nothing.
    view_.dirty = 0;
    view_.FollowTargetSize();
    EXPECT_EQ(view_.dirty, 0);
}

TEST_F(SceneViewTest, FollowTargetSizeKeepsAFixedRectangle) {
    KZSceneView_Init3D(&view_, &target_);
    view_.SetViewportRect(ViewVector(-1, 1, -32), ViewVector(1, -1, -100000));
    target_.width = 640;
    target_.height = 480;
    view_.FollowTargetSize();
    ExpectNear3(view_.pixel_max, 640, 480, 1, 0);
    ExpectNear3(view_.rect_min, -1, 1, -32, 0);
}

TEST_F(SceneViewTest, FollowTargetSizeIgnoresPartialViews) {
    KZSceneView_Init2D(&view_, &target_);
    KZSceneView_SetViewport(&view_, ViewVector(0, 0, 0), ViewVector(640, 720, 1));
    target_.width = 100;
    view_.FollowTargetSize();
    ExpectNear3(view_.pixel_max, 640, 720, 1, 0);
}

KZTEXTURE* g_view_back_buffer = nullptr;
KZTEXTURE* ViewBackBuffer() { return g_view_back_buffer; }
int32_t TwiceSupersampled() { return 2; }

TEST_F(SceneViewTest, BackBufferAndSupersamplingComeFromTheScreenHooks) {
    KZTEXTURE back_buffer;
    back_buffer.width = 2560;
    back_buffer.height = 1440;
    g_view_back_buffer = &back_buffer;
    KZSCENEVIEW_SCREEN_HOOKS hooks = {ViewBackBuffer, TwiceSupersampled};
    KZSceneView_SetScreenHooks(&hooks);
    KZSceneView_Init2D(&view_, nullptr);
    EXPECT_EQ(view_.full_target, 1);
    ExpectNear3(view_.pixel_max, 2560, 1440, 1, 0);
    ExpectNear3(view_.rect_max, 640, -360, -1000, 0);
    // A view of its own target is not scaled down.
    KZSceneView_Init2D(&view_, &target_);
    ExpectNear3(view_.rect_max, 640, -360, -1000, 0);
    KZSceneView_SetScreenHooks(nullptr);
    KZSceneView_Init2D(&view_, nullptr);
    ExpectNear3(view_.pixel_max, 0, 0, 1, 0);
    g_view_back_buffer = nullptr;
}

TEST_F(SceneViewTest, SharedDefaultView) {
    KZSceneView_InitModule();
    KZSCENEVIEW_SHARED* shared = KZSceneView_GetShared();
    EXPECT_EQ(KZBoot_FindModuleEntry(KZBOOT_KEY_SCENE_VIEW_STATE), shared);
    KZSCENEVIEW* view = KZSceneView_GetDefaultView();
    EXPECT_EQ(view->dirty, 0xFA);
    ExpectNear3(view->rect_min, -1, 1, 1, 0);
    ExpectNear3(view->rect_max, 1, -1, 0, 0);
    int32_t uses = shared->use_count;
    KZSceneView_InitModule();
    EXPECT_EQ(shared->use_count, uses + 1);
    EXPECT_EQ(KZSceneView_GetDefaultView(), view);
    KZSCENEVIEW copy = *view;
    copy.UpdateAll();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float identity = r == c ? 1.0f : 0.0f;
            EXPECT_EQ(copy.projection.m[r][c], identity);
            EXPECT_EQ(copy.inverse_projection.m[r][c], identity);
            EXPECT_EQ(copy.camera.m[r][c], identity);
            EXPECT_EQ(copy.view_projection.m[r][c], identity);
        }
}

TEST_F(SceneViewTest, AffineCameraUsesTheGeneralInverse) {
    KZSceneView_Init3D(&view_, &target_);
    view_.affine_camera = 1;
    view_.SetCameraFrame(ViewVector(1, 2, 3), ViewVector(0, 0, 2), ViewVector(0, 2, 0), ViewVector(-2, 0, 0));
    view_.UpdateViewMatrix();
    KZVECTOR4 pixel;
    KZSceneView_ProjectPoint(&view_, ViewVector(1, 2, 503), &pixel);
    EXPECT_NEAR(pixel.x, 640.0f, 1e-3f);
    EXPECT_NEAR(view_.view.m[0][0], -0.5f, 1e-6f);
}

TEST_F(SceneViewTest, ApplyLoadsTheDeviceState) {
    KZSceneView_Init3D(&view_, &target_);
    KZSceneView_SetViewport(&view_, ViewVector(10, 20, 0), ViewVector(650, 500, 1));
    KZSCENEVIEW_DEVICE_STATE device{};
    device.supports_eye_planes = true;
    KZSceneView_Apply(&device, &view_);
    EXPECT_EQ(device.projection.m[0][0], view_.projection.m[0][0]);
    EXPECT_EQ(device.camera_position.z, 0.0f);
    ExpectNear3(device.constants[19], 10, 20, 640, 0);
    EXPECT_EQ(device.constants[19].w, 480.0f);
    EXPECT_EQ(device.eye_constants[0][4].x, 0.0f);  // no eye offset, no eye planes
    view_.eye_offset = 2.0f;
    KZSceneView_Apply(&device, &view_);
    KZPLANE planes[4];
    KZSceneView_GetEyeClipPlanes(&view_, planes);
    EXPECT_EQ(device.eye_constants[0][4].w, planes[2].w);
    EXPECT_EQ(device.eye_constants[1][4].w, planes[0].w);
    EXPECT_NE(planes[0].w, planes[2].w);
}

TEST_F(SceneViewTest, DeferredFieldOfViewIsVertical) {
    KZSceneView_Init3D(&view_, &target_);
    view_.SetFieldOfViewDeferred(10922, 1);
    EXPECT_NEAR(view_.GetProjectionScaleY(), 1.7320508f, 1e-3f);
    EXPECT_NEAR(view_.scale_x, 1.7320508f * 720.0f / 1280.0f, 1e-3f);
}

TEST_F(SceneViewTest, ViewportRectClearsFollowOnlyWhenTheRectangleMoves) {
    KZSceneView_Init3D(&view_, &target_);
    view_.dirty = 0;
    view_.SetViewportRect(ViewVector(-640, 360, -5), ViewVector(640, -360, -50));
    EXPECT_EQ(view_.follow, 1);  // only the depths changed
    EXPECT_EQ(view_.dirty, 0xF3);
    view_.SetViewportRect(ViewVector(-64, 36, -5), ViewVector(64, -36, -50));
    EXPECT_EQ(view_.follow, 0);
}

}  // namespace
