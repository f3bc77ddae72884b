#include "platform/rhi/plat_rhi_gl_copies.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/rhi/plat_rhi_gl_testing.h"

namespace plat::rhi {
namespace {

constexpr uint32_t kRgba8 = 28;

class GlCopiesTest : public HeadlessGlDeviceTest {
protected:
    Resource Texture(uint32_t size, uint32_t mips, uint32_t samples) {
        TextureDesc desc;
        desc.width = desc.height = size;
        desc.format = kRgba8;
        desc.mip_levels = mips;
        desc.sample_count = samples;
        desc.bind_flags = kBindRenderTarget | kBindShaderResource;
        Resource texture = Resource::kNull;
        EXPECT_EQ(device_->CreateTexture(desc, nullptr, &texture), Status::kOk);
        return texture;
    }
    void Clear(Resource texture, const float colour[4]) {
        RenderTargetView view;
        ASSERT_EQ(device_->CreateRenderTargetView(texture, nullptr, &view), Status::kOk);
        device_->GetImmediateContext().ClearRenderTargetView(view, colour);
        device_->Release(view);
    }
    // The first texel of a level.
    std::vector<uint8_t> Texel(Resource texture, uint32_t level) {
        MappedSubresource mapped;
        Context& context = device_->GetImmediateContext();
        EXPECT_EQ(context.Map(texture, level, kMapRead, 0, &mapped), Status::kOk);
        const auto* bytes = static_cast<const uint8_t*>(mapped.data);
        std::vector<uint8_t> texel(bytes, bytes + 4);
        context.Unmap(texture, level);
        return texel;
    }
};

TEST_F(GlCopiesTest, AMultisampledTargetResolvesIntoASingleSampledOne) {
    uint32_t levels = 0;
    ASSERT_EQ(device_->CheckMultisampleQualityLevels(kRgba8, 4, &levels), Status::kOk);
    if (levels == 0) GTEST_SKIP() << "no 4-sample targets here";
    const Resource source = Texture(16, 1, 4);
    const Resource destination = Texture(16, 1, 1);
    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    Clear(source, green);
    device_->GetImmediateContext().ResolveSubresource(destination, 0, source, 0, kRgba8);
    EXPECT_EQ(Texel(destination, 0), (std::vector<uint8_t>{0, 255, 0, 255}));
    device_->Release(source);
    device_->Release(destination);
}

TEST_F(GlCopiesTest, ASliceOfAMultisampledArrayResolvesIntoASliceOfAnArray) {
    uint32_t levels = 0;
    ASSERT_EQ(device_->CheckMultisampleQualityLevels(kRgba8, 4, &levels), Status::kOk);
    if (levels == 0) GTEST_SKIP() << "no 4-sample targets here";
    TextureDesc desc;
    desc.width = desc.height = 4;
    desc.array_size = 2;
    desc.format = kRgba8;
    desc.sample_count = 4;
    desc.bind_flags = kBindRenderTarget | kBindShaderResource;
    Resource source, destination;
    ASSERT_EQ(device_->CreateTexture(desc, nullptr, &source), Status::kOk);
    desc.sample_count = 1;
    desc.mip_levels = 2;
    ASSERT_EQ(device_->CreateTexture(desc, nullptr, &destination), Status::kOk);
    const RenderTargetViewDesc slice_1{kRgba8, 7, {1, 1, 0}};
    RenderTargetView view;
    ASSERT_EQ(device_->CreateRenderTargetView(source, &slice_1, &view), Status::kOk);
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    device_->GetImmediateContext().ClearRenderTargetView(view, red);
    const uint32_t level_0_slice_1 = 0 + 1 * 2;
    device_->GetImmediateContext().ResolveSubresource(destination, level_0_slice_1, source, 1, kRgba8);
    EXPECT_EQ(Texel(destination, level_0_slice_1), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(Texel(destination, 0), (std::vector<uint8_t>{0, 0, 0, 0}));
    device_->Release(view);
    device_->Release(source);
    device_->Release(destination);
}

TEST_F(GlCopiesTest, GeneratedMipsFollowLevelZero) {
    const Resource texture = Texture(8, 4, 1);
    const float blue[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    Clear(texture, blue);
    ShaderResourceView view;
    ASSERT_EQ(device_->CreateShaderResourceView(texture, nullptr, &view), Status::kOk);
    device_->GetImmediateContext().GenerateMips(view);
    EXPECT_EQ(Texel(texture, 3), (std::vector<uint8_t>{0, 0, 255, 255}));
    device_->Release(view);
    device_->Release(texture);
}

TEST_F(GlCopiesTest, HandlesOfOtherKindsAreRefused) {
    GlTextureInfo info;
    EXPECT_FALSE(GlTextureOf(*device_, 12345, &info));
    BufferDesc desc;
    desc.byte_width = 16;
    Resource buffer;
    ASSERT_EQ(device_->CreateBuffer(desc, nullptr, &buffer), Status::kOk);
    EXPECT_FALSE(GlTextureOf(*device_, HandleValue(buffer), &info));
    device_->Release(buffer);
}

}  // namespace
}  // namespace plat::rhi
