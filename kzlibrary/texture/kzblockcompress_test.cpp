#include "kzlibrary/texture/kzblockcompress.h"

#include <gtest/gtest.h>
#include <squish.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "kzlibrary/texture/kzdxtrealtime.h"

namespace {

uint32_t Rgba(int r, int g, int b, int a = 255) {
    return uint32_t(r & 0xFF) | uint32_t(g & 0xFF) << 8 | uint32_t(b & 0xFF) << 16 | uint32_t(a & 0xFF) << 24;
}
int Channel(uint32_t color, int c) { return int((color >> (8 * c)) & 0xFF); }

uint32_t Request(uint32_t codec, uint32_t quality = 0, uint32_t flags = 0) {
    return KZBlockCompress_RequestFlags(flags, codec, quality);
}

// --- Selection -------------------------------------------------------------

struct SELECT_CASE {
    uint32_t format;
    uint32_t request;
    int chosen;
    uint8_t kind, bytes, codec;
};

TEST(KZBlockCompressSelect, KindsBytesAndCodecs) {
    const SELECT_CASE cases[] = {
        {71, 0, 1, KZBC_KIND_BC1, 8, KZBC_CODEC_ATI},
        {74, 0, 1, KZBC_KIND_BC2, 16, KZBC_CODEC_ATI},
        {77, 0, 1, KZBC_KIND_BC3, 16, KZBC_CODEC_ATI},
        {80, 0, 1, KZBC_KIND_BC4_UNORM, 8, KZBC_CODEC_ATI},
        {81, 0, 1, KZBC_KIND_BC4_SNORM, 8, KZBC_CODEC_D3DX},
        {83, 0, 1, KZBC_KIND_BC5_UNORM, 16, KZBC_CODEC_ATI},
        {84, 0, 1, KZBC_KIND_BC5_SNORM, 16, KZBC_CODEC_D3DX},
        {95, 0, 1, KZBC_KIND_BC6H_UF16, 16, KZBC_CODEC_GPU},
        {96, 0, 1, KZBC_KIND_BC6H_SF16, 16, KZBC_CODEC_GPU},
        {98, 0, 1, KZBC_KIND_BC7, 16, KZBC_CODEC_GPU},
        {71, Request(KZBC_CODEC_SQUISH), 1, KZBC_KIND_BC1, 8, KZBC_CODEC_SQUISH},
        {80, Request(KZBC_CODEC_REALTIME), 1, KZBC_KIND_BC4_UNORM, 8, KZBC_CODEC_REALTIME},
        {98, Request(KZBC_CODEC_D3DX), 1, KZBC_KIND_BC7, 16, KZBC_CODEC_D3DX},
        // Refusals: the GPU compressor takes BC6H and BC7 only, libsquish
        // BC1-BC3, the real-time encoder no signed kinds; unknown choices,
        // typeless, sRGB and plain formats.
        {71, Request(KZBC_CODEC_GPU), 0, 0, 0, 0},
        {80, Request(KZBC_CODEC_SQUISH), 0, 0, 0, 0},
        {81, Request(KZBC_CODEC_REALTIME), 0, 0, 0, 0},
        {81, Request(KZBC_CODEC_ATI), 0, 0, 0, 0},
        {98, Request(KZBC_CODEC_ATI), 0, 0, 0, 0},
        {71, Request(6), 0, 0, 0, 0},
        {71, Request(15), 0, 0, 0, 0},
        {70, 0, 0, 0, 0, 0},
        {72, 0, 0, 0, 0, 0},
        {28, 0, 0, 0, 0, 0},
        {0xFFFFFFFF, 0, 0, 0, 0, 0},
    };
    for (const SELECT_CASE& test : cases) {
        KZBC_SELECTION selection;
        EXPECT_EQ(KZBlockCompress_Select(test.format, test.request, &selection), test.chosen)
            << test.format << " " << std::hex << test.request;
        if (!test.chosen) continue;
        EXPECT_EQ(selection.kind, test.kind) << test.format;
        EXPECT_EQ(selection.bytes_per_block, test.bytes) << test.format;
        EXPECT_EQ(selection.codec, test.codec) << test.format;
        EXPECT_EQ(selection.request_flags, test.request);
    }
    EXPECT_EQ(KZBlockCompress_Select(71, 0, nullptr), 0);
}

TEST(KZBlockCompressSelect, LibsquishAndCpuCodecFlags) {
    KZBC_SELECTION selection;
    ASSERT_TRUE(KZBlockCompress_Select(71, 0, &selection));
    EXPECT_EQ(selection.squish_flags, KZBC_SQUISH_UNIFORM | KZBC_SQUISH_DXT1);
    EXPECT_EQ(selection.d3dx_flags, KZBC_D3DX_UNIFORM);
    ASSERT_TRUE(KZBlockCompress_Select(77, Request(0, 2, KZBC_REQUEST_PERCEPTUAL | KZBC_REQUEST_DITHER), &selection));
    EXPECT_EQ(selection.squish_flags, 0x10 | 0x20 | 0x4);
    EXPECT_EQ(selection.d3dx_flags, KZBC_D3DX_DITHER);
    ASSERT_TRUE(KZBlockCompress_Select(74, Request(0, 1), &selection));
    EXPECT_EQ(selection.squish_flags, 0x40 | 0x2);
    ASSERT_TRUE(KZBlockCompress_Select(80, 0, &selection));
    EXPECT_EQ(selection.squish_flags, 0x40);
}

TEST(KZBlockCompressSelect, DitheredDefaultCodecStagesThroughQuantisedSurface) {
    const uint32_t k8565 = '8' | '5' << 8 | '6' << 16 | '5' << 24, k4565 = '4' | '5' << 8 | '6' << 16 | '5' << 24;
    KZBC_SELECTION selection;
    ASSERT_TRUE(KZBlockCompress_Select(77, KZBC_REQUEST_DITHER, &selection));
    EXPECT_EQ(KZBlockCompress_AtiStagingFourCC(selection), k8565);
    ASSERT_TRUE(KZBlockCompress_Select(74, KZBC_REQUEST_DITHER, &selection));
    EXPECT_EQ(KZBlockCompress_AtiStagingFourCC(selection), k4565);
    ASSERT_TRUE(KZBlockCompress_Select(71, KZBC_REQUEST_DITHER, &selection));
    EXPECT_EQ(KZBlockCompress_AtiStagingFourCC(selection), k8565);
    ASSERT_TRUE(KZBlockCompress_Select(77, 0, &selection));
    EXPECT_EQ(KZBlockCompress_AtiStagingFourCC(selection), 0u);
    ASSERT_TRUE(KZBlockCompress_Select(80, KZBC_REQUEST_DITHER, &selection));
    EXPECT_EQ(KZBlockCompress_AtiStagingFourCC(selection), 0u);
}

TEST(KZBlockCompressSelect, ValidMaskCoversValidColumnsOfValidRows) {
    EXPECT_EQ(KZBlockCompress_ValidMask(2, 4), 0x3333u);
    EXPECT_EQ(KZBlockCompress_ValidMask(4, 4), 0xFFFFu);
    EXPECT_EQ(KZBlockCompress_ValidMask(9, 1), 0x000Fu);
    EXPECT_EQ(KZBlockCompress_ValidMask(1, 3), 0x0111u);
}

// --- Images ----------------------------------------------------------------

struct IMAGE {
    int32_t width, height;
    std::vector<uint32_t> texels;
    uint32_t& At(int32_t x, int32_t y) { return texels[size_t(y) * size_t(width) + size_t(x)]; }
    KZBC_TEXELS View() {
        return {&KZBC_RGBA8_TEXELS, texels.data(), 4 * uint64_t(width), 4 * uint64_t(width) * uint64_t(height)};
    }
};

IMAGE Gradient(int32_t width, int32_t height) {
    IMAGE image{width, height, std::vector<uint32_t>(size_t(width) * size_t(height))};
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            image.At(x, y) = Rgba(40 + 4 * x + 2 * y, 60 + 3 * x + 3 * y, 200 - 2 * x - y, 255 - 3 * x - 5 * y);
    return image;
}

struct BLOCKS {
    KZBC_SURFACE surface;
    std::vector<uint8_t> bytes;
};

BLOCKS BlocksFor(const KZBC_SELECTION& selection, int32_t width, int32_t height, size_t guard = 0) {
    BLOCKS blocks;
    const uint64_t row = uint64_t((width + 3) / 4) * selection.bytes_per_block;
    blocks.bytes.assign(row * uint64_t((height + 3) / 4) + guard, 0xCD);
    blocks.surface = {width, height, 1, row, row * uint64_t((height + 3) / 4), blocks.bytes.data()};
    return blocks;
}

double RmsError(IMAGE& a, IMAGE& b, int channels) {
    double sum = 0;
    for (size_t i = 0; i < a.texels.size(); ++i)
        for (int c = 0; c < channels; ++c) {
            const double d = Channel(a.texels[i], c) - Channel(b.texels[i], c);
            sum += d * d;
        }
    return std::sqrt(sum / double(a.texels.size() * size_t(channels)));
}

TEST(KZBlockCompress, SixBySixImageCompressesFourBlocksRepeatingTheLastColumnAndRow) {
    IMAGE image{6, 6, std::vector<uint32_t>(36)};
    for (int i = 0; i < 36; ++i) image.texels[size_t(i)] = Rgba(i * 7, 255 - i * 5, i * 3, 255);
    KZBC_SELECTION selection;
    ASSERT_TRUE(KZBlockCompress_Select(71, Request(KZBC_CODEC_REALTIME), &selection));
    BLOCKS blocks = BlocksFor(selection, 6, 6, 8);
    ASSERT_EQ(KZBlockCompress_Encode(selection, blocks.surface, image.View()), 1);
    EXPECT_EQ(blocks.bytes[32], 0xCD) << "a fifth block was written";
    // The corner block holds texels (4..5, 4..5) with column 5 and row 5
    // repeated.
    uint32_t corner[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) corner[4 * r + c] = image.At(c < 2 ? 4 + c : 5, r < 2 ? 4 + r : 5);
    uint8_t expected[8];
    KZRealtimeDXT_EncodeBC1(expected, corner);
    EXPECT_EQ(std::memcmp(blocks.bytes.data() + 24, expected, 8), 0);
}

TEST(KZBlockCompress, LibsquishEdgeBlockIsCompressedWithItsValidityMask) {
    IMAGE image = Gradient(6, 4);
    KZBC_SELECTION selection;
    ASSERT_TRUE(KZBlockCompress_Select(71, Request(KZBC_CODEC_SQUISH), &selection));
    BLOCKS blocks = BlocksFor(selection, 6, 4);
    ASSERT_EQ(KZBlockCompress_Encode(selection, blocks.surface, image.View()), 1);
    uint8_t rgba[64];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 4; ++k) rgba[16 * r + 4 * c + k] = uint8_t(Channel(image.At(c < 2 ? 4 + c : 5, r), k));
    uint8_t expected[8];
    squish::CompressMasked(rgba, 0x3333, expected, squish::kDxt1 | squish::kColourClusterFit);
    EXPECT_EQ(std::memcmp(blocks.bytes.data() + 8, expected, 8), 0);
}

