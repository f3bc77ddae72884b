#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "kzlibrary/graphics/kzgraphicsdevice.h"
#include "kzlibrary/graphics/kztexture.h"
#include "kzlibrary/texture/kzddssurface_test_helpers.h"
#include "platform/rhi/plat_rhi.h"

namespace rhi = plat::rhi;

namespace {

// Textures of memory kind with a CPU copy, over a trace device: the copy is
// all the texel operations touch.
class TextureTexels : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(rhi::CreateDevice(rhi::Backend::kTrace, rhi::DeviceOptions{}, &device_), rhi::Status::kOk);
        KZGraphics_SetDevice(device_.get());
        installed_ = KZDDS_SetBlockConverterSelector(SelectStubBlockConverter);
    }
    void TearDown() override
    {
        KZDDS_SetBlockConverterSelector(installed_);
        for (auto& texture : textures_)
            texture->Destroy();
        KZGraphics_SetDevice(nullptr);
    }
    KZTEXTURE* Make(uint32_t format, uint32_t width, uint32_t height, uint32_t slices = 1, uint32_t depth = 1)
    {
        KZTEXTURE_PARAMETERS memory_only;
        memory_only.kind = KZTEXTURE_KIND_MEMORY;
        memory_only.ask_cpu_read_write = 1;  // keeps a CPU copy
        textures_.push_back(std::make_unique<KZTEXTURE>());
        KZTEXTURE* texture = textures_.back().get();
        EXPECT_EQ(KZTexture_Create(texture, format, width, height, depth, slices, 1, nullptr, 5,
                                   KZTEXTURE_ROLE_SAMPLED, &memory_only, 0x1234, 0, __LINE__),
                  1);
        EXPECT_NE(texture->memory, nullptr);
        if (texture->memory)
            std::memset(texture->memory, 0, size_t(texture->total_size));
        texture->state &= ~KZTEXTURE_STATE_DIRTY;
        return texture;
    }
    KZTEXTURE* Filled(uint32_t width, uint32_t height, uint32_t color)
    {
        KZTEXTURE* texture = Make(28, width, height);
        std::vector<uint32_t> texels(width * height, color);
        std::memcpy(texture->memory, texels.data(), texels.size() * 4);
        return texture;
    }
    uint32_t At(KZTEXTURE* texture, uint32_t x, uint32_t y)
    {
        uint32_t color;
        std::memcpy(&color, static_cast<uint8_t*>(texture->memory) + (y * texture->width + x) * 4, 4);
        return color;
    }
    std::unique_ptr<rhi::Device> device_;
    std::vector<std::unique_ptr<KZTEXTURE>> textures_;
    KZDDS_BLOCK_CONVERTER_SELECTOR installed_ = nullptr;
};

TEST_F(TextureTexels, AddingSaturates)
{
    KZTEXTURE* source = Filled(4, 4, Rgba(200, 200, 200, 200));
    KZTEXTURE* target = Filled(4, 4, Rgba(100, 100, 100, 100));
    target->CopyRegion(0, 0, 0, 0, 0, source, 0, 0, 0, 0, 0, 4, 4, 1, 2, 1.0f, 1, 0x8000, nullptr);
    EXPECT_EQ(At(target, 3, 3), Rgba(255, 255, 255, 255));
    EXPECT_NE(target->state & KZTEXTURE_STATE_DIRTY, 0u);
    KZTEXTURE* half = Filled(4, 4, Rgba(100, 100, 100, 100));
    half->CopyRegion(0, 0, 0, 0, 0, source, 0, 0, 0, 0, 0, 4, 4, 1, 2, 0.5f, 1, 0x8000, nullptr);
    EXPECT_EQ(At(half, 0, 0), Rgba(200, 200, 200, 200));
}

TEST_F(TextureTexels, AlphaTestCopiesFromHalfUp)
{
    KZTEXTURE* source = Make(28, 2, 1);
    const uint32_t texels[2] = {Rgba(1, 2, 3, 127), Rgba(4, 5, 6, 128)};
    std::memcpy(source->memory, texels, 8);
    KZTEXTURE* target = Filled(2, 1, Rgba(9, 9, 9, 9));
    target->CopyRegion(0, 0, 0, 0, 0, source, 0, 0, 0, 0, 0, 2, 1, 1, 3, 0.5f, 1, 0x8000, nullptr);
    EXPECT_EQ(At(target, 0, 0), Rgba(9, 9, 9, 9));
    EXPECT_EQ(At(target, 1, 0), texels[1]);
}

