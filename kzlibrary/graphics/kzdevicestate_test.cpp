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

TEST_F(DeviceStateTest, SlotsNoParameterSuppliesTakeTheListBindingsBack)
{
    KZPASS_SLOTS pass{};
    pass.shader_resources[rhi::kStagePixel] = 0b11;
    pass.samplers[rhi::kStagePixel] = 0b1;
    pass.constant_buffers[rhi::kStageVertex] = 0b1;
    pass.stages = 1u << rhi::kStagePixel | 1u << rhi::kStageVertex;
    KZDeviceState_SetPass(&pass, 1, 0);
    KZDeviceState_SetShaderResource(rhi::kStagePixel, 0, 10, true, nullptr);
    KZDeviceState_SetShaderResource(rhi::kStagePixel, 1, 11, false, nullptr);
    KZDeviceState_SetSampler(rhi::kStagePixel, 0, 20);
    KZDeviceState_SetConstantBuffer(rhi::kStageVertex, 0, 30);
    // A pass's parameters take slot 0 of each kind; the list keeps its values.
    KZDeviceState_WantShaderResource(rhi::kStagePixel, 0, 40, false, nullptr);
    KZDeviceState_WantShaderResource(rhi::kStagePixel, 1, 41, false, nullptr);
    KZDeviceState_WantSampler(rhi::kStagePixel, 0, 50);
    KZDeviceState_WantConstantBuffer(rhi::kStageVertex, 0, 60);
    const KZDEVICE_STATE_CACHE* cache = KZDeviceState_Get();
    EXPECT_EQ(cache->stages[rhi::kStagePixel].list_resources[0], 10u);
    KZDeviceState_Flush(Context());
    // The next pass's parameters supply only resource slot 1.
    KZPASS_SLOTS supplied{};
    supplied.shader_resources[rhi::kStagePixel] = 0b10;
    trace_->ClearCalls();
    KZDeviceState_RestoreListBindings(&supplied);
    EXPECT_EQ(cache->stages[rhi::kStagePixel].shader_resources[0], 10u);
    EXPECT_EQ(cache->stages[rhi::kStagePixel].may_alias, 0b1u) << "the list binding's alias mark comes back too";
    EXPECT_EQ(cache->stages[rhi::kStagePixel].shader_resources[1], 41u) << "supplied by a parameter: kept";
    EXPECT_EQ(cache->stages[rhi::kStagePixel].samplers[0], 20u);
    EXPECT_EQ(cache->stages[rhi::kStageVertex].constant_buffers[0], 30u);
    KZDeviceState_Flush(Context());
    EXPECT_EQ(trace_->CallsNamed("SetShaderResources").size(), 1u);
    EXPECT_EQ(trace_->CallsNamed("SetSamplers").size(), 1u);
    EXPECT_EQ(trace_->CallsNamed("SetConstantBuffers").size(), 1u);
    trace_->ClearCalls();
    KZDeviceState_RestoreListBindings(&supplied);
    KZDeviceState_Flush(Context());
    EXPECT_TRUE(trace_->Calls().empty()) << "restoring what is already wanted marks nothing";
}

