#include "kzlibrary/graphics/kztexture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

#include "kzlibrary/graphics/kzdisplaylist_test_helpers.h"
#include "kzlibrary/graphics/kzformattable.h"
#include "kzlibrary/graphics/kzgraphicsdevice.h"
#include "kzlibrary/graphics/kzrenderstate.h"
#include "platform/rhi/plat_rhi.h"
#include "platform/rhi/plat_rhi_trace.h"

namespace rhi = plat::rhi;

namespace {

// A trace device installed as the process's device for one test.
class TextureTest : public ::testing::Test {
protected:
    void SetUp() override { UseDevice(rhi::DeviceOptions{}); }
    void TearDown() override { KZGraphics_SetDevice(nullptr); }
    void UseDevice(const rhi::DeviceOptions& options)
    {
        KZGraphics_SetDevice(nullptr);
        ASSERT_EQ(rhi::CreateDevice(rhi::Backend::kTrace, options, &device_), rhi::Status::kOk);
        trace_ = rhi::AsTraceDevice(device_.get());
        KZGraphics_SetDevice(device_.get());
    }
    int Create(KZTEXTURE* texture, uint32_t format, uint32_t width, uint32_t height, uint32_t depth,
               uint32_t slices, uint32_t mips, const void* data = nullptr, uint32_t role = KZTEXTURE_ROLE_SAMPLED,
               const KZTEXTURE_PARAMETERS* parameters = nullptr, uint32_t color_class = 5)
    {
        return KZTexture_Create(texture, format, width, height, depth, slices, mips, data, color_class, role,
                                parameters, 0x1234, 0, __LINE__);
    }
    // A texture of memory kind: its layout without a device object.
    int CreateLayoutOnly(KZTEXTURE* texture, uint32_t format, uint32_t width, uint32_t height, uint32_t depth,
                         uint32_t slices, uint32_t mips, uint32_t role = KZTEXTURE_ROLE_SAMPLED)
    {
        KZTEXTURE_PARAMETERS memory_only;
        memory_only.kind = KZTEXTURE_KIND_MEMORY;
        return Create(texture, format, width, height, depth, slices, mips, nullptr, role, &memory_only);
    }
    std::unique_ptr<rhi::Device> device_;
    rhi::TraceDevice* trace_ = nullptr;
};

TEST_F(TextureTest, MipChainLengths)
{
    struct Case {
        uint32_t format, width, height, depth, requested, role, expected;
    } cases[] = {
        {28, 4096, 16, 1, 0, 0, 13},  // none asked: the full chain
        {28, 4096, 16, 1, 20, 0, 13}, // more than the chain: the full chain
        {28, 4096, 16, 1, 3, 0, 3},
        {28, 1, 1, 1, 0, 0, 1},
        {28, 8, 8, 32, 0, 0, 6},      // volumes count their depth
        {71, 64, 64, 1, 0, 0, 7},     // sampled block textures count texels
        {71, 64, 64, 1, 0, 1, 5},     // written block textures count blocks
    };
    for (const Case& c : cases) {
        KZTEXTURE texture;
        ASSERT_EQ(CreateLayoutOnly(&texture, c.format, c.width, c.height, c.depth, 1, c.requested, c.role), 1);
        EXPECT_EQ(texture.GetMipCount(), c.expected) << c.width << "x" << c.height << " role " << c.role;
        texture.Destroy();
    }
}

TEST_F(TextureTest, BlockCompressedLayout)
{
    KZTEXTURE texture;
    ASSERT_EQ(CreateLayoutOnly(&texture, 71, 5, 5, 1, 1, 0), 1);
    EXPECT_EQ(texture.GetBitsPerBlock(), 64u);
    EXPECT_EQ(texture.GetRowPitch(0), 16u);
    EXPECT_EQ(texture.GetSlicePitch(0) / texture.GetRowPitch(0), 2u);
    EXPECT_EQ(texture.GetMipSize(0), 32u);
    EXPECT_EQ(KZTexture_GetMipByteSize(&texture, 0), 32u);
    // 5x5 -> 2x2 -> 1x1: every level takes at least one block.
    EXPECT_EQ(texture.GetMipCount(), 3u);
    EXPECT_EQ(texture.GetMipSize(2), 8u);
    EXPECT_EQ(texture.total_size, 32 + 8 + 8);
    texture.Destroy();
}

TEST_F(TextureTest, MemoryRequirementsOfADescription)
{
    uint32_t size = 0, alignment = 0;
    EXPECT_EQ(KZTexture_GetMemoryRequirements(28, 4, 4, 1, 3, 0, &size, &alignment, 0, nullptr), 1);
    EXPECT_EQ(size, 252u);
    EXPECT_EQ(alignment, 4u);
    EXPECT_EQ(KZTexture_GetMemoryRequirements(71, 5, 5, 1, 1, 1, &size, &alignment, 0, nullptr), 1);
    EXPECT_EQ(size, 32u);
    EXPECT_EQ(KZTexture_GetMemoryRequirements(28, 0, 4, 1, 1, 1, &size, &alignment, 0, nullptr), 1);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(trace_->LiveObjectCount(), 0u);  // the temporary texture left nothing behind
}

TEST_F(TextureTest, PackedPairFormatsCountTwoTexelBlocks)
{
    KZTEXTURE texture;
    ASSERT_EQ(CreateLayoutOnly(&texture, 68, 5, 3, 1, 1, 1), 1);
    EXPECT_EQ(texture.GetBitsPerBlock(), 32u);
    EXPECT_EQ(texture.GetRowPitch(0), 12u);  // three pairs
    EXPECT_EQ(texture.GetSlicePitch(0), 36u);
    texture.Destroy();
}

TEST_F(TextureTest, BuffersBecomeDeviceBuffersWithTheirStride)
{
    KZTEXTURE structured;
    KZTEXTURE_PARAMETERS parameters;
    parameters.kind = KZTEXTURE_KIND_STRUCTURED_APPEND;
    parameters.structure_stride = 16;
    ASSERT_EQ(Create(&structured, 2, 8, 1, 1, 1, 1, nullptr, KZTEXTURE_ROLE_GPU_WRITTEN_SAMPLED, &parameters), 1);
    EXPECT_EQ(structured.GetBindFlags() & rhi::kBindUnorderedAccess, rhi::kBindUnorderedAccess);
    EXPECT_EQ(structured.GetMiscFlags(), rhi::kMiscBufferStructured);
    EXPECT_EQ((structured.state >> KZTEXTURE_STATE_BUFFER_VIEW_SHIFT) & 7, 2u);  // append
    ASSERT_EQ(structured.CreateDeviceObjects(nullptr, false, nullptr, 0, -1, 0, 0), 1);
    std::vector<rhi::TraceCall> calls = trace_->CallsNamed("CreateBuffer");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args[0], 128);  // 8 elements of 16 bytes
    EXPECT_EQ(calls[0].args[5], 16);   // stride
    structured.Destroy();

