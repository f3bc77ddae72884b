// Unordered views on the GL backend: images of textures, storage blocks of
// buffers, append counters with their initial counts, and their clears.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/rhi/plat_rhi_gl_test_fixture.h"

namespace plat::rhi {
namespace {

constexpr uint32_t kR32Uint = 42;
constexpr uint32_t kKeep = 0xFFFFFFFFu;

class GlComputeTest : public GlDeviceTest {
protected:
    Resource StorageBuffer(uint32_t words, uint32_t misc, uint32_t stride = 4) {
        BufferDesc desc;
        desc.byte_width = words * 4;
        desc.bind_flags = kBindUnorderedAccess;
        desc.misc_flags = misc;
        desc.structure_byte_stride = stride;
        std::vector<uint32_t> zeros(words, 0);
        const SubresourceData initial{zeros.data(), 0, 0};
        Resource buffer = Resource::kNull;
        EXPECT_EQ(device_->CreateBuffer(desc, &initial, &buffer), Status::kOk);
        return Keep(buffer);
    }
    UnorderedAccessView View(Resource resource, const UnorderedAccessViewDesc* desc) {
        UnorderedAccessView view = UnorderedAccessView::kNull;
        EXPECT_EQ(device_->CreateUnorderedAccessView(resource, desc, &view), Status::kOk);
        return Keep(view);
    }
    std::vector<uint32_t> Words(Resource buffer, uint32_t count) {
        MappedSubresource mapped;
        EXPECT_EQ(Ctx().Map(buffer, 0, kMapRead, 0, &mapped), Status::kOk);
        std::vector<uint32_t> words(count);
        if (mapped.data) std::memcpy(words.data(), mapped.data, count * 4);
        Ctx().Unmap(buffer, 0);
        return words;
    }
    void Run(const char* compute_shader, uint32_t groups) {
        Ctx().SetShader(kStageCompute, Keep(MakeShader(kStageCompute, compute_shader)));
        Ctx().Dispatch(groups, 1, 1);
    }
};

TEST_F(GlComputeTest, ImagesWriteTheTextureLevelAndSliceOfTheirView) {
    TextureDesc desc;
    desc.width = desc.height = 4;
    desc.array_size = 3;
    desc.mip_levels = 2;
    desc.format = kRgba8;
    desc.bind_flags = kBindUnorderedAccess | kBindShaderResource;
    Resource texture = Resource::kNull;
    ASSERT_EQ(device_->CreateTexture(desc, nullptr, &texture), Status::kOk);
    Keep(texture);
    const UnorderedAccessViewDesc level_1_slice_2{kRgba8, 5, {1, 2, 1}};
    const UnorderedAccessView view = View(texture, &level_1_slice_2);
    Ctx().CSSetUnorderedAccessViews(3, 1, &view, nullptr);
    Run(R"(#version 450
layout(local_size_x = 2, local_size_y = 2) in;
layout(binding = KZ_IMAGE(3), rgba8) uniform writeonly image2D target;
void main() {
    const ivec2 at = ivec2(gl_GlobalInvocationID.xy);
    imageStore(target, at, vec4(vec2(at) / 255.0, 1.0, 1.0));
}
)",
        1);
    MappedSubresource mapped;
    const uint32_t level_1_of_slice_2 = 1 + 2 * 2;
    ASSERT_EQ(Ctx().Map(texture, level_1_of_slice_2, kMapRead, 0, &mapped), Status::kOk);
    const auto* texels = static_cast<const uint8_t*>(mapped.data);
    const uint8_t expected[] = {0, 0, 255, 255, 1, 0, 255, 255, 0, 1, 255, 255, 1, 1, 255, 255};
    EXPECT_EQ(std::vector<uint8_t>(texels, texels + 16), std::vector<uint8_t>(expected, expected + 16));
    Ctx().Unmap(texture, level_1_of_slice_2);
    ASSERT_EQ(Ctx().Map(texture, 1 + 1 * 2, kMapRead, 0, &mapped), Status::kOk);
    EXPECT_EQ(static_cast<const uint8_t*>(mapped.data)[2], 0) << "slice 1 is not the view's";
    Ctx().Unmap(texture, 1 + 1 * 2);
}

// Storage blocks cover the view's elements only; an append counter starts
// from the initial count given with the binding, and a count of all ones
// keeps where it was.
TEST_F(GlComputeTest, AppendCountersStartFromTheInitialCount) {
    constexpr uint32_t kWords = 16;
    const Resource buffer = StorageBuffer(kWords, kMiscBufferStructured);
    const UnorderedAccessViewDesc append{0, 1, {4, 12, 2}};  // elements 4-15, append
    const UnorderedAccessView view = View(buffer, &append);
    const char* appender = R"(#version 450
layout(local_size_x = 1) in;
layout(std430, binding = KZ_STORAGE(0)) buffer Items { uint items[]; };
layout(binding = KZ_COUNTER(0), offset = 0) uniform atomic_uint count;
void main() { uint at = atomicCounterIncrement(count); items[at] = 100u + at; }
)";
    const uint32_t five = 5;
    Ctx().CSSetUnorderedAccessViews(0, 1, &view, &five);
    Run(appender, 3);
    Ctx().CSSetUnorderedAccessViews(0, 1, &view, &kKeep);
    Run(appender, 1);
    std::vector<uint32_t> expected(kWords, 0);
    for (uint32_t at = 5; at < 9; ++at) expected[4 + at] = 100 + at;  // the view starts at element 4
    EXPECT_EQ(Words(buffer, kWords), expected);
    const UnorderedAccessViewDesc unaligned{0, 1, {1, 4, 0}};
    UnorderedAccessView refused;
    EXPECT_EQ(device_->CreateUnorderedAccessView(buffer, &unaligned, &refused), Status::kUnsupported)
        << "storage blocks start on 16 bytes";
    const UnorderedAccessViewDesc past_end{0, 1, {8, 9, 0}};
    EXPECT_EQ(device_->CreateUnorderedAccessView(buffer, &past_end, &refused), Status::kInvalidArgument);
}

