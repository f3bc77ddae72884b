#include "kzlibrary/texture/kzddspixelformat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "kzlibrary/texture/kzdds.h"
#include "kzlibrary/texture/kztexelformat.h"

namespace {

uint32_t PixelRgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    return r | g << 8 | b << 16 | a << 24;
}

const KZDDS_PIXEL_FORMAT& Format(uint32_t format, uint32_t flags = 0)
{
    const KZDDS_PIXEL_FORMAT* object = KZDDS_PixelFormat_Get(format, flags);
    EXPECT_NE(object, nullptr) << format;
    static KZDDS_BYTE_FORMAT none;
    return object ? *object : none;
}

TEST(PixelFormat, EachFormatGetsItsClass)
{
    const struct
    {
        uint32_t format, flags;
        KZCLASSID class_id;
    } cases[] = {
        {2, 0, KZDDS_PIXEL_FORMAT_VECTOR4::ClassId}, {2, KZDDS_PIXEL_SRGB, KZDDS_BYTE_FORMAT_F32::ClassId},
        {28, 0, KZDDS_PIXEL_FORMAT_COLOR::ClassId},  {29, 0, KZDDS_PIXEL_FORMAT_COLOR::ClassId},
        {28, KZDDS_PIXEL_RAW, KZDDS_BYTE_FORMAT_U8::ClassId}, {10, 0, KZDDS_BYTE_FORMAT_F16::ClassId},
        {41, 0, KZDDS_BYTE_FORMAT_F32::ClassId},     {11, 0, KZDDS_BYTE_FORMAT_U16::ClassId},
        {13, 0, KZDDS_BYTE_FORMAT_S16::ClassId},     {3, 0, KZDDS_BYTE_FORMAT_U32::ClassId},
        {4, 0, KZDDS_BYTE_FORMAT_S32::ClassId},      {31, 0, KZDDS_BYTE_FORMAT_S8::ClassId},
        {32, 0, KZDDS_BYTE_FORMAT_S8::ClassId},      {61, 0, KZDDS_BYTE_FORMAT_U8::ClassId},
        {24, 0, KZDDS_BIT_FORMAT::ClassId},          {26, 0, KZDDS_BIT_FORMAT::ClassId},
        {85, 0, KZDDS_BIT_FORMAT::ClassId},          {87, 0, KZDDS_BIT_FORMAT::ClassId},
        {45, 0, KZDDS_BIT_FORMAT::ClassId},          {115, 0, KZDDS_BIT_FORMAT::ClassId},
    };
    for (const auto& c : cases)
    {
        const KZDDS_PIXEL_FORMAT* object = KZDDS_PixelFormat_Get(c.format, c.flags);
        ASSERT_NE(object, nullptr) << c.format;
        EXPECT_EQ(object->ClassIdOf(), c.class_id) << c.format << " flags " << c.flags;
    }
    EXPECT_TRUE(Format(29).srgb);
    EXPECT_FALSE(Format(28).srgb);
    EXPECT_TRUE(Format(28, KZDDS_PIXEL_SRGB).srgb);
    EXPECT_EQ(Format(49).channel_count, 2);
}

TEST(PixelFormat, FormatsWithoutAnObject)
{
    for (uint32_t format : {0u, 67u, 68u, 69u, 71u, 77u, 84u, 95u, 98u, 103u, 110u, 121u, 1000u})
        EXPECT_EQ(KZDDS_PixelFormat_Get(format, 0), nullptr) << format;
}