    KZTEXTURE constants;
    KZTEXTURE_PARAMETERS constant;
    constant.kind = KZTEXTURE_KIND_CONSTANT_BUFFER;
    constant.ask_constant_buffer = 1;
    uint8_t zeros[64] = {};
    ASSERT_EQ(Create(&constants, 2, 4, 1, 1, 1, 1, zeros, 0, &constant), 1);
    EXPECT_EQ(constants.GetBindFlags(), uint32_t(rhi::kBindConstantBuffer));
    EXPECT_EQ(constants.structure_stride, 64);  // a buffer without a stride takes its row pitch
    constants.Destroy();
}

TEST_F(TextureTest, SubresourceOffsetsAreSliceMajorAndClamped)
{
    KZTEXTURE texture;
    ASSERT_EQ(CreateLayoutOnly(&texture, 28, 4, 4, 1, 3, 0), 1);  // 64 + 16 + 4 bytes a slice
    EXPECT_EQ(texture.GetSubresourceOffset(0, 1), 64u);
    EXPECT_EQ(texture.GetSubresourceOffset(1, 0), 84u);
    EXPECT_EQ(texture.GetSubresourceOffset(1, 3), 168u);    // past the last mip: the next slice
    EXPECT_EQ(texture.GetSubresourceOffset(7, 0), 252u);    // past the last slice: the end
    EXPECT_EQ(texture.GetSubresourceOffset(1, 1, 3, 10), 94u + 64u);
    EXPECT_EQ(texture.total_size, 252);
    EXPECT_EQ(KZTexture_GetMipByteSize(&texture, 2), 4u);
    EXPECT_EQ(KZTexture_GetMipData(&texture, 0, 0), nullptr);  // no memory
    texture.Destroy();
}

