// Pixel unordered views go out with the render targets, in the output slots
// after them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kzlibrary/graphics/kzdevicestate.h"
#include "platform/rhi/plat_rhi.h"
#include "platform/rhi/plat_rhi_trace.h"

namespace rhi = plat::rhi;

namespace {

TEST(DeviceStatePixelViews, GoOutAfterTheTargetsUpToTheHighestWanted) {
    std::unique_ptr<rhi::Device> device;
    ASSERT_EQ(rhi::CreateDevice(rhi::Backend::kTrace, rhi::DeviceOptions{}, &device), rhi::Status::kOk);
    rhi::TraceDevice* trace = rhi::AsTraceDevice(device.get());
    KZDeviceState_Clear();
    KZDEVICE_STATE_CACHE* cache = KZDeviceState_Get();
    cache->target_block[2] = 1 << 1;  // one colour target in the applied block
    cache->render_targets[0] = 30;
    cache->depth_view = 31;
    KZDeviceState_SetPass(nullptr, 1, 0b100);
    KZDeviceState_SetUnorderedView(rhi::kStagePixel, 2, 41, 7);
    KZDeviceState_Flush(device->GetImmediateContext());
    auto calls = trace->CallsNamed("OMSetRenderTargetsAndUnorderedAccessViews");
    ASSERT_EQ(calls.size(), 1u);
    // 1 target (30), depth 31, views from slot 1: none in slot 1, 41 in slot 2, with their counts.
    EXPECT_EQ(calls[0].args, (std::vector<int64_t>{1, 30, 31, 1, 2, 0, 41, cache->pixel_view_counts[1], 7}));
    EXPECT_TRUE(trace->CallsNamed("OMSetRenderTargets").empty());
    trace->ClearCalls();
    KZDeviceState_SetUnorderedView(rhi::kStagePixel, 2, 0, 0);
    KZDeviceState_Flush(device->GetImmediateContext());
    calls = trace->CallsNamed("OMSetRenderTargets");
    ASSERT_EQ(calls.size(), 1u) << "without views the targets go alone";
    EXPECT_EQ(calls[0].args, (std::vector<int64_t>{1, 30, 31}));
    KZDeviceState_Clear();
}

}  // namespace