TEST(KZBlockCompress, DecodeWritesOnlyTheValidTexelsOfEdgeBlocks) {
    IMAGE image = Gradient(6, 5);
    KZBC_SELECTION selection;
    ASSERT_TRUE(KZBlockCompress_Select(77, Request(KZBC_CODEC_REALTIME), &selection));
    BLOCKS blocks = BlocksFor(selection, 6, 5);
    ASSERT_EQ(KZBlockCompress_Encode(selection, blocks.surface, image.View()), 1);
    // Destination rows of 8 texels: columns 6 and 7 and row 5 must stay.
    std::vector<uint32_t> out(8 * 6, 0x12345678u);
    KZBC_TEXELS destination = {&KZBC_RGBA8_TEXELS, out.data(), 32, 32 * 6};
    ASSERT_EQ(KZBlockCompress_Decode(selection, blocks.surface, destination), 1);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool valid = x < 6 && y < 5;
            if (valid)
                EXPECT_LE(std::abs(Channel(out[size_t(y * 8 + x)], 0) - Channel(image.At(x, y), 0)), 24) << x << y;
            else
                EXPECT_EQ(out[size_t(y * 8 + x)], 0x12345678u) << x << "," << y;
        }
}

TEST(KZBlockCompress, MissingTexelAccessOrDataWritesNothing) {
    KZBC_SELECTION selection;
    ASSERT_TRUE(KZBlockCompress_Select(71, 0, &selection));
    IMAGE image = Gradient(4, 4);
    BLOCKS blocks = BlocksFor(selection, 4, 4);
    KZBC_TEXELS no_access = image.View();
    no_access.access = nullptr;
    EXPECT_EQ(KZBlockCompress_Encode(selection, blocks.surface, no_access), 0);
    EXPECT_EQ(KZBlockCompress_Decode(selection, blocks.surface, no_access), 0);
    const KZBC_TEXEL_ACCESS colours_only = {nullptr, KZBC_RGBA8_TEXELS.read_color, nullptr, nullptr, nullptr};
    KZBC_TEXELS read_only = image.View();
    read_only.access = &colours_only;
    EXPECT_EQ(KZBlockCompress_Decode(selection, blocks.surface, read_only), 0);
    KZBC_SURFACE empty = blocks.surface;
    empty.width = 0;
    EXPECT_EQ(KZBlockCompress_Encode(selection, empty, image.View()), 0);
    empty = blocks.surface;
    empty.data = nullptr;
    EXPECT_EQ(KZBlockCompress_Encode(selection, empty, image.View()), 0);
    EXPECT_EQ(KZBlockCompress_Encode(KZBC_SELECTION{}, blocks.surface, image.View()), 0);
    for (uint8_t byte : blocks.bytes) EXPECT_EQ(byte, 0xCD);
}