TEST_F(TextureTest, KindsFollowTheShape)
{
    struct Case {
        uint32_t width, height, depth, slices, samples, kind;
    } cases[] = {
        {64, 64, 1, 6, 1, KZTEXTURE_KIND_CUBE},       {64, 64, 1, 12, 1, KZTEXTURE_KIND_CUBE_ARRAY},
        {64, 32, 1, 6, 1, KZTEXTURE_KIND_2D_ARRAY},   {64, 64, 1, 4, 1, KZTEXTURE_KIND_2D_ARRAY},
        {64, 64, 1, 1, 1, KZTEXTURE_KIND_2D},         {64, 64, 4, 1, 1, KZTEXTURE_KIND_3D},
        {64, 64, 1, 1, 4, KZTEXTURE_KIND_2D_MS},      {64, 64, 1, 6, 4, KZTEXTURE_KIND_2D_MS_ARRAY},
    };
    for (const Case& c : cases) {
        KZTEXTURE texture;
        KZTEXTURE_PARAMETERS parameters;
        parameters.sample_count = int32_t(c.samples);
        ASSERT_EQ(Create(&texture, 28, c.width, c.height, c.depth, c.slices, 1, nullptr, KZTEXTURE_ROLE_GPU_WRITTEN,
                         &parameters),
                  1);
        EXPECT_EQ(texture.GetKind(), c.kind) << c.width << "x" << c.height << "x" << c.depth << " slices " << c.slices;
        if (c.kind == KZTEXTURE_KIND_CUBE || c.kind == KZTEXTURE_KIND_CUBE_ARRAY) {
            EXPECT_EQ(texture.GetMiscFlags() & rhi::kMiscTextureCube, rhi::kMiscTextureCube);
        }
        texture.Destroy();
    }
}

TEST_F(TextureTest, UsageAndBindingFromRoleAndAccess)
{
    struct Case {
        const char* what;
        uint32_t format, role, access;
        bool data;
        uint32_t usage, bind, cpu;
    } cases[] = {
        {"depth target", 20, 1, 3, false, rhi::kUsageDefault, rhi::kBindDepthStencil, 0},
        {"colour target sampled", 28, 2, 3, false, rhi::kUsageDefault,
         rhi::kBindShaderResource | rhi::kBindRenderTarget | rhi::kBindUnorderedAccess, 0},
        {"immutable texture", 28, 0, 3, true, rhi::kUsageImmutable, rhi::kBindShaderResource, 0},
        {"texture without data", 28, 0, 3, false, rhi::kUsageDefault, rhi::kBindShaderResource, 0},
        {"dynamic texture", 28, 0, 1, false, rhi::kUsageDynamic, rhi::kBindShaderResource, rhi::kCpuAccessWrite},
        {"read-back", 28, 1, 0, false, rhi::kUsageStaging, 0, rhi::kCpuAccessRead},
        {"read-write staging", 28, 1, 2, false, rhi::kUsageStaging, 0, rhi::kCpuAccessRead | rhi::kCpuAccessWrite},
        {"block target", 71, 1, 3, false, rhi::kUsageDefault, 0, 0},
    };
    for (const Case& c : cases) {
        KZTEXTURE texture;
        KZTEXTURE_PARAMETERS parameters;
        parameters.access_class = c.access;
        uint32_t texels[64] = {};
        ASSERT_EQ(Create(&texture, c.format, 8, 8, 1, 1, 1, c.data ? texels : nullptr, c.role, &parameters), 1)
            << c.what;
        EXPECT_EQ(texture.usage, c.usage) << c.what;
        EXPECT_EQ(texture.GetBindFlags(), c.bind) << c.what;
        EXPECT_EQ(texture.GetCpuAccessFlags(), c.cpu) << c.what;
        texture.Destroy();
    }
}

TEST_F(TextureTest, SoftwareTexturesKeepTheirDataOnlyInMemory)
{
    KZTEXTURE texture;
    uint8_t levels[2][16 + 4 + 1];  // two slices of R8 4x4, 2x2, 1x1
    for (int slice = 0; slice < 2; ++slice)
        for (int i = 0; i < 21; ++i) levels[slice][i] = uint8_t(slice * 100 + i);
    ASSERT_EQ(Create(&texture, 61, 4, 4, 1, 2, 0, levels, KZTEXTURE_ROLE_SOFTWARE), 1);
    EXPECT_EQ(texture.device_object, 0u);
    EXPECT_EQ(texture.GetAccessClass(), KZTEXTURE_ACCESS_READ_WRITE);  // written once becomes read-write
    ASSERT_NE(texture.memory, nullptr);
    EXPECT_EQ(*static_cast<uint8_t*>(KZTexture_GetMipData(&texture, 1, 0)), 100);
    EXPECT_EQ(*static_cast<uint8_t*>(KZTexture_GetMipData(&texture, 1, 2)), 120);
    EXPECT_EQ(*static_cast<uint8_t*>(KZTexture_GetMipData(&texture, 0, 1)), 16);
    EXPECT_EQ(KZTexture_GetMipData(&texture, 2, 0), nullptr);  // no third slice
    EXPECT_EQ(KZTexture_GetMipData(&texture, 0, 3), nullptr);  // no fourth level
    EXPECT_TRUE(trace_->CallsNamed("CreateTexture").empty());
    texture.Destroy();
    EXPECT_EQ(texture.memory, nullptr);
}

