// The built-in effects' shaders draw what the display-list code expects of
// them: run through the OpenGL device by hand (the pipeline a pass sets up),
// read back pixel by pixel.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kzlibrary/effect/kzeffect.h"
#include "kzlibrary/effect/kzeffecthandle.h"
#include "kzlibrary/graphics/kzbuiltineffects.h"
#include "platform/rhi/plat_rhi_gl_test_fixture.h"

namespace rhi = plat::rhi;

namespace {

constexpr uint32_t kSize = 8;
constexpr uint32_t kTriangleList = 4;
using Rgba = std::array<uint8_t, 4>;

class BuiltinEffectPixels : public rhi::GlDeviceTest {
protected:
    void SetUp() override {
        // Rasterising on the test's own thread: the process ends with no
        // driver threads for the leak checker to stop.
        setenv("LP_NUM_THREADS", "0", 0);
        GlDeviceTest::SetUp();
        if (HasFatalFailure()) return;
        KZBuiltinEffects_InitAll();
        KZEffect_CreateDeviceObjects();
        target_ = Texture(kSize, kSize, rhi::kRgba8, rhi::kBindRenderTarget | rhi::kBindShaderResource);
        ASSERT_EQ(device_->CreateRenderTargetView(target_, nullptr, &target_view_), rhi::Status::kOk);
        const float black[4] = {0, 0, 0, 1};
        Ctx().ClearRenderTargetView(target_view_, black);
        rhi::RasterizerDesc raster;
        raster.cull_mode = 1;
        rhi::RasterizerState no_cull = rhi::RasterizerState::kNull;
        ASSERT_EQ(device_->CreateRasterizerState(raster, &no_cull), rhi::Status::kOk);
        Ctx().RSSetState(Keep(no_cull));
        Ctx().IASetPrimitiveTopology(kTriangleList);
        Ctx().IASetInputLayout(rhi::InputLayout::kNull);
        Bind(target_view_, rhi::DepthStencilView::kNull, {0, 0, float(kSize), float(kSize), 0, 1});
    }
    void TearDown() override {
        for (uint32_t object : objects_) device_->Release(object);
        device_->Release(target_view_);
        device_->Release(target_);
        GlDeviceTest::TearDown();
    }

