// The engine's textures over the OpenGL device: the default volume and cube
// exist there with every face and layer white.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "kzlibrary/graphics/kzgraphics_gl_test_fixture.h"
#include "kzlibrary/graphics/kztexture.h"
#include "platform/rhi/plat_rhi.h"

namespace rhi = plat::rhi;

namespace {

class TexturesOnGl : public KZGraphicsOnGlTest {
protected:
    // Every texel of a sub-resource as 32-bit words.
    std::vector<uint32_t> Texels(const KZTEXTURE* texture, uint32_t subresource) {
        rhi::Context& context = device_->GetImmediateContext();
        const auto resource = static_cast<rhi::Resource>(texture->device_object);
        rhi::MappedSubresource mapped;
        EXPECT_EQ(context.Map(resource, subresource, rhi::kMapRead, 0, &mapped), rhi::Status::kOk);
        const uint32_t images = texture->GetKind() == KZTEXTURE_KIND_3D ? texture->depth : 1;
        std::vector<uint32_t> words(size_t(mapped.depth_pitch) * images / 4);
        if (mapped.data) std::memcpy(words.data(), mapped.data, words.size() * 4);
        context.Unmap(resource, subresource);
        return words;
    }
};

TEST_F(TexturesOnGl, DefaultVolumeAndCubeAreWhiteThroughout) {
    KZTexture_InitModule();
    const KZTEXTURE* volume = KZTexture_GetDefault(KZTEXTURE_KIND_3D);
    const KZTEXTURE* cube = KZTexture_GetDefaultCube();
    ASSERT_TRUE(volume && cube);
    ASSERT_NE(volume->device_object, 0u);
    ASSERT_NE(cube->device_object, 0u);
    EXPECT_EQ(Texels(volume, 0), std::vector<uint32_t>(4 * 4 * 2, 0xFFFFFFFFu)) << "both layers";
    rhi::TextureDesc desc;
    ASSERT_TRUE(device_->GetResourceDesc(static_cast<rhi::Resource>(cube->device_object), &desc));
    EXPECT_EQ(desc.array_size, 6u);
    for (uint32_t face = 0; face < 6; ++face) {
        const uint32_t subresource = face * desc.mip_levels;
        EXPECT_EQ(Texels(cube, subresource), std::vector<uint32_t>(4 * 4, 0xFFFFFFFFu)) << "face " << face;
    }
    KZTexture_ShutdownModule();
}

}  // namespace