TEST_F(GlComputeTest, RawAndTypedBufferViewsAndClears) {
    const Resource raw_buffer = StorageBuffer(8, kMiscBufferAllowRawViews);
    const UnorderedAccessViewDesc raw{39, 1, {0, 8, 1}};
    const UnorderedAccessView raw_view = View(raw_buffer, &raw);
    const uint32_t sevens[4] = {7, 1, 2, 3};
    Ctx().ClearUnorderedAccessViewUint(raw_view, sevens);
    EXPECT_EQ(Words(raw_buffer, 8), std::vector<uint32_t>(8, 7)) << "raw clears repeat the first value";

    const Resource typed_buffer = StorageBuffer(8, 0);
    const UnorderedAccessViewDesc typed{kR32Uint, 1, {0, 8, 0}};
    const UnorderedAccessView typed_view = View(typed_buffer, &typed);
    Ctx().CSSetUnorderedAccessViews(1, 1, &typed_view, nullptr);
    Run(R"(#version 450
layout(local_size_x = 8) in;
layout(binding = KZ_IMAGE(1), r32ui) uniform uimageBuffer words;
void main() { imageStore(words, int(gl_GlobalInvocationID.x), uvec4(gl_GlobalInvocationID.x * 3u)); }
)",
        1);
    EXPECT_EQ(Words(typed_buffer, 8), (std::vector<uint32_t>{0, 3, 6, 9, 12, 15, 18, 21}));
    const UnorderedAccessViewDesc last_four{kR32Uint, 1, {4, 4, 0}};
    Ctx().ClearUnorderedAccessViewUint(View(typed_buffer, &last_four), sevens);
    EXPECT_EQ(Words(typed_buffer, 8), (std::vector<uint32_t>{0, 3, 6, 9, 7, 7, 7, 7})) << "only the view's elements";

    TextureDesc desc;
    desc.width = desc.height = 2;
    desc.format = kRgba8;
    desc.bind_flags = kBindUnorderedAccess;
    Resource texture;
    ASSERT_EQ(device_->CreateTexture(desc, nullptr, &texture), Status::kOk);
    Keep(texture);
    const UnorderedAccessView texture_view = View(texture, nullptr);
    const uint32_t bits[4] = {0x1FF, 2, 3, 4};  // each channel keeps its low bits
    Ctx().ClearUnorderedAccessViewUint(texture_view, bits);
    EXPECT_EQ(ReadBack(texture), (std::vector<uint8_t>{0xFF, 2, 3, 4, 0xFF, 2, 3, 4, 0xFF, 2, 3, 4, 0xFF, 2, 3, 4}));
    const float half[4] = {0.0f, 0.5f, 1.0f, 1.0f};
    Ctx().ClearUnorderedAccessViewFloat(texture_view, half);
    EXPECT_EQ(ReadBack(texture)[1], 128);
}

// A copy from a buffer the GPU wrote into a staging one reads the GPU's bytes.
TEST_F(GlComputeTest, BuffersTheGpuWroteReadBackThroughCopies) {
    const Resource buffer = StorageBuffer(4, kMiscBufferAllowRawViews);
    const UnorderedAccessViewDesc raw{39, 1, {0, 4, 1}};
    const UnorderedAccessView view = View(buffer, &raw);
    Ctx().CSSetUnorderedAccessViews(0, 1, &view, nullptr);
    Run(R"(#version 450
layout(local_size_x = 4) in;
layout(std430, binding = KZ_STORAGE(0)) buffer Words { uint words[]; };
void main() { words[gl_GlobalInvocationID.x] = 40u + gl_GlobalInvocationID.x; }
)",
        1);
    BufferDesc staging_desc;
    staging_desc.byte_width = 16;
    staging_desc.usage = kUsageStaging;
    staging_desc.cpu_access_flags = kCpuAccessRead;
    Resource staging;
    ASSERT_EQ(device_->CreateBuffer(staging_desc, nullptr, &staging), Status::kOk);
    Keep(staging);
    Ctx().CopyResource(staging, buffer);
    EXPECT_EQ(Words(staging, 4), (std::vector<uint32_t>{40, 41, 42, 43}));
}

