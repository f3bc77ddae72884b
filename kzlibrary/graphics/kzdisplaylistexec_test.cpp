#include "kzlibrary/graphics/kzdisplaylistexec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "kzlibrary/graphics/kzdevicestate.h"
#include "kzlibrary/graphics/kzdisplaylist_commands.h"
#include "kzlibrary/graphics/kzstaterecords.h"
#include "kzlibrary/graphics/kzgraphicsdevice.h"
#include "kzlibrary/graphics/kztexture.h"
#include "kzlibrary/graphics/kztracedevice_testing.h"
#include "platform/rhi/plat_rhi.h"
#include "platform/rhi/plat_rhi_trace.h"

namespace rhi = plat::rhi;

namespace {

// Writes commands into a byte buffer the way the recorder lays them out.
class CommandWriter {
public:
    uint8_t* Add(uint8_t opcode, uint16_t size, uint8_t argument = 0) {
        const size_t at = bytes_.size();
        bytes_.resize(at + std::max<size_t>(size, 4));
        uint8_t* command = bytes_.data() + at;
        KZDisplayList_Put<uint16_t>(command, 0, size);
        command[2] = opcode;
        command[3] = argument;
        offsets_.push_back(at);
        return command;
    }
    void PassMask(uint32_t mask) { KZDisplayList_Put<uint32_t>(Add(KZDL_OP_PASS_MASK, 8), 4, mask); }
    void Call(void (*function)(void*), void* argument) {
        uint8_t* command = Add(KZDL_OP_CALL, KZDL_SIZE_CALL);
        KZDisplayList_PutPointer(command, 8, reinterpret_cast<void*>(function));
        KZDisplayList_PutPointer(command, 16, argument);
    }
    void Draw(uint32_t vertices) { KZDisplayList_Put<uint32_t>(Add(KZDL_OP_DRAW, KZDL_SIZE_DRAW, 4), 4, vertices); }
    // Pointers into the buffer stay valid once writing is finished.
    uint8_t* Command(size_t index) { return bytes_.data() + offsets_[index]; }
    const uint8_t* Start() const { return bytes_.data(); }

private:
    std::vector<uint8_t> bytes_;
    std::vector<size_t> offsets_;
};

class ExecutorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(rhi::CreateDevice(rhi::Backend::kTrace, rhi::DeviceOptions{}, &device_), rhi::Status::kOk);
        trace_ = rhi::AsTraceDevice(device_.get());
        KZGraphics_SetDevice(device_.get());
        KZDeviceState_Clear();
        // The stored pass mask persists between lists: start every test from "all passes".
        KZDisplayList_GetExecState()->stored_pass_mask = 0xFFFFFFFFu;
    }
    void TearDown() override { KZGraphics_SetDevice(nullptr); }

    rhi::Context& Context() { return device_->GetImmediateContext(); }
    uint32_t DynamicBuffer(uint32_t bytes, uint32_t bind) {
        rhi::BufferDesc desc;
        desc.byte_width = bytes;
        desc.usage = rhi::kUsageDynamic;
        desc.bind_flags = bind;
        desc.cpu_access_flags = rhi::kCpuAccessWrite;
        rhi::Resource buffer{};
        EXPECT_EQ(device_->CreateBuffer(desc, nullptr, &buffer), rhi::Status::kOk);
        return rhi::HandleValue(buffer);
    }
    int CreateTexture(KZTEXTURE* texture, uint32_t format, uint32_t width, uint32_t height, uint32_t role) {
        return KZTexture_Create(texture, format, width, height, 1, 1, 1, nullptr, 5, role, nullptr, 0x5678, 0,
                                __LINE__);
    }
    // A target block with one colour slot and a depth slot. Slot entries are
    // 16 bytes from byte 40; an entry's texture pointer is at its byte 8.
    static void FillBlock(uint8_t* block, KZTEXTURE* colour, KZTEXTURE* depth, uint16_t width, uint16_t height) {
        std::memset(block, 0, 184);
        KZDisplayList_Put<uint16_t>(block, 2, colour ? 1u << 1 : 0u);
        KZDisplayList_Put<uint16_t>(block, 6, width);
        KZDisplayList_Put<uint16_t>(block, 8, height);
        KZDisplayList_PutPointer(block, 40 + 0 * 16 + 8, colour);
        KZDisplayList_PutPointer(block, 40 + 8 * 16 + 8, depth);
    }

    std::unique_ptr<rhi::Device> device_;
    rhi::TraceDevice* trace_ = nullptr;
};