TEST_F(TextureTest, DeviceObjectUsesTheTypelessFamilyAndRoundedBlockSizes)
{
    KZTEXTURE texture;
    std::vector<uint8_t> blocks(64, 0xAB);  // 5x5 BC1: 2x2 blocks of 8 bytes, 3 levels
    ASSERT_EQ(Create(&texture, 71, 5, 5, 1, 1, 1, blocks.data()), 1);
    ASSERT_NE(texture.device_object, 0u);
    rhi::TextureDesc desc;
    ASSERT_TRUE(device_->GetResourceDesc(static_cast<rhi::Resource>(texture.device_object), &desc));
    EXPECT_EQ(desc.format, 70u);
    EXPECT_EQ(desc.width, 8u);
    EXPECT_EQ(desc.height, 8u);
    const uint8_t* stored =
        static_cast<const uint8_t*>(trace_->SubresourceMemory(static_cast<rhi::Resource>(texture.device_object), 0).data);
    EXPECT_EQ(stored[31], 0xAB);
    texture.Destroy();
    EXPECT_EQ(trace_->LiveObjectCount(), 0u);
}

TEST_F(TextureTest, RefusedDeviceObjectIsReportedOnceAndNotRetried)
{
    trace_->FailCreations(rhi::Status::kOutOfMemory);
    trace_->ClearCalls();
    KZTEXTURE texture;
    uint32_t texels[16] = {};
    EXPECT_EQ(Create(&texture, 28, 4, 4, 1, 1, 1, texels), 0);
    EXPECT_TRUE(texture.IsInvalid());
    EXPECT_EQ(texture.CreateDeviceObjects(nullptr, false, nullptr, 0, -1, 0, 0), 0);
    rhi::ShaderResourceViewDesc view{};
    EXPECT_EQ(KZTexture_GetShaderResourceView(&texture, &view), 0u);
    EXPECT_EQ(trace_->CallsNamed("CreateTexture").size(), 1u);
    trace_->FailCreations(rhi::Status::kOk);
    texture.Destroy();
}

TEST_F(TextureTest, ShapesThatDoNotFitTheRecordAreRefused)
{
    struct Case {
        const char* what;
        uint32_t format, width, height, depth, slices;
    } cases[] = {
        {"too wide", 28, 70000, 4, 1, 1},    {"no height", 28, 4, 0, 1, 1},  {"too many slices", 28, 4, 4, 1, 300},
        {"too deep", 28, 4, 4, 256, 1},      {"unknown format", 200, 4, 4, 1, 1},
    };
    for (const Case& c : cases) {
        KZTEXTURE texture;
        EXPECT_EQ(Create(&texture, c.format, c.width, c.height, c.depth, c.slices, 1), 0) << c.what;
        EXPECT_TRUE(texture.IsInvalid()) << c.what;
        EXPECT_EQ(texture.device_object, 0u) << c.what;
    }
    EXPECT_EQ(trace_->LiveObjectCount(), 0u);
}

TEST_F(TextureTest, MultisampleRequestsLowerToWhatTheDeviceSupports)
{
    rhi::DeviceOptions options;
    options.supported_sample_counts = 1u << 4;  // only four samples, as a software rasteriser offers
    UseDevice(options);
    uint32_t quality = 99;
    EXPECT_EQ(KZTexture_CheckMultisample(28, 8, 0, &quality), 4u);
    EXPECT_EQ(quality, 0u);
    EXPECT_EQ(KZTexture_CheckMultisample(28, 2, 3, &quality), 1u);
    EXPECT_EQ(quality, 0u);
    EXPECT_EQ(KZTexture_CheckMultisample(28, 64, 0, &quality), 4u);
    EXPECT_EQ(KZTexture_CheckMultisample(71, 4, 0, &quality), 1u);  // block formats never multisample
    EXPECT_EQ(KZTexture_CheckMultisample(28, 1, 0, &quality), 1u);

    KZTEXTURE target;
    KZTEXTURE_PARAMETERS parameters;
    parameters.sample_count = 8;
    ASSERT_EQ(Create(&target, 28, 64, 64, 1, 1, 1, nullptr, KZTEXTURE_ROLE_GPU_WRITTEN, &parameters), 1);
    EXPECT_EQ(target.GetSampleCount(), 4u);
    EXPECT_EQ(target.GetKind(), KZTEXTURE_KIND_2D_MS);
    // Created lazily on first use: the device accepts the lowered count.
    EXPECT_EQ(target.CreateDeviceObjects(nullptr, false, nullptr, 0, -1, 0, 0), 1);
    EXPECT_NE(target.device_object, 0u);
    target.Destroy();
}

