// Surfaces of block-compressed formats through the block-compression
// module's codecs (present once that module is part of the build).
#if __has_include("kzlibrary/texture/kzblockcompress.h")

#include <gtest/gtest.h>

#include <vector>

#include "kzlibrary/texture/kzddssurface.h"

namespace {

// Two colours per block row, so that BC1 keeps every texel exactly.
std::vector<uint32_t> TwoColourImage()
{
    std::vector<uint32_t> texels(64);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            texels[y * 8 + x] = (x < 4 ? 0xFF0000FFu : 0xFF00FF00u) ^ (y >= 4 ? 0x00FF0000u : 0u);
    return texels;
}

TEST(BlockSurface, Bc1RoundTripAndSingleTexels)
{
    std::vector<uint32_t> texels = TwoColourImage();
    std::vector<uint8_t> blocks(32);
    KZDDS_SURFACE bc, rgba;
    ASSERT_EQ(KZDDS_Surface_Init(&bc, 71, 8, 8, 1, blocks.data(), 0), 1);
    ASSERT_EQ(KZDDS_Surface_Init(&rgba, 28, 8, 8, 1, texels.data(), 0), 1);
    ASSERT_EQ(bc.ConvertFrom(rgba), 1);
    EXPECT_EQ(bc.ReadColor(5, 6, 0), texels[6 * 8 + 5]);
    EXPECT_EQ(bc.ReadColor(1, 1, 0), texels[9]);
    std::vector<uint32_t> back(64);
    KZDDS_SURFACE out;
    ASSERT_EQ(KZDDS_Surface_Init(&out, 28, 8, 8, 1, back.data(), 0), 1);
    ASSERT_EQ(out.ConvertFrom(bc), 1);
    EXPECT_EQ(back, texels);
}

TEST(BlockSurface, RefusedChoiceLeavesNoConverter)
{
    std::vector<uint8_t> blocks(32);
    KZDDS_SURFACE bc;
    ASSERT_EQ(KZDDS_Surface_Init(&bc, 71, 8, 8, 1, blocks.data(), 5u << KZDDS_REQUEST_CONVERTER_SHIFT), 1);
    EXPECT_EQ(bc.ReadColor(0, 0, 0), 0xFF000000u);
    EXPECT_EQ(bc.converter, nullptr);
}

}  // namespace

#endif