    rhi::Context& Ctx() { return device_->GetImmediateContext(); }
    template <class Handle>
    Handle Keep(Handle handle) {
        objects_.push_back(rhi::HandleValue(handle));
        return handle;
    }
    void Bind(rhi::RenderTargetView view, rhi::DepthStencilView depth, const rhi::Viewport& viewport) {
        Ctx().OMSetRenderTargets(1, &view, depth);
        Ctx().RSSetViewports(1, &viewport);
    }
    // The stage's shader of an effect's first pass (of the technique).
    rhi::Shader StageOf(int32_t effect, uint32_t stage, int32_t technique = 0) {
        const KZEFFECT_BINDING* binding = KZBuiltinEffects_GetDisplayListBinding(effect);
        EXPECT_NE(binding, nullptr) << effect;
        if (!binding) return rhi::Shader::kNull;
        const KZEFFECT_SHADER& code = binding->effect->techniques[technique].passes[0].stages[stage];
        rhi::Shader shader = rhi::Shader::kNull;
        EXPECT_EQ(device_->CreateShader(static_cast<rhi::Stage>(stage), code.code, code.code_size, &shader),
                  rhi::Status::kOk)
            << effect << rhi::GlShaderLog(device_.get());
        return Keep(shader);
    }
    void UseEffect(int32_t vertex_effect, int32_t pixel_effect) {
        Ctx().SetShader(rhi::kStageVertex, StageOf(vertex_effect, rhi::kStageVertex));
        Ctx().SetShader(rhi::kStagePixel, StageOf(pixel_effect, rhi::kStagePixel));
    }
    // The parameters of both stages, at the effect-constant slot.
    void SetParameters(const void* data, uint32_t bytes) {
        const rhi::Resource buffer = Keep(Buffer(rhi::kBindConstantBuffer, data, bytes));
        Ctx().SetConstantBuffers(rhi::kStageVertex, 12, 1, &buffer);
        Ctx().SetConstantBuffers(rhi::kStagePixel, 12, 1, &buffer);
    }
    void SetSource(rhi::Resource texture, const rhi::SamplerDesc& sampling = {}) {
        rhi::ShaderResourceView view = rhi::ShaderResourceView::kNull;
        ASSERT_EQ(device_->CreateShaderResourceView(texture, nullptr, &view), rhi::Status::kOk);
        rhi::SamplerState sampler = rhi::SamplerState::kNull;
        ASSERT_EQ(device_->CreateSamplerState(sampling, &sampler), rhi::Status::kOk);
        Keep(view);
        Keep(sampler);
        Ctx().SetShaderResources(rhi::kStagePixel, 0, 1, &view);
        Ctx().SetSamplers(rhi::kStagePixel, 0, 1, &sampler);
    }
    // The effect's colour write mask for target 0.
    void SetColourWrites(uint8_t mask) {
        rhi::BlendDesc desc;
        desc.render_target[0].write_mask = mask;
        rhi::BlendState state = rhi::BlendState::kNull;
        ASSERT_EQ(device_->CreateBlendState(desc, &state), rhi::Status::kOk);
        Ctx().OMSetBlendState(Keep(state), nullptr, 0xFFFFFFFFu);
    }
    void SetDepthState(uint32_t function, uint32_t write) {
        rhi::DepthStencilDesc desc;
        desc.depth_func = function;
        desc.depth_write_mask = write;
        rhi::DepthStencilState state = rhi::DepthStencilState::kNull;
        ASSERT_EQ(device_->CreateDepthStencilState(desc, &state), rhi::Status::kOk);
        Ctx().OMSetDepthStencilState(Keep(state), 0);
    }
    Rgba Pixel(const std::vector<uint8_t>& bytes, uint32_t x, uint32_t y, uint32_t width = kSize) {
        const uint8_t* p = &bytes[(size_t(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    rhi::Resource target_ = rhi::Resource::kNull;
    rhi::RenderTargetView target_view_ = rhi::RenderTargetView::kNull;
    std::vector<uint32_t> objects_;
};

constexpr uint32_t kAlways = 8, kLess = 2;

// A 4x4 RGBA level whose 2x2 blocks mean (100, 50, 40 or 240, 255).
std::vector<uint8_t> LevelOfFourColourBlocks() {
    std::vector<uint8_t> level(4 * 4 * 4);
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 4; ++x) {
            uint8_t* p = &level[(y * 4 + x) * 4];
            p[0] = uint8_t((x & 1) ? 200 : 0);
            p[1] = uint8_t((y & 1) ? 100 : 0);
            p[2] = uint8_t(x < 2 ? 40 : 240);
            p[3] = 255;
        }
    return level;
}

// The depth-only clear: the effect writes its "Depth" inside the viewport
// only; a later draw at depth 0.5 passes the depth test only where the clear
// left 1.0.
TEST_F(BuiltinEffectPixels, DepthClearWritesItsDepthInsideTheViewportOnly) {
    const rhi::Resource depth = Keep(Texture(kSize, kSize, rhi::kDepth32FStencil8, rhi::kBindDepthStencil));
    rhi::DepthStencilView depth_view = rhi::DepthStencilView::kNull;
    ASSERT_EQ(device_->CreateDepthStencilView(depth, nullptr, &depth_view), rhi::Status::kOk);
    Keep(depth_view);
    Ctx().ClearDepthStencilView(depth_view, rhi::kClearDepth, 1.0f, 0);

    Bind(target_view_, depth_view, {0, 0, kSize / 2.0f, float(kSize), 0, 1});
    UseEffect(KZBUILTIN_CLEAR, KZBUILTIN_CLEAR);
    SetDepthState(kAlways, 1);
    SetColourWrites(0);  // the pass writes no colour
    const float clear_depth[4] = {0.25f, 0, 0, 0};
    SetParameters(clear_depth, sizeof clear_depth);
    Ctx().Draw(3, 0);

    // The clear's vertices at depth 0.5 with the colour pixel shader: the
    // colour is the same constant, (0.5, 0, 0, 1).
    Bind(target_view_, depth_view, {0, 0, float(kSize), float(kSize), 0, 1});
    UseEffect(KZBUILTIN_CLEAR, KZBUILTIN_CLEAR_COLOR);
    SetDepthState(kLess, 0);
    SetColourWrites(0x0F);
    const float probe[4] = {0.5f, 0, 0, 1};
    SetParameters(probe, sizeof probe);
    Ctx().Draw(3, 0);

    const std::vector<uint8_t> pixels = ReadBack(target_);
    for (uint32_t y = 0; y < kSize; ++y)
        for (uint32_t x = 0; x < kSize; ++x)
            EXPECT_EQ(Pixel(pixels, x, y), (x < kSize / 2 ? Rgba{0, 0, 0, 255} : Rgba{128, 0, 0, 255})) << x << "," << y;
}

// A partial copy: the destination box at (2, 2), 4 x 4, reads the source from
// (1, 3) on.
TEST_F(BuiltinEffectPixels, CopyReadsFromTheSourceOffsetIntoTheDestinationBox) {
    std::vector<uint8_t> source(kSize * kSize * 4);
    for (uint32_t y = 0; y < kSize; ++y)
        for (uint32_t x = 0; x < kSize; ++x) {
            uint8_t* p = &source[(y * kSize + x) * 4];
            p[0] = uint8_t(x * 30);
            p[1] = uint8_t(y * 30);
            p[2] = 7;
            p[3] = 255;
        }
    const rhi::SubresourceData initial{source.data(), kSize * 4, 0};
    SetSource(Keep(Texture(kSize, kSize, rhi::kRgba8, rhi::kBindShaderResource, &initial)));
    Bind(target_view_, rhi::DepthStencilView::kNull, {2, 2, 4, 4, 0, 1});
    UseEffect(KZBUILTIN_COPY, KZBUILTIN_COPY);
    const float offset[8] = {1, 3, 2, 2, 0, 0, 0, 0};
    SetParameters(offset, sizeof offset);
    Ctx().Draw(3, 0);

    const std::vector<uint8_t> pixels = ReadBack(target_);
    for (uint32_t y = 0; y < kSize; ++y)
        for (uint32_t x = 0; x < kSize; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 2 && y < 6;
            const Rgba expected = inside ? Rgba{uint8_t((x - 1) * 30), uint8_t((y + 1) * 30), 7, 255} : Rgba{0, 0, 0, 255};
            EXPECT_EQ(Pixel(pixels, x, y), expected) << x << "," << y;
        }
}

// Every sample holds the clear colour; the resolve of both techniques gives
// it back.
TEST_F(BuiltinEffectPixels, ResolveAveragesTheSamplesOfEveryPixel) {
    rhi::TextureDesc desc;
    desc.width = desc.height = kSize;
    desc.format = rhi::kRgba8;
    desc.sample_count = 4;
    desc.bind_flags = rhi::kBindRenderTarget | rhi::kBindShaderResource;
    rhi::Resource multisampled = rhi::Resource::kNull;
    ASSERT_EQ(device_->CreateTexture(desc, nullptr, &multisampled), rhi::Status::kOk);
    Keep(multisampled);
    rhi::RenderTargetView samples_view = rhi::RenderTargetView::kNull;
    ASSERT_EQ(device_->CreateRenderTargetView(multisampled, nullptr, &samples_view), rhi::Status::kOk);
    Keep(samples_view);
    const float colour[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    Ctx().ClearRenderTargetView(samples_view, colour);

    for (int32_t technique : {0, 1}) {
        Bind(target_view_, rhi::DepthStencilView::kNull, {0, 0, float(kSize), float(kSize), 0, 1});
        SetSource(multisampled);
        Ctx().SetShader(rhi::kStageVertex, StageOf(KZBUILTIN_RESOLVE_4, rhi::kStageVertex, technique));
        Ctx().SetShader(rhi::kStagePixel, StageOf(KZBUILTIN_RESOLVE_4, rhi::kStagePixel, technique));
        const float offset[8] = {};
        SetParameters(offset, sizeof offset);
        Ctx().Draw(3, 0);
        const std::vector<uint8_t> pixels = ReadBack(target_);
        for (uint32_t y = 0; y < kSize; ++y)
            for (uint32_t x = 0; x < kSize; ++x) EXPECT_EQ(Pixel(pixels, x, y), (Rgba{51, 102, 153, 255})) << technique;
    }
}

// The draw path of the mip chain: one bilinear read in the middle of each
// 2x2 block gives its mean.
TEST_F(BuiltinEffectPixels, MipLevelIsTheMeanOfEachTwoByTwoBlock) {
    const std::vector<uint8_t> level = LevelOfFourColourBlocks();
    const rhi::SubresourceData initial{level.data(), 4 * 4, 0};
    SetSource(Keep(Texture(4, 4, rhi::kRgba8, rhi::kBindShaderResource, &initial)));
    Bind(target_view_, rhi::DepthStencilView::kNull, {0, 0, 2, 2, 0, 1});
    UseEffect(KZBUILTIN_MIP_CHAIN_DRAW, KZBUILTIN_MIP_CHAIN_DRAW);
    Ctx().Draw(3, 0);
    const std::vector<uint8_t> pixels = ReadBack(target_);
    for (uint32_t y = 0; y < 2; ++y)
        for (uint32_t x = 0; x < 2; ++x) {
            const Rgba pixel = Pixel(pixels, x, y);
            EXPECT_NEAR(pixel[0], 100, 1);
            EXPECT_NEAR(pixel[1], 50, 1);
            EXPECT_EQ(pixel[2], x == 0 ? 40 : 240);
            EXPECT_EQ(pixel[3], 255);
        }
}

// Compute effects: the source read through a view of one level, the
// destination written through a writable view of another.
class BuiltinComputePixels : public BuiltinEffectPixels {
protected:
    void UseCompute(int32_t effect, int32_t technique = 0) {
        Ctx().SetShader(rhi::kStageCompute, StageOf(effect, rhi::kStageCompute, technique));
    }
    void ComputeSource(rhi::Resource texture, const rhi::ShaderResourceViewDesc* desc) {
        rhi::ShaderResourceView view = rhi::ShaderResourceView::kNull;
        ASSERT_EQ(device_->CreateShaderResourceView(texture, desc, &view), rhi::Status::kOk);
        Keep(view);
        Ctx().SetShaderResources(rhi::kStageCompute, 0, 1, &view);
    }
    void ComputeDestination(rhi::Resource texture, const rhi::UnorderedAccessViewDesc* desc) {
        rhi::UnorderedAccessView view = rhi::UnorderedAccessView::kNull;
        ASSERT_EQ(device_->CreateUnorderedAccessView(texture, desc, &view), rhi::Status::kOk);
        Keep(view);
        Ctx().CSSetUnorderedAccessViews(0, 1, &view, nullptr);
    }
    void ComputeParameters(const void* data, uint32_t bytes) {
        const rhi::Resource buffer = Keep(Buffer(rhi::kBindConstantBuffer, data, bytes));
        Ctx().SetConstantBuffers(rhi::kStageCompute, 12, 1, &buffer);
    }
};

// The compute path of the mip chain: level 1 of a 4x4 texture from level 0.
TEST_F(BuiltinComputePixels, MipChainLevelIsTheMeanOfEachBlockOfTheLevelAbove) {
    const std::vector<uint8_t> level = LevelOfFourColourBlocks();
    const std::vector<uint8_t> next(2 * 2 * 4, 0);
    const rhi::SubresourceData initial[2] = {{level.data(), 16, 0}, {next.data(), 8, 0}};
    const rhi::Resource texture =
        Keep(Texture(4, 4, rhi::kRgba8, rhi::kBindShaderResource | rhi::kBindUnorderedAccess, initial, 2));
    rhi::ShaderResourceViewDesc source;
    source.format = rhi::kRgba8;
    source.view_dimension = 5;  // 2-D array: level 0, one level, slice 0, one slice
    source.args[0] = 0;
    source.args[1] = 1;
    source.args[2] = 0;
    source.args[3] = 1;
    ComputeSource(texture, &source);
    rhi::UnorderedAccessViewDesc destination;
    destination.format = rhi::kRgba8;
    destination.view_dimension = 5;  // 2-D array: level 1, slice 0, one slice
    destination.args[0] = 1;
    destination.args[1] = 0;
    destination.args[2] = 1;
    ComputeDestination(texture, &destination);
    UseCompute(KZBUILTIN_MIP_CHAIN_2D);
    const int32_t parameters[16] = {};  // IsSrgb 0, offsets 0
    ComputeParameters(parameters, sizeof parameters);
    Ctx().Dispatch(1, 1, 1);
    const std::vector<uint8_t> pixels = ReadBack(texture, 1);
    for (uint32_t y = 0; y < 2; ++y)
        for (uint32_t x = 0; x < 2; ++x) {
            const uint8_t* p = &pixels[y * (pixels.size() / 2) + x * 4];
            EXPECT_EQ(p[0], 100) << x << "," << y;
            EXPECT_EQ(p[1], 50) << x << "," << y;
            EXPECT_EQ(p[2], x == 0 ? 40 : 240) << x << "," << y;
            EXPECT_EQ(p[3], 255);
        }
}

// A converting copy: the destination at (1, 2) takes the source from (2, 0)
// on; the rest of the destination stays as it was.
TEST_F(BuiltinComputePixels, ConvertingCopyMovesTheBoxBetweenItsOffsets) {
    std::vector<uint8_t> source(4 * 4 * 4), zeros(4 * 4 * 4, 0);
    for (uint32_t i = 0; i < 16; ++i) {
        source[i * 4] = uint8_t(i * 10);
        source[i * 4 + 1] = 1;
        source[i * 4 + 2] = 2;
        source[i * 4 + 3] = 255;
    }
    const rhi::SubresourceData source_data{source.data(), 16, 0}, zero_data{zeros.data(), 16, 0};
    ComputeSource(Keep(Texture(4, 4, rhi::kRgba8, rhi::kBindShaderResource, &source_data)), nullptr);
    const rhi::Resource destination =
        Keep(Texture(4, 4, rhi::kRgba8, rhi::kBindShaderResource | rhi::kBindUnorderedAccess, &zero_data));
    ComputeDestination(destination, nullptr);
    UseCompute(KZBUILTIN_COMPUTE_COPY_2D);
    const int32_t parameters[16] = {0, 0, 0, 0, 2, 0, 0, 0, 1, 2, 0, 0};  // IsSrgb, SourceOffset, DestOffset
    ComputeParameters(parameters, sizeof parameters);
    Ctx().Dispatch(1, 1, 1);  // an 8x8 group: threads past the source stop
    const std::vector<uint8_t> pixels = ReadBack(destination);
    const uint32_t pitch = uint32_t(pixels.size() / 4);
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 4; ++x) {
            const uint8_t* p = &pixels[y * pitch + x * 4];
            // Destination (x, y) comes from source (x - 1 + 2, y - 2).
            const bool written = x >= 1 && y >= 2 && x - 1 + 2 < 4;
            const uint8_t expected = written ? uint8_t(((y - 2) * 4 + (x + 1)) * 10) : 0;
            EXPECT_EQ(p[0], expected) << x << "," << y;
            EXPECT_EQ(p[3], written ? 255 : 0) << x << "," << y;
        }
}

// One 4x4 block of a single colour: both end points are that colour in 5:6:5
// and every index is 0.
TEST_F(BuiltinComputePixels, BlockOfOneColourCompressesToEqualEndPoints) {
    std::vector<uint8_t> red(4 * 4 * 4);
    for (uint32_t i = 0; i < 16; ++i) {
        red[i * 4] = 255;
        red[i * 4 + 3] = 255;
    }
    const rhi::SubresourceData red_data{red.data(), 16, 0};
    rhi::ShaderResourceViewDesc source;
    source.format = rhi::kRgba8;
    source.view_dimension = 5;
    source.args[1] = 1;
    source.args[3] = 1;
    ComputeSource(Keep(Texture(4, 4, rhi::kRgba8, rhi::kBindShaderResource, &red_data)), &source);
    constexpr uint32_t kRg32Uint = 17;
    const uint32_t zeros[2] = {};
    const rhi::SubresourceData zero_data{zeros, 8, 0};
    const rhi::Resource blocks =
        Keep(Texture(1, 1, kRg32Uint, rhi::kBindShaderResource | rhi::kBindUnorderedAccess, &zero_data));
    rhi::UnorderedAccessViewDesc destination;
    destination.format = kRg32Uint;
    destination.view_dimension = 5;
    destination.args[2] = 1;
    ComputeDestination(blocks, &destination);
    const KZEFFECT_BINDING* compress = KZBuiltinEffects_GetDisplayListBinding(KZBUILTIN_COMPRESS);
    ASSERT_NE(compress, nullptr);
    UseCompute(KZBUILTIN_COMPRESS, 0);  // "BC1", the first technique
    Ctx().Dispatch(1, 1, 1);
    const std::vector<uint8_t> pixels = ReadBack(blocks);
    uint32_t words[2];
    std::memcpy(words, pixels.data(), sizeof words);
    EXPECT_EQ(words[0], 0xF800F800u);
    EXPECT_EQ(words[1], 0u);
}

}  // namespace