void NotePassBit(void* passes) {
    static_cast<std::vector<uint32_t>*>(passes)->push_back(KZDisplayList_GetExecState()->pass_bit);
}

TEST_F(ExecutorTest, PassMaskSelectsTheRepeatPassesThatRunTheBlock)
{
    KZPASS_SLOTS no_bindings{};
    KZDeviceState_SetPass(&no_bindings, 0, 0);
    std::vector<uint32_t> passes;
    CommandWriter list;
    list.PassMask(5);
    list.Add(KZDL_OP_REPEAT_BEGIN, 4, 3);
    list.Call(NotePassBit, &passes);
    list.Draw(3);
    list.Add(KZDL_OP_REPEAT_END, 4);
    list.Call(NotePassBit, &passes);  // after the repeat: pass 0 with mask 1 again
    list.Add(KZDL_OP_END, 4);
    EXPECT_EQ(KZDisplayList_Execute(list.Start()), nullptr);
    EXPECT_EQ(passes, (std::vector<uint32_t>{1, 4, 1}));
    EXPECT_EQ(trace_->CallsNamed("Draw").size(), 2u);
    EXPECT_EQ(KZDisplayList_GetExecState()->remaining_passes, 0u);
    EXPECT_EQ(KZDisplayList_GetExecState()->stored_pass_mask, 5u);
}

TEST_F(ExecutorTest, PassMaskOutsideARepeatWaitsForTheNextRepeat)
{
    std::vector<uint32_t> passes;
    CommandWriter list;
    list.PassMask(2);
    list.Call(NotePassBit, &passes);  // still pass 0, mask 1: runs
    list.Add(KZDL_OP_REPEAT_BEGIN, 4, 2);
    list.Call(NotePassBit, &passes);  // pass 1 only
    list.Add(KZDL_OP_REPEAT_END, 4);
    list.Add(KZDL_OP_END, 4);
    KZDisplayList_Execute(list.Start());
    EXPECT_EQ(passes, (std::vector<uint32_t>{1, 2}));
}