TEST_F(TextureTest, ViewsAreCachedByDescriptionAndReleasedWithTheTexture)
{
    KZTEXTURE texture;
    ASSERT_EQ(Create(&texture, 28, 16, 16, 1, 1, 0, nullptr, KZTEXTURE_ROLE_GPU_WRITTEN_SAMPLED), 1);
    rhi::ShaderResourceViewDesc all{};
    all.format = 28;
    all.view_dimension = 4;
    all.args[1] = 5;
    rhi::ShaderResourceViewDesc top = all;
    top.args[1] = 1;
    uint32_t first = KZTexture_GetShaderResourceView(&texture, &all);
    EXPECT_NE(first, 0u);
    EXPECT_EQ(KZTexture_GetShaderResourceView(&texture, &all), first);
    EXPECT_NE(KZTexture_GetShaderResourceView(&texture, &top), first);
    rhi::RenderTargetViewDesc target{};
    target.format = 29;  // the sRGB form of the same family
    target.view_dimension = 4;
    EXPECT_NE(KZTexture_GetRenderTargetView(&texture, &target), 0u);
    EXPECT_EQ(trace_->CallsNamed("CreateShaderResourceView").size(), 2u);
    texture.Destroy();
    EXPECT_EQ(trace_->LiveObjectCount(), 0u);

    KZTEXTURE absent;
    EXPECT_EQ(KZTexture_GetShaderResourceView(nullptr, &all), 0u);
    KZGraphics_SetDevice(nullptr);
    EXPECT_EQ(KZTexture_GetShaderResourceView(&absent, &all), 0u);
}

TEST_F(TextureTest, ViewsMadeFromSeveralThreadsShareOneCache)
{
    KZTEXTURE texture;
    ASSERT_EQ(Create(&texture, 28, 16, 16, 1, 1, 0, nullptr, KZTEXTURE_ROLE_GPU_WRITTEN_SAMPLED), 1);
    std::atomic<uint32_t> views[4] = {};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (uint32_t mip = 0; mip < 5; ++mip) {
                rhi::RenderTargetViewDesc desc{};
                desc.format = 28;
                desc.view_dimension = 4;
                desc.args[0] = mip;
                uint32_t view = KZTexture_GetRenderTargetView(&texture, &desc);
                if (mip == 0) views[t] = view;
            }
        });
    for (std::thread& thread : threads) thread.join();
    for (auto& view : views) EXPECT_EQ(view.load(), views[0].load());
    EXPECT_EQ(trace_->CallsNamed("CreateRenderTargetView").size(), 5u);
    texture.Destroy();
}

TEST_F(TextureTest, SamplerDefaultsReachBindingsExceptWhatTheyOverride)
{
    KZTEXTURE texture;
    ASSERT_EQ(Create(&texture, 28, 4, 4, 1, 1, 1, nullptr, 0, nullptr, /*color_class=*/0), 1);
    EXPECT_EQ(KZBindingRecord_GetProperty(&texture.sampler_defaults, 14), 1u);  // gamma-encoded colour reads as sRGB
    EXPECT_EQ(texture.sampler_defaults.texture, &texture);

    KZTEXTURE_BINDING plain{};
    KZTEXTURE_BINDING addressed{};
    addressed.override_flags = KZSAMPLER_OVERRIDE_ADDRESS_U | KZSAMPLER_OVERRIDE_ADDRESS_V |
                               KZSAMPLER_OVERRIDE_ADDRESS_W;
    KZBindingRecord_SetProperty(&addressed.record, 0, 3);
    KZTextureBinding_Attach(&plain, &texture);
    KZTextureBinding_Attach(&addressed, &texture);

    texture.SetAddressMode(0, 4);
    texture.SetMaxAnisotropy(8);
    texture.SetBorderColor(0xFF00FF00);
    EXPECT_EQ(KZBindingRecord_GetProperty(&plain.record, 0), 4u);
    EXPECT_EQ(KZBindingRecord_GetProperty(&addressed.record, 0), 3u);
    EXPECT_EQ(KZBindingRecord_GetProperty(&addressed.record, 12), 8u);
    EXPECT_EQ(KZBindingRecord_GetProperty(&addressed.record, 14), 1u);
    EXPECT_EQ(KZBindingRecord_GetProperty(&addressed.record, 3), 0xFF00FF00u);
    EXPECT_EQ(texture.GetBorderColor(), 0xFF00FF00u);
    EXPECT_TRUE(addressed.changed);

    texture.Destroy();
    EXPECT_EQ(plain.record.texture, nullptr);
    EXPECT_EQ(addressed.record.texture, nullptr);
    KZTextureBinding_Detach(&plain);  // already detached: nothing happens
}

