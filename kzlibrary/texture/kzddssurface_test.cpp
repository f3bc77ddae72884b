#include "kzlibrary/texture/kzddssurface.h"
#include "kzlibrary/texture/kzddssurface_test_helpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <vector>

#include "kzlibrary/texture/kzdds.h"
#include "kzlibrary/texture/kztexelformat.h"

namespace {

class Surface : public ::testing::Test {
protected:
    void SetUp() override { installed_ = KZDDS_SetBlockConverterSelector(SelectStubBlockConverter); }
    void TearDown() override { KZDDS_SetBlockConverterSelector(installed_); }
    KZDDS_BLOCK_CONVERTER_SELECTOR installed_ = nullptr;

    // An 8×8 BC1 image whose block (i, j) starts with the bytes 4i, 4j.
    std::vector<uint8_t> BlockImage()
    {
        std::vector<uint8_t> blocks(4 * 8, 0);
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i)
            {
                blocks[(j * 2 + i) * 8] = static_cast<uint8_t>(4 * i);
                blocks[(j * 2 + i) * 8 + 1] = static_cast<uint8_t>(4 * j);
            }
        return blocks;
    }
};

TEST_F(Surface, InitLaysOutRowsAndBlocks)
{
    KZDDS_SURFACE s;
    ASSERT_EQ(KZDDS_Surface_Init(&s, 71, 6, 6, 1, nullptr, 0), 1);
    EXPECT_EQ(s.bits_per_element, 64);
    EXPECT_EQ(s.block_width_shift, 2);
    EXPECT_EQ(s.row_pitch, 16u);
    EXPECT_EQ(s.slice_pitch, 32u);
    EXPECT_EQ(s.legacy_code, KZTexelFormat_FourCC('D', 'X', 'T', '1'));
    ASSERT_EQ(KZDDS_Surface_Init(&s, 85, 3, 2, 1, nullptr, 0), 1);
    EXPECT_EQ(s.row_pitch, 6u);
    EXPECT_EQ(s.slice_pitch, 12u);
    EXPECT_EQ(KZDDS_Surface_Init(&s, 0, 1, 1, 1, nullptr, 0), 0);
    EXPECT_EQ(KZDDS_Surface_Init(&s, 500, 1, 1, 1, nullptr, 0), 0);
    EXPECT_EQ(KZDDS_Surface_Init(&s, 28, -1, 1, 1, nullptr, 0), 0);

    ASSERT_EQ(KZDDS_Surface_InitByCode(&s, KZTexelFormat_FourCC('8', '5', '6', '5'), 2, 2, 1, nullptr, 0), 1);
    EXPECT_EQ(s.format, 0u);
    ASSERT_NE(s.GetPixelFormat(), nullptr);
    EXPECT_EQ(s.GetPixelFormat()->ClassIdOf(), KZDDS_BYTE_FORMAT_U8X4::ClassId);
    ASSERT_EQ(KZDDS_Surface_InitByCode(&s, 32, 2, 2, 1, nullptr, 0), 1);
    EXPECT_EQ(s.format, 28u);
}

TEST_F(Surface, BlockTexelDecodesItsBlock)
{
    std::vector<uint8_t> blocks = BlockImage();
    KZDDS_SURFACE s;
    ASSERT_EQ(KZDDS_Surface_Init(&s, 71, 8, 8, 1, blocks.data(), 0), 1);
    STUB_BLOCK_CONVERTER::decodes = 0;
    EXPECT_EQ(s.ReadColor(5, 6, 0), Rgba(4, 4, 1, 2));
    EXPECT_EQ(STUB_BLOCK_CONVERTER::decodes, 1);
    EXPECT_EQ(s.ReadColor(2, 1, 0), Rgba(0, 0, 2, 1));
    EXPECT_EQ(s.ReadColor(40, -3, 7), Rgba(4, 0, 3, 0));  // clamped to the image
    float v[4];
    s.ReadVector(v, 5, 6, 0);
    EXPECT_FLOAT_EQ(v[2], 1 / 255.0f);

    // A copy of the surface finds its own converter.
    KZDDS_SURFACE copy = s;
    EXPECT_EQ(copy.ReadColor(5, 6, 0), Rgba(4, 4, 1, 2));
    EXPECT_NE(copy.converter, s.converter);
}

TEST_F(Surface, RefusedBlockConverterLeavesNoConverter)
{
    std::vector<uint8_t> blocks = BlockImage();
    KZDDS_SURFACE s;
    ASSERT_EQ(KZDDS_Surface_Init(&s, 71, 8, 8, 1, blocks.data(), 5u << KZDDS_REQUEST_CONVERTER_SHIFT), 1);
    EXPECT_EQ(s.ReadColor(5, 6, 0), 0xFF000000u);
    EXPECT_EQ(s.converter, nullptr);
    uint32_t texels[64];
    EXPECT_EQ(s.ReadColors(texels, 32, 256, false), 0);

    // A refused format number is tried again as the one its legacy code names.
    ASSERT_EQ(KZDDS_Surface_Init(&s, 70, 8, 8, 1, blocks.data(), 0), 1);
    EXPECT_EQ(s.ReadColor(5, 6, 0), Rgba(4, 4, 1, 2));

    KZDDS_SetBlockConverterSelector(nullptr);
    ASSERT_EQ(KZDDS_Surface_Init(&s, 71, 8, 8, 1, blocks.data(), 0), 1);
    EXPECT_EQ(s.ReadColor(5, 6, 0), 0xFF000000u);
}