TEST_F(TextureTexels, AlphaBlendKeepsTheDestinationAlpha)
{
    KZTEXTURE* opaque = Filled(1, 1, Rgba(200, 100, 0, 255));
    KZTEXTURE* clear = Filled(1, 1, Rgba(200, 100, 0, 0));
    KZTEXTURE* a = Filled(1, 1, Rgba(0, 50, 250, 7));
    KZTEXTURE* b = Filled(1, 1, Rgba(0, 50, 250, 7));
    a->CopyRegion(0, 0, 0, 0, 0, opaque, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1.0f, 1, 0x8000, nullptr);
    b->CopyRegion(0, 0, 0, 0, 0, clear, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1.0f, 1, 0x8000, nullptr);
    EXPECT_EQ(At(a, 0, 0), Rgba(200, 100, 0, 7));
    const uint32_t kept = At(b, 0, 0);
    EXPECT_NEAR(int(kept & 0xFF), 0, 1);
    EXPECT_NEAR(int((kept >> 16) & 0xFF), 250, 1);
}

TEST_F(TextureTexels, VectorBlendsOnOtherFormats)
{
    KZTEXTURE* source = Filled(2, 2, Rgba(255, 255, 255, 255));
    KZTEXTURE* target = Make(2, 2, 2);  // four floats
    std::vector<float> values(16, 0.25f);
    std::memcpy(target->memory, values.data(), 64);
    target->CopyRegion(0, 0, 0, 0, 0, source, 0, 0, 0, 0, 0, 2, 2, 1, 2, 0.5f, 1, 0x8000, nullptr);
    float texel[4];
    target->ReadTexel(texel, 1, 1, 0, 0, 0);
    EXPECT_FLOAT_EQ(texel[0], 0.75f);
    EXPECT_FLOAT_EQ(texel[3], 0.75f);
}

TEST_F(TextureTexels, ReplaceConvertsBetweenFormats)
{
    KZTEXTURE* source = Filled(3, 3, Rgba(255, 51, 0, 255));
    KZTEXTURE* floats = Make(2, 3, 3);
    floats->CopyRegion(0, 0, 0, 0, 0, source, 0, 0, 0, 0, 0, 3, 3, 1, 0, 1.0f, 1, 0x8000, nullptr);
    float texel[4];
    floats->ReadTexel(texel, 2, 2, 0, 0, 0);
    EXPECT_EQ(texel[0], 1.0f);
    EXPECT_FLOAT_EQ(texel[1], 0.2f);
    KZTEXTURE* back = Make(28, 3, 3);
    back->CopyRegion(0, 0, 0, 0, 0, floats, 0, 0, 0, 0, 0, 3, 3, 1, 0, 1.0f, 1, 0x8000, nullptr);
    EXPECT_EQ(At(back, 1, 2), Rgba(255, 51, 0, 255));
}

TEST_F(TextureTexels, ReplaceCopiesSubRegionsThroughSmallBuffers)
{
    KZTEXTURE* source = Make(28, 8, 8);
    std::vector<uint32_t> texels(64);
    for (uint32_t i = 0; i < 64; ++i)
        texels[i] = i;
    std::memcpy(source->memory, texels.data(), 256);
    for (uint32_t format : {28u, 2u})
    {
        KZTEXTURE* target = Make(format, 8, 8);
        // 64 bytes hold only a few texels a tile: the region still arrives whole.
        std::vector<uint8_t> buffer(64);
        target->CopyRegion(0, 0, 1, 2, 0, source, 0, 0, 3, 1, 0, 5, 4, 1, 0, 1.0f, 1, uint32_t(buffer.size()),
                           buffer.data());
        uint32_t colors[64] = {};
        target->ReadColors(0, 0, 0, 0, 0, 8, 8, 1, colors, 32, 256);
        for (uint32_t y = 0; y < 8; ++y)
            for (uint32_t x = 0; x < 8; ++x)
            {
                const bool inside = x >= 1 && x < 6 && y >= 2 && y < 6;
                const uint32_t expected = inside ? texels[(y - 2 + 1) * 8 + (x - 1 + 3)] : 0u;
                ASSERT_EQ(colors[y * 8 + x] & 0xFFFFFF, expected & 0xFFFFFF) << format << " " << x << "," << y;
            }
    }
}

