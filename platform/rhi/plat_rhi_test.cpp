#include "platform/rhi/plat_rhi.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <thread>

#include "platform/rhi/plat_rhi_format.h"
#include "platform/rhi/plat_rhi_trace.h"
#include "platform/sync/plat_sync.h"

namespace plat::rhi {
namespace {

class TraceDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(CreateDevice(Backend::kTrace, DeviceOptions{}, &device_), Status::kOk);
        trace_ = AsTraceDevice(device_.get());
        ASSERT_NE(trace_, nullptr);
    }
    Resource Texture2D(uint32_t width, uint32_t height, uint32_t format, uint32_t usage, uint32_t bind,
                       uint32_t cpu = 0, const SubresourceData* data = nullptr, uint32_t mips = 1) {
        TextureDesc desc;
        desc.width = width;
        desc.height = height;
        desc.format = format;
        desc.usage = usage;
        desc.bind_flags = bind;
        desc.cpu_access_flags = cpu;
        desc.mip_levels = mips;
        Resource texture;
        EXPECT_EQ(device_->CreateTexture(desc, data, &texture), Status::kOk);
        return texture;
    }
    std::unique_ptr<Device> device_;
    TraceDevice* trace_ = nullptr;
};

TEST(RhiFormatTest, ElementSizesOfPlainPackedAndBlockFormats) {
    struct Case {
        uint32_t format, width, height, row_pitch, rows;
    } cases[] = {
        {28, 5, 3, 20, 3},   // 4 bytes a texel
        {2, 2, 2, 32, 2},    // 16 bytes
        {71, 5, 5, 16, 2},   // BC1: 8-byte 4x4 blocks, partial blocks round up
        {77, 1, 1, 16, 1},   // BC3: a 1x1 level still takes a whole block
        {68, 3, 1, 8, 1},    // 2x1 blocks of 4 bytes
        {66, 9, 1, 2, 1},    // one bit a texel
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatRowPitch(c.format, c.width), c.row_pitch) << c.format;
        EXPECT_EQ(FormatRowCount(c.format, c.height), c.rows) << c.format;
    }
    EXPECT_EQ(GetFormatLayout(0).element_bits, 0u);
    EXPECT_EQ(GetFormatLayout(121).element_bits, 0u);
}

TEST(RhiBackendTest, ChoiceAtRunTime) {
    std::unique_ptr<Device> device;
    EXPECT_EQ(CreateDevice(Backend::kOpenGL, DeviceOptions{}, &device), Status::kUnsupported);
    EXPECT_EQ(device, nullptr);
    setenv("KZPLAT_RHI", "trace", 1);
    EXPECT_EQ(BackendFromEnvironment(Backend::kOpenGL), Backend::kTrace);
    setenv("KZPLAT_RHI", "something else", 1);
    EXPECT_EQ(BackendFromEnvironment(Backend::kOpenGL), Backend::kOpenGL);
    unsetenv("KZPLAT_RHI");
    EXPECT_EQ(BackendFromEnvironment(Backend::kTrace), Backend::kTrace);
    EXPECT_STREQ(StatusName(Status::kNotReady), "not ready");
}

TEST_F(TraceDeviceTest, UploadAndReadBackRoundTripThroughAStagingCopy) {
    Resource texture = Texture2D(4, 4, 28, kUsageDefault, kBindShaderResource);
    Resource staging = Texture2D(4, 4, 28, kUsageStaging, 0, kCpuAccessRead);
    uint32_t texels[16];
    for (uint32_t i = 0; i < 16; ++i) texels[i] = 0x01020300u + i;
    Context& context = device_->GetImmediateContext();
    context.UpdateSubresource(texture, 0, nullptr, texels, 16, 0);
    context.CopySubresourceRegion(staging, 0, 0, 0, 0, texture, 0, nullptr);
    MappedSubresource mapped;
    ASSERT_EQ(context.Map(staging, 0, kMapRead, 0, &mapped), Status::kOk);
    EXPECT_EQ(mapped.row_pitch, 16u);
    EXPECT_EQ(std::memcmp(mapped.data, texels, sizeof texels), 0);
    context.Unmap(staging, 0);
}