class SampledRow : public Surface {
protected:
    void Make(uint32_t flags)
    {
        const uint32_t reds[4] = {0, 100, 200, 40};
        for (int i = 0; i < 4; ++i)
            texels[i] = Rgba(reds[i], 0, 0, 255);
        ASSERT_EQ(KZDDS_Surface_Init(&s, 28, 4, 1, 1, texels, flags), 1);
    }
    uint32_t texels[4];
    KZDDS_SURFACE s;
};

TEST_F(SampledRow, LeftOfTheEdgeClampsOrWraps)
{
    Make(0);
    EXPECT_EQ(s.Sample(-0.3f, 0, 0), Rgba(0, 0, 0, 255));
    Make(KZDDS_REQUEST_WRAP_X);
    // Fraction 180 of the way from the last column (40) to the first (0).
    EXPECT_EQ(s.Sample(-0.3f, 0, 0), Rgba(11, 0, 0, 255));
}

TEST_F(SampledRow, WholeCoordinatesReadTheTexel)
{
    Make(0);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(s.Sample(static_cast<float>(x), 0, 0), texels[x]) << x;
    EXPECT_EQ(s.Sample(0.5f, 0, 0), Rgba(50, 0, 0, 255));
    EXPECT_EQ(s.Sample(3.7f, 0, 0), texels[3]);  // clamped at the right edge
    EXPECT_EQ(s.Sample(1e30f, -1e30f, 0), texels[3]);
}

TEST_F(Surface, SampleBlendsSlices)
{
    uint32_t texels[2] = {Rgba(0, 0, 0, 0), Rgba(200, 0, 0, 100)};
    KZDDS_SURFACE s;
    ASSERT_EQ(KZDDS_Surface_Init(&s, 28, 1, 1, 2, texels, 0), 1);
    EXPECT_EQ(s.Sample(0, 0, 0.5f), Rgba(100, 0, 0, 50));
    EXPECT_EQ(s.Sample(0, 0, 1.0f), texels[1]);
}

TEST_F(Surface, SetBoxNarrowsWithinTheSurface)
{
    uint32_t texels[16];
    for (uint32_t i = 0; i < 16; ++i)
        texels[i] = i;
    KZDDS_SURFACE s;
    ASSERT_EQ(KZDDS_Surface_Init(&s, 28, 4, 4, 1, texels, 0), 1);
    s.SetBox(10, 2, 1, 1, 2, 0);
    EXPECT_EQ(s.width, 3);
    EXPECT_EQ(s.height, 2);
    EXPECT_EQ(s.ReadColor(0, 0, 0), 9u);
    s.SetBox(5, 5, 5, 9, 9, 9);  // the start is clamped into the surface
    EXPECT_EQ(s.width, 1);
    EXPECT_EQ(s.height, 1);
    EXPECT_EQ(s.ReadColor(0, 0, 0), 15u);
}

TEST_F(Surface, ConvertFromCopiesTheCommonRows)
{
    uint32_t target[8];
    const uint32_t source[4] = {1, 2, 3, 4};
    std::fill(std::begin(target), std::end(target), 0xEEEEEEEEu);
    KZDDS_SURFACE to, from;
    ASSERT_EQ(KZDDS_Surface_Init(&to, 28, 2, 4, 1, target, 0), 1);
    ASSERT_EQ(KZDDS_Surface_Init(&from, 28, 2, 2, 1, const_cast<uint32_t*>(source), 0), 1);
    ASSERT_EQ(to.ConvertFrom(from), 1);
    EXPECT_EQ(target[0], 1u);
    EXPECT_EQ(target[3], 4u);
    EXPECT_EQ(target[4], 0xEEEEEEEEu);
    EXPECT_EQ(target[7], 0xEEEEEEEEu);
    EXPECT_EQ(to.height, 4);  // the caller's surface keeps its size
}

TEST_F(Surface, ConvertFromChangesFormats)
{
    const uint32_t source[2] = {Rgba(255, 0, 51, 255), Rgba(0, 255, 0, 0)};
    float target[8] = {};
    KZDDS_SURFACE to, from;
    ASSERT_EQ(KZDDS_Surface_Init(&to, 2, 2, 1, 1, target, 0), 1);
    ASSERT_EQ(KZDDS_Surface_Init(&from, 28, 2, 1, 1, const_cast<uint32_t*>(source), 0), 1);
    ASSERT_EQ(to.ConvertFrom(from), 1);
    EXPECT_EQ(target[0], 1.0f);
    EXPECT_FLOAT_EQ(target[2], 0.2f);
    EXPECT_EQ(target[5], 1.0f);
    EXPECT_EQ(target[7], 0.0f);
}