TEST_F(TextureTexels, RegionsAreCutToBothLevels)
{
    KZTEXTURE* source = Filled(4, 4, Rgba(1, 1, 1, 1));
    KZTEXTURE* target = Filled(2, 2, Rgba(0, 0, 0, 0));
    target->CopyRegion(0, 0, 1, 1, 0, source, 0, 0, 2, 2, 0, 100, 100, 9, 0, 1.0f, 1, 0, nullptr);
    EXPECT_EQ(At(target, 1, 1), Rgba(1, 1, 1, 1));
    EXPECT_EQ(At(target, 0, 0), 0u);
    target->CopyRegion(0, 0, 9, 9, 0, source, 0, 0, 0, 0, 0, 1, 1, 1, 0, 1.0f, 1, 0, nullptr);  // nothing inside
    target->CopyRegion(5, 3, 0, 0, 0, source, 0, 0, 0, 0, 0, 1, 1, 1, 2, 1.0f, 1, 0, nullptr);  // no such level
    EXPECT_EQ(At(target, 0, 0), 0u);
}

TEST_F(TextureTexels, SamplingAtTheEdge)
{
    KZTEXTURE* row = Make(28, 4, 1);
    const uint32_t texels[4] = {Rgba(0, 0, 0, 255), Rgba(100, 0, 0, 255), Rgba(200, 0, 0, 255),
                                Rgba(40, 0, 0, 255)};
    std::memcpy(row->memory, texels, 16);
    float v[4];
    row->Sample(v, 0.0f, 0.5f, 0.0f, 0, 0, false, false, false);
    EXPECT_EQ(v[0], 0.0f);
    row->Sample(v, 0.0f, 0.5f, 0.0f, 0, 0, true, false, false);
    EXPECT_FLOAT_EQ(v[0], 20 / 255.0f);  // half of texel 3, half of texel 0
    row->Sample(v, 0.375f, 0.5f, 0.0f, 0, 0, false, false, false);  // centre of texel 1
    EXPECT_FLOAT_EQ(v[0], 100 / 255.0f);
    row->Sample(v, 0.25f, 0.5f, 0.0f, 0, 7, false, false, false);  // mip clamped to the last level
    EXPECT_FLOAT_EQ(v[0], 50 / 255.0f);
}

TEST_F(TextureTexels, CubeFaces)
{
    const struct
    {
        float direction[3];
        uint32_t face;
        float u, v;
    } cases[] = {
        {{1, 1, 0}, 0, 0.5f, 0.0f},  {{1, 0, 0.5f}, 0, 0.25f, 0.5f}, {{-1, 0, 0.5f}, 1, 0.75f, 0.5f},
        {{0, 2, 1}, 2, 0.5f, 0.75f}, {{0.5f, -1, 0}, 3, 0.75f, 0.5f}, {{0, 0.5f, 1}, 4, 0.5f, 0.25f},
        {{0.5f, 0, -1}, 5, 0.25f, 0.5f}, {{0, 1, 1}, 2, 0.5f, 1.0f}, {{0, 0, 0}, 0, 0.5f, 0.5f},
    };
    for (const auto& c : cases)
    {
        float u = -1, v = -1;
        EXPECT_EQ(KZTexture_CubeFaceFromDirection(c.direction, &u, &v), c.face) << c.direction[0];
        EXPECT_FLOAT_EQ(u, c.u) << c.face;
        EXPECT_FLOAT_EQ(v, c.v) << c.face;
    }
    KZTEXTURE* cube = Make(28, 2, 2, 6);
    for (uint32_t face = 0; face < 6; ++face)
        for (uint32_t i = 0; i < 4; ++i)
        {
            const uint32_t color = Rgba(face * 40, 0, 0, 255);
            std::memcpy(static_cast<uint8_t*>(cube->memory) + (face * 4 + i) * 4, &color, 4);
        }
    const float minus_y[3] = {0, -3, 0};
    float texel[4];
    cube->SampleCube(texel, minus_y, 0);
    EXPECT_FLOAT_EQ(texel[0], 120 / 255.0f);
}

TEST_F(TextureTexels, RectanglesOfColoursAndVectors)
{
    KZTEXTURE* texture = Make(85, 4, 4);  // B5G6R5
    const uint32_t red[4] = {Rgba(255, 0, 0, 255), Rgba(255, 0, 0, 255), Rgba(255, 0, 0, 255), Rgba(255, 0, 0, 255)};
    texture->WriteColors(0, 0, 1, 1, 0, 2, 2, 1, red, 8, 16);
    EXPECT_NE(texture->state & KZTEXTURE_STATE_DIRTY, 0u);
    uint32_t colors[16] = {};
    texture->ReadColors(0, 0, 0, 0, 0, 4, 4, 1, colors, 16, 64);
    EXPECT_EQ(colors[5], Rgba(255, 0, 0, 255));
    EXPECT_EQ(colors[0], Rgba(0, 0, 0, 255));
    float vectors[2][4];
    texture->ReadVectors(0, 0, 2, 2, 0, 5, 1, 1, vectors, 32, 32);  // cut to the level
    EXPECT_EQ(vectors[0][0], 1.0f);
    const float green[4] = {0, 1, 0, 1};
    texture->WriteVectors(0, 0, 3, 3, 0, 9, 9, 9, green, 16, 16);
    texture->ReadColors(0, 0, 3, 3, 0, 1, 1, 1, colors, 4, 4);
    EXPECT_EQ(colors[0], Rgba(0, 255, 0, 255));
}