TEST_F(TraceDeviceTest, BoxCopiesLandAtTheirPlace) {
    Resource dest = Texture2D(4, 4, 28, kUsageDefault, kBindShaderResource);
    uint32_t value = 0xAABBCCDD;
    Box box{1, 2, 0, 2, 3, 1};
    device_->GetImmediateContext().UpdateSubresource(dest, 0, &box, &value, 4, 4);
    MappedSubresource memory = trace_->SubresourceMemory(dest, 0);
    uint32_t read;
    std::memcpy(&read, static_cast<uint8_t*>(memory.data) + 2 * 16 + 4, 4);
    EXPECT_EQ(read, value);
    std::memcpy(&read, memory.data, 4);
    EXPECT_EQ(read, 0u);

    // A box outside the sub-resource writes nothing.
    Box outside{3, 3, 0, 5, 5, 1};
    uint32_t four[4] = {1, 2, 3, 4};
    device_->GetImmediateContext().UpdateSubresource(dest, 0, &outside, four, 8, 16);
    std::memcpy(&read, static_cast<uint8_t*>(memory.data) + 3 * 16 + 12, 4);
    EXPECT_EQ(read, 0u);
}

TEST_F(TraceDeviceTest, InitialDataFillsEveryLevelSliceMajor) {
    TextureDesc desc;
    desc.width = 4;
    desc.height = 2;
    desc.format = 61;  // one byte a texel
    desc.array_size = 2;
    desc.mip_levels = 0;  // full chain: 4x2, 2x1, 1x1
    uint8_t levels[2][3][8];
    SubresourceData data[6];
    for (int slice = 0; slice < 2; ++slice)
        for (int mip = 0; mip < 3; ++mip) {
            std::memset(levels[slice][mip], slice * 16 + mip + 1, 8);
            data[slice * 3 + mip] = {levels[slice][mip], 4u >> mip ? 4u >> mip : 1u, 0};
        }
    Resource texture;
    ASSERT_EQ(device_->CreateTexture(desc, data, &texture), Status::kOk);
    TextureDesc made;
    ASSERT_TRUE(device_->GetResourceDesc(texture, &made));
    EXPECT_EQ(made.mip_levels, 3u);
    for (uint32_t sub = 0; sub < 6; ++sub) {
        MappedSubresource memory = trace_->SubresourceMemory(texture, sub);
        ASSERT_NE(memory.data, nullptr);
        EXPECT_EQ(*static_cast<uint8_t*>(memory.data), (sub / 3) * 16 + sub % 3 + 1) << sub;
    }
    EXPECT_EQ(trace_->SubresourceMemory(texture, 6).data, nullptr);
}

