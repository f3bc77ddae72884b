// The screen's GPU timers over the OpenGL device: timestamps issued around
// each frame come back eight frames later as GPU ticks at 1 GHz.

#include <GL/glcorearb.h>
#include <gtest/gtest.h>

#include "kzlibrary/graphics/kzgraphics_gl_test_fixture.h"
#include "kzlibrary/graphics/kzscreentimingbars.h"
#include "platform/gl/plat_gl.h"
#include "platform/rhi/plat_rhi.h"

namespace rhi = plat::rhi;

namespace {

class GpuTimersOnGl : public KZGraphicsOnGlTest {
protected:
    void SetUp() override {
        KZGraphicsOnGlTest::SetUp();
        *KZScreen_GetFrameTicks() = {};
    }
    void TearDown() override {
        KZScreen_ReleaseGpuTimers();
        *KZScreen_GetFrameTicks() = {};
        KZGraphicsOnGlTest::TearDown();
    }
    // One frame as the render thread runs it: the timer callbacks around
    // some GPU work, then the GPU finishes (a present would flush it).
    void Frame(rhi::RenderTargetView target) {
        KZScreen_GpuTimerBegin(nullptr);
        const float colour[4] = {0.25f, 0.5f, 0.75f, 1.0f};
        device_->GetImmediateContext().ClearRenderTargetView(target, colour);
        KZScreen_GpuTimerEnd(nullptr);
        reinterpret_cast<PFNGLFINISHPROC>(plat::gl::CurrentLoader()("glFinish"))();
    }
};

TEST_F(GpuTimersOnGl, GpuTicksArriveEightFramesLater) {
    rhi::TextureDesc desc;
    desc.width = desc.height = 256;
    desc.format = 28;
    desc.bind_flags = rhi::kBindRenderTarget;
    rhi::Resource texture;
    ASSERT_EQ(device_->CreateTexture(desc, nullptr, &texture), rhi::Status::kOk);
    rhi::RenderTargetView target;
    ASSERT_EQ(device_->CreateRenderTargetView(texture, nullptr, &target), rhi::Status::kOk);
    KZScreen_CreateGpuTimers();
    for (int frame = 0; frame < 8; ++frame) Frame(target);
    EXPECT_EQ(KZScreen_GetFrameTicks()->gpu_frequency, 0u) << "no set has come round yet";
    Frame(target);
    const KZSCREEN_FRAME_TICKS* ticks = KZScreen_GetFrameTicks();
    EXPECT_EQ(ticks->gpu_frequency, 1000000000u);
    EXPECT_LT(ticks->gpu_frame, 10000000000u) << "under ten seconds of GPU time";
    Frame(target);
    EXPECT_GT(ticks->gpu_frame_to_frame, 0u);
    EXPECT_GT(KZScreen_GetGpuFrameSeconds(), 0.0f);
    device_->Release(target);
    device_->Release(texture);
}

}  // namespace