struct CODEC_CASE {
    const char* name;
    uint32_t format;
    uint32_t request;
    int channels;
    double rms;
};

class KZBlockCompressRoundTrip : public ::testing::TestWithParam<CODEC_CASE> {};

TEST_P(KZBlockCompressRoundTrip, GradientSurvivesWithinBound) {
    const CODEC_CASE& test = GetParam();
    KZBC_SELECTION selection;
    ASSERT_TRUE(KZBlockCompress_Select(test.format, test.request, &selection));
    IMAGE image = Gradient(18, 10);
    BLOCKS blocks = BlocksFor(selection, 18, 10);
    KZBC_TEXELS source = image.View();
    ASSERT_EQ(KZBlockCompress_Encode(selection, blocks.surface, source), 1);
    IMAGE decoded{18, 10, std::vector<uint32_t>(180)};
    ASSERT_EQ(KZBlockCompress_Decode(selection, blocks.surface, decoded.View()), 1);
    EXPECT_LT(RmsError(image, decoded, test.channels), test.rms);
}

INSTANTIATE_TEST_SUITE_P(
    Codecs, KZBlockCompressRoundTrip,
    ::testing::Values(CODEC_CASE{"SquishBC1", 71, Request(KZBC_CODEC_SQUISH), 3, 5},
                      CODEC_CASE{"SquishBC2RangeFit", 74, Request(KZBC_CODEC_SQUISH, 2), 4, 5},
                      CODEC_CASE{"SquishBC3Perceptual", 77, Request(KZBC_CODEC_SQUISH, 0, KZBC_REQUEST_PERCEPTUAL), 4, 5},
                      CODEC_CASE{"RealtimeBC1", 71, Request(KZBC_CODEC_REALTIME), 3, 5},
                      CODEC_CASE{"RealtimeBC3Pair", 77, Request(KZBC_CODEC_REALTIME, 1), 4, 5},
                      CODEC_CASE{"RealtimeBC4", 80, Request(KZBC_CODEC_REALTIME), 1, 2},
                      CODEC_CASE{"RealtimeBC5", 83, Request(KZBC_CODEC_REALTIME), 2, 2},
                      CODEC_CASE{"DefaultBC1", 71, 0, 3, 5},
                      CODEC_CASE{"DefaultBC3Dithered", 77, KZBC_REQUEST_DITHER, 4, 5},
                      CODEC_CASE{"DefaultBC2Dithered", 74, KZBC_REQUEST_DITHER, 4, 5},
                      CODEC_CASE{"DefaultBC4", 80, 0, 1, 2},
                      CODEC_CASE{"DefaultBC5", 83, 0, 2, 2},
                      CODEC_CASE{"CpuBC1", 71, Request(KZBC_CODEC_D3DX), 3, 5},
                      CODEC_CASE{"CpuBC4", 80, Request(KZBC_CODEC_D3DX), 1, 2},
                      CODEC_CASE{"CpuBC7", 98, Request(KZBC_CODEC_D3DX), 4, 3},
                      CODEC_CASE{"DefaultBC7", 98, 0, 4, 4}),
    [](const ::testing::TestParamInfo<CODEC_CASE>& info) { return std::string(info.param.name); });