TEST_F(Surface, BlockSourcesDecodeDirectlyOrThroughFloats)
{
    std::vector<uint8_t> blocks = BlockImage();
    KZDDS_SURFACE from;
    ASSERT_EQ(KZDDS_Surface_Init(&from, 71, 6, 6, 1, blocks.data(), 0), 1);
    from.row_pitch = 16;  // the 8×8 image viewed as 6×6
    uint32_t direct[36] = {}, dithered[36] = {};
    KZDDS_SURFACE a, b;
    ASSERT_EQ(KZDDS_Surface_Init(&a, 28, 6, 6, 1, direct, 0), 1);
    ASSERT_EQ(KZDDS_Surface_Init(&b, 28, 6, 6, 1, dithered, KZDDS_REQUEST_DITHER), 1);
    ASSERT_EQ(a.ConvertFrom(from), 1);
    ASSERT_EQ(b.ConvertFrom(from), 1);
    EXPECT_EQ(direct[6 * 5 + 5], Rgba(4, 4, 1, 1));
    EXPECT_EQ(std::memcmp(direct, dithered, sizeof(direct)), 0);
}

TEST_F(Surface, DitheringSpreadsTheRoundingError)
{
    // Red 133 lies between two 5-bit levels (131.6 and 139.8 of 255).
    std::vector<uint32_t> source(64, Rgba(133, 0, 0, 255));
    std::vector<uint16_t> plain(64), dithered(64);
    KZDDS_SURFACE from, a, b;
    ASSERT_EQ(KZDDS_Surface_Init(&from, 28, 8, 8, 1, source.data(), 0), 1);
    ASSERT_EQ(KZDDS_Surface_Init(&a, 85, 8, 8, 1, plain.data(), 0), 1);
    ASSERT_EQ(KZDDS_Surface_Init(&b, 85, 8, 8, 1, dithered.data(), KZDDS_REQUEST_DITHER), 1);
    ASSERT_EQ(a.ConvertFrom(from), 1);
    ASSERT_EQ(b.ConvertFrom(from), 1);
    double plain_sum = 0, dithered_sum = 0;
    for (int i = 0; i < 64; ++i)
    {
        EXPECT_EQ(plain[i], plain[0]);  // one level everywhere
        plain_sum += a.ReadColor(i % 8, i / 8, 0) & 0xFF;
        dithered_sum += b.ReadColor(i % 8, i / 8, 0) & 0xFF;
    }
    EXPECT_NEAR(dithered_sum / 64, 133.0, 1.0);
    EXPECT_GT(std::abs(plain_sum / 64 - 133.0), std::abs(dithered_sum / 64 - 133.0));
}

TEST_F(Surface, DitheringOneTexelWideImages)
{
    // The edge texel stands in for both missing neighbours.
    const uint32_t source[3] = {Rgba(133, 0, 0, 255), Rgba(133, 0, 0, 255), Rgba(133, 0, 0, 255)};
    uint16_t column[3] = {};
    KZDDS_SURFACE from, to;
    ASSERT_EQ(KZDDS_Surface_Init(&from, 28, 1, 3, 1, const_cast<uint32_t*>(source), 0), 1);
    ASSERT_EQ(KZDDS_Surface_Init(&to, 85, 1, 3, 1, column, KZDDS_REQUEST_DITHER), 1);
    ASSERT_EQ(to.ConvertFrom(from), 1);
    for (int y = 0; y < 3; ++y)
        EXPECT_NEAR(int(to.ReadColor(0, y, 0) & 0xFF), 135, 5) << y;
}

TEST_F(Surface, LegacyDescriptionsGiveTheirOwnFormat)
{
    const KZDDS_PIXELFORMAT grey = {32, 0x20000, 0, 8, 0xFF, 0, 0, 0};
    uint8_t texels[2] = {10, 20};
    KZDDS_SURFACE s;
    s.legacy_description = &grey;
    s.bits_per_element = 8;
    s.width = 2;
    s.height = s.depth = 1;
    s.row_pitch = s.slice_pitch = 2;
    s.data = texels;
    EXPECT_EQ(s.ReadColor(1, 0, 0), Rgba(20, 20, 20, 255));
    KZDDS_SURFACE copy = s;
    EXPECT_EQ(copy.pixel_format, &copy.bit_format);
    EXPECT_EQ(copy.ReadColor(0, 0, 0), Rgba(10, 10, 10, 255));
}

TEST_F(Surface, MissingFormatsConvertNothing)
{
    uint32_t target = 7;
    const uint32_t source = 1;
    KZDDS_SURFACE to, from;
    ASSERT_EQ(KZDDS_Surface_Init(&to, 28, 1, 1, 1, &target, 0), 1);
    ASSERT_EQ(KZDDS_Surface_Init(&from, 103, 1, 1, 1, const_cast<uint32_t*>(&source), 0), 1);  // video format
    EXPECT_EQ(to.ConvertFrom(from), 0);
    EXPECT_EQ(target, 7u);
    EXPECT_EQ(to.Encode(&source, nullptr, 4, 4), 0);
}

}  // namespace
