#include "platform/rhi/plat_rhi_gl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/gl/plat_gl.h"
#include "platform/rhi/plat_rhi_gl_test_fixture.h"

namespace plat::rhi {
namespace {

TEST_F(GlDeviceTest, ClearedTargetReadsBackEveryPixel) {
    Resource target = Texture(64, 32, kRgba8, kBindRenderTarget | kBindShaderResource);
    RenderTargetView view;
    ASSERT_EQ(device_->CreateRenderTargetView(target, nullptr, &view), Status::kOk);
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    device_->GetImmediateContext().ClearRenderTargetView(view, red);
    std::vector<uint8_t> pixels = ReadBack(target);
    ASSERT_EQ(pixels.size(), 64u * 32u * 4u);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        ASSERT_EQ(pixels[i + 0], 255) << i;
        ASSERT_EQ(pixels[i + 1], 0) << i;
        ASSERT_EQ(pixels[i + 2], 0) << i;
        ASSERT_EQ(pixels[i + 3], 255) << i;
    }
    device_->Release(view);
    device_->Release(target);
}

TEST_F(GlDeviceTest, UploadsKeepRowOrderAndCopiesMoveRegions) {
    std::vector<uint8_t> pattern(8 * 4 * 4);
    for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = uint8_t(i * 7 + 1);
    SubresourceData initial{pattern.data(), 8 * 4, 0};
    Resource source = Texture(8, 4, kRgba8, kBindShaderResource, &initial);
    EXPECT_EQ(ReadBack(source), pattern) << "row 0 is the first row given";

    Resource dest = Texture(8, 4, kRgba8, 0);
    Context& context = device_->GetImmediateContext();
    context.CopyResource(dest, source);
    EXPECT_EQ(ReadBack(dest), pattern);

    // The 2x2 block at (1, 1) of the source lands at (6, 2) of a cleared copy;
    // parts beyond the destination's edge are cut.
    Resource region = Texture(8, 4, kRgba8, 0, nullptr);
    std::vector<uint8_t> zeros(8 * 4 * 4, 0);
    context.UpdateSubresource(region, 0, nullptr, zeros.data(), 8 * 4, 0);
    Box box{1, 1, 0, 4, 3, 1};
    context.CopySubresourceRegion(region, 0, 6, 2, 0, source, 0, &box);
    std::vector<uint8_t> got = ReadBack(region);
    for (uint32_t y = 0; y < 4; ++y) {
        for (uint32_t x = 0; x < 8; ++x) {
            const bool inside = x >= 6 && y >= 2;
            for (uint32_t c = 0; c < 4; ++c) {
                uint8_t want = inside ? pattern[((y - 1) * 8 + (x - 5)) * 4 + c] : 0;
                ASSERT_EQ(got[(y * 8 + x) * 4 + c], want) << x << "," << y;
            }
        }
    }
    for (Resource r : {source, dest, region}) device_->Release(r);
}

TEST_F(GlDeviceTest, MipChainsAndLevelsReadBackTheirOwnSize) {
    Resource texture = Texture(16, 4, kRgba8, kBindRenderTarget, nullptr, 0);
    TextureDesc desc;
    ASSERT_TRUE(device_->GetResourceDesc(texture, &desc));
    EXPECT_EQ(desc.mip_levels, 5u);
    RenderTargetViewDesc level2{kRgba8, 4, {2, 0, 0}};
    RenderTargetView view;
    ASSERT_EQ(device_->CreateRenderTargetView(texture, &level2, &view), Status::kOk);
    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    device_->GetImmediateContext().ClearRenderTargetView(view, green);
    std::vector<uint8_t> pixels = ReadBack(texture, 2);
    ASSERT_EQ(pixels.size(), 4u * 1u * 4u);
    EXPECT_EQ(pixels[1], 255);
    RenderTargetViewDesc beyond{kRgba8, 4, {5, 0, 0}};
    RenderTargetView bad;
    EXPECT_EQ(device_->CreateRenderTargetView(texture, &beyond, &bad), Status::kInvalidArgument);
    device_->Release(view);
    device_->Release(texture);
}

TEST_F(GlDeviceTest, DepthTargetsClearAndRefuseColourViews) {
    Resource depth = Texture(16, 16, kDepth32FStencil8, kBindDepthStencil);
    DepthStencilView view;
    ASSERT_EQ(device_->CreateDepthStencilView(depth, nullptr, &view), Status::kOk);
    device_->GetImmediateContext().ClearDepthStencilView(view, kClearDepth | kClearStencil, 1.0f, 0);
    RenderTargetView colour;
    EXPECT_EQ(device_->CreateRenderTargetView(depth, nullptr, &colour), Status::kInvalidArgument);
    device_->Release(view);
    device_->Release(depth);
}

TEST_F(GlDeviceTest, BuffersRoundTripThroughMap) {
    const uint32_t words[4] = {1, 2, 3, 0xdeadbeef};
    BufferDesc desc;
    desc.byte_width = sizeof(words);
    desc.bind_flags = kBindConstantBuffer;
    SubresourceData initial{words, 0, 0};
    Resource buffer;
    ASSERT_EQ(device_->CreateBuffer(desc, &initial, &buffer), Status::kOk);
    Context& context = device_->GetImmediateContext();
    MappedSubresource mapped;
    ASSERT_EQ(context.Map(buffer, 0, kMapWriteDiscard, 0, &mapped), Status::kOk);
    static_cast<uint32_t*>(mapped.data)[1] = 42;
    context.Unmap(buffer, 0);
    ASSERT_EQ(context.Map(buffer, 0, kMapRead, 0, &mapped), Status::kOk);
    const uint32_t* got = static_cast<const uint32_t*>(mapped.data);
    EXPECT_EQ(got[1], 42u);
    EXPECT_EQ(got[0], 0u) << "a discarding map starts from nothing";
    context.Unmap(buffer, 0);
    device_->Release(buffer);
}

TEST_F(GlDeviceTest, SwapChainBufferIsAnOffscreenTexture) {
    SwapChainDesc desc;
    desc.width = 32;
    desc.height = 16;
    std::unique_ptr<SwapChain> chain;
    ASSERT_EQ(device_->CreateSwapChain(desc, &chain), Status::kOk);
    Resource buffer;
    ASSERT_EQ(chain->GetBuffer(0, &buffer), Status::kOk);
    RenderTargetView view;
    ASSERT_EQ(device_->CreateRenderTargetView(buffer, nullptr, &view), Status::kOk);
    const float blue[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    device_->GetImmediateContext().ClearRenderTargetView(view, blue);
    EXPECT_EQ(chain->Present(1, 0), Status::kOk);
    std::vector<uint8_t> pixels = ReadBack(buffer);
    EXPECT_EQ(pixels[2], 255);
    EXPECT_EQ(pixels[pixels.size() - 2], 255);
    device_->Release(view);
    device_->Release(buffer);
    ASSERT_EQ(chain->ResizeBuffers(0, 64, 8, 0, 0), Status::kOk);
    EXPECT_EQ(chain->GetDesc().width, 64u);
}

TEST_F(GlDeviceTest, MultisampleCountsFollowTheDriver) {
    uint32_t levels = 99;
    ASSERT_EQ(device_->CheckMultisampleQualityLevels(kRgba8, 1, &levels), Status::kOk);
    EXPECT_EQ(levels, 1u);
    ASSERT_EQ(device_->CheckMultisampleQualityLevels(kRgba8, 3, &levels), Status::kOk);
    EXPECT_EQ(levels, 0u);
    EXPECT_EQ(device_->CheckMultisampleQualityLevels(999, 4, &levels), Status::kInvalidArgument);
}

// Creations work from any thread; the immediate context only where the
// device's context is current.
TEST_F(GlDeviceTest, ImmediateCallsWithoutTheContextAreRefused) {
    TextureDesc desc;
    desc.width = 4;
    desc.height = 4;
    desc.format = kRgba8;
    Status created = Status::kUnsupported, mapped = Status::kOk;
    Resource texture;
    std::thread([&] {
        created = device_->CreateTexture(desc, nullptr, &texture);
        MappedSubresource data;
        mapped = device_->GetImmediateContext().Map(texture, 0, kMapRead, 0, &data);
    }).join();
    EXPECT_EQ(created, Status::kOk);
    EXPECT_EQ(mapped, Status::kUnsupported);
    device_->Release(texture);
    desc.format = 999;
    EXPECT_EQ(device_->CreateTexture(desc, nullptr, &texture), Status::kUnsupported);
    EXPECT_EQ(texture, Resource::kNull);
}

}  // namespace
}  // namespace plat::rhi