// Float images for the signed and half-float kinds.
struct VECTOR_IMAGE {
    int32_t width, height;
    std::vector<float> values;
    float* At(int32_t x, int32_t y) { return &values[4 * (size_t(y) * size_t(width) + size_t(x))]; }
    KZBC_TEXELS View() {
        return {&KZBC_VECTOR4_TEXELS, values.data(), 16 * uint64_t(width), 16 * uint64_t(width) * uint64_t(height)};
    }
};

struct VECTOR_CASE {
    const char* name;
    uint32_t format;
    float low, high;  // value range of the test image
    int channels;
    double tolerance;  // relative to the range (a block spans 3/7 of it)
};

class KZBlockCompressVectorRoundTrip : public ::testing::TestWithParam<VECTOR_CASE> {};

TEST_P(KZBlockCompressVectorRoundTrip, SignedAndHalfFloatKindsKeepTheirValues) {
    const VECTOR_CASE& test = GetParam();
    KZBC_SELECTION selection;
    ASSERT_TRUE(KZBlockCompress_Select(test.format, Request(KZBC_CODEC_D3DX), &selection));
    VECTOR_IMAGE image{8, 8, std::vector<float>(256)};
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x) {
            // One value along a line through colour space, as one-region
            // modes with one index per texel can follow (green falling).
            const float t = float(x + 2 * y) / 21.0f, range = test.high - test.low;
            float* v = image.At(x, y);
            v[0] = test.low + range * t;
            v[1] = test.high - range * t;
            v[2] = test.low + range * t * 0.5f;
            v[3] = 1.0f;
        }
    BLOCKS blocks = BlocksFor(selection, 8, 8);
    ASSERT_EQ(KZBlockCompress_Encode(selection, blocks.surface, image.View()), 1);
    VECTOR_IMAGE decoded{8, 8, std::vector<float>(256, -99.0f)};
    ASSERT_EQ(KZBlockCompress_Decode(selection, blocks.surface, decoded.View()), 1);
    const double tolerance = test.tolerance * double(test.high - test.low);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x)
            for (int c = 0; c < test.channels; ++c)
                EXPECT_NEAR(decoded.At(x, y)[c], image.At(x, y)[c], tolerance) << x << "," << y << " c" << c;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, KZBlockCompressVectorRoundTrip,
    ::testing::Values(VECTOR_CASE{"BC4Signed", 81, -1.0f, 1.0f, 1, 0.035},
                      VECTOR_CASE{"BC5Signed", 84, -0.8f, 0.6f, 2, 0.035},
                      // Half floats interpolate on their bit patterns, close to
                      // linear only within a few octaves: ranges away from 0.
                      VECTOR_CASE{"BC6HUnsigned", 95, 1.0f, 4.0f, 3, 0.08},
                      VECTOR_CASE{"BC6HSigned", 96, -4.0f, -1.0f, 3, 0.08}),
    [](const ::testing::TestParamInfo<VECTOR_CASE>& info) { return std::string(info.param.name); });