TEST(PixelFormat, SrgbColourWritesEncodedBytes)
{
    uint8_t texel[4] = {};
    const float half[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    Format(29).WriteVector(half, texel, 0);
    EXPECT_EQ(texel[0], 188);
    EXPECT_EQ(texel[1], 188);
    EXPECT_EQ(texel[2], 188);
    EXPECT_EQ(texel[3], 128);
    float back[4];
    Format(29).ReadVector(back, texel, 0);
    EXPECT_NEAR(back[0], 0.5f, 0.005f);
    EXPECT_FLOAT_EQ(back[3], 128 / 255.0f);
    // The plain object stores the value itself.
    Format(28).WriteVector(half, texel, 0);
    EXPECT_EQ(texel[0], 128);
}

TEST(PixelFormat, MissingChannelsReadAsZeroAndOpaque)
{
    const uint8_t texel[2] = {10, 20};
    EXPECT_EQ(Format(49).ReadColor(texel, 0), PixelRgba(10, 20, 0, 255));
    float v[4];
    Format(49).ReadVector(v, texel, 0);
    EXPECT_FLOAT_EQ(v[1], 20 / 255.0f);
    EXPECT_EQ(v[2], 0.0f);
    EXPECT_EQ(v[3], 1.0f);
}

TEST(PixelFormat, SignedBytesReadWithoutClamp)
{
    const int8_t minimum = -128;
    float v[4];
    Format(63).ReadVector(v, &minimum, 0);
    EXPECT_NEAR(v[0], -1.0079f, 1e-4f);
    int8_t stored = 0;
    const float low[4] = {-2.0f, 0, 0, 0};
    Format(63).WriteVector(low, &stored, 0);
    EXPECT_EQ(stored, -128);
    const float tie[4] = {2.5f / 127.0f, 0, 0, 0};  // 2.5 rounds to even
    Format(63).WriteVector(tie, &stored, 0);
    EXPECT_EQ(stored, 2);
    EXPECT_EQ(Format(63).ReadColor(&minimum, 0) & 0xFF, 0u);  // colours clamp
    const int16_t wide = -32768;
    Format(58).ReadVector(v, &wide, 0);
    EXPECT_LT(v[0], -1.0f);
}

TEST(PixelFormat, WordFormatsConvertWithoutClamp)
{
    uint32_t stored = 0;
    const float negative[4] = {-1.5f, 0, 0, 0};
    Format(42).WriteVector(negative, &stored, 0);
    EXPECT_EQ(stored, static_cast<uint32_t>(-1));
    int32_t signed_stored = 0;
    Format(43).WriteVector(negative, &signed_stored, 0);
    EXPECT_EQ(signed_stored, -1);
    const float huge[4] = {1e30f, 0, 0, 0};
    Format(43).WriteVector(huge, &signed_stored, 0);  // defined, whatever it keeps
    float v[4];
    const uint32_t value = 300;
    Format(42).ReadVector(v, &value, 0);
    EXPECT_EQ(v[0], 300.0f);
    EXPECT_EQ(Format(42).ReadColor(&value, 0) & 0xFF, 255u);
}

TEST(PixelFormat, SixteenBitAndHalfChannels)
{
    uint16_t words[4] = {};
    Format(11).WriteColor(PixelRgba(255, 0, 128, 1), words, 0);
    EXPECT_EQ(words[0], 65535);
    EXPECT_EQ(words[2], 128 * 257);
    EXPECT_EQ(words[3], 257);
    EXPECT_EQ(Format(11).ReadColor(words, 0) & 0xFFFF, PixelRgba(255, 0, 0, 0));
    uint16_t half = 0;
    Format(54).WriteColor(PixelRgba(255, 0, 0, 0), &half, 0);
    EXPECT_EQ(half, 0x3C00);
    const float big[4] = {3.0f, 0, 0, 0};
    Format(54).WriteVector(big, &half, 0);
    EXPECT_EQ(Format(54).ReadColor(&half, 0), PixelRgba(255, 0, 0, 255));
}

TEST(PixelFormat, RawAndSrgbVariants)
{
    uint8_t byte = 0;
    const float two_hundred[4] = {200.0f, 0, 0, 0};
    Format(61, KZDDS_PIXEL_RAW).WriteVector(two_hundred, &byte, 0);
    EXPECT_EQ(byte, 200);
    const float half[4] = {0.5f, 0, 0, 0};
    Format(61, KZDDS_PIXEL_SRGB).WriteVector(half, &byte, 0);
    EXPECT_EQ(byte, 188);
    Format(61).WriteVector(half, &byte, 0);
    EXPECT_EQ(byte, 128);
}

TEST(PixelFormat, BlueFirstFormatsKeepTheirOrder)
{
    const uint8_t bgra[4] = {1, 2, 3, 4};
    EXPECT_EQ(Format(87).ReadColor(bgra, 0), PixelRgba(3, 2, 1, 4));
    uint16_t packed = 0;
    Format(85).WriteColor(PixelRgba(255, 0, 0, 255), &packed, 0);
    EXPECT_EQ(packed, 0xF800);
    EXPECT_EQ(Format(85).ReadColor(&packed, 0), PixelRgba(255, 0, 0, 255));
    packed = 0x001F;
    EXPECT_EQ(Format(85).ReadColor(&packed, 0), PixelRgba(0, 0, 255, 255));
}

TEST(PixelFormat, PackedChannelsRoundTrip)
{
    uint32_t texel = 0;
    const float colour[4] = {1.0f, 0.5f, 0.0f, 1.0f / 3.0f};
    Format(24).WriteVector(colour, &texel, 0);
    EXPECT_EQ(texel & 0x3FF, 1023u);
    EXPECT_EQ((texel >> 10) & 0x3FF, 512u);
    EXPECT_EQ(texel >> 30, 1u);
    float back[4];
    Format(24).ReadVector(back, &texel, 0);
    EXPECT_NEAR(back[1], 0.5f, 1e-3f);
    EXPECT_NEAR(back[3], 1.0f / 3.0f, 1e-6f);

    const float hdr[4] = {1.0f, 2.0f, 0.5f, 0.0f};
    Format(26).WriteVector(hdr, &texel, 0);
    Format(26).ReadVector(back, &texel, 0);
    EXPECT_EQ(back[0], 1.0f);
    EXPECT_EQ(back[1], 2.0f);
    EXPECT_EQ(back[2], 0.5f);
    EXPECT_EQ(back[3], 1.0f);
}

TEST(PixelFormat, FloatAndIntegerBitFormatsGiveRealColours)
{
    uint32_t texel = 0;
    const float hdr[4] = {1.0f, 2.0f, 0.5f, 0.0f};
    Format(26).WriteVector(hdr, &texel, 0);
    EXPECT_EQ(Format(26).ReadColor(&texel, 0), PixelRgba(255, 255, 127, 255));
    Format(25).WriteColor(PixelRgba(7, 300 & 0xFF, 0, 2), &texel, 0);
    EXPECT_EQ(texel & 0x3FF, 7u);
    EXPECT_EQ(Format(25).ReadColor(&texel, 0), PixelRgba(7, 44, 0, 2));
}

TEST(PixelFormat, SpecialChannelCodecs)
{
    const struct
    {
        uint32_t format;
        float written[4];
        float read[4];
    } cases[] = {
        {89, {0.5f, 1.0f, 0.75f, 1.0f}, {0.5f, 1.0f, 0.75f, 1.0f}},         // extended-range bias
        {116, {1.0f, 0.5f, 3.0f, 1.0f}, {1.0f, 0.5f, 3.0f, 1.0f}},          // 7e3 small floats
        {117, {1.0f, 0.25f, 12.0f, 0.0f}, {1.0f, 0.25f, 12.0f, 0.0f}},      // 6e4 small floats
        {46, {1.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 1.0f}},           // depth read as its family
        {20, {0.75f, 7.0f, 0.0f, 1.0f}, {0.75f, 7.0f, 0.0f, 1.0f}},         // float depth, integer stencil
        {115, {1.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 1.0f}},          // blue first, 4 bits
    };
    for (const auto& c : cases)
    {
        uint64_t texel = 0;
        float back[4];
        Format(c.format).WriteVector(c.written, &texel, 0);
        Format(c.format).ReadVector(back, &texel, 0);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(back[i], c.read[i]) << c.format << " channel " << i;
    }
    // Luminance formats write the mean and read the largest channel.
    uint8_t byte = 0;
    Format(113).WriteColor(PixelRgba(3, 6, 9, 0), &byte, 0);
    EXPECT_EQ(byte, 6);
    EXPECT_EQ(Format(113).ReadColor(&byte, 0), PixelRgba(6, 6, 6, 255));
}

TEST(PixelFormat, SmallTexelsStayInsideTheirBuffer)
{
    // One 16-bit texel in a buffer of exactly two bytes: reads and writes
    // touch nothing past it.
    std::vector<uint8_t> one(2, 0);
    Format(85).WriteColor(PixelRgba(0, 255, 0, 0), one.data(), 0);
    EXPECT_EQ(Format(85).ReadColor(one.data(), 0), PixelRgba(0, 255, 0, 255));
    std::vector<uint8_t> nibbles(1, 0);  // two 4-bit texels
    Format(112).WriteColor(PixelRgba(255, 255, 255, 0), nibbles.data(), 1);
    EXPECT_EQ(nibbles[0], 0xF0);
}

TEST(PixelFormat, QuantisedFormats)
{
    const KZDDS_PIXEL_FORMAT* full = KZDDS_PixelFormat_GetByFourCC(KZTexelFormat_FourCC('8', '5', '6', '5'), 0);
    const KZDDS_PIXEL_FORMAT* four = KZDDS_PixelFormat_GetByFourCC(KZTexelFormat_FourCC('4', '5', '6', '5'), 0);
    ASSERT_NE(full, nullptr);
    ASSERT_NE(four, nullptr);
    uint8_t texel[4];
    full->WriteColor(PixelRgba(255, 128, 100, 77), texel, 0);
    EXPECT_EQ(texel[0], 99);   // blue to 31 levels
    EXPECT_EQ(texel[1], 130);  // green to 63 levels
    EXPECT_EQ(texel[2], 255);
    EXPECT_EQ(texel[3], 77);
    EXPECT_EQ(full->ReadColor(texel, 0), PixelRgba(255, 130, 99, 77));
    four->WriteColor(PixelRgba(0, 0, 0, 77), texel, 0);
    EXPECT_EQ(texel[3], 85);  // alpha to 15 levels

    const KZDDS_PIXEL_FORMAT* ust3 = KZDDS_PixelFormat_GetByFourCC(KZTexelFormat_FourCC('U', 'S', 'T', '3'), 0);
    ASSERT_NE(ust3, nullptr);
    EXPECT_EQ(ust3->channel_count, 3);
    EXPECT_EQ(KZDDS_PixelFormat_GetByFourCC(KZTexelFormat_FourCC('D', 'X', 'T', '1'), 0), nullptr);
    EXPECT_EQ(KZDDS_PixelFormat_GetByFourCC(32, 0), KZDDS_PixelFormat_Get(28, 0));
}

TEST(PixelFormat, LegacyCodesMapToFormats)
{
    EXPECT_EQ(KZDDS_FormatFromLegacyCode(32), 28u);
    EXPECT_EQ(KZDDS_FormatFromLegacyCode(31), 24u);  // the typed row before the typeless one
    EXPECT_EQ(KZDDS_FormatFromLegacyCode(21), 87u);
    EXPECT_EQ(KZDDS_FormatFromLegacyCode(KZTexelFormat_FourCC('D', 'X', 'T', '1')), 71u);
    EXPECT_EQ(KZDDS_FormatFromLegacyCode(KZTexelFormat_FourCC('A', 'T', 'I', '2')), 83u);
    EXPECT_EQ(KZDDS_FormatFromLegacyCode(0), 0u);
    EXPECT_EQ(KZDDS_FormatFromLegacyCode(0x12345678), 0u);
}

KZDDS_PIXELFORMAT Legacy(uint32_t flags, uint32_t bits, uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    return KZDDS_PIXELFORMAT{32, flags, 0, bits, r, g, b, a};
}

TEST(PixelFormat, LegacyDescriptions)
{
    KZDDS_BIT_FORMAT format;
    const KZDDS_PIXELFORMAT broken = Legacy(KZDDPF_RGB, 16, 0x0F0F, 0, 0, 0);
    EXPECT_EQ(KZDDS_BitFormat_FromLegacy(&format, &broken, 0), 0);

    const KZDDS_PIXELFORMAT a1r5g5b5 = Legacy(KZDDPF_RGB | KZDDPF_ALPHAPIXELS, 16, 0x7C00, 0x03E0, 0x001F, 0x8000);
    ASSERT_EQ(KZDDS_BitFormat_FromLegacy(&format, &a1r5g5b5, 0), 1);
    uint16_t texel = 0x8000 | 0x001F;
    EXPECT_EQ(format.ReadColor(&texel, 0), PixelRgba(0, 0, 255, 255));

    // One colour mask and no kind flag: luminance; writes take the mean, reads the largest.
    const KZDDS_PIXELFORMAT grey = Legacy(0, 0, 0xFF, 0, 0, 0);
    ASSERT_EQ(KZDDS_BitFormat_FromLegacy(&format, &grey, 0), 1);
    EXPECT_EQ(format.bits_per_texel, 8);
    EXPECT_TRUE(format.luminance);
    uint8_t byte = 0;
    format.WriteColor(PixelRgba(30, 60, 90, 0), &byte, 0);
    EXPECT_EQ(byte, 60);
    EXPECT_EQ(format.ReadColor(&byte, 0), PixelRgba(60, 60, 60, 255));

    // Signed bump channels.
    const KZDDS_PIXELFORMAT bump = Legacy(0x80000, 16, 0x00FF, 0xFF00, 0, 0);
    ASSERT_EQ(KZDDS_BitFormat_FromLegacy(&format, &bump, 0), 1);
    const uint16_t negative = 0x0081;  // red -127
    float v[4];
    format.ReadVector(v, &negative, 0);
    EXPECT_FLOAT_EQ(v[0], -1.0f);

    // The 10:10:10:2 masks are known to be written the wrong way round: red
    // and blue are exchanged for either order.
    const KZDDS_PIXELFORMAT abgr = Legacy(KZDDPF_RGB, 32, 0x3FF, 0xFFC00, 0x3FF00000, 0xC0000000u);
    const KZDDS_PIXELFORMAT argb = Legacy(KZDDPF_RGB, 32, 0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000u);
    KZDDS_BIT_FORMAT other;
    ASSERT_EQ(KZDDS_BitFormat_FromLegacy(&format, &abgr, 0), 1);
    ASSERT_EQ(KZDDS_BitFormat_FromLegacy(&other, &argb, 0), 1);
    const uint32_t ten = 0x3FF;
    EXPECT_EQ(format.ReadColor(&ten, 0), PixelRgba(0, 0, 255, 0));
    EXPECT_EQ(other.ReadColor(&ten, 0), PixelRgba(255, 0, 0, 0));

    const KZDDS_PIXELFORMAT fourcc = {32, KZDDPF_FOURCC, 113, 0, 0, 0, 0, 0};
    EXPECT_EQ(KZDDS_BitFormat_FromLegacy(&format, &fourcc, 0), 1);  // R16G16B16A16_FLOAT
    const KZDDS_PIXELFORMAT block = {32, KZDDPF_FOURCC, KZTexelFormat_FourCC('D', 'X', 'T', '5'), 0, 0, 0, 0, 0};
    EXPECT_EQ(KZDDS_BitFormat_FromLegacy(&format, &block, 0), 0);
}

TEST(PixelFormat, TablesBuildOnceAcrossThreads)
{
    std::vector<const KZDDS_PIXEL_FORMAT*> seen(4);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = KZDDS_PixelFormat_Get(24, KZDDS_PIXEL_RAW); });
    for (std::thread& t : threads)
        t.join();
    for (const KZDDS_PIXEL_FORMAT* p : seen)
        EXPECT_EQ(p, seen[0]);
    EXPECT_NE(seen[0], nullptr);
}

}  // namespace