TEST_F(TraceDeviceTest, BadDescriptionsAreRefused) {
    struct Case {
        const char* what;
        TextureDesc desc;
    };
    TextureDesc good;
    good.width = good.height = 8;
    good.format = 28;
    auto with = [&](auto change) {
        TextureDesc desc = good;
        change(desc);
        return desc;
    };
    Case cases[] = {
        {"no format", with([](TextureDesc& d) { d.format = 0; })},
        {"format past the table", with([](TextureDesc& d) { d.format = 500; })},
        {"zero width", with([](TextureDesc& d) { d.width = 0; })},
        {"too wide", with([](TextureDesc& d) { d.width = 1u << 20; })},
        {"more mips than the chain", with([](TextureDesc& d) { d.mip_levels = 5; })},
        {"cube without six faces", with([](TextureDesc& d) { d.misc_flags = kMiscTextureCube; d.array_size = 4; })},
        {"unsupported sample count", with([](TextureDesc& d) { d.sample_count = 3; })},
        {"multisampled with mips", with([](TextureDesc& d) { d.sample_count = 4; d.mip_levels = 2; })},
        {"staging with binding", with([](TextureDesc& d) { d.usage = kUsageStaging; d.bind_flags = kBindShaderResource; })},
        {"immutable without data", with([](TextureDesc& d) { d.usage = kUsageImmutable; })},
        {"huge array", with([](TextureDesc& d) { d.width = d.height = 16384; d.array_size = 2048; })},
    };
    for (const Case& c : cases) {
        Resource texture = static_cast<Resource>(77);
        EXPECT_NE(device_->CreateTexture(c.desc, nullptr, &texture), Status::kOk) << c.what;
        EXPECT_EQ(texture, Resource::kNull) << c.what;
    }
    EXPECT_EQ(trace_->LiveObjectCount(), 0u);

    BufferDesc buffer;
    buffer.byte_width = 20;
    buffer.bind_flags = kBindConstantBuffer;  // constant buffers come in 16-byte steps
    Resource made;
    EXPECT_EQ(device_->CreateBuffer(buffer, nullptr, &made), Status::kInvalidArgument);
}

TEST_F(TraceDeviceTest, MapFollowsUsageAndAccess) {
    BufferDesc desc;
    desc.byte_width = 64;
    desc.usage = kUsageDynamic;
    desc.bind_flags = kBindVertexBuffer;
    desc.cpu_access_flags = kCpuAccessWrite;
    Resource buffer;
    ASSERT_EQ(device_->CreateBuffer(desc, nullptr, &buffer), Status::kOk);
    Context& context = device_->GetImmediateContext();
    MappedSubresource mapped;
    EXPECT_EQ(context.Map(buffer, 0, kMapWriteDiscard, 0, &mapped), Status::kOk);
    EXPECT_NE(mapped.data, nullptr);
    EXPECT_EQ(context.Map(buffer, 0, kMapRead, 0, &mapped), Status::kInvalidArgument);
    EXPECT_EQ(mapped.data, nullptr);
    EXPECT_EQ(context.Map(buffer, 1, kMapWriteDiscard, 0, &mapped), Status::kInvalidArgument);
    EXPECT_EQ(context.Map(static_cast<Resource>(999), 0, kMapWrite, 0, &mapped), Status::kInvalidArgument);
}

TEST_F(TraceDeviceTest, ViewsHoldTheirResourceAndDieWithTheLastReference) {
    Resource texture = Texture2D(8, 8, 28, kUsageDefault, kBindShaderResource | kBindRenderTarget);
    ShaderResourceView view;
    ASSERT_EQ(device_->CreateShaderResourceView(texture, nullptr, &view), Status::kOk);
    EXPECT_EQ(trace_->ViewResource(HandleValue(view)), texture);
    EXPECT_EQ(trace_->ReferenceCount(HandleValue(texture)), 2u);
    device_->Release(texture);
    EXPECT_EQ(trace_->LiveObjectCount(), 2u);
    device_->Release(view);
    EXPECT_EQ(trace_->LiveObjectCount(), 0u);

    // A depth view of a texture not bound for depth is refused.
    Resource colour = Texture2D(8, 8, 28, kUsageDefault, kBindShaderResource);
    DepthStencilView depth;
    EXPECT_EQ(device_->CreateDepthStencilView(colour, nullptr, &depth), Status::kInvalidArgument);
    EXPECT_EQ(depth, DepthStencilView::kNull);
}

