#include "kzlibrary/texture/kzdxtrealtime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "kzlibrary/texture/kzblockcompress.h"

namespace {

uint32_t RealtimeRgba(int r, int g, int b, int a = 255) {
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}

void Fill(uint32_t texels[16], uint32_t color) {
    for (int i = 0; i < 16; ++i) texels[i] = color;
}

uint16_t Color0(const uint8_t* block) { return uint16_t(block[0] | block[1] << 8); }
uint16_t Color1(const uint8_t* block) { return uint16_t(block[2] | block[3] << 8); }
uint32_t ColorIndices(const uint8_t* block) {
    return uint32_t(block[4]) | uint32_t(block[5]) << 8 | uint32_t(block[6]) << 16 | uint32_t(block[7]) << 24;
}
uint64_t ChannelIndices(const uint8_t* block) {
    uint64_t indices = 0;
    for (int b = 0; b < 6; ++b) indices |= uint64_t(block[2 + b]) << (8 * b);
    return indices;
}

TEST(KZRealtimeDXT, Pack565RoundsEachChannelToItsWidth) {
    const uint8_t white[4] = {255, 255, 255, 0}, black[4] = {0, 0, 0, 0}, mid[4] = {128, 128, 128, 0};
    EXPECT_EQ(KZRealtimeDXT_Pack565(white), 0xFFFF);
    EXPECT_EQ(KZRealtimeDXT_Pack565(black), 0);
    // 128 × 7967 + 32768 >> 16 = 16; 128 × 16191 + 32768 >> 16 = 32.
    EXPECT_EQ(KZRealtimeDXT_Pack565(mid), 16 << 11 | 32 << 5 | 16);
}

TEST(KZRealtimeDXT, OneColourBlockUsesColourZeroWithColourOneBlack) {
    for (uint32_t color : {RealtimeRgba(200, 40, 90), RealtimeRgba(255, 255, 255), RealtimeRgba(0, 0, 0), RealtimeRgba(8, 8, 8)}) {
        uint32_t texels[16];
        Fill(texels, color);
        uint8_t expected_max[4] = {uint8_t(color), uint8_t(color >> 8), uint8_t(color >> 16), 0};
        uint8_t block[8];
        KZRealtimeDXT_EncodeBC1(block, texels);
        EXPECT_EQ(Color0(block), KZRealtimeDXT_Pack565(expected_max)) << std::hex << color;
        EXPECT_EQ(Color1(block), 0) << std::hex << color;
        EXPECT_EQ(ColorIndices(block), 0u) << std::hex << color;
        KZRealtimeDXT_EncodeBC1Pair(block, texels);
        EXPECT_EQ(Color1(block), 0) << std::hex << color;
        EXPECT_EQ(ColorIndices(block), 0u) << std::hex << color;
    }
}

TEST(KZRealtimeDXT, NearBlackBlockNeverDecodesTransparent) {
    // Both endpoints round to 0 at 5:6:5: BC1 then reads the block in its
    // three-colour mode, where index 3 would be transparent.
    uint32_t texels[16];
    for (int i = 0; i < 16; ++i) texels[i] = RealtimeRgba(i % 4, i % 3, i % 2);
    uint8_t block[8];
    KZRealtimeDXT_EncodeBC1(block, texels);
    ASSERT_EQ(Color0(block), 0);
    ASSERT_EQ(Color1(block), 0);
    uint32_t decoded[16];
    KZBlockCompress_DecodeColors(KZBC_KIND_BC1, block, decoded);
    for (uint32_t color : decoded) EXPECT_EQ(color, RealtimeRgba(0, 0, 0));
}

TEST(KZRealtimeDXT, ChannelBlockWithEqualExtremesIndexesMinimum) {
    uint32_t texels[16];
    Fill(texels, RealtimeRgba(77, 0, 0));
    uint8_t block[8];
    KZRealtimeDXT_EmitChannelBlock(block, texels, KZREALTIMEDXT_RED, 77, 77);
    EXPECT_EQ(block[0], 77);
    EXPECT_EQ(block[1], 77);
    for (int i = 0; i < 16; ++i) EXPECT_EQ((ChannelIndices(block) >> (3 * i)) & 7, 1u) << i;
}

TEST(KZRealtimeDXT, ChannelBlockSelectsMaximumMinimumAndNearestSteps) {
    uint32_t texels[16];
    for (int i = 0; i < 16; ++i) texels[i] = RealtimeRgba(0, 0, 0, i * 17);
    uint8_t block[8];
    KZRealtimeDXT_EmitChannelBlock(block, texels, KZREALTIMEDXT_ALPHA, 0, 255);
    EXPECT_EQ((ChannelIndices(block) >> 0) & 7, 1u);         // 0 = the minimum
    EXPECT_EQ((ChannelIndices(block) >> (3 * 15)) & 7, 0u);  // 255 = the maximum
    int decoded[16];
    uint32_t colors[16];
    KZBlockCompress_DecodeColors(KZBC_KIND_BC4_UNORM, block, colors);
    for (int i = 0; i < 16; ++i) {
        decoded[i] = int(colors[i] & 0xFF);
        EXPECT_LE(std::abs(decoded[i] - i * 17), 255 / 14 + 1) << i;
    }
}

TEST(KZRealtimeDXT, RedSpanningTheRangeIsInsetBySixteenth) {
    uint32_t texels[16];
    for (int i = 0; i < 16; ++i) texels[i] = RealtimeRgba(i * 17, 100, 100, 255 - i);
    uint8_t min[4], max[4];
    KZRealtimeDXT_GetInsetBox(texels, 3, min, max);
    EXPECT_EQ(min[0], 15);
    EXPECT_EQ(max[0], 240);
    EXPECT_EQ(min[1], 100);
    EXPECT_EQ(max[1], 100);
    EXPECT_EQ(min[3], 0);  // the 3-channel box leaves alpha alone
    KZRealtimeDXT_GetInsetBox(texels, 4, min, max);
    EXPECT_EQ(min[3], 240);
    EXPECT_EQ(max[3], 255);
    // The colour block's endpoints are those of the box.
    uint8_t block[8];
    KZRealtimeDXT_EncodeBC1(block, texels);
    const uint8_t low[4] = {15, 100, 100, 0}, high[4] = {240, 100, 100, 0};
    EXPECT_EQ(Color0(block), KZRealtimeDXT_Pack565(high));
    EXPECT_EQ(Color1(block), KZRealtimeDXT_Pack565(low));
}

TEST(KZRealtimeDXT, ExplicitAlphaKeepsTopNibbles) {
    uint32_t texels[16];
    Fill(texels, RealtimeRgba(10, 20, 30, 0));
    texels[0] = RealtimeRgba(10, 20, 30, 0xFF);
    texels[1] = RealtimeRgba(10, 20, 30, 0x10);
    texels[15] = RealtimeRgba(10, 20, 30, 0xEF);
    uint8_t block[16];
    KZRealtimeDXT_EncodeBC2(block, texels);
    EXPECT_EQ(block[0], 0x1F);
    EXPECT_EQ(block[7], 0xE0);
    EXPECT_EQ(block[3], 0x00);
}

TEST(KZRealtimeDXT, FarthestPairOrdersByPackedValue) {
    uint32_t texels[16];
    Fill(texels, RealtimeRgba(100, 100, 100));
    texels[3] = RealtimeRgba(10, 0, 0);
    texels[9] = RealtimeRgba(250, 250, 10);
    uint8_t min[4], max[4];
    KZRealtimeDXT_FindFarthestPair(texels, min, max);
    EXPECT_EQ(max[0], 250);
    EXPECT_EQ(max[2], 10);
    EXPECT_EQ(min[0], 10);
    // An all-equal block gives texels 0 and 1: both the same colour.
    Fill(texels, RealtimeRgba(1, 2, 3, 4));
    KZRealtimeDXT_FindFarthestPair(texels, min, max);
    EXPECT_EQ(std::memcmp(min, max, 4), 0);
    EXPECT_EQ(max[3], 4);
}

// Mean squared error per channel (uniform noise against itself is about 104
// RMS, so the noise bounds catch blocks that lose their structure) of encode-then-decode of a 4x4 block.
double BlockError(uint8_t kind, void (*encode)(uint8_t*, const uint32_t*), const uint32_t texels[16], int channels) {
    uint8_t block[16];
    encode(block, texels);
    uint32_t decoded[16];
    KZBlockCompress_DecodeColors(kind, block, decoded);
    double sum = 0;
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < channels; ++c) {
            const double d = double((decoded[i] >> (8 * c)) & 0xFF) - double((texels[i] >> (8 * c)) & 0xFF);
            sum += d * d;
        }
    return sum / (16.0 * channels);
}