// --- Decoders --------------------------------------------------------------

TEST(KZBlockCompressDecode, BC1ThreeColourModeHasTransparentBlack) {
    // colour 0 = 0x001F (blue) <= colour 1 = 0xF800 (red): three colours.
    const uint8_t block[8] = {0x1F, 0x00, 0x00, 0xF8, 0b11100100, 0, 0, 0};
    uint32_t colors[16];
    KZBlockCompress_DecodeColors(KZBC_KIND_BC1, block, colors);
    EXPECT_EQ(colors[0], Rgba(0, 0, 255));
    EXPECT_EQ(colors[1], Rgba(255, 0, 0));
    EXPECT_EQ(colors[2], Rgba(127, 0, 127));
    EXPECT_EQ(colors[3], 0u);
    // The same colours in BC3 stay opaque four-colour.
    uint8_t bc3[16] = {255, 255};
    std::memcpy(bc3 + 8, block, 8);
    KZBlockCompress_DecodeColors(KZBC_KIND_BC3, bc3, colors);
    EXPECT_EQ(colors[2], Rgba(85, 0, 170));
    EXPECT_EQ(colors[3], Rgba(170, 0, 85));
}

TEST(KZBlockCompressDecode, ChannelBlockSixValueModeHasItsExtremes) {
    // value 0 <= value 1: six values and the two extremes at indices 6, 7.
    const uint8_t block[8] = {10, 60, 0b10000000, 0b00000011 | 0b111 << 2, 0, 0, 0, 0};
    int values[16];
    uint32_t colors[16];
    KZBlockCompress_DecodeColors(KZBC_KIND_BC4_UNORM, block, colors);
    for (int i = 0; i < 16; ++i) values[i] = Channel(colors[i], 0);
    EXPECT_EQ(values[0], 10);
    EXPECT_EQ(values[2], 0);    // index 6
    EXPECT_EQ(values[3], 255);  // index 7
    EXPECT_EQ(Channel(colors[0], 3), 255);
    float vectors[16][4];
    const uint8_t signed_block[8] = {0x80, 0x7F, 0, 0, 0, 0, 0, 0};  // -128 reads as -127
    KZBlockCompress_DecodeVectors(KZBC_KIND_BC4_SNORM, signed_block, vectors);
    EXPECT_FLOAT_EQ(vectors[0][0], -1.0f);
}