TEST_F(TextureTexels, BlockTexturesReadEdgesTexelByTexel)
{
    KZTEXTURE* texture = Make(71, 8, 8);
    uint8_t* blocks = static_cast<uint8_t*>(texture->memory);
    for (uint32_t j = 0; j < 2; ++j)
        for (uint32_t i = 0; i < 2; ++i)
        {
            blocks[(j * 2 + i) * 8] = uint8_t(4 * i);
            blocks[(j * 2 + i) * 8 + 1] = uint8_t(4 * j);
        }
    uint32_t colors[9] = {};
    texture->ReadColors(0, 0, 1, 1, 0, 3, 3, 1, colors, 12, 36);
    EXPECT_EQ(colors[0], Rgba(0, 0, 1, 1));
    EXPECT_EQ(colors[8], Rgba(0, 0, 3, 3));
    uint32_t across[12] = {};
    STUB_BLOCK_CONVERTER::decodes = 0;
    texture->ReadColors(0, 0, 3, 4, 0, 6, 2, 1, across, 24, 48);  // cut to the level's right edge
    EXPECT_EQ(across[0], Rgba(0, 4, 3, 0));
    EXPECT_EQ(across[1], Rgba(4, 4, 0, 0));
    EXPECT_EQ(across[6 + 1], Rgba(4, 4, 0, 1));
    uint32_t whole[64] = {};
    STUB_BLOCK_CONVERTER::decodes = 0;
    texture->ReadColors(0, 0, 0, 0, 0, 8, 8, 1, whole, 32, 256);
    EXPECT_EQ(STUB_BLOCK_CONVERTER::decodes, 1);  // aligned: one pass
    EXPECT_EQ(whole[6 * 8 + 5], Rgba(4, 4, 1, 2));
    float texel[4];
    texture->ReadTexel(texel, 5, 6, 0, 0, 0);
    EXPECT_FLOAT_EQ(texel[2], 1 / 255.0f);
    // Writes to block formats do nothing.
    const std::vector<uint8_t> before(blocks, blocks + 32);
    texture->WriteColors(0, 0, 0, 0, 0, 8, 8, 1, whole, 32, 256);
    EXPECT_EQ(std::vector<uint8_t>(blocks, blocks + 32), before);
}

TEST_F(TextureTexels, BoxCopies)
{
    KZTEXTURE* texture = Make(28, 4, 4);
    const uint32_t box[4] = {1, 2, 3, 4};
    texture->WriteBoxSynced(0, 0, 2, 1, 0, 2, 2, 1, box, 0, 8, 16);
    EXPECT_EQ(At(texture, 2, 1), 1u);
    EXPECT_EQ(At(texture, 3, 2), 4u);
    EXPECT_NE(texture->state & KZTEXTURE_STATE_DIRTY, 0u);
    uint32_t out[3] = {};
    texture->ReadBoxSynced(0, 0, 2, 2, 0, 2, 1, 1, out, 32, 8, 8);  // 4 bytes in
    EXPECT_EQ(out[1], 3u);
    EXPECT_EQ(out[2], 4u);
    texture->ReadBox(0, 0, 3, 0, 0, 2, 1, 1, out, 0, 8, 8);  // past the level: nothing
    EXPECT_EQ(out[0], 0u);
    EXPECT_EQ(KZTexture_GetTexelAddress(texture, 3, 2, 0, 0, 0), static_cast<uint8_t*>(texture->memory) + 44);
    EXPECT_EQ(KZTexture_GetTexelAddress(texture, 4, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(KZTexture_GetTexelAddress(texture, 0, 0, 0, 1, 0), nullptr);
    KZTEXTURE* blocks = Make(71, 8, 8);
    EXPECT_EQ(KZTexture_GetTexelAddress(blocks, 5, 6, 0, 0, 0), static_cast<uint8_t*>(blocks->memory) + 24);
}

}  // namespace
