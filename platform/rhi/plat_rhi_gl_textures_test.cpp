// Texture kinds on the GL backend: arrays, cubes, cube arrays, volumes and
// multisampled textures, from creation through views of a part of them to
// drawing and reading back.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/rhi/plat_rhi_format.h"
#include "platform/rhi/plat_rhi_gl_test_fixture.h"

namespace plat::rhi {
namespace {

using Rgba = std::array<uint8_t, 4>;
constexpr uint32_t kBindViews = kBindShaderResource | kBindRenderTarget;
constexpr uint32_t kAll = 0xFFFFFFFFu;

TextureDesc Desc(uint32_t dimension, uint32_t width, uint32_t height, uint32_t depth, uint32_t slices, uint32_t mips,
                 uint32_t misc = 0, uint32_t format = kRgba8, uint32_t samples = 1) {
    TextureDesc desc;
    desc.dimension = dimension;
    desc.width = width;
    desc.height = height;
    desc.depth = depth;
    desc.array_size = slices;
    desc.mip_levels = mips;
    desc.misc_flags = misc;
    desc.format = format;
    desc.sample_count = samples;
    desc.bind_flags = kBindViews;
    return desc;
}

uint32_t Slices(const TextureDesc& desc) { return desc.dimension == kDimensionTexture3D ? 1 : desc.array_size; }

class GlTextureKindsTest : public GlDeviceTest {
protected:
    Resource Make(const TextureDesc& desc, const SubresourceData* initial = nullptr) {
        Resource texture = Resource::kNull;
        EXPECT_EQ(device_->CreateTexture(desc, initial, &texture), Status::kOk);
        return Keep(texture);
    }
    // The bytes of one sub-resource as Map gives them (rows and images packed).
    std::vector<uint8_t> Read(Resource texture, uint32_t subresource) {
        TextureDesc desc;
        device_->GetResourceDesc(texture, &desc);
        const uint32_t level = subresource % desc.mip_levels;
        const uint32_t rows = FormatRowCount(desc.format, std::max(1u, desc.height >> level));
        const uint32_t images = desc.dimension == kDimensionTexture3D ? std::max(1u, desc.depth >> level) : 1;
        MappedSubresource mapped;
        EXPECT_EQ(Ctx().Map(texture, subresource, kMapRead, 0, &mapped), Status::kOk);
        if (!mapped.data) return {};
        const auto* bytes = static_cast<const uint8_t*>(mapped.data);
        std::vector<uint8_t> out(bytes, bytes + size_t(mapped.depth_pitch) * images);
        EXPECT_EQ(mapped.depth_pitch, mapped.row_pitch * rows);
        Ctx().Unmap(texture, subresource);
        return out;
    }
    Rgba FirstTexel(Resource texture, uint32_t subresource) {
        const std::vector<uint8_t> bytes = Read(texture, subresource);
        Rgba texel{};
        if (bytes.size() >= 4) std::memcpy(texel.data(), bytes.data(), 4);
        return texel;
    }
    void Clear(RenderTargetView view, float r, float g, float b, float a) {
        const float colour[4] = {r, g, b, a};
        Ctx().ClearRenderTargetView(view, colour);
    }
    // Draws the pixel shader over the 1x1 target view, both faces, no vertex input.
    void DrawFullScreen(RenderTargetView target, const char* pixel_shader) {
        Ctx().OMSetRenderTargets(1, &target, DepthStencilView::kNull);
        PrepareFullScreen(1, pixel_shader);
        Ctx().Draw(3, 0);
    }
    // A pixel shader writing the expression, with the view at pixel
    // resource slot 0 as "image" of the sampler type.
    static std::string Reading(const char* sampler_type, const char* expression) {
        return std::string("#version 450\nlayout(binding = KZ_TEXTURE(0)) uniform ") + sampler_type +
               " image;\nlayout(location = 0) out vec4 colour;\nvoid main() { colour = " + expression + "; }\n";
    }
    Rgba Sample(ShaderResourceView view, const std::string& pixel_shader) { return Sample(view, pixel_shader.c_str()); }
    // Draws the pixel shader with the view at pixel resource slot 0 and
    // answers the pixel.
    Rgba Sample(ShaderResourceView view, const char* pixel_shader) {
        Resource target = Make(Desc(kDimensionTexture2D, 1, 1, 1, 1, 1));
        RenderTargetView target_view;
        EXPECT_EQ(device_->CreateRenderTargetView(target, nullptr, &target_view), Status::kOk);
        Ctx().SetShaderResources(kStagePixel, 0, 1, &view);
        DrawFullScreen(Keep(target_view), pixel_shader);
        return FirstTexel(target, 0);
    }
};

// Every sub-resource of every kind goes up and comes back unchanged, each with
// its own bytes, so a level or slice landing in the wrong place shows.
TEST_F(GlTextureKindsTest, EveryKindKeepsEachSubresourceThroughUploadAndReadBack) {
    struct Case {
        const char* name;
        TextureDesc desc;
    };
    const Case cases[] = {
        {"1-D", Desc(kDimensionTexture1D, 8, 1, 1, 1, 2)},
        {"1-D array", Desc(kDimensionTexture1D, 8, 1, 1, 3, 2)},
        {"2-D", Desc(kDimensionTexture2D, 4, 4, 1, 1, 3)},
        {"2-D array", Desc(kDimensionTexture2D, 4, 2, 1, 3, 2)},
        {"cube", Desc(kDimensionTexture2D, 4, 4, 1, 6, 2, kMiscTextureCube)},
        {"cube array", Desc(kDimensionTexture2D, 2, 2, 1, 12, 1, kMiscTextureCube)},
        {"volume", Desc(kDimensionTexture3D, 4, 4, 3, 1, 2)},
        {"block-compressed array", Desc(kDimensionTexture2D, 8, 8, 1, 2, 1, 0, 71)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextureDesc& d = c.desc;
        const uint32_t subresources = d.mip_levels * Slices(d);
        std::vector<std::vector<uint8_t>> contents(subresources);
        std::vector<SubresourceData> initial(subresources);
        for (uint32_t sub = 0; sub < subresources; ++sub) {
            const uint32_t level = sub % d.mip_levels;
            const uint32_t pitch = FormatRowPitch(d.format, std::max(1u, d.width >> level));
            const uint32_t rows = FormatRowCount(d.format, std::max(1u, d.height >> level));
            const uint32_t images = d.dimension == kDimensionTexture3D ? std::max(1u, d.depth >> level) : 1;
            contents[sub].resize(size_t(pitch) * rows * images);
            for (size_t i = 0; i < contents[sub].size(); ++i) contents[sub][i] = uint8_t(sub * 37 + i);
            initial[sub] = {contents[sub].data(), pitch, pitch * rows};
        }
        const Resource texture = Make(d, initial.data());
        for (uint32_t sub = 0; sub < subresources; ++sub) EXPECT_EQ(Read(texture, sub), contents[sub]) << "sub " << sub;
        MappedSubresource mapped;
        EXPECT_EQ(Ctx().Map(texture, subresources, kMapRead, 0, &mapped), Status::kInvalidArgument)
            << "one past the last sub-resource";
    }
}

// A target view of one slice (a face, a depth layer) clears and draws into
// that slice only.
TEST_F(GlTextureKindsTest, TargetViewsOfOneSliceWriteThatSliceOnly) {
    struct Case {
        const char* name;
        TextureDesc desc;
        RenderTargetViewDesc view;
        uint32_t written;  // the sub-resource that changes
    };
    const Case cases[] = {
        {"2-D array slice 1", Desc(kDimensionTexture2D, 2, 2, 1, 3, 1), {kRgba8, 5, {0, 1, 1}}, 1},
        {"cube face 4", Desc(kDimensionTexture2D, 2, 2, 1, 6, 1, kMiscTextureCube), {kRgba8, 5, {0, 4, 1}}, 4},
        {"cube array, second cube face 0",
         Desc(kDimensionTexture2D, 2, 2, 1, 12, 1, kMiscTextureCube),
         {kRgba8, 5, {0, 6, 1}},
         6},
        {"1-D array slice 2", Desc(kDimensionTexture1D, 4, 1, 1, 3, 1), {kRgba8, 3, {0, 2, 1}}, 2},
        {"level 1 of 2-D array slice 2", Desc(kDimensionTexture2D, 4, 4, 1, 3, 2), {kRgba8, 5, {1, 2, 1}}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Resource texture = Make(c.desc);
        RenderTargetView view;
        ASSERT_EQ(device_->CreateRenderTargetView(texture, &c.view, &view), Status::kOk);
        Clear(Keep(view), 1, 0, 0, 1);
        const uint32_t subresources = c.desc.mip_levels * Slices(c.desc);
        for (uint32_t sub = 0; sub < subresources; ++sub) {
            EXPECT_EQ(FirstTexel(texture, sub), (sub == c.written ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 0, 0}))
                << "sub " << sub;
        }
    }
    // A volume's depth layer: the other layers keep their texels.
    const Resource volume = Make(Desc(kDimensionTexture3D, 2, 2, 3, 1, 1));
    const RenderTargetViewDesc layer_2{kRgba8, 8, {0, 2, 1}};
    RenderTargetView view;
    ASSERT_EQ(device_->CreateRenderTargetView(volume, &layer_2, &view), Status::kOk);
    Clear(Keep(view), 0, 1, 0, 1);
    const std::vector<uint8_t> texels = Read(volume, 0);
    ASSERT_EQ(texels.size(), 48u);
    EXPECT_EQ(Rgba({texels[0], texels[1], texels[2], texels[3]}), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(Rgba({texels[32], texels[33], texels[34], texels[35]}), (Rgba{0, 255, 0, 255}));
}

TEST_F(GlTextureKindsTest, DrawsGoIntoTheBoundSlice) {
    const Resource array = Make(Desc(kDimensionTexture2D, 1, 1, 1, 3, 1));
    const RenderTargetViewDesc slice_2{kRgba8, 5, {0, 2, 1}};
    RenderTargetView view;
    ASSERT_EQ(device_->CreateRenderTargetView(array, &slice_2, &view), Status::kOk);
    DrawFullScreen(Keep(view), R"(#version 450
layout(location = 0) out vec4 colour;
void main() { colour = vec4(0.0, 0.0, 1.0, 1.0); }
)");
    EXPECT_EQ(FirstTexel(array, 2), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(FirstTexel(array, 0), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(FirstTexel(array, 1), (Rgba{0, 0, 0, 0}));
}

// Shader-resource views pick levels and slices: sampling at the view's first
// level and slice gives that sub-resource's colour.
TEST_F(GlTextureKindsTest, ShaderResourceViewsShowTheirLevelsAndSlices) {
    const TextureDesc desc = Desc(kDimensionTexture2D, 2, 2, 1, 6, 2, kMiscTextureCube);
    const Resource cube = Make(desc);
    for (uint32_t sub = 0; sub < 12; ++sub) {
        RenderTargetViewDesc one{kRgba8, 5, {sub % 2, sub / 2, 1}};
        RenderTargetView view;
        ASSERT_EQ(device_->CreateRenderTargetView(cube, &one, &view), Status::kOk);
        Clear(Keep(view), float(sub) / 255.0f, float(sub % 2), float(sub / 2) / 255.0f, 1.0f);
    }
    auto colour_of = [](uint32_t sub) { return Rgba{uint8_t(sub), uint8_t(sub % 2 ? 255 : 0), uint8_t(sub / 2), 255}; };
    // Slices 3-4 at level 1, as an array.
    const ShaderResourceViewDesc array_part{kRgba8, 5, {1, 1, 3, 2}};
    ShaderResourceView view;
    ASSERT_EQ(device_->CreateShaderResourceView(cube, &array_part, &view), Status::kOk);
    EXPECT_EQ(Sample(Keep(view), Reading("sampler2DArray", "texelFetch(image, ivec3(0, 0, 1), 0)")),
              colour_of(1 + 4 * 2));
    // The whole cube: +x is face 0, -z face 5.
    ASSERT_EQ(device_->CreateShaderResourceView(cube, nullptr, &view), Status::kOk);
    Keep(view);
    SamplerDesc point;
    point.filter = 0;
    SamplerState sampler;
    ASSERT_EQ(device_->CreateSamplerState(point, &sampler), Status::kOk);
    Ctx().SetSamplers(kStagePixel, 0, 1, &sampler);
    Keep(sampler);
    EXPECT_EQ(Sample(view, Reading("samplerCube", "textureLod(image, vec3(0.0, 0.0, -1.0), 0.0)")), colour_of(10));
    EXPECT_EQ(Sample(view, Reading("samplerCube", "textureLod(image, vec3(1.0, 0.0, 0.0), 1.0)")), colour_of(1));
    // One face as a plain 2-D texture of its second level.
    const ShaderResourceViewDesc face_level{kRgba8, 5, {1, 1, 4, 1}};
    ASSERT_EQ(device_->CreateShaderResourceView(cube, &face_level, &view), Status::kOk);
    EXPECT_EQ(Sample(Keep(view), Reading("sampler2DArray", "texelFetch(image, ivec3(0), 0)")), colour_of(9));
}

// Linear storage read and written through sRGB views: reads decode, writes
// encode, the stored bytes stay linear.
TEST_F(GlTextureKindsTest, SrgbViewsOfLinearStorageDecodeAndEncode) {
    constexpr uint32_t kSrgb = 29;
    const uint8_t grey[4] = {128, 128, 128, 255};
    const SubresourceData initial{grey, 4, 4};
    const Resource texture = Make(Desc(kDimensionTexture2D, 1, 1, 1, 1, 1), &initial);
    const ShaderResourceViewDesc srgb_read{kSrgb, 4, {0, 1, 0, 0}};
    ShaderResourceView view;
    ASSERT_EQ(device_->CreateShaderResourceView(texture, &srgb_read, &view), Status::kOk);
    EXPECT_EQ(Sample(Keep(view), Reading("sampler2D", "texelFetch(image, ivec2(0), 0)")), (Rgba{55, 55, 55, 255}))
        << "sRGB 128 is linear 0.2159";
    const RenderTargetViewDesc srgb_write{kSrgb, 4, {0, 0, 0}};
    RenderTargetView target;
    ASSERT_EQ(device_->CreateRenderTargetView(texture, &srgb_write, &target), Status::kOk);
    Clear(Keep(target), 0.2158605f, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(FirstTexel(texture, 0), (Rgba{128, 255, 0, 255}));
    const ShaderResourceViewDesc other_size{2, 4, {0, 1, 0, 0}};  // 16-byte texels
    EXPECT_EQ(device_->CreateShaderResourceView(texture, &other_size, &view), Status::kInvalidArgument);
}

// The first texel's first channel of an unsigned integer texture, as red.
constexpr const char* kFirstWordAsRed = "vec4(float(texelFetch(image, ivec2(0), 0).r) / 255.0, 0.0, 0.0, 1.0)";

// Depth storage read through its readable formats: depth in the first
// channel, stencil as an unsigned integer.
TEST_F(GlTextureKindsTest, DepthTexturesAreReadThroughTheirReadableFormats) {
    constexpr uint32_t kDepth32 = 40, kR32Float = 41, kDepth24Stencil8 = 45, kStencilRead = 47;
    TextureDesc desc = Desc(kDimensionTexture2D, 1, 1, 1, 1, 1, 0, kDepth32);
    desc.bind_flags = kBindDepthStencil | kBindShaderResource;
    const Resource depth = Make(desc);
    DepthStencilView target;
    ASSERT_EQ(device_->CreateDepthStencilView(depth, nullptr, &target), Status::kOk);
    Ctx().ClearDepthStencilView(Keep(target), kClearDepth, 0.25f, 0);
    const ShaderResourceViewDesc as_float{kR32Float, 4, {0, 1, 0, 0}};
    ShaderResourceView view;
    ASSERT_EQ(device_->CreateShaderResourceView(depth, &as_float, &view), Status::kOk);
    EXPECT_EQ(Sample(Keep(view), Reading("sampler2D", "vec4(texelFetch(image, ivec2(0), 0).r, 0.0, 0.0, 1.0)")),
              (Rgba{64, 0, 0, 255}));
    desc.format = kDepth24Stencil8;
    const Resource depth_stencil = Make(desc);
    ASSERT_EQ(device_->CreateDepthStencilView(depth_stencil, nullptr, &target), Status::kOk);
    Ctx().ClearDepthStencilView(Keep(target), kClearDepth | kClearStencil, 1.0f, 200);
    const ShaderResourceViewDesc stencil{kStencilRead, 4, {0, 1, 0, 0}};
    ASSERT_EQ(device_->CreateShaderResourceView(depth_stencil, &stencil, &view), Status::kOk);
    EXPECT_EQ(Sample(Keep(view), Reading("usampler2D", kFirstWordAsRed)), (Rgba{200, 0, 0, 255}));
}

TEST_F(GlTextureKindsTest, IntegerTexturesAreLoadedWithoutASampler) {
    const uint32_t value = 77;
    const SubresourceData initial{&value, 4, 4};
    TextureDesc desc = Desc(kDimensionTexture2D, 1, 1, 1, 1, 1, 0, 42);  // R32_UINT
    desc.bind_flags = kBindShaderResource;
    ShaderResourceView view;
    ASSERT_EQ(device_->CreateShaderResourceView(Make(desc, &initial), nullptr, &view), Status::kOk);
    EXPECT_EQ(Sample(Keep(view), Reading("usampler2D", kFirstWordAsRed)), (Rgba{77, 0, 0, 255}));
}

// Multisampled textures and arrays of them: drawn into per slice, read
// sample by sample, resolved.
TEST_F(GlTextureKindsTest, MultisampledTexturesAreDrawnIntoAndReadPerSample) {
    uint32_t levels = 0;
    ASSERT_EQ(device_->CheckMultisampleQualityLevels(kRgba8, 4, &levels), Status::kOk);
    if (levels == 0) GTEST_SKIP() << "no 4-sample targets here";
    const Resource array = Make(Desc(kDimensionTexture2D, 2, 2, 1, 2, 1, 0, kRgba8, 4));
    const RenderTargetViewDesc slice_1{kRgba8, 7, {1, 1, 0}};
    RenderTargetView target;
    ASSERT_EQ(device_->CreateRenderTargetView(array, &slice_1, &target), Status::kOk);
    Clear(Keep(target), 0, 1, 0, 1);
    ShaderResourceView view;
    ASSERT_EQ(device_->CreateShaderResourceView(array, nullptr, &view), Status::kOk);
    EXPECT_EQ(Sample(Keep(view), Reading("sampler2DMSArray", "texelFetch(image, ivec3(1, 1, 1), 3)")),
              (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(Sample(view, Reading("sampler2DMSArray", "texelFetch(image, ivec3(1, 1, 0), 3)")), (Rgba{0, 0, 0, 0}));
    MappedSubresource mapped;
    EXPECT_EQ(Ctx().Map(array, 0, kMapRead, 0, &mapped), Status::kInvalidArgument) << "samples cannot be mapped";
    Resource three_samples = Resource::kNull;
    EXPECT_EQ(device_->CreateTexture(Desc(kDimensionTexture2D, 2, 2, 1, 1, 1, 0, kRgba8, 3), nullptr, &three_samples),
              Status::kInvalidArgument)
        << "a sample count the driver lacks";
}

TEST_F(GlTextureKindsTest, CopiesMoveSubresourcesBetweenKinds) {
    const Resource array = Make(Desc(kDimensionTexture2D, 2, 2, 1, 3, 1));
    const Resource cube = Make(Desc(kDimensionTexture2D, 2, 2, 1, 6, 1, kMiscTextureCube));
    const RenderTargetViewDesc slice_2{kRgba8, 5, {0, 2, 1}};
    RenderTargetView view;
    ASSERT_EQ(device_->CreateRenderTargetView(array, &slice_2, &view), Status::kOk);
    Clear(Keep(view), 1, 1, 0, 1);
    Ctx().CopySubresourceRegion(cube, 3, 0, 0, 0, array, 2, nullptr);
    EXPECT_EQ(FirstTexel(cube, 3), (Rgba{255, 255, 0, 255}));
    EXPECT_EQ(FirstTexel(cube, 2), (Rgba{0, 0, 0, 0}));
    // A whole volume, every level.
    std::vector<uint8_t> texels(4 * 4 * 4 * 4);
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = uint8_t(i * 7);
    std::vector<uint8_t> small(4 * 2 * 2 * 2, 9);
    const SubresourceData volume_data[] = {{texels.data(), 16, 64}, {small.data(), 8, 16}};
    const Resource from = Make(Desc(kDimensionTexture3D, 4, 4, 4, 1, 2), volume_data);
    const Resource to = Make(Desc(kDimensionTexture3D, 4, 4, 4, 1, 2));
    Ctx().CopyResource(to, from);
    EXPECT_EQ(Read(to, 0), texels);
    EXPECT_EQ(Read(to, 1), small);
}

// Plain 16-byte texels copied into a block-compressed texture become its
// blocks (and back): one texel per block.
TEST_F(GlTextureKindsTest, RawBlocksCopyBetweenPlainAndCompressedTexels) {
    constexpr uint32_t kRgba32Uint = 3, kBc3 = 77;
    std::vector<uint8_t> blocks(2 * 2 * 16);
    for (size_t i = 0; i < blocks.size(); ++i) blocks[i] = uint8_t(i * 5 + 1);
    const SubresourceData initial{blocks.data(), 32, 64};
    TextureDesc plain = Desc(kDimensionTexture2D, 2, 2, 1, 1, 1, 0, kRgba32Uint);
    plain.bind_flags = kBindShaderResource;
    const Resource source = Make(plain, &initial);
    TextureDesc compressed = Desc(kDimensionTexture2D, 8, 8, 1, 1, 1, 0, kBc3);
    compressed.bind_flags = kBindShaderResource;
    const Resource destination = Make(compressed);
    Ctx().CopySubresourceRegion(destination, 0, 0, 0, 0, source, 0, nullptr);
    EXPECT_EQ(Read(destination, 0), blocks);
    const Resource back = Make(plain);
    const Box second_row{0, 4, 0, 8, 8, 1};  // texels of the compressed side
    Ctx().CopySubresourceRegion(back, 0, 0, 0, 0, destination, 0, &second_row);
    const std::vector<uint8_t> round_trip = Read(back, 0);
    EXPECT_EQ(std::vector<uint8_t>(round_trip.begin(), round_trip.begin() + 32),
              std::vector<uint8_t>(blocks.begin() + 32, blocks.end()));
}

TEST_F(GlTextureKindsTest, ShapesAndViewsOutsideTheTextureAreRefused) {
    const TextureDesc bad_shapes[] = {
        Desc(kDimensionTexture2D, 4, 4, 1, 5, 1, kMiscTextureCube),  // not whole cubes
        Desc(kDimensionTexture2D, 4, 2, 1, 6, 1, kMiscTextureCube),  // faces not square
        Desc(kDimensionTexture1D, 4, 2, 1, 1, 1),                    // 1-D with rows
        Desc(kDimensionTexture3D, 4, 4, 4, 2, 1),                    // a volume with slices
        Desc(kDimensionTexture2D, 0, 4, 1, 1, 1),                    // empty
        Desc(kDimensionBuffer, 4, 1, 1, 1, 1),                       // no texture at all
    };
    for (const TextureDesc& desc : bad_shapes) {
        Resource texture = Resource::kNull;
        EXPECT_EQ(device_->CreateTexture(desc, nullptr, &texture), Status::kInvalidArgument)
            << desc.dimension << " " << desc.width << "x" << desc.height << "x" << desc.depth << " " << desc.array_size;
        EXPECT_EQ(texture, Resource::kNull);
    }
    const Resource array = Make(Desc(kDimensionTexture2D, 4, 4, 1, 3, 2));
    ShaderResourceView view;
    const ShaderResourceViewDesc bad_reads[] = {
        {kRgba8, 5, {0, 1, 3, 1}},     // slice past the end
        {kRgba8, 5, {2, kAll, 0, 1}},  // level past the end
        {kRgba8, 5, {0, 3, 0, 1}},     // more levels than there are
        {kRgba8, 12, {0, 1, 0, 1}},    // no such dimension
    };
    for (const ShaderResourceViewDesc& desc : bad_reads)
        EXPECT_EQ(device_->CreateShaderResourceView(array, &desc, &view), Status::kInvalidArgument)
            << desc.args[0] << " " << desc.args[1] << " " << desc.args[2];
    RenderTargetView target;
    const RenderTargetViewDesc past_end{kRgba8, 5, {0, 2, 2}};
    EXPECT_EQ(device_->CreateRenderTargetView(array, &past_end, &target), Status::kInvalidArgument);
    TextureDesc unbound = Desc(kDimensionTexture2D, 4, 4, 1, 1, 1);
    unbound.bind_flags = kBindShaderResource;
    const Resource read_only = Make(unbound);
    EXPECT_EQ(device_->CreateRenderTargetView(read_only, nullptr, &target), Status::kInvalidArgument)
        << "the texture is not bound for drawing into";
}

}  // namespace
}  // namespace plat::rhi