TEST_F(TextureTest, EffectSamplerOverridingAddressesTakesTheRestFromTheTexture)
{
    KZTEXTURE texture;
    ASSERT_EQ(Create(&texture, 28, 4, 4, 1, 1, 1, nullptr, 0, nullptr, /*color_class=*/1), 1);
    texture.SetMagFilter(1);
    texture.SetMaxAnisotropy(4);
    texture.SetAddressMode(1, 3);

    KZTEXTURE_BINDING binding{};
    KZBindingRecord_SetProperty(&binding.record, 1, 4);   // the effect's V address
    KZBindingRecord_SetProperty(&binding.record, 4, 2);   // and a filter it does not override
    binding.record.cached_sampler = 9;
    KZEFFECT_SAMPLER sampler{&binding, KZTEXTURE_KIND_2D,
                             KZSAMPLER_OVERRIDE_ADDRESS_U | KZSAMPLER_OVERRIDE_ADDRESS_V | KZSAMPLER_OVERRIDE_ADDRESS_W};
    KZEffectSampler_SetTexture(&sampler, &texture);
    EXPECT_EQ(binding.record.texture, &texture);
    EXPECT_EQ(KZBindingRecord_GetProperty(&binding.record, 1), 4u);  // overridden: the effect's
    EXPECT_EQ(KZBindingRecord_GetProperty(&binding.record, 4), 1u);  // the texture's filter
    EXPECT_EQ(KZBindingRecord_GetProperty(&binding.record, 12), 4u);
    EXPECT_EQ(KZBindingRecord_GetProperty(&binding.record, 14), 1u);
    EXPECT_EQ(binding.record.cached_sampler, 0u);

    // No texture: the default of the declared kind, when the module runs.
    KZTexture_InitModule();
    KZEffectSampler_SetTexture(&sampler, nullptr);
    EXPECT_EQ(binding.record.texture, KZTexture_GetDefault2D());
    KZTextureBinding_Detach(&binding);
    KZTexture_ShutdownModule();
    texture.Destroy();
}

TEST_F(TextureTest, LastUseFenceIsTheLatestAcrossTheWrap)
{
    KZTEXTURE texture;
    ASSERT_EQ(Create(&texture, 28, 4, 4, 1, 1, 1), 1);
    texture.fence = 0x7FFFFFF0;
    KZTEXTURE_BINDING binding{};
    KZTextureBinding_Attach(&binding, &texture);
    binding.owner_fence = int32_t(0x80000005u);  // just after the signed wrap: later
    EXPECT_EQ(texture.GetLastUseFence(), int32_t(0x80000005u));
    binding.owner_fence = 0x10;  // long before
    EXPECT_EQ(texture.GetLastUseFence(), 0x7FFFFFF0);
    KZTextureBinding_Detach(&binding);
    texture.fence = 0;
    texture.Destroy();
}

TEST_F(TextureTest, SetMemoryWithTheSamePointerChangesNothing)
{
    KZTEXTURE texture;
    KZTEXTURE_PARAMETERS parameters;
    parameters.keep_cpu_copy = 0;  // the caller's memory is the texture's memory
    parameters.access_class = KZTEXTURE_ACCESS_WRITE_OFTEN;
    uint32_t texels[16] = {};
    ASSERT_EQ(Create(&texture, 28, 4, 4, 1, 1, 1, texels, 0, &parameters), 1);
    ASSERT_EQ(texture.memory, texels);
    uint64_t object = texture.device_object;
    ASSERT_NE(object, 0u);
    uint32_t state = texture.state;
    trace_->ClearCalls();
    texture.SetMemory(texels);
    EXPECT_EQ(texture.device_object, object);
    EXPECT_EQ(texture.state, state);
    EXPECT_TRUE(trace_->Calls().empty());
    texture.Destroy();
}

TEST_F(TextureTest, CallerMemoryIsNeverFreedByTheTexture)
{
    KZTEXTURE texture;
    KZTEXTURE_PARAMETERS parameters;
    parameters.access_class = KZTEXTURE_ACCESS_READ_WRITE;  // keeps a copy of its own
    ASSERT_EQ(Create(&texture, 28, 4, 4, 1, 1, 1, nullptr, 0, &parameters), 1);
    ASSERT_NE(texture.memory, nullptr);
    std::vector<uint32_t> mine(16, 0x11223344u);
    texture.SetMemory(mine.data());  // the own copy is freed, the caller's attached
    EXPECT_EQ(texture.memory, mine.data());
    ASSERT_NE(texture.device_object, 0u);
    const uint32_t* stored = static_cast<const uint32_t*>(
        trace_->SubresourceMemory(static_cast<rhi::Resource>(texture.device_object), 0).data);
    EXPECT_EQ(stored[5], 0x11223344u);
    texture.Destroy();  // must leave the vector's storage alone
    EXPECT_EQ(mine[0], 0x11223344u);
}