TEST_F(ExecutorTest, ConstantBufferInsideARepeatUploadsInTheFirstPassOnly)
{
    const uint32_t buffer = DynamicBuffer(32, rhi::kBindConstantBuffer);
    const float constants[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    CommandWriter list;
    list.Add(KZDL_OP_REPEAT_BEGIN, 4, 3);
    uint8_t* command = list.Add(KZDL_OP_CONSTANT_BUFFER, KZDL_SIZE_CONSTANT_BUFFER, 2);
    command[4] = 1u << rhi::kStagePixel;
    KZDisplayList_Put<uint64_t>(command, 8, buffer);
    KZDisplayList_PutPointer(command, 16, constants);
    KZDisplayList_Put<uint32_t>(command, 24, sizeof constants);
    list.Add(KZDL_OP_REPEAT_END, 4);
    list.Add(KZDL_OP_END, 4);
    trace_->ClearCalls();
    KZDisplayList_Execute(list.Start());
    EXPECT_EQ(trace_->CallsNamed("Map").size(), 1u);
    EXPECT_EQ(KZDisplayList_GetPointer<const void>(list.Command(1), 16), nullptr);
    const rhi::MappedSubresource memory = trace_->SubresourceMemory(static_cast<rhi::Resource>(buffer), 0);
    ASSERT_NE(memory.data, nullptr);
    EXPECT_EQ(std::memcmp(memory.data, constants, sizeof constants), 0);
}

TEST_F(ExecutorTest, UploadNeverWritesPastTheBuffer)
{
    const uint32_t buffer = DynamicBuffer(16, rhi::kBindConstantBuffer);
    const uint8_t bytes[64] = {9};
    KZDevice_UploadBuffer(buffer, bytes, sizeof bytes);  // ASan guards the 16-byte store
    KZDevice_UploadBuffer(0, bytes, sizeof bytes);
    EXPECT_EQ(trace_->CallsNamed("Map").size(), 1u);
}

TEST_F(ExecutorTest, DispatchWithAZeroGroupCountIssuesNothingAfterTheFlush)
{
    KZPASS_SLOTS no_bindings{};
    KZDeviceState_SetPass(&no_bindings, 0, 0);
    const uint32_t groups[][3] = {{0, 1, 1}, {4, 0, 2}, {1, 1, 0}, {2, 3, 4}};
    CommandWriter list;
    for (const auto& g : groups) {
        uint8_t* command = list.Add(KZDL_OP_DISPATCH, KZDL_SIZE_DISPATCH);
        for (int i = 0; i < 3; ++i) KZDisplayList_Put<uint32_t>(command, 4 + 4 * i, g[i]);
    }
    list.Add(KZDL_OP_END, 4);
    trace_->ClearCalls();
    KZDisplayList_Execute(list.Start());
    const auto dispatches = trace_->CallsNamed("Dispatch");
    ASSERT_EQ(dispatches.size(), 1u);
    EXPECT_EQ(dispatches[0].args, (std::vector<int64_t>{2, 3, 4}));
    EXPECT_TRUE(trace_->CallsNamed("IASetPrimitiveTopology").empty());
}

TEST_F(ExecutorTest, UnknownOpcodesAreSkippedAndAZeroSizeEndsTheWalk)
{
    std::vector<uint32_t> passes;
    CommandWriter list;
    list.Add(40, 12);
    list.Call(NotePassBit, &passes);
    list.Add(KZDL_OP_NOP, 0);  // would never advance
    list.Call(NotePassBit, &passes);
    EXPECT_EQ(KZDisplayList_Execute(list.Start()), nullptr);
    EXPECT_EQ(passes.size(), 1u);
}

TEST_F(ExecutorTest, ChangingOnlySrgbRemakesTheTargetViewsAndKeepsTheDepthView)
{
    KZTEXTURE colour, depth;
    ASSERT_EQ(CreateTexture(&colour, 28, 64, 32, KZTEXTURE_ROLE_GPU_WRITTEN_SAMPLED), 1);
    ASSERT_EQ(CreateTexture(&depth, 20, 64, 32, KZTEXTURE_ROLE_GPU_WRITTEN), 1);
    uint8_t block[184];
    FillBlock(block, &colour, &depth, 64, 32);
    KZDEVICE_STATE_CACHE* cache = KZDeviceState_Get();
    KZDisplayList_ApplyTargets(block, 0, 1, 1);
    EXPECT_TRUE(cache->flags & KZDEVICESTATE_TARGETS_CHANGED);
    const uint32_t linear_view = cache->render_targets[0];
    const uint32_t depth_view = cache->depth_view;
    EXPECT_NE(linear_view, 0u);
    EXPECT_NE(depth_view, 0u);

    cache->flags = 0;
    const size_t depth_views_made = trace_->CallsNamed("CreateDepthStencilView").size();
    KZDisplayList_ApplyTargets(block, 1, 1, 1);
    EXPECT_EQ(cache->flags, KZDEVICESTATE_TARGETS_REMADE);
    EXPECT_NE(cache->render_targets[0], linear_view);
    EXPECT_EQ(cache->depth_view, depth_view);
    EXPECT_EQ(trace_->CallsNamed("CreateDepthStencilView").size(), depth_views_made);
    const auto targets = trace_->CallsNamed("CreateRenderTargetView");
    ASSERT_FALSE(targets.empty());
    EXPECT_EQ(targets.back().args[1], 29);  // the sRGB form of format 28

    // Read-only depth when depth is not writable: a new view, marked as a target change.
    cache->flags = 0;
    KZDisplayList_ApplyTargets(block, 1, 0, 1);
    EXPECT_EQ(cache->flags, KZDEVICESTATE_TARGETS_CHANGED);
    EXPECT_NE(cache->depth_view, depth_view);
    colour.Destroy();
    depth.Destroy();
}

TEST_F(ExecutorTest, DepthClearWithoutADepthTextureClearsOnlyTheColours)
{
    KZTEXTURE colour;
    ASSERT_EQ(CreateTexture(&colour, 28, 16, 16, KZTEXTURE_ROLE_GPU_WRITTEN_SAMPLED), 1);
    uint8_t block[184];
    FillBlock(block, &colour, nullptr, 16, 16);
    KZDisplayList_ApplyTargets(block, 0, 1, 1);
    uint8_t descriptor[80] = {};
    KZDisplayList_Put<uint32_t>(descriptor, 0, 0x610u);  // one colour slot, depth and stencil
    KZDisplayList_Put<float>(descriptor, 4, 1.0f);
    KZDisplayList_Put<float>(descriptor, 16, 0.5f);
    trace_->ClearCalls();
    KZDisplayList_ExecClear(descriptor);
    EXPECT_EQ(trace_->CallsNamed("ClearRenderTargetView").size(), 1u);
    EXPECT_TRUE(trace_->CallsNamed("ClearDepthStencilView").empty());
    colour.Destroy();
}

TEST_F(ExecutorTest, InlineDataAndMatricesAreCopiedAndBound)
{
    const uint8_t vertices[72] = {3};
    const uint16_t indices[3] = {0, 1, 2};
    float matrices[24] = {};
    matrices[0] = matrices[5] = matrices[10] = 1;
    CommandWriter list;
    uint8_t* command = list.Add(KZDL_OP_VERTEX_DATA, KZDL_SIZE_VERTEX_DATA, 1);
    KZDisplayList_Put<uint32_t>(command, 4, 24);
    KZDisplayList_Put<uint32_t>(command, 8, sizeof vertices);
    KZDisplayList_PutPointer(command, 16, vertices);
    command = list.Add(KZDL_OP_INDEX_DATA, KZDL_SIZE_INDEX_DATA, KZDL_INDEX_FORMAT_16);
    KZDisplayList_Put<uint32_t>(command, 4, sizeof indices);
    KZDisplayList_PutPointer(command, 8, indices);
    command = list.Add(KZDL_OP_MATRICES, KZDL_SIZE_MATRICES);
    KZDisplayList_PutPointer(command, 8, matrices);
    KZDisplayList_Put<int32_t>(command, 16, 2);
    command = list.Add(KZDL_OP_MATRICES, KZDL_SIZE_MATRICES);  // a count no buffer holds: refused
    KZDisplayList_PutPointer(command, 8, matrices);
    KZDisplayList_Put<int32_t>(command, 16, 0x7FFFFFFF);
    // The cache as it was before End resets it.
    static KZDEVICE_STATE_CACHE seen;
    list.Call([](void*) { seen = *KZDeviceState_Get(); }, nullptr);
    list.Add(KZDL_OP_END, 4);
    trace_->ClearCalls();
    KZDisplayList_Execute(list.Start());
    const KZDEVICE_STATE_CACHE* cache = &seen;
    EXPECT_NE(cache->vertex_buffers[1], 0u);
    EXPECT_EQ(cache->vertex_strides[1], 24u);
    const auto index_set = trace_->CallsNamed("IASetIndexBuffer");
    ASSERT_EQ(index_set.size(), 2u) << "the copy, then the unbinding at End";
    EXPECT_NE(index_set[0].args[0], 0);
    EXPECT_EQ(index_set[0].args[1], KZDL_INDEX_FORMAT_16);
    const uint32_t matrix_buffer = cache->stages[rhi::kStageVertex].constant_buffers[KZDEVICESTATE_MATRIX_SLOT];
    ASSERT_NE(matrix_buffer, 0u);
    const rhi::MappedSubresource memory = trace_->SubresourceMemory(static_cast<rhi::Resource>(matrix_buffer), 0);
    ASSERT_NE(memory.data, nullptr);
    EXPECT_EQ(std::memcmp(memory.data, matrices, sizeof matrices), 0);
    EXPECT_EQ(trace_->CallsNamed("CreateBuffer").size(), 3u) << "two rings and one matrix buffer";
}

struct ViewportCase {
    int32_t x, y, width, height;
    float expected[4];
};

TEST_F(ExecutorTest, ViewportsAreClippedToTheTargets)
{
    uint8_t block[184];
    FillBlock(block, nullptr, nullptr, 640, 480);
    std::memcpy(KZDeviceState_Get()->target_block, block, sizeof block);
    const ViewportCase cases[] = {
        {0, 0, 640, 480, {0, 0, 640, 480}},
        {100, 50, 2000, 100, {100, 50, 540, 100}},        // wider than the target
        {-20, -10, 100, 100, {0, 0, 100, 100}},
        {-30, 700, -10, 50, {0, 480, 0, 0}},              // negative width: empty at the clamped corner
        {10, 10, 2147483647, 2147483647, {10, 10, 630, 470}},  // no wrap-round
    };
    for (const ViewportCase& c : cases) {
        const float depth[2] = {0.0f, 1.0f};
        int32_t viewport[6] = {c.x, c.y, c.width, c.height, 0, 0};
        std::memcpy(&viewport[4], depth, sizeof depth);
        trace_->ClearCalls();
        KZDisplayList_ApplyViewport(viewport);
        const auto set = trace_->CallsNamed("RSSetViewports");
        ASSERT_EQ(set.size(), 1u) << c.x << "," << c.y;
        for (int i = 0; i < 4; ++i) {
            float value;
            const auto bits = static_cast<uint32_t>(set[0].args[1 + i]);
            std::memcpy(&value, &bits, sizeof value);
            EXPECT_EQ(value, c.expected[i]) << c.x << "," << c.y << " field " << i;
        }
        trace_->ClearCalls();
        KZDisplayList_ApplyViewport(viewport);
        EXPECT_TRUE(trace_->CallsNamed("RSSetViewports").empty());
    }
}

TEST_F(ExecutorTest, ResetDeviceForgetsTheCacheAndUnbindsTheDevice)
{
    KZDeviceState_SetConstantBuffer(KZDEVICESTATE_ALL_STAGES, 3, 77);
    CommandWriter list;
    list.Add(KZDL_OP_RESET_DEVICE, 4);
    list.Add(KZDL_OP_END, 4);
    trace_->ClearCalls();
    KZDisplayList_Execute(list.Start());
    EXPECT_EQ(KZDeviceState_Get()->stages[0].constant_buffers[3], 0u);
    EXPECT_EQ(KZDeviceState_Get()->flags, 0u);
    EXPECT_EQ(KZDeviceState_Get()->depth_writable, 1u);
    EXPECT_EQ(trace_->CallsNamed("ClearState").size(), 2u);  // reset and end
    EXPECT_EQ(trace_->CallsNamed("SetShaderResources").size(), 12u);
}

// The Sampler and Texture commands carry a copy of the texture's record.
void PutRecord(uint8_t* command, const KZTEXTURE& texture, uint8_t stages) {
    command[4] = stages;
    KZBINDING_RECORD record = texture.sampler_defaults;
    record.texture = const_cast<KZTEXTURE*>(&texture);
    std::memcpy(command + 8, &record, sizeof record);
}

// Sampler slot 3 of every stage, then pixel slot 5.
void CopySamplers(void* out) {
    auto* samplers = static_cast<uint32_t*>(out);
    const KZDEVICE_STATE_CACHE* cache = KZDeviceState_Get();
    for (uint32_t stage = 0; stage < KZDEVICESTATE_STAGES; ++stage) samplers[stage] = cache->stages[stage].samplers[3];
    samplers[KZDEVICESTATE_STAGES] = cache->stages[rhi::kStagePixel].samplers[5];
}

TEST_F(ExecutorTest, EqualSamplersShareOneStateAndAFullStageMaskReachesEveryStage)
{
    KZTEXTURE texture;
    ASSERT_EQ(CreateTexture(&texture, 28, 4, 4, KZTEXTURE_ROLE_SAMPLED), 1);
    CommandWriter list;
    PutRecord(list.Add(KZDL_OP_SAMPLER, KZDL_SIZE_SAMPLER, 3), texture, 0x3F);
    PutRecord(list.Add(KZDL_OP_SAMPLER, KZDL_SIZE_SAMPLER, 5), texture, 1u << rhi::kStagePixel);
    // End resets the cache: a Call just before it looks at the cache.
    uint32_t seen[KZDEVICESTATE_STAGES + 1] = {};
    list.Call(&CopySamplers, seen);
    list.Add(KZDL_OP_END, 4);
    trace_->ClearCalls();
    KZDisplayList_Execute(list.Start());
    EXPECT_EQ(trace_->CallsNamed("CreateSamplerState").size(), 1u) << "one description, one state";
    ASSERT_NE(seen[0], 0u);
    for (uint32_t stage = 0; stage <= KZDEVICESTATE_STAGES; ++stage) EXPECT_EQ(seen[stage], seen[0]) << stage;
    EXPECT_NE(KZDisplayList_Get<uint64_t>(list.Command(0), 8 + offsetof(KZBINDING_RECORD, cached_sampler)), 0u)
        << "the command keeps the state for later passes";
    texture.Destroy();
}

struct SeenView {
    uint32_t view;
    uint64_t may_alias;
};
void CopyPixelView(void* out) {
    const KZDEVICESTATE_STAGE& pixel = KZDeviceState_Get()->stages[rhi::kStagePixel];
    *static_cast<SeenView*>(out) = {pixel.shader_resources[2], pixel.may_alias};
}

TEST_F(ExecutorTest, TextureTexelsUploadInTheFirstRepeatPassOnly)
{
    KZTEXTURE texture;
    ASSERT_EQ(CreateTexture(&texture, 28, 4, 4, KZTEXTURE_ROLE_GPU_WRITTEN_SAMPLED), 1);
    uint32_t texels[16];
    for (uint32_t i = 0; i < 16; ++i) texels[i] = 0x01020300u + i;
    CommandWriter list;
    list.Add(KZDL_OP_REPEAT_BEGIN, 4, 2);
    uint8_t* command = list.Add(KZDL_OP_TEXTURE, KZDL_SIZE_TEXTURE, 2);
    PutRecord(command, texture, 1u << rhi::kStagePixel);
    KZDisplayList_PutPointer(command, 80, texels);
    list.Add(KZDL_OP_REPEAT_END, 4);
    SeenView seen{};
    list.Call(&CopyPixelView, &seen);
    list.Add(KZDL_OP_END, 4);
    trace_->ClearCalls();
    KZDisplayList_Execute(list.Start());
    EXPECT_EQ(trace_->CallsNamed("UpdateSubresource").size(), 1u);
    EXPECT_EQ(KZDisplayList_GetPointer<const void>(list.Command(1), 80), nullptr);
    const rhi::MappedSubresource memory = trace_->SubresourceMemory(static_cast<rhi::Resource>(texture.device_object), 0);
    ASSERT_NE(memory.data, nullptr);
    EXPECT_EQ(std::memcmp(memory.data, texels, 16), 0) << "the first row arrived";
    EXPECT_NE(seen.view, 0u);
    EXPECT_EQ(seen.may_alias, uint64_t{1} << 2) << "a render-target texture may alias an output";
    texture.Destroy();
}

void CopyComputeView(void* out) { *static_cast<uint32_t*>(out) = KZDeviceState_Get()->compute_views[1]; }

TEST_F(ExecutorTest, UnorderedViewCommandBindsTheTexturesViewForCompute)
{
    KZTEXTURE texture;
    ASSERT_EQ(kztest::CreateWritableTexture(&texture), 1);
    CommandWriter list;
    uint8_t* command = list.Add(KZDL_OP_UNORDERED_VIEW, 80, 1);
    PutRecord(command, texture, 1u << rhi::kStageCompute);
    uint32_t seen = 0;
    list.Call(&CopyComputeView, &seen);
    list.Add(KZDL_OP_END, 4);
    trace_->ClearCalls();
    KZDisplayList_Execute(list.Start());
    const std::vector<rhi::TraceCall> made = trace_->CallsNamed("CreateUnorderedAccessView");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_NE(seen, 0u);
    texture.Destroy();
}

}  // namespace