TEST_F(TraceDeviceTest, ClearsWriteTheTargetsMemory) {
    Resource target = Texture2D(2, 2, 28, kUsageDefault, kBindRenderTarget);
    RenderTargetView rtv;
    ASSERT_EQ(device_->CreateRenderTargetView(target, nullptr, &rtv), Status::kOk);
    const float red[4] = {1, 0, 0, 1};
    device_->GetImmediateContext().ClearRenderTargetView(rtv, red);
    MappedSubresource memory = trace_->SubresourceMemory(target, 0);
    const uint8_t* bytes = static_cast<uint8_t*>(memory.data);
    for (int texel = 0; texel < 4; ++texel) {
        EXPECT_EQ(bytes[texel * 4 + 0], 255);
        EXPECT_EQ(bytes[texel * 4 + 1], 0);
        EXPECT_EQ(bytes[texel * 4 + 3], 255);
    }

    TextureDesc depth_desc;
    depth_desc.width = depth_desc.height = 2;
    depth_desc.format = 45;
    depth_desc.bind_flags = kBindDepthStencil;
    Resource depth;
    ASSERT_EQ(device_->CreateTexture(depth_desc, nullptr, &depth), Status::kOk);
    DepthStencilView dsv;
    ASSERT_EQ(device_->CreateDepthStencilView(depth, nullptr, &dsv), Status::kOk);
    device_->GetImmediateContext().ClearDepthStencilView(dsv, kClearDepth | kClearStencil, 1.0f, 7);
    uint32_t word;
    std::memcpy(&word, trace_->SubresourceMemory(depth, 0).data, 4);
    EXPECT_EQ(word, 0x07FFFFFFu);
}

TEST_F(TraceDeviceTest, CallsAreRecordedWithArgumentsAndThread) {
    trace_->ClearCalls();
    Context& context = device_->GetImmediateContext();
    ShaderResourceView views[4] = {static_cast<ShaderResourceView>(5), ShaderResourceView::kNull,
                                   static_cast<ShaderResourceView>(7), static_cast<ShaderResourceView>(8)};
    context.SetShaderResources(kStagePixel, 0, 4, views);
    const float factor[4] = {0, 0, 1, 0.5f};
    context.OMSetBlendState(static_cast<BlendState>(3), factor, 0xFFFFFFFF);
    context.Dispatch(2, 1, 1);
    std::vector<TraceCall> calls = trace_->Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].name, "SetShaderResources");
    EXPECT_EQ(calls[0].args, (std::vector<int64_t>{kStagePixel, 0, 4, 5, 0, 7, 8}));
    EXPECT_EQ(calls[1].args[3], std::bit_cast<uint32_t>(1.0f));
    EXPECT_EQ(calls[1].args[5], 0xFFFFFFFF);
    EXPECT_EQ(calls[2].thread, CurrentThreadToken());
    EXPECT_EQ(trace_->CallsNamed("Dispatch").size(), 1u);
}

TEST_F(TraceDeviceTest, CreationRecordsTheCreatingThread) {
    Resource made = Resource::kNull;
    uint32_t worker = 0;
    std::thread thread([&] {
        worker = CurrentThreadToken();
        BufferDesc desc;
        desc.byte_width = 16;
        desc.bind_flags = kBindConstantBuffer;
        device_->CreateBuffer(desc, nullptr, &made);
    });
    thread.join();
    ASSERT_NE(made, Resource::kNull);
    EXPECT_EQ(trace_->CreatingThread(HandleValue(made)), worker);
    EXPECT_NE(worker, CurrentThreadToken());
}

TEST_F(TraceDeviceTest, InjectedFailuresAnswerNullHandles) {
    trace_->FailCreations(Status::kOutOfMemory);
    SamplerState sampler = static_cast<SamplerState>(9);
    EXPECT_EQ(device_->CreateSamplerState(SamplerDesc{}, &sampler), Status::kOutOfMemory);
    EXPECT_EQ(sampler, SamplerState::kNull);
    trace_->FailCreations(Status::kOk);
    EXPECT_EQ(device_->CreateSamplerState(SamplerDesc{}, &sampler), Status::kOk);
    EXPECT_NE(sampler, SamplerState::kNull);
}