TEST_F(TextureTest, WithoutARenderThreadUploadsAndReadBacksRunAtOnce)
{
    ASSERT_EQ(KZDisplayListPool_GetActive(), nullptr);
    KZTEXTURE source;
    KZTEXTURE_PARAMETERS writable;
    writable.access_class = KZTEXTURE_ACCESS_READ_WRITE;
    ASSERT_EQ(Create(&source, 28, 2, 2, 1, 1, 1, nullptr, 0, &writable), 1);
    static_cast<uint32_t*>(source.memory)[3] = 0xCAFEF00Du;
    source.Upload();
    const uint32_t* stored = static_cast<const uint32_t*>(
        trace_->SubresourceMemory(static_cast<rhi::Resource>(source.device_object), 0).data);
    EXPECT_EQ(stored[3], 0xCAFEF00Du);

    KZTEXTURE staging;
    KZTEXTURE_PARAMETERS read_back;
    read_back.access_class = KZTEXTURE_ACCESS_READ_BACK;
    ASSERT_EQ(Create(&staging, 28, 2, 2, 1, 1, 1, nullptr, KZTEXTURE_ROLE_GPU_WRITTEN, &read_back), 1);
    device_->GetImmediateContext().CopyResource(static_cast<rhi::Resource>(staging.device_object),
                                                static_cast<rhi::Resource>(source.device_object));
    staging.ReadBack();
    EXPECT_EQ(static_cast<const uint32_t*>(staging.memory)[3], 0xCAFEF00Du);
    staging.Destroy();
    source.Destroy();
}

class TextureWithRenderThreadTest : public TextureTest {
protected:
    kztest::ScopedPool pool_;
};

TEST_F(TextureWithRenderThreadTest, UploadAndReadBackRoundTrip)
{
    kztest::FakeRenderThread render;
    KZTEXTURE source;
    KZTEXTURE_PARAMETERS dynamic;
    dynamic.access_class = KZTEXTURE_ACCESS_READ_WRITE;  // a CPU copy that can be changed and uploaded
    ASSERT_EQ(Create(&source, 28, 4, 4, 1, 1, 1, nullptr, 0, &dynamic), 1);
    ASSERT_NE(source.memory, nullptr);
    for (uint32_t i = 0; i < 16; ++i) static_cast<uint32_t*>(source.memory)[i] = 0xA0000000u + i;
    source.UploadAndWait();
    EXPECT_FALSE(KZTexture_IsInUse(&source));
    EXPECT_FALSE(source.state & KZTEXTURE_STATE_DIRTY);
    int32_t uploaded = source.fence.load();
    KZTexture_UploadIfDirty(&source);  // clean: nothing is queued, the fence stays
    KZTexture_UploadIfDirty(nullptr);
    EXPECT_EQ(source.fence.load(), uploaded);

    KZTEXTURE staging;
    KZTEXTURE_PARAMETERS read_back;
    read_back.access_class = KZTEXTURE_ACCESS_READ_BACK;
    ASSERT_EQ(Create(&staging, 28, 4, 4, 1, 1, 1, nullptr, KZTEXTURE_ROLE_GPU_WRITTEN, &read_back), 1);
    ASSERT_EQ(staging.usage, rhi::kUsageStaging);
    ASSERT_NE(staging.memory, nullptr);
    device_->GetImmediateContext().CopyResource(static_cast<rhi::Resource>(staging.device_object),
                                                static_cast<rhi::Resource>(source.device_object));
    staging.ReadBack();
    EXPECT_EQ(std::memcmp(staging.memory, source.memory, 64), 0);
    render.Stop();
    staging.Destroy();
    source.Destroy();
}

TEST_F(TextureWithRenderThreadTest, DestroyWaitsForTheListThatUsedTheTexture)
{
    KZTEXTURE texture;
    ASSERT_EQ(Create(&texture, 28, 4, 4, 1, 1, 1), 1);
    struct Observed {
        std::atomic<bool> destroyed{false};
        std::atomic<bool> list_ran{false};
        std::atomic<bool> destroyed_before_list{false};
    } observed;
    // A list in flight whose stamp became the texture's fence; when it runs it
    // notes whether the texture was already gone.
    int32_t stamp = KZDisplayListPool_RunOnRenderThread(
        [](void* argument) {
            auto* seen = static_cast<Observed*>(argument);
            seen->destroyed_before_list = seen->destroyed.load();
            seen->list_ran = true;
        },
        &observed);
    texture.fence = stamp;
    EXPECT_TRUE(KZTexture_IsInUse(&texture));

    std::thread destroyer([&] {
        texture.Destroy();
        observed.destroyed = true;
    });
    // No list runs before the render thread starts, so the destroyer can only
    // be waiting; it returns after the list ran.
    EXPECT_FALSE(observed.destroyed.load());
    kztest::FakeRenderThread render;
    destroyer.join();
    EXPECT_TRUE(observed.list_ran.load());
    EXPECT_FALSE(observed.destroyed_before_list.load());
    EXPECT_TRUE(texture.IsInvalid());
    EXPECT_FALSE(KZTexture_IsInUse(&texture));
    render.Stop();
}