// The draw stages write unordered views bound after the targets; setting
// targets alone takes them away again.
TEST_F(GlComputeTest, PixelShadersWriteViewsBoundWithTheTargets) {
    const Resource colour = Keep(Texture(2, 2, kRgba8, kBindRenderTarget));
    RenderTargetView target;
    ASSERT_EQ(device_->CreateRenderTargetView(colour, nullptr, &target), Status::kOk);
    Keep(target);
    const Resource counts = Keep(Texture(2, 2, kR32Uint, kBindUnorderedAccess));
    const UnorderedAccessView view = View(counts, nullptr);
    const uint32_t zero[4] = {};
    Ctx().ClearUnorderedAccessViewUint(view, zero);
    Ctx().OMSetRenderTargetsAndUnorderedAccessViews(1, &target, DepthStencilView::kNull, 1, 1, &view, nullptr);
    PrepareFullScreen(2, R"(#version 450
layout(binding = KZ_IMAGE(1), r32ui) uniform uimage2D counts;
layout(location = 0) out vec4 colour;
void main() {
    imageAtomicAdd(counts, ivec2(gl_FragCoord.xy), 1u + uint(gl_FragCoord.x));
    colour = vec4(1.0);
}
)");
    Ctx().Draw(3, 0);
    Ctx().Draw(3, 0);
    const std::vector<uint8_t> bytes = ReadBack(counts);
    std::vector<uint32_t> words(4);
    std::memcpy(words.data(), bytes.data(), 16);
    EXPECT_EQ(words, (std::vector<uint32_t>{2, 4, 2, 4}));
    Ctx().OMSetRenderTargets(1, &target, DepthStencilView::kNull);
    Ctx().Draw(3, 0);
    const std::vector<uint8_t> after = ReadBack(counts);
    EXPECT_EQ(std::vector<uint8_t>(after.begin(), after.begin() + 4), (std::vector<uint8_t>{2, 0, 0, 0}))
        << "the view went with the targets";
}

// Structured buffers are read through shader-resource views as storage
// blocks, from the view's first element.
TEST_F(GlComputeTest, StructuredBuffersAreReadThroughShaderResourceViews) {
    const uint32_t pairs[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};  // six {a, b} of 8 bytes
    BufferDesc desc;
    desc.byte_width = sizeof pairs;
    desc.bind_flags = kBindShaderResource;
    desc.misc_flags = kMiscBufferStructured;
    desc.structure_byte_stride = 8;
    const SubresourceData initial{pairs, 0, 0};
    Resource structured;
    ASSERT_EQ(device_->CreateBuffer(desc, &initial, &structured), Status::kOk);
    Keep(structured);
    const ShaderResourceViewDesc from_third{0, 1, {2, 4, 0, 0}};  // elements 2-5: 16 bytes in
    ShaderResourceView input;
    ASSERT_EQ(device_->CreateShaderResourceView(structured, &from_third, &input), Status::kOk);
    Keep(input);
    Ctx().SetShaderResources(kStageCompute, 2, 1, &input);
    const Resource sums = StorageBuffer(4, kMiscBufferAllowRawViews);
    const UnorderedAccessViewDesc raw{39, 1, {0, 4, 1}};
    const UnorderedAccessView output = View(sums, &raw);
    Ctx().CSSetUnorderedAccessViews(0, 1, &output, nullptr);
    Run(R"(#version 450
layout(local_size_x = 4) in;
struct Pair { uint a; uint b; };
layout(std430, binding = KZ_BUFFER(2)) readonly buffer Pairs { Pair pairs[]; };
layout(std430, binding = KZ_STORAGE(0)) buffer Sums { uint sums[]; };
void main() { uint i = gl_GlobalInvocationID.x; sums[i] = pairs[i].a + pairs[i].b; }
)",
        1);
    EXPECT_EQ(Words(sums, 4), (std::vector<uint32_t>{5 + 6, 7 + 8, 9 + 10, 11 + 12}));
}

TEST_F(GlComputeTest, ViewsNeedTheUnorderedBind) {
    BufferDesc desc;
    desc.byte_width = 64;
    desc.bind_flags = kBindShaderResource;
    Resource buffer;
    ASSERT_EQ(device_->CreateBuffer(desc, nullptr, &buffer), Status::kOk);
    Keep(buffer);
    const UnorderedAccessViewDesc raw{39, 1, {0, 16, 1}};
    UnorderedAccessView view;
    EXPECT_EQ(device_->CreateUnorderedAccessView(buffer, &raw, &view), Status::kInvalidArgument);
    const Resource texture = Keep(Texture(2, 2, kRgba8, kBindShaderResource));
    EXPECT_EQ(device_->CreateUnorderedAccessView(texture, nullptr, &view), Status::kInvalidArgument);
}

}  // namespace
}  // namespace plat::rhi