TEST_F(TraceDeviceTest, MultisampleQualityFollowsTheSupportedCounts) {
    DeviceOptions options;
    options.supported_sample_counts = 1u << 4;
    std::unique_ptr<Device> device;
    ASSERT_EQ(CreateDevice(Backend::kTrace, options, &device), Status::kOk);
    uint32_t levels = 99;
    EXPECT_EQ(device->CheckMultisampleQualityLevels(28, 8, &levels), Status::kOk);
    EXPECT_EQ(levels, 0u);
    EXPECT_EQ(device->CheckMultisampleQualityLevels(28, 4, &levels), Status::kOk);
    EXPECT_EQ(levels, 1u);
    EXPECT_EQ(device->CheckMultisampleQualityLevels(71, 4, &levels), Status::kOk);
    EXPECT_EQ(levels, 0u);  // block formats are not render targets
    EXPECT_EQ(device->CheckMultisampleQualityLevels(28, 1, &levels), Status::kOk);
    EXPECT_EQ(levels, 1u);
    EXPECT_EQ(device->GetCaps().max_samples, 4u);
}

TEST_F(TraceDeviceTest, QueriesAnswerAfterTheirEnd) {
    Query timestamp, disjoint;
    ASSERT_EQ(device_->CreateQuery({kQueryTimestamp, 0}, &timestamp), Status::kOk);
    ASSERT_EQ(device_->CreateQuery({kQueryTimestampDisjoint, 0}, &disjoint), Status::kOk);
    Context& context = device_->GetImmediateContext();
    uint64_t first = 0, second = 0;
    EXPECT_EQ(context.GetData(timestamp, &first, 8, 0), Status::kNotReady);
    context.End(timestamp);
    ASSERT_EQ(context.GetData(timestamp, &first, 8, 0), Status::kOk);
    context.End(timestamp);
    ASSERT_EQ(context.GetData(timestamp, &second, 8, 0), Status::kOk);
    EXPECT_GT(second, first);
    EXPECT_EQ(context.GetData(timestamp, &second, 4, 0), Status::kInvalidArgument);
    context.Begin(disjoint);
    context.End(disjoint);
    TimestampDisjointData data{};
    ASSERT_EQ(context.GetData(disjoint, &data, sizeof data, 0), Status::kOk);
    EXPECT_EQ(data.frequency, 1000000000u);
    EXPECT_EQ(data.disjoint, 0u);
}

TEST_F(TraceDeviceTest, SwapChainBufferIsReplacedOnlyWhenNotHeld) {
    SwapChainDesc desc;
    desc.width = 64;
    desc.height = 32;
    std::unique_ptr<SwapChain> chain;
    ASSERT_EQ(device_->CreateSwapChain(desc, &chain), Status::kOk);
    Resource back;
    ASSERT_EQ(chain->GetBuffer(0, &back), Status::kOk);
    EXPECT_EQ(chain->GetBuffer(1, &back), Status::kInvalidArgument);
    ASSERT_EQ(chain->GetBuffer(0, &back), Status::kOk);
    device_->Release(back);  // the second GetBuffer's reference
    EXPECT_EQ(chain->ResizeBuffers(0, 128, 64, 0, 0), Status::kInvalidArgument);
    device_->Release(back);
    EXPECT_EQ(chain->ResizeBuffers(0, 128, 64, 0, 0), Status::kOk);
    EXPECT_EQ(chain->GetDesc().width, 128u);
    EXPECT_EQ(chain->Present(1, 0), Status::kOk);
    ASSERT_EQ(chain->GetBuffer(0, &back), Status::kOk);
    TextureDesc made;
    ASSERT_TRUE(device_->GetResourceDesc(back, &made));
    EXPECT_EQ(made.width, 128u);
    device_->Release(back);
    chain.reset();
    EXPECT_EQ(trace_->LiveObjectCount(), 0u);
}

}  // namespace
}  // namespace plat::rhi