struct ROUND_TRIP_CASE {
    const char* name;
    uint8_t kind;
    void (*encode)(uint8_t*, const uint32_t*);
    int channels;
    double gradient_rms;
    double noise_rms;
};

class KZRealtimeDXTRoundTrip : public ::testing::TestWithParam<ROUND_TRIP_CASE> {};

TEST_P(KZRealtimeDXTRoundTrip, ErrorStaysBoundedOnGradientsAndNoise) {
    const ROUND_TRIP_CASE& test = GetParam();
    double gradient = 0, noise = 0;
    uint32_t seed = 12345;
    const int blocks = 64;
    for (int b = 0; b < blocks; ++b) {
        uint32_t texels[16];
        for (int i = 0; i < 16; ++i) {
            const int x = i % 4, y = i / 4;
            texels[i] = RealtimeRgba(b * 2 + x * 10, b + y * 12, 40 + x * 6 + y * 6, 255 - x * 8 - y * 4 - b);
        }
        gradient += BlockError(test.kind, test.encode, texels, test.channels);
        for (int i = 0; i < 16; ++i) {
            seed = seed * 1664525u + 1013904223u;
            texels[i] = seed;
        }
        noise += BlockError(test.kind, test.encode, texels, test.channels);
    }
    EXPECT_LT(std::sqrt(gradient / blocks), test.gradient_rms) << test.name;
    EXPECT_LT(std::sqrt(noise / blocks), test.noise_rms) << test.name;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, KZRealtimeDXTRoundTrip,
    ::testing::Values(ROUND_TRIP_CASE{"BC1", KZBC_KIND_BC1, KZRealtimeDXT_EncodeBC1, 3, 10.0, 80.0},
                      ROUND_TRIP_CASE{"BC1Pair", KZBC_KIND_BC1, KZRealtimeDXT_EncodeBC1Pair, 3, 10.0, 80.0},
                      ROUND_TRIP_CASE{"BC2", KZBC_KIND_BC2, KZRealtimeDXT_EncodeBC2, 4, 10.0, 80.0},
                      ROUND_TRIP_CASE{"BC3", KZBC_KIND_BC3, KZRealtimeDXT_EncodeBC3, 4, 10.0, 80.0},
                      ROUND_TRIP_CASE{"BC3Pair", KZBC_KIND_BC3, KZRealtimeDXT_EncodeBC3Pair, 4, 10.0, 80.0},
                      ROUND_TRIP_CASE{"BC4", KZBC_KIND_BC4_UNORM, KZRealtimeDXT_EncodeBC4, 1, 2.0, 12.0},
                      ROUND_TRIP_CASE{"BC5", KZBC_KIND_BC5_UNORM, KZRealtimeDXT_EncodeBC5, 2, 2.0, 12.0}),
    [](const ::testing::TestParamInfo<ROUND_TRIP_CASE>& info) { return std::string(info.param.name); });

}  // namespace
