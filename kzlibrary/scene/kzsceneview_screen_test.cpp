#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "kzlibrary/graphics/kzdisplaylist.h"
#include "kzlibrary/graphics/kzdisplaylist_test_helpers.h"
#include "kzlibrary/graphics/kzdisplaylistpool.h"
#include "kzlibrary/graphics/kzdrawprim.h"
#include "kzlibrary/graphics/kztexture.h"
#include "kzlibrary/scene/kzsceneview.h"

namespace {

KZVECTOR4 ScreenVector(float x, float y, float z, float w = 0.0f) { return KZVECTOR4{x, y, z, w}; }

KZTEXTURE g_back_buffer;
KZTEXTURE* BackBuffer() { return &g_back_buffer; }

// A frame list of a 1280 x 720 back buffer being recorded.
class ScreenSceneView : public ::testing::Test {
protected:
    void SetUp() override {
        g_back_buffer.width = 1280;
        g_back_buffer.height = 720;
        const KZSCENEVIEW_SCREEN_HOOKS hooks{&BackBuffer, nullptr};
        KZSceneView_SetScreenHooks(&hooks);
        KZSceneView_InitModule();
        DrawPrim_Init();
        list_ = KZDisplayListPool_Acquire(0, 0.0f);
        ASSERT_NE(list_, nullptr);
    }
    void TearDown() override {
        DrawPrim_End(0);
        if (list_) KZDisplayListPool_Submit(list_, 0);
        KZSceneView_SetScreenHooks(nullptr);
    }

    // A 3-D view of the back buffer drawing into its right half.
    KZSCENEVIEW RightHalfView() {
        KZSCENEVIEW view;
        KZSceneView_Init3D(&view, nullptr);
        KZSceneView_SetViewport(&view, ScreenVector(640, 0, 0), ScreenVector(1280, 720, 1));
        return view;
    }

    kztest::ScopedPool pool_{1, 1, 256 * 1024};
    KZDISPLAYLIST* list_ = nullptr;
};

TEST_F(ScreenSceneView, AFreshFrameListHoldsTheDefaultView) {
    KZSCENEVIEW* held = KZScreen_GetDisplayListSceneView();
    ASSERT_EQ(held, &list_->scene_view);
    const KZSCENEVIEW* shared = KZScreen_GetSceneView();
    EXPECT_EQ(shared, KZSceneView_GetDefaultView());
    EXPECT_EQ(std::memcmp(&held->projection, &shared->projection, sizeof(KZMATRIX)), 0);
    EXPECT_EQ(held->perspective, 0);
    // The default view draws in clip space: its view-projection is the identity.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(held->view_projection.m[r][c], r == c ? 1.0f : 0.0f) << r << c;
    KZSCENEVIEW copy;
    ASSERT_TRUE(KZScreen_CopySceneView(&copy));
    EXPECT_EQ(std::memcmp(&copy.view_projection, &held->view_projection, sizeof(KZMATRIX)), 0);
}

TEST_F(ScreenSceneView, ASetViewIsCopiedIntoTheListWithItsViewportInSlot19) {
    KZSCENEVIEW view = RightHalfView();
    KZScreen_SetSceneView(&view);
    KZSCENEVIEW* held = KZScreen_GetDisplayListSceneView();
    EXPECT_EQ(held->perspective, 1);
    EXPECT_EQ(held->viewport_x, 640);
    EXPECT_EQ(held->viewport_width, 640);
    const float expected[4] = {640, 0, 640, 720};
    EXPECT_EQ(std::memcmp(list_->constant_bank[KZDISPLAYLIST_SLOT_VIEWPORT], expected, sizeof expected), 0);
    // The view-projection columns fill the first four slots.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_EQ(list_->constant_bank[c][r], held->view_projection.m[r][c]);
    // Changing the caller's view afterwards changes nothing in the list.
    KZSceneView_SetViewport(&view, ScreenVector(0, 0, 0), ScreenVector(1280, 720, 1));
    EXPECT_EQ(KZScreen_GetDisplayListSceneView()->viewport_x, 640);
}

TEST_F(ScreenSceneView, OutsideRecordingThereIsNoListView) {
    KZDisplayListPool_Submit(list_, 0);
    list_ = nullptr;
    EXPECT_EQ(KZScreen_GetDisplayListSceneView(), nullptr);
    KZSCENEVIEW copy;
    EXPECT_FALSE(KZScreen_CopySceneView(&copy));
    KZSCENEVIEW view = RightHalfView();
    KZScreen_SetSceneView(&view);  // nothing to set it in: no crash
}

TEST_F(ScreenSceneView, AxesAreThreeLinesOfTheLengthInOneBatch) {
    KZSCENEVIEW view = RightHalfView();
    KZSceneView_LookAt(&view, ScreenVector(1, 2, 3), ScreenVector(1, 2, 10));
    float ends[6][3];
    KZSceneView_GetAxes(&view, 5.0f, ends);
    for (int line = 0; line < 3; ++line) {
        SCOPED_TRACE(line);
        EXPECT_NEAR(ends[line * 2][0], 1.0f, 1e-5f);
        EXPECT_NEAR(ends[line * 2][1], 2.0f, 1e-5f);
        EXPECT_NEAR(ends[line * 2][2], 3.0f, 1e-5f);
        float squared = 0;
        for (int i = 0; i < 3; ++i) squared += (ends[line * 2 + 1][i] - ends[line * 2][i]) * (ends[line * 2 + 1][i] - ends[line * 2][i]);
        EXPECT_NEAR(std::sqrt(squared), 5.0f, 1e-4f);
    }
    const uint64_t bytes = DrawPrim_GetBytesDrawn();
    const uint8_t* mark = list_->cursor;
    KZSceneView_DrawAxes(&view, 5.0f, 0xffff0000u, 0xff00ff00u, 0xff0000ffu);
    EXPECT_EQ(DrawPrim_GetBytesDrawn(), bytes + 6 * 24) << "six line ends in one batch";
    int draws = 0;
    for (const kztest::RecordedCommand& c : kztest::CommandsSince(list_, mark))
        if (c.opcode == KZDL_OP_DRAW || c.opcode == KZDL_OP_DRAW_INDEXED) ++draws;
    EXPECT_EQ(draws, 1);
}

}  // namespace
