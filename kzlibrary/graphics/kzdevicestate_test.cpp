#include "kzlibrary/graphics/kzdevicestate.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kzlibrary/graphics/kzgraphicsdevice.h"
#include "platform/rhi/plat_rhi.h"
#include "platform/rhi/plat_rhi_trace.h"

namespace rhi = plat::rhi;

namespace {

class DeviceStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(rhi::CreateDevice(rhi::Backend::kTrace, rhi::DeviceOptions{}, &device_), rhi::Status::kOk);
        trace_ = rhi::AsTraceDevice(device_.get());
        KZDeviceState_Clear();
    }
    rhi::Context& Context() { return device_->GetImmediateContext(); }
    std::unique_ptr<rhi::Device> device_;
    rhi::TraceDevice* trace_ = nullptr;
};

TEST_F(DeviceStateTest, ChangedShaderResourcesGoOutInRunsOfConsecutiveSlots)
{
    KZPASS_SLOTS pass{};
    pass.shader_resources[rhi::kStagePixel] = 0b101111;
    pass.stages = 1u << rhi::kStagePixel;
    KZDeviceState_SetPass(&pass, 1, 0);
    for (uint32_t slot : {0u, 1u, 2u, 3u, 5u}) KZDeviceState_SetShaderResource(rhi::kStagePixel, slot, 10 + slot, false, nullptr);
    KZDeviceState_Flush(Context());
    const auto calls = trace_->CallsNamed("SetShaderResources");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].args, (std::vector<int64_t>{rhi::kStagePixel, 0, 4, 10, 11, 12, 13}));
    EXPECT_EQ(calls[1].args, (std::vector<int64_t>{rhi::kStagePixel, 5, 1, 15}));
    trace_->ClearCalls();
    KZDeviceState_Flush(Context());
    EXPECT_TRUE(trace_->CallsNamed("SetShaderResources").empty());
}

TEST_F(DeviceStateTest, DirtySlotsOutsideThePassStayDirty)
{
    KZPASS_SLOTS pass{};
    pass.constant_buffers[rhi::kStageVertex] = 0b1;
    pass.stages = 1u << rhi::kStageVertex;
    KZDeviceState_SetPass(&pass, 0, 0);
    KZDeviceState_SetConstantBuffer(rhi::kStageVertex, 0, 5);
    KZDeviceState_SetConstantBuffer(rhi::kStageVertex, 4, 6);
    KZDeviceState_SetConstantBuffer(rhi::kStageCompute, 0, 7);  // no compute shader in the pass
    KZDeviceState_Flush(Context());
    const auto calls = trace_->CallsNamed("SetConstantBuffers");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, (std::vector<int64_t>{rhi::kStageVertex, 0, 1, 5}));
    const KZDEVICE_STATE_CACHE* cache = KZDeviceState_Get();
    EXPECT_EQ(cache->stages[rhi::kStageVertex].dirty_constant_buffers, 1u << 4);
    EXPECT_TRUE(cache->flags & (1u << rhi::kStageCompute));
}

TEST_F(DeviceStateTest, SameBindingTwiceMarksNothingAndAllStagesMarksSix)
{
    KZDeviceState_SetSampler(rhi::kStagePixel, 2, 9);
    KZDEVICE_STATE_CACHE* cache = KZDeviceState_Get();
    cache->flags = 0;
    cache->stages[rhi::kStagePixel].dirty_samplers = 0;
    KZDeviceState_SetSampler(rhi::kStagePixel, 2, 9);
    EXPECT_EQ(cache->flags, 0u);
    KZDeviceState_SetSampler(KZDEVICESTATE_ALL_STAGES, 3, 9);
    EXPECT_EQ(cache->flags, 0x3Fu);
}

TEST_F(DeviceStateTest, ComputeViewMaskWithAHoleSendsANullInIt)
{
    KZDeviceState_SetUnorderedView(rhi::kStageCompute, 0, 21, 0xFFFFFFFFu);
    KZDeviceState_SetUnorderedView(rhi::kStageCompute, 2, 23, 5);
    KZDeviceState_Flush(Context());
    const auto calls = trace_->CallsNamed("CSSetUnorderedAccessViews");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, (std::vector<int64_t>{0, 3, 21, 0, 23, 0xFFFFFFFF, 0xFFFFFFFF, 5}));

    // Dropping the top view unbinds it: the longer of the old and new ranges goes out.
    trace_->ClearCalls();
    KZDeviceState_SetUnorderedView(rhi::kStageCompute, 2, 0, 0);
    KZDeviceState_Flush(Context());
    const auto after = trace_->CallsNamed("CSSetUnorderedAccessViews");
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].args[1], 3);
    EXPECT_EQ(after[0].args[4], 0);
}

TEST_F(DeviceStateTest, BlendAlphaEquivalents)
{
    const uint32_t expected[20] = {0, 1, 2, 5, 6, 5, 6, 7, 8, 7, 8, 11, 12, 13, 14, 15, 18, 19, 18, 19};
    for (uint32_t factor = 0; factor < 20; ++factor)
        EXPECT_EQ(KZDevice_BlendAlphaEquivalent(factor), expected[factor]) << factor;
    EXPECT_EQ(KZDevice_BlendAlphaEquivalent(20), 0u);
    EXPECT_EQ(KZDevice_BlendAlphaEquivalent(0xFFFFFFFFu), 0u);
}

TEST_F(DeviceStateTest, VertexBufferAndBlendStateAreSentOnlyOnChange)
{
    KZDeviceState_SetVertexBuffer(Context(), 1, 40, 16, 0);
    KZDeviceState_SetVertexBuffer(Context(), 1, 40, 16, 0);
    KZDeviceState_SetVertexBuffer(Context(), 1, 40, 16, 64);
    KZDeviceState_SetVertexBuffer(Context(), 40, 40, 16, 0);  // past the slots: ignored
    EXPECT_EQ(trace_->CallsNamed("IASetVertexBuffers").size(), 2u);
    const float factor[4] = {0, 0, 1, 0.5f};
    KZDeviceState_SetBlendState(Context(), 3, factor, 0xFFFFFFFFu);
    KZDeviceState_SetBlendState(Context(), 3, factor, 0xFFFFFFFFu);
    EXPECT_EQ(trace_->CallsNamed("OMSetBlendState").size(), 1u);
}

}  // namespace