TEST_F(TextureTest, DefaultTextures)
{
    // Start-ups earlier in this process (another test's run of the init list)
    // made the defaults on a device that is gone: they step down, without a
    // device, and are started again as many times at the end.
    KZGraphics_SetDevice(nullptr);
    int earlier_start_ups = 0;
    for (; KZTexture_GetDefault2D(); ++earlier_start_ups) KZTexture_ShutdownModule();
    KZGraphics_SetDevice(device_.get());

    KZTexture_InitModule();
    KZTEXTURE* flat = KZTexture_GetDefault2D();
    KZTEXTURE* volume = KZTexture_GetDefault(KZTEXTURE_KIND_3D);
    KZTEXTURE* cube = KZTexture_GetDefaultCube();
    KZTEXTURE* constants = KZTexture_GetDefault(KZTEXTURE_KIND_CONSTANT_BUFFER);
    ASSERT_TRUE(flat && volume && cube && constants);

    struct Expect {
        KZTEXTURE* texture;
        uint32_t format, width, height, depth, slices, kind;
    } expects[] = {
        {flat, 28, 4, 4, 1, 1, KZTEXTURE_KIND_2D},
        {volume, 28, 4, 4, 2, 1, KZTEXTURE_KIND_3D},
        {cube, 28, 4, 4, 1, 6, KZTEXTURE_KIND_CUBE},
        {constants, 2, 1, 1, 1, 1, KZTEXTURE_KIND_CONSTANT_BUFFER},
    };
    for (const Expect& e : expects) {
        EXPECT_EQ(uint32_t(e.texture->format), e.format);
        EXPECT_EQ(e.texture->width, e.width);
        EXPECT_EQ(e.texture->height, e.height);
        EXPECT_EQ(e.texture->depth, e.depth);
        EXPECT_EQ(e.texture->array_size, e.slices);
        EXPECT_EQ(e.texture->GetKind(), e.kind);
        EXPECT_EQ(e.texture->name_hash, KZTEXTURE_DEFAULT_NAME_HASH);
        EXPECT_EQ(e.texture->GetColorClass(), 5u);
        ASSERT_NE(e.texture->device_object, 0u);
    }
    // White texels on the device.
    for (KZTEXTURE* texture : {flat, volume, cube}) {
        rhi::MappedSubresource texels =
            trace_->SubresourceMemory(static_cast<rhi::Resource>(texture->device_object), 0);
        ASSERT_NE(texels.data, nullptr);
        EXPECT_EQ(static_cast<const uint32_t*>(texels.data)[15], 0xFFFFFFFFu);
    }
    EXPECT_EQ(constants->GetBindFlags() & rhi::kBindConstantBuffer, rhi::kBindConstantBuffer);

    for (uint32_t kind : {11u, 12u, 13u, 14u}) EXPECT_EQ(KZTexture_GetDefault(kind), constants) << kind;
    EXPECT_EQ(KZTexture_GetDefault(KZTEXTURE_KIND_CUBE_ARRAY), cube);
    for (uint32_t kind : {0u, 2u, 3u, 5u, 6u, 7u}) EXPECT_EQ(KZTexture_GetDefaultByIndex(kind), flat) << kind;
    EXPECT_EQ(KZTexture_GetDefault(15), nullptr);

    // Counted: a second start-up keeps the same textures.
    KZTexture_InitModule();
    EXPECT_EQ(KZTexture_GetDefault2D(), flat);
    KZTexture_ShutdownModule();
    EXPECT_EQ(KZTexture_GetDefault2D(), flat);
    KZTexture_ShutdownModule();
    EXPECT_EQ(KZTexture_GetDefault2D(), nullptr);
    EXPECT_EQ(KZTexture_GetDefaultsValue(), 0.0f);
    EXPECT_EQ(trace_->LiveObjectCount(), 0u);
    KZGraphics_SetDevice(nullptr);
    for (int i = 0; i < earlier_start_ups; ++i) KZTexture_InitModule();
}

}  // namespace