TEST_F(DeviceStateTest, DepthStencilAndRasterizerStatesAreSentOnlyOnChange)
{
    KZDeviceState_SetDepthStencilState(Context(), 5, 0);
    KZDeviceState_SetDepthStencilState(Context(), 5, 0);
    KZDeviceState_SetDepthStencilState(Context(), 5, 7);
    KZDeviceState_SetRasterizerState(Context(), 9);
    KZDeviceState_SetRasterizerState(Context(), 9);
    EXPECT_EQ(trace_->CallsNamed("OMSetDepthStencilState").size(), 2u);
    EXPECT_EQ(trace_->CallsNamed("RSSetState").size(), 1u);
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

// The shared rings and size-class buffers need the process's device.
class SharedBufferTest : public DeviceStateTest {
protected:
    void SetUp() override {
        DeviceStateTest::SetUp();
        KZGraphics_SetDevice(device_.get());
    }
    void TearDown() override { KZGraphics_SetDevice(nullptr); }
    std::vector<int64_t> MapTypes() {
        std::vector<int64_t> types;
        for (const auto& call : trace_->CallsNamed("Map")) types.push_back(call.args[2]);
        return types;
    }
};

TEST_F(SharedBufferTest, InlineVerticesFillTheRingAndWrapWithADiscard)
{
    std::vector<uint8_t> big(KZDEVICESTATE_VERTEX_RING_BYTES - 32, 7);
    KZDeviceState_SetInlineVertices(Context(), 0, big.data(), uint32_t(big.size()), 32);
    const KZDEVICE_STATE_CACHE* cache = KZDeviceState_Get();
    const uint32_t ring = cache->vertex_buffers[0];
    ASSERT_NE(ring, 0u);
    rhi::TextureDesc desc;
    ASSERT_TRUE(device_->GetResourceDesc(static_cast<rhi::Resource>(ring), &desc));
    EXPECT_EQ(desc.width, KZDEVICESTATE_VERTEX_RING_BYTES);
    EXPECT_EQ(desc.usage, uint32_t(rhi::kUsageDynamic));
    // 64 bytes do not fit after the first copy: the ring starts again at 0 with a discard.
    const uint8_t small[64] = {1};
    KZDeviceState_SetInlineVertices(Context(), 0, small, sizeof small, 32);
    EXPECT_EQ(cache->vertex_buffers[0], ring);
    EXPECT_EQ(cache->vertex_offsets[0], 0u);
    KZDeviceState_SetInlineVertices(Context(), 2, big.data(), 64, 16);
    EXPECT_EQ(cache->vertex_offsets[2], 64u);
    EXPECT_EQ(MapTypes(), (std::vector<int64_t>{rhi::kMapWriteNoOverwrite, rhi::kMapWriteDiscard,
                                                rhi::kMapWriteNoOverwrite}));
    const rhi::MappedSubresource memory = trace_->SubresourceMemory(static_cast<rhi::Resource>(ring), 0);
    ASSERT_NE(memory.data, nullptr);
    EXPECT_EQ(static_cast<const uint8_t*>(memory.data)[0], 1);
    EXPECT_EQ(static_cast<const uint8_t*>(memory.data)[64], 7);
}

TEST_F(SharedBufferTest, InlineDataLargerThanTheRingIsKeptWhole)
{
    std::vector<uint8_t> big(300000, 7);
    big.back() = 9;
    KZDeviceState_SetInlineVertices(Context(), 0, big.data(), uint32_t(big.size()), 24);
    const uint32_t buffer = KZDeviceState_Get()->vertex_buffers[0];
    rhi::TextureDesc desc;
    ASSERT_TRUE(device_->GetResourceDesc(static_cast<rhi::Resource>(buffer), &desc));
    EXPECT_EQ(desc.width, 300000u) << "not cut to the ring, so a draw of every vertex reads only real data";
    const rhi::MappedSubresource memory = trace_->SubresourceMemory(static_cast<rhi::Resource>(buffer), 0);
    ASSERT_NE(memory.data, nullptr);
    EXPECT_EQ(static_cast<const uint8_t*>(memory.data)[299999], 9);
    // The next oversized copy replaces it.
    std::vector<uint16_t> indices(40000, 3);
    KZDeviceState_SetInlineIndices(Context(), indices.data(), uint32_t(indices.size() * 2), 57);
    KZDeviceState_SetInlineVertices(Context(), 0, big.data() + 1, uint32_t(big.size() - 1), 24);
    EXPECT_FALSE(device_->GetResourceDesc(static_cast<rhi::Resource>(buffer), &desc)) << "released";
}

TEST_F(SharedBufferTest, InlineIndicesForgetTheCachedIndexBuffer)
{
    KZDeviceState_Get()->index_buffer = 55;
    const uint16_t indices[] = {0, 1, 2};
    KZDeviceState_SetInlineIndices(Context(), indices, sizeof indices, 57);
    EXPECT_EQ(KZDeviceState_Get()->index_buffer, 0u);
    const auto set = trace_->CallsNamed("IASetIndexBuffer");
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].args[1], 57);
    EXPECT_EQ(set[0].args[2], 0);
}

TEST_F(SharedBufferTest, ConstantBuffersAreSharedBySizeClassAndForgottenWithTheDevice)
{
    const float matrices[24] = {1, 2, 3};
    const uint32_t first = KZDevice_GetConstantBuffer(matrices, 40);  // class of 48 bytes
    ASSERT_NE(first, 0u);
    rhi::TextureDesc desc;
    ASSERT_TRUE(device_->GetResourceDesc(static_cast<rhi::Resource>(first), &desc));
    EXPECT_EQ(desc.width, 48u);
    EXPECT_EQ(KZDevice_GetConstantBuffer(matrices, 48), first);
    EXPECT_NE(KZDevice_GetConstantBuffer(matrices, 96), first);
    EXPECT_EQ(KZDevice_GetConstantBuffer(matrices, 0), 0u);

    // Matrices go to slot 13 of every stage.
    KZDeviceState_BindMatrixConstants(matrices, sizeof matrices);
    for (const KZDEVICESTATE_STAGE& stage : KZDeviceState_Get()->stages)
        EXPECT_NE(stage.constant_buffers[KZDEVICESTATE_MATRIX_SLOT], 0u);

    // A new device: the old handles are not reused.
    std::unique_ptr<rhi::Device> other;
    ASSERT_EQ(rhi::CreateDevice(rhi::Backend::kTrace, rhi::DeviceOptions{}, &other), rhi::Status::kOk);
    KZGraphics_SetDevice(other.get());
    const size_t made = rhi::AsTraceDevice(other.get())->CallsNamed("CreateBuffer").size();
    KZDevice_GetConstantBuffer(matrices, 40);
    EXPECT_EQ(rhi::AsTraceDevice(other.get())->CallsNamed("CreateBuffer").size(), made + 1);
    KZGraphics_SetDevice(device_.get());
}

TEST_F(DeviceStateTest, ShadersAndInputLayoutAreSentOnlyOnChange)
{
    KZDeviceState_SetShader(Context(), rhi::kStagePixel, 9);
    EXPECT_EQ(KZDeviceState_Get()->flags, 1u << rhi::kStagePixel);
    KZDeviceState_SetShader(Context(), rhi::kStagePixel, 9);
    KZDeviceState_SetShader(Context(), 7, 9);  // no such stage
    EXPECT_EQ(trace_->CallsNamed("SetShader").size(), 1u);
    KZDeviceState_SetInputLayout(Context(), 4);
    KZDeviceState_SetInputLayout(Context(), 4);
    EXPECT_EQ(trace_->CallsNamed("IASetInputLayout").size(), 1u);
}

}  // namespace