TEST(KZBlockCompressDecode, BC7ReservedModeDecodesTransparentBlack) {
    const uint8_t block[16] = {};
    uint32_t colors[16];
    KZBlockCompress_DecodeColors(KZBC_KIND_BC7, block, colors);
    for (uint32_t color : colors) EXPECT_EQ(color, 0u);
}

TEST(KZBlockCompressDecode, BC7ModeSixSolidBlock) {
    // Mode 6, endpoints red 127, green 0, blue 64, alpha 127, p-bits 1 and 1:
    // colour (255, 1, 129, 255) whatever the indices.
    uint8_t block[16] = {};
    uint32_t position = 0;
    auto put = [&](uint32_t value, uint32_t count) {
        for (uint32_t i = 0; i < count; ++i, ++position)
            block[position / 8] = uint8_t(block[position / 8] | ((value >> i) & 1) << (position % 8));
    };
    put(1u << 6, 7);
    for (uint32_t value : {127u, 0u, 64u, 127u})
        for (int e = 0; e < 2; ++e) put(value, 7);
    put(1, 1);
    put(1, 1);
    put(0x5A5A5A5Au, 32);
    uint32_t colors[16];
    KZBlockCompress_DecodeColors(KZBC_KIND_BC7, block, colors);
    for (uint32_t color : colors) EXPECT_EQ(color, Rgba(255, 1, 129, 255));
}

TEST(KZBlockCompressDecode, BC7TwoSubsetBlockWithSharedPBits) {
    // Mode 1, shape 0 (columns 2 and 3 are subset 1): subset 0's 6-bit
    // endpoints at 63 with shared p-bit 1 (white), subset 1's at 0 with p-bit
    // 0 (black), all indices 0.
    uint8_t block[16] = {};
    auto set_bits = [&](int first, int count) {
        for (int i = first; i < first + count; ++i) block[i / 8] = uint8_t(block[i / 8] | 1 << (i % 8));
    };
    set_bits(1, 1);
    for (int first : {8, 14, 32, 38, 56, 62}) set_bits(first, 6);
    set_bits(80, 1);
    uint32_t colors[16];
    KZBlockCompress_DecodeColors(KZBC_KIND_BC7, block, colors);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(colors[i], (i % 4) >= 2 ? Rgba(0, 0, 0) : Rgba(255, 255, 255)) << i;
}

TEST(KZBlockCompressDecode, BC7RotationExchangesAlphaWithAChannel) {
    // Mode 5 with rotation 1: red endpoints 127 (255), alpha endpoints 64;
    // rotation 1 exchanges alpha and red.
    uint8_t block[16] = {};
    auto set_bits = [&](int first, int count, uint32_t value) {
        for (int i = 0; i < count; ++i)
            if ((value >> i) & 1) block[(first + i) / 8] = uint8_t(block[(first + i) / 8] | 1 << ((first + i) % 8));
    };
    set_bits(5, 1, 1);
    set_bits(6, 2, 1);
    set_bits(8, 7, 127);
    set_bits(15, 7, 127);
    set_bits(50, 8, 64);
    set_bits(58, 8, 64);
    uint32_t colors[16];
    KZBlockCompress_DecodeColors(KZBC_KIND_BC7, block, colors);
    for (uint32_t color : colors) EXPECT_EQ(color, Rgba(64, 0, 0, 255));
}

TEST(KZBlockCompressDecode, BC6HTwoRegionBlockFollowsItsShape) {
    // Mode 0x1E (two regions, plain 6-bit endpoints): region 0's endpoints at
    // 63 (the largest half, 65504), region 1's at 0, all indices 0.
    for (uint32_t shape : {0u, 13u}) {
        uint8_t block[16] = {};
        auto set_bits = [&](int first, int count, uint32_t value) {
            for (int i = 0; i < count; ++i)
                if ((value >> i) & 1) block[(first + i) / 8] = uint8_t(block[(first + i) / 8] | 1 << ((first + i) % 8));
        };
        set_bits(0, 5, 0x1E);
        for (int first : {5, 15, 25, 35, 45, 55}) set_bits(first, 6, 63);  // RW GW BW RX GX BX
        set_bits(77, 5, shape);
        float values[16][4];
        KZBlockCompress_DecodeVectors(KZBC_KIND_BC6H_UF16, block, values);
        for (int i = 0; i < 16; ++i) {
            const bool region1 = shape == 0 ? (i % 4) >= 2 : i >= 8;
            for (int c = 0; c < 3; ++c) EXPECT_EQ(values[i][c], region1 ? 0.0f : 65504.0f) << shape << " " << i;
            EXPECT_EQ(values[i][3], 1.0f);
        }
    }
    // A reserved mode number decodes as zero.
    const uint8_t reserved[16] = {0x13};
    float values[16][4];
    KZBlockCompress_DecodeVectors(KZBC_KIND_BC6H_SF16, reserved, values);
    EXPECT_EQ(values[5][0], 0.0f);
}

// --- Dithering -------------------------------------------------------------

// A one-bit channel: values round to 0 or 1.
void WriteBinary(const void*, const float vector[4], void* row, uint32_t index) {
    static_cast<float*>(row)[index] = vector[0] >= 0.5f ? 1.0f : 0.0f;
}
void ReadBinary(const void*, float vector[4], const void* row, uint32_t index) {
    vector[0] = vector[1] = vector[2] = vector[3] = static_cast<const float*>(row)[index];
}

TEST(KZBlockCompressDither, ErrorDiffusionKeepsTheMeanLevel) {
    const int32_t width = 16, height = 16;
    VECTOR_IMAGE source{width, height, std::vector<float>(4 * width * height, 0.4f)};
    std::vector<float> out(size_t(width * height), -1.0f);
    const KZBC_TEXEL_ACCESS binary = {nullptr, nullptr, nullptr, ReadBinary, WriteBinary};
    KZBC_TEXELS destination = {&binary, out.data(), 4 * uint64_t(width), 0};
    ASSERT_TRUE(KZBlockCompress_DitherSlice(destination, source.View(), width, height));
    double sum = 0;
    for (float v : out) sum += v;
    EXPECT_NEAR(sum / (width * height), 0.4, 0.03);
    // The first texel rounds down; 7/16 of its error lifts the second past
    // 0.5, whose own error then holds the third down.
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[1], 1.0f);
    EXPECT_EQ(out[2], 0.0f);
    EXPECT_FALSE(KZBlockCompress_DitherSlice(KZBC_TEXELS{}, source.View(), width, height));
}

// --- Codec objects ---------------------------------------------------------

TEST(KZDDS_BC, SelectChoosesTheCodecObjectOfItsClass) {
    struct {
        uint32_t format, request;
        KZCLASSID class_id;
    } cases[] = {
        {71, 0, KZDDS_BC_ATI::ClassId},
        {71, Request(KZBC_CODEC_SQUISH), KZDDS_BC_SQUISH::ClassId},
        {71, Request(KZBC_CODEC_REALTIME), KZDDS_BC_BRISKEL::ClassId},
        {81, 0, KZDDS_BC_D3DX::ClassId},
        {98, 0, KZDDS_BC_D3DX_GPU::ClassId},
    };
    for (const auto& test : cases) {
        KZDDS_BC converter;
        ASSERT_EQ(converter.Select(test.format, test.request), 1);
        ASSERT_NE(converter.GetCodec(), nullptr);
        EXPECT_EQ(converter.GetCodec()->ClassIdOf(), test.class_id);
    }
    KZDDS_BC converter;
    EXPECT_EQ(converter.Select(71, Request(KZBC_CODEC_GPU)), 0);
    EXPECT_EQ(converter.GetCodec(), nullptr);
    IMAGE image = Gradient(4, 4);
    uint8_t block[8];
    KZBC_SURFACE surface = {4, 4, 1, 8, 8, block};
    EXPECT_EQ(converter.Encode(surface, image.View()), 0);
    // The real-time codec is a libsquish codec that only encodes its own way.
    ASSERT_EQ(converter.Select(71, Request(KZBC_CODEC_REALTIME)), 1);
    EXPECT_NE(KZ_Cast<KZDDS_BC_SQUISH>(const_cast<KZDDS_BC*>(converter.GetCodec())), nullptr);
    EXPECT_EQ(converter.Encode(surface, image.View()), 1);
    uint8_t expected[8];
    KZRealtimeDXT_EncodeBC1(expected, image.texels.data());
    EXPECT_EQ(std::memcmp(block, expected, 8), 0);
}

}  // namespace
