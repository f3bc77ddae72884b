#include "kzlibrary/texture/kztexelformat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr uint32_t FourCC(const char (&s)[5])
{
    return KZTexelFormat_FourCC(s[0], s[1], s[2], s[3]);
}

struct RGBA
{
    float v[4];
};

RGBA DecodeOne(const KZTEXEL_FORMAT_KEY& key, const std::vector<uint8_t>& bytes)
{
    RGBA out{};
    EXPECT_TRUE(KZTexelFormat_Convert(key, KZTEXEL_KEY_RGBA_FLOAT, 1, bytes.data(), 0, 0, out.v, 0, 0));
    return out;
}

std::vector<uint8_t> EncodeOne(const KZTEXEL_FORMAT_KEY& key, RGBA value, size_t bytes)
{
    std::vector<uint8_t> out(bytes, 0);
    EXPECT_TRUE(KZTexelFormat_Convert(KZTEXEL_KEY_RGBA_FLOAT, key, 1, value.v, 0, 128, out.data(), 0, 8 * 8));
    return out;
}

void ExpectRgba(const RGBA& got, const RGBA& expected, const char* what)
{
    for (int lane = 0; lane < 4; ++lane)
        EXPECT_NEAR(got.v[lane], expected.v[lane], 1e-6f) << what << " lane " << lane;
}

TEST(TexelFormat, PropertyTableTellingRows)
{
    const KZTEXEL_DXGI_PROPERTIES* row = KZTexelFormat_GetDxgiProperties(2);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->bits_per_element, 128);
    EXPECT_EQ(row->unit_bytes, 4);
    EXPECT_EQ(row->type, KZTEXEL_TYPE_FLOAT);
    EXPECT_EQ(row->typeless_format, 1);
    EXPECT_EQ(row->linear_format, 2);
    EXPECT_EQ(row->legacy_code, 116u);

    row = KZTexelFormat_GetDxgiProperties(28);
    EXPECT_EQ(row->unit_bytes, 1);
    EXPECT_EQ(row->typeless_format, 27);
    EXPECT_EQ(row->linear_format, 28);
    EXPECT_EQ(row->srgb_format, 29);
    EXPECT_EQ(row->legacy_code, 32u);
    EXPECT_EQ(KZTexelFormat_GetDxgiProperties(29)->type, KZTEXEL_TYPE_UNORM_SRGB);

    const uint8_t shared[4] = {KZTEXEL_TYPE_UNORM, KZTEXEL_TYPE_UNORM, KZTEXEL_TYPE_UNORM, KZTEXEL_TYPE_SHAREDEXP};
    EXPECT_EQ(std::memcmp(KZTexelFormat_GetDxgiProperties(67)->channel_types, shared, 4), 0);
    EXPECT_EQ(KZTexelFormat_GetDxgiProperties(26)->type, KZTEXEL_TYPE_UFLOAT);

    struct CODE
    {
        uint32_t format, code;
    } codes[] = {{6, FourCC("FLT3")}, {49, FourCC("G8R8")}, {71, FourCC("DXT1")}, {74, FourCC("DXT3")},
                 {77, FourCC("DXT5")}, {83, FourCC("DXN ")}, {85, 23}, {87, 21}, {107, FourCC("YUY2")}, {115, 26}};
    for (const CODE& c : codes)
        EXPECT_EQ(KZTexelFormat_GetDxgiProperties(c.format)->legacy_code, c.code) << c.format;
    for (uint32_t planar : {103u, 104u, 105u, 106u, 110u})
        EXPECT_EQ(KZTexelFormat_GetDxgiProperties(planar)->type, KZTEXEL_TYPE_PLANAR) << planar;
    EXPECT_EQ(KZTexelFormat_GetDxgiProperties(98)->bits_per_element, 8);
    EXPECT_EQ(KZTexelFormat_GetDxgiProperties(71)->bits_per_element, 4);
    EXPECT_EQ(KZTexelFormat_GetDxgiProperties(121), nullptr);
}

// Codes read from files must never index past a table.
TEST(TexelFormat, UnknownCodesHaveNoDescriptor)
{
    KZTEXEL_FORMAT scratch;
    for (uint32_t code : {0u, 37u, 42u, 100u, 1000u, FourCC("ABCD"), 0xFFFFFFFFu})
    {
        const KZTEXEL_FORMAT_KEY key = KZTexelFormat_LegacyKey(code);
        EXPECT_EQ(KZTexelFormat_GetDescriptor(key, &scratch), nullptr) << code;
        EXPECT_EQ(KZTexelFormat_GetBitsPerElement(key), 0u);
        float out[4];
        const uint8_t in[16] = {};
        EXPECT_FALSE(KZTexelFormat_Convert(key, KZTEXEL_KEY_RGBA_FLOAT, 1, in, 0, 0, out, 0, 0));
    }
    for (uint32_t code = 121; code < 256; ++code)
        EXPECT_EQ(KZTexelFormat_GetDescriptor(KZTexelFormat_DxgiKey(code), &scratch), nullptr) << code;
    for (uint32_t id : {0u, 90u, 1000u, 0x7FFFFFFFu, 0xFFFFFFFFu})
    {
        EXPECT_EQ(KZTexelFormat_GetDescriptor(KZTexelFormat_PackedKey(id & 0x7FFFFFFF, true), &scratch), nullptr);
        EXPECT_EQ(KZTexelFormat_GetPackedId(KZTexelFormat_PackedKey(id & 0x7FFFFFFF, false)), 0u) << id;
    }
    KZTEXEL_FORMAT_KEY none;
    none.kind_flags = KZTEXEL_KIND_NONE;
    EXPECT_EQ(KZTexelFormat_GetDescriptor(none, &scratch), nullptr);
    // Kinds 1 and 7 are DXGI keys; only the code's low byte counts.
    KZTEXEL_FORMAT_KEY high = KZTexelFormat_DxgiKey(0x1200 | 28);
    high.kind_flags = 7;
    EXPECT_EQ(KZTexelFormat_GetDescriptor(high, &scratch), KZTexelFormat_GetDescriptor(KZTexelFormat_DxgiKey(28), &scratch));
    EXPECT_EQ(KZTexelFormat_GetPackedId(KZTexelFormat_DxgiKey(0xFFFFFFFFu)), 0u);
}

// Exactly the published Direct3D 9 numeric codes have descriptors.
TEST(TexelFormat, LegacyNumericCodes)
{
    std::vector<bool> known(256, false);
    for (uint32_t code = 20; code <= 36; ++code)
        known[code] = true;
    for (uint32_t code : {40, 41, 50, 51, 52, 60, 61, 62, 63, 64, 67, 70, 71, 73, 75, 77, 79, 80, 81, 82, 83, 101, 102})
        known[code] = true;
    for (uint32_t code = 110; code <= 117; ++code)
        known[code] = true;
    for (uint32_t code = 0; code < 256; ++code)
    {
        KZTEXEL_FORMAT scratch;
        const KZTEXEL_FORMAT* format = KZTexelFormat_GetDescriptor(KZTexelFormat_LegacyKey(code), &scratch);
        EXPECT_EQ(format != nullptr, known[code]) << code;
        if (format != nullptr)
        {
            EXPECT_TRUE(KZTexelFormat_IsConvertible(*format)) << code;
        }
    }
}

TEST(TexelFormat, BlockAndPlanarFormatsCarryOnlyTheirSize)
{
    KZTEXEL_FORMAT scratch;
    struct CASE
    {
        KZTEXEL_FORMAT_KEY key;
        uint32_t bits;
    } cases[] = {{KZTexelFormat_DxgiKey(71), 4}, {KZTexelFormat_DxgiKey(98), 8}, {KZTexelFormat_DxgiKey(103), 12},
                 {KZTexelFormat_LegacyKey(FourCC("DXT5")), 8}, {KZTexelFormat_LegacyKey(FourCC("LUM1")), 1},
                 {KZTexelFormat_LegacyKey(FourCC("ATI1")), 4}, {KZTexelFormat_DxgiKey(66), 1},
                 {KZTexelFormat_DxgiKey(108), 32}};
    for (const CASE& c : cases)
    {
        const KZTEXEL_FORMAT* format = KZTexelFormat_GetDescriptor(c.key, &scratch);
        ASSERT_NE(format, nullptr);
        EXPECT_EQ(format->bits_per_element, c.bits);
        EXPECT_FALSE(KZTexelFormat_IsConvertible(*format));
        uint8_t in[16] = {}, out[16] = {};
        EXPECT_FALSE(KZTexelFormat_Convert(c.key, KZTEXEL_KEY_RGBA8, 1, in, 0, 0, out, 0, 0));
    }
}

TEST(TexelFormat, SizesPackedIdsAndNormalization)
{
    EXPECT_EQ(KZTexelFormat_GetBitsPerElement(KZTexelFormat_DxgiKey(2)), 128u);
    EXPECT_EQ(KZTexelFormat_GetBitsPerElement(KZTexelFormat_DxgiKey(85)), 16u);
    EXPECT_EQ(KZTexelFormat_GetBitsPerElement(KZTexelFormat_LegacyKey(20)), 24u);
    EXPECT_EQ(KZTexelFormat_GetBitsPerElement(KZTexelFormat_PackedKey(49, true)), 64u);
    EXPECT_EQ(KZTexelFormat_GetBitsPerElement(KZTexelFormat_PackedKey(7, true)), 24u);
    EXPECT_EQ(KZTexelFormat_GetElementAlignment(KZTexelFormat_DxgiKey(2)), 4u);
    EXPECT_EQ(KZTexelFormat_GetElementAlignment(KZTexelFormat_DxgiKey(54)), 2u);
    EXPECT_EQ(KZTexelFormat_GetElementAlignment(KZTexelFormat_LegacyKey(20)), 3u);

    struct CASE
    {
        uint32_t format, id;
    } ids[] = {{28, 8}, {34, 30}, {43, 25}, {40, 33}, {55, 13}, {65, 5}, {24, 72}, {89, 72}, {26, 87}, {85, 62},
               {86, 64}, {115, 41}, {87, 8}, {88, 8}, {113, 5}, {114, 6}, {2, 36}, {1, 24}, {13, 20}, {19, 0},
               {45, 0}, {66, 0}, {67, 0}, {68, 0}, {71, 0}, {107, 0}, {116, 0}, {120, 0}};
    for (const CASE& c : ids)
        EXPECT_EQ(KZTexelFormat_GetPackedId(KZTexelFormat_DxgiKey(c.format)), c.id) << c.format;
    EXPECT_EQ(KZTexelFormat_GetPackedId(KZTexelFormat_PackedKey(76, false)), 76u);

    EXPECT_TRUE(KZTexelFormat_IsNormalized(KZTexelFormat_DxgiKey(28)));
    EXPECT_TRUE(KZTexelFormat_IsNormalized(KZTexelFormat_DxgiKey(29)));
    EXPECT_TRUE(KZTexelFormat_IsNormalized(KZTexelFormat_DxgiKey(31)));
    EXPECT_FALSE(KZTexelFormat_IsNormalized(KZTexelFormat_DxgiKey(30)));
    EXPECT_FALSE(KZTexelFormat_IsNormalized(KZTexelFormat_DxgiKey(2)));
    EXPECT_TRUE(KZTexelFormat_IsNormalized(KZTexelFormat_PackedKey(8, true)));
    EXPECT_FALSE(KZTexelFormat_IsNormalized(KZTexelFormat_PackedKey(8, false)));
}

TEST(TexelFormat, KnownDecodes)
{
    const float third = 1.0f / 3.0f;
    struct CASE
    {
        const char* what;
        KZTEXEL_FORMAT_KEY key;
        std::vector<uint8_t> bytes;
        RGBA expected;
    } cases[] = {
        {"R8G8B8A8_UNORM", KZTexelFormat_DxgiKey(28), {0, 255, 51, 255}, {{0, 1, 0.2f, 1}}},
        {"R8G8B8A8_SNORM", KZTexelFormat_DxgiKey(31), {0x81, 0x80, 127, 0}, {{-1, -1, 1, 0}}},
        {"R8G8B8A8_SINT", KZTexelFormat_DxgiKey(32), {0xFE, 5, 0, 0x80}, {{-2, 5, 0, -128}}},
        {"R16G16_UNORM two channels", KZTexelFormat_DxgiKey(35), {0xFF, 0xFF, 0, 0}, {{1, 0, 0, 1}}},
        {"R16G16_FLOAT two channels", KZTexelFormat_DxgiKey(34), {0, 0x3C, 0, 0xC0}, {{1, -2, 0, 1}}},
        {"R8G8_UNORM two channels", KZTexelFormat_DxgiKey(49), {0, 255}, {{0, 1, 0, 1}}},
        {"R32G32_FLOAT two channels", KZTexelFormat_DxgiKey(16), {0, 0, 0x80, 0x3F, 0, 0, 0, 0xC0}, {{1, -2, 0, 1}}},
        {"R16_FLOAT", KZTexelFormat_DxgiKey(54), {0x00, 0x3C}, {{1, 0, 0, 1}}},
        {"R32_UINT", KZTexelFormat_DxgiKey(42), {7, 0, 0, 0}, {{7, 0, 0, 1}}},
        {"R10G10B10A2_UNORM", KZTexelFormat_DxgiKey(24), {0xFF, 0x03, 0, 0xC0}, {{1, 0, 0, 1}}},
        {"R11G11B10_FLOAT", KZTexelFormat_DxgiKey(26), {0xC0, 0x03, 0, 0}, {{1, 0, 0, 1}}},
        {"D24_UNORM_S8_UINT", KZTexelFormat_DxgiKey(45), {0xFF, 0xFF, 0xFF, 9}, {{1, 9, 0, 1}}},
        {"D32_FLOAT_S8X24_UINT", KZTexelFormat_DxgiKey(20), {0, 0, 0x80, 0x3F, 3, 0, 0, 0}, {{1, 3, 0, 1}}},
        {"B5G6R5_UNORM red", KZTexelFormat_DxgiKey(85), {0x00, 0xF8}, {{1, 0, 0, 1}}},
        {"B5G6R5_UNORM blue", KZTexelFormat_DxgiKey(85), {0x1F, 0x00}, {{0, 0, 1, 1}}},
        {"B5G5R5A1_UNORM", KZTexelFormat_DxgiKey(86), {0x00, 0xFC}, {{1, 0, 0, 1}}},
        {"B8G8R8A8_UNORM", KZTexelFormat_DxgiKey(87), {0, 51, 255, 0}, {{1, 0.2f, 0, 0}}},
        {"B8G8R8X8_UNORM", KZTexelFormat_DxgiKey(88), {0, 51, 255, 255}, {{1, 0.2f, 0, 1}}},
        {"B4G4R4A4_UNORM", KZTexelFormat_DxgiKey(115), {0x0F, 0x50}, {{0, 0, 1, third}}},
        {"A8_UNORM", KZTexelFormat_DxgiKey(65), {51}, {{1, 1, 1, 0.2f}}},
        {"R9G9B9E5 one", KZTexelFormat_DxgiKey(67), {0x00, 0x01, 0x00, 0x80}, {{1, 0, 0, 1}}},
        {"XR bias", KZTexelFormat_DxgiKey(89), {0x80, 0x01, 0xE0, 0xF7}, {{0, -384.0f / 510.0f, 1, 1}}},
        {"7E3 float one", KZTexelFormat_DxgiKey(116), {0x80, 0x01, 0, 0xC0}, {{1, 0, 0, 1}}},
        {"6E4 float one", KZTexelFormat_DxgiKey(117), {0xC0, 0x01, 0, 0}, {{1, 0, 0, 0}}},
        {"legacy A8", KZTexelFormat_LegacyKey(28), {51}, {{1, 1, 1, 0.2f}}},
        {"legacy L8", KZTexelFormat_LegacyKey(50), {51}, {{0.2f, 0.2f, 0.2f, 1}}},
        {"legacy A8L8", KZTexelFormat_LegacyKey(51), {51, 255}, {{0.2f, 0.2f, 0.2f, 1}}},
        {"legacy A4L4", KZTexelFormat_LegacyKey(52), {0xF5}, {{third, third, third, 1}}},
        {"legacy R8G8B8", KZTexelFormat_LegacyKey(20), {255, 0, 51}, {{0.2f, 0, 1, 1}}},
        {"legacy R3G3B2", KZTexelFormat_LegacyKey(27), {0xE0}, {{1, 0, 0, 1}}},
        {"legacy A2R10G10B10", KZTexelFormat_LegacyKey(35), {0xFF, 0x03, 0, 0xC0}, {{0, 0, 1, 1}}},
        {"legacy G16R16", KZTexelFormat_LegacyKey(34), {0xFF, 0xFF, 0, 0}, {{1, 0, 0, 1}}},
        {"legacy V8U8", KZTexelFormat_LegacyKey(60), {0x81, 127}, {{-1, 1, 0, 0}}},
        {"legacy L6V5U5", KZTexelFormat_LegacyKey(61), {0x0F, 0xFC}, {{15.0f / 15, 0, 1, 1}}},
        {"legacy X8L8V8U8", KZTexelFormat_LegacyKey(62), {0x81, 0, 255, 51}, {{-1, 0, 1, 0.2f}}},
        {"legacy D24S8", KZTexelFormat_LegacyKey(75), {51, 0xFF, 0xFF, 0xFF}, {{0.2f, 1, 0, 1}}},
        {"legacy D15S1", KZTexelFormat_LegacyKey(73), {0x01, 0x00}, {{1, 0, 0, 1}}},
        {"legacy D24FS8", KZTexelFormat_LegacyKey(83), {0, 0, 0, 0x70}, {{0, 1, 0, 1}}},
        {"legacy R16F", KZTexelFormat_LegacyKey(111), {0, 0x3C}, {{1, 0, 0, 0}}},
        {"legacy G32R32F", KZTexelFormat_LegacyKey(115), {0, 0, 0x80, 0x3F, 0, 0, 0, 0x40}, {{1, 2, 0, 0}}},
        {"legacy HLF3", KZTexelFormat_LegacyKey(FourCC("HLF3")), {0, 0x3C, 0, 0x40, 0, 0xC0}, {{1, 2, -2, 1}}},
        {"legacy SBT3", KZTexelFormat_LegacyKey(FourCC("SBT3")), {127, 0x81, 0, 0}, {{1, -1, 0, 1}}},
        {"legacy G8R8", KZTexelFormat_LegacyKey(FourCC("G8R8")), {255, 0}, {{1, 0, 0, 1}}},
        {"packed u5:6:5", KZTexelFormat_PackedKey(62, true), {0x1F, 0}, {{1, 0, 0, 1}}},
        {"packed u8x4 raw", KZTexelFormat_PackedKey(8, false), {1, 2, 3, 4}, {{1, 2, 3, 4}}},
        {"packed s16x2 normalised", KZTexelFormat_PackedKey(18, true), {0xFF, 0x7F, 0x01, 0x80}, {{1, -1, 0, 1}}},
        {"packed s10:10:10:2 raw", KZTexelFormat_PackedKey(76, false), {0xFF, 0x03, 0, 0x80}, {{-1, 0, 0, -2}}},
        {"packed alias 3", KZTexelFormat_PackedKey(3, true), {255, 0, 0, 255}, {{1, 0, 0, 1}}},
        {"packed f11:11:10", KZTexelFormat_PackedKey(89, true), {0xC0, 0x03, 0, 0}, {{1, 0, 0, 1}}},
        {"packed u20:20:20", KZTexelFormat_PackedKey(49, true), {0xFF, 0xFF, 0x0F, 0, 0, 0, 0, 0}, {{1, 0, 0, 1}}},
    };
    for (const CASE& c : cases)
        ExpectRgba(DecodeOne(c.key, c.bytes), c.expected, c.what);
}

TEST(TexelFormat, EncodeRoundingAndClamping)
{
    struct CASE
    {
        uint32_t format;
        float value;
        uint8_t expected;
    } cases[] = {
        {61, -0.5f, 0},   {61, 1.5f, 255},  {61, 0.5f, 128}, {61, 0.498f, 127}, {61, NAN, 0},
        {62, 0.5f, 1},    {62, 2.5f, 3},    {62, 300.0f, 255}, {62, -3.0f, 0},  {62, NAN, 0},
        {64, 0.5f, 0},    {64, 1.5f, 2},    {64, 2.5f, 2},   {64, -1.5f, 0xFE}, {64, -2.5f, 0xFE},
        {64, 200.0f, 127}, {64, -200.0f, 0x80}, {63, -2.0f, 0x81}, {63, 1.0f, 127},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(EncodeOne(KZTexelFormat_DxgiKey(c.format), {{c.value, 0, 0, 1}}, 1)[0], c.expected)
            << c.format << " " << c.value;

    // 32-bit integers saturate at their own limits.
    std::vector<uint8_t> u32 = EncodeOne(KZTexelFormat_DxgiKey(42), {{1e20f, 0, 0, 1}}, 4);
    EXPECT_EQ(u32, (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
    std::vector<uint8_t> s32 = EncodeOne(KZTexelFormat_DxgiKey(43), {{-1e20f, 0, 0, 1}}, 4);
    EXPECT_EQ(s32, (std::vector<uint8_t>{0, 0, 0, 0x80}));
}

TEST(TexelFormat, ElevenElevenTenFloatIsNeverNegative)
{
    const KZTEXEL_FORMAT_KEY key = KZTexelFormat_DxgiKey(26);
    for (uint32_t pattern = 0; pattern < (1u << 11); ++pattern)
    {
        const uint32_t word = pattern | pattern << 11 | (pattern >> 1) << 22;
        std::vector<uint8_t> bytes = {uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24)};
        const RGBA v = DecodeOne(key, bytes);
        for (int lane = 0; lane < 3; ++lane)
            ASSERT_FALSE(v.v[lane] < 0.0f) << std::hex << word;
    }
    EXPECT_EQ(EncodeOne(key, {{-1, -0.5f, -100, 1}}, 4), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST(TexelFormat, Rgba8UnormToBytesIsAWordCopy)
{
    std::vector<uint8_t> source(64);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<uint8_t>(i * 37 + 11);
    std::vector<uint8_t> copied(64), decoded(64);
    ASSERT_TRUE(KZTexelFormat_Convert(KZTexelFormat_DxgiKey(28), KZTEXEL_KEY_RGBA8, 16, source.data(), 0, 32,
                                      copied.data(), 0, 32));
    EXPECT_EQ(copied, source);
    ASSERT_TRUE(KZTexelFormat_Convert(KZTexelFormat_DxgiKey(28, KZTEXEL_KEY_NO_COPY), KZTEXEL_KEY_RGBA8, 16,
                                      source.data(), 0, 32, decoded.data(), 0, 32));
    EXPECT_EQ(decoded, source);
}

TEST(TexelFormat, SrgbBytesRoundTripThroughLinearFloats)
{
    std::vector<uint8_t> bytes(256 * 4);
    for (int i = 0; i < 256; ++i)
    {
        bytes[4 * i] = bytes[4 * i + 1] = bytes[4 * i + 2] = static_cast<uint8_t>(i);
        bytes[4 * i + 3] = static_cast<uint8_t>(255 - i);
    }
    std::vector<float> linear(256 * 4);
    ASSERT_TRUE(KZTexelFormat_Convert(KZTEXEL_KEY_RGBA8_SRGB, KZTEXEL_KEY_RGBA_FLOAT, 256, bytes.data(), 0, 32,
                                      linear.data(), 0, 128));
    EXPECT_NEAR(linear[4 * 128], 0.21586f, 1e-4f);
    EXPECT_FLOAT_EQ(linear[4 * 255], 1.0f);
    EXPECT_FLOAT_EQ(linear[4 * 10], 10.0f / 255.0f / 12.92f);
    EXPECT_FLOAT_EQ(linear[4 * 10 + 3], 245.0f / 255.0f);  // alpha stays linear
    std::vector<uint8_t> back(256 * 4);
    ASSERT_TRUE(KZTexelFormat_Convert(KZTEXEL_KEY_RGBA_FLOAT, KZTEXEL_KEY_RGBA8_SRGB, 256, linear.data(), 0, 128,
                                      back.data(), 0, 32));
    EXPECT_EQ(back, bytes);

    // sRGB-flagged texels read out as sRGB bytes come back unchanged.
    std::vector<uint8_t> srgb_copy(256 * 4);
    ASSERT_TRUE(KZTexelFormat_Convert(KZTexelFormat_DxgiKey(29, KZTEXEL_KEY_SRGB | KZTEXEL_KEY_NO_COPY),
                                      KZTEXEL_KEY_RGBA8_SRGB, 256, bytes.data(), 0, 32, srgb_copy.data(), 0, 32));
    EXPECT_EQ(srgb_copy, bytes);

    // A linear format read out as sRGB bytes goes through the tables.
    const uint16_t halves[3] = {0xBC00, 0x3800, 0x7C00};  // -1, 0.5, +inf
    uint8_t out[12];
    ASSERT_TRUE(KZTexelFormat_Convert(KZTexelFormat_DxgiKey(54), KZTEXEL_KEY_RGBA8_SRGB, 3, halves, 0, 16, out, 0, 32));
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[4], 188);  // round(255 × sRGB(0.5))
    EXPECT_EQ(out[8], 255);
}

// Decoding then encoding is stable after one trip, for every convertible format.
TEST(TexelFormat, EncodeOfDecodeIsStableForEveryFormat)
{
    std::vector<KZTEXEL_FORMAT_KEY> keys;
    for (uint32_t code = 0; code < KZTEXEL_DXGI_FORMAT_COUNT; ++code)
        keys.push_back(KZTexelFormat_DxgiKey(code));
    for (uint32_t code = 0; code < 120; ++code)
        keys.push_back(KZTexelFormat_LegacyKey(code));
    for (uint32_t id = 1; id < 90; ++id)
    {
        keys.push_back(KZTexelFormat_PackedKey(id, true));
        keys.push_back(KZTexelFormat_PackedKey(id, false));
    }
    for (const char* cc : {"HLF3", "FLT3", "SBT3", "SRT3", "UST3", "G8R8", "MET1", "YUY2", "UYVY", "GRGB", "RGBG"})
        keys.push_back(KZTexelFormat_LegacyKey(KZTexelFormat_FourCC(cc[0], cc[1], cc[2], cc[3])));

    std::mt19937 random(5);
    int checked = 0;
    for (const KZTEXEL_FORMAT_KEY& key : keys)
    {
        KZTEXEL_FORMAT scratch;
        const KZTEXEL_FORMAT* format = KZTexelFormat_GetDescriptor(key, &scratch);
        if (format == nullptr || !KZTexelFormat_IsConvertible(*format))
            continue;
        // A float cannot hold every step of a normalised field over 16 bits.
        bool too_fine = false;
        for (int lane = 0; lane < 4; ++lane)
            too_fine = too_fine || format->scale[lane] > 65536.0f;
        if (too_fine)
            continue;
        ++checked;
        const uint32_t bytes = format->bits_per_element / 8;
        for (int trial = 0; trial < 64; ++trial)
        {
            std::vector<uint8_t> raw(2 * bytes);
            for (uint8_t& b : raw)
                b = static_cast<uint8_t>(random());
            std::vector<float> v(8), w(8);
            std::vector<uint8_t> once(2 * bytes), twice(2 * bytes);
            ASSERT_TRUE(KZTexelFormat_Convert(key, KZTEXEL_KEY_RGBA_FLOAT, 2, raw.data(), 0, bytes * 8, v.data(), 0, 128));
            ASSERT_TRUE(KZTexelFormat_Convert(KZTEXEL_KEY_RGBA_FLOAT, key, 2, v.data(), 0, 128, once.data(), 0, bytes * 8));
            ASSERT_TRUE(KZTexelFormat_Convert(key, KZTEXEL_KEY_RGBA_FLOAT, 2, once.data(), 0, bytes * 8, w.data(), 0, 128));
            ASSERT_TRUE(KZTexelFormat_Convert(KZTEXEL_KEY_RGBA_FLOAT, key, 2, w.data(), 0, 128, twice.data(), 0, bytes * 8));
            ASSERT_EQ(once, twice) << "kind " << (key.kind_flags & 7) << " code " << key.code;
        }
    }
    EXPECT_GT(checked, 250);
}

TEST(TexelFormat, SharedExponentRoundTrips)
{
    const KZTEXEL_FORMAT_KEY key = KZTexelFormat_DxgiKey(67);
    struct CASE
    {
        RGBA in, out;
    } cases[] = {
        {{{1, 0.5f, 0.25f, 0.3f}}, {{1, 0.5f, 0.25f, 1}}},
        {{{0, 0, 0, 0}}, {{0, 0, 0, 1}}},
        {{{-3, 2, NAN, 1}}, {{0, 2, 0, 1}}},
        {{{1e9f, 0, 0, 1}}, {{65408, 0, 0, 1}}},          // largest value
        {{{511.0f / 512.0f, 0, 0, 1}}, {{511.0f / 512.0f, 0, 0, 1}}},
        {{{0.99999f, 0, 0, 1}}, {{1, 0, 0, 1}}},          // mantissa carry moves the exponent
    };
    for (const CASE& c : cases)
        ExpectRgba(DecodeOne(key, EncodeOne(key, c.in, 4)), c.out, "shared exponent");
}

TEST(TexelFormat, ExtendedRangeBiasRoundTrips)
{
    const KZTEXEL_FORMAT_KEY key = KZTexelFormat_DxgiKey(89);
    for (int raw = 0; raw < 1024; ++raw)
    {
        std::vector<uint8_t> bytes = {uint8_t(raw), uint8_t(raw >> 8), 0, 0xC0};
        const RGBA v = DecodeOne(key, bytes);
        ASSERT_NEAR(v.v[0], (raw - 384) / 510.0f, 1e-6f);
        ASSERT_EQ(EncodeOne(key, v, 4), bytes) << raw;
    }
    EXPECT_EQ(EncodeOne(key, {{5, -5, 0, 1}}, 4), (std::vector<uint8_t>{0xFF, 0x03, 0x00, 0xD8}));
}

TEST(TexelFormat, PairedVideoFormatsShareTheirChromaBytes)
{
    const uint8_t pair[4] = {0x10, 0x20, 0x30, 0x40};
    struct CASE
    {
        const char* fourcc;
        float first[3], second[3];
    } cases[] = {
        {"YUY2", {0x10, 0x20, 0x40}, {0x30, 0x20, 0x40}},
        {"UYVY", {0x20, 0x10, 0x30}, {0x40, 0x10, 0x30}},
        {"GRGB", {0x10, 0x20, 0x30}, {0x10, 0x40, 0x30}},
        {"RGBG", {0x20, 0x10, 0x40}, {0x20, 0x30, 0x40}},
    };
    for (const CASE& c : cases)
    {
        const KZTEXEL_FORMAT_KEY key = KZTexelFormat_LegacyKey(KZTexelFormat_FourCC(c.fourcc[0], c.fourcc[1], c.fourcc[2], c.fourcc[3]));
        float out[8];
        ASSERT_TRUE(KZTexelFormat_Convert(key, KZTEXEL_KEY_RGBA_FLOAT, 2, pair, 0, 16, out, 0, 128));
        for (int lane = 0; lane < 3; ++lane)
        {
            EXPECT_FLOAT_EQ(out[lane], c.first[lane] / 255.0f) << c.fourcc << lane;
            EXPECT_FLOAT_EQ(out[4 + lane], c.second[lane] / 255.0f) << c.fourcc << lane;
        }
        uint8_t back[4] = {};
        ASSERT_TRUE(KZTexelFormat_Convert(KZTEXEL_KEY_RGBA_FLOAT, key, 2, out, 0, 128, back, 0, 16));
        EXPECT_EQ(std::memcmp(back, pair, 4), 0) << c.fourcc;
        // Half a pair would read or write bytes of a texel outside the run.
        EXPECT_FALSE(KZTexelFormat_Convert(key, KZTEXEL_KEY_RGBA_FLOAT, 1, pair, 0, 16, out, 0, 128));
        EXPECT_FALSE(KZTexelFormat_Convert(key, KZTEXEL_KEY_RGBA_FLOAT, 2, pair, 16, 16, out, 0, 128));
    }
    // The DXGI two-texel formats read like their FourCCs.
    float out[8];
    ASSERT_TRUE(KZTexelFormat_Convert(KZTexelFormat_DxgiKey(68), KZTEXEL_KEY_RGBA_FLOAT, 2, pair, 0, 16, out, 0, 128));
    EXPECT_FLOAT_EQ(out[5], 0x40 / 255.0f);
}

TEST(TexelFormat, RunsOffsetsFillAndRemap)
{
    // Bit offsets and strides must be whole bytes.
    uint8_t in[16] = {1, 2, 3, 4, 5, 6, 7, 8}, out[64] = {};
    EXPECT_FALSE(KZTexelFormat_Convert(KZTexelFormat_DxgiKey(61), KZTEXEL_KEY_RGBA8, 1, in, 4, 8, out, 0, 32));
    EXPECT_FALSE(KZTexelFormat_Convert(KZTexelFormat_DxgiKey(61), KZTEXEL_KEY_RGBA8, 1, in, 0, 12, out, 0, 32));
    EXPECT_FALSE(KZTexelFormat_Convert(KZTexelFormat_DxgiKey(61), KZTEXEL_KEY_RGBA8, 1, nullptr, 0, 8, out, 0, 32));
    EXPECT_TRUE(KZTexelFormat_Convert(KZTexelFormat_DxgiKey(61), KZTEXEL_KEY_RGBA8, 0, nullptr, 0, 8, nullptr, 0, 32));

    // Offset in bits plus the key's own byte offset of the first element.
    KZTEXEL_FORMAT_KEY offset_key = KZTexelFormat_DxgiKey(61, 2u << KZTEXEL_KEY_OFFSET_SHIFT);
    ASSERT_TRUE(KZTexelFormat_Convert(offset_key, KZTEXEL_KEY_RGBA8, 2, in, 8, 16, out, 0, 32));
    EXPECT_EQ(out[0], 4);
    EXPECT_EQ(out[4], 6);
    EXPECT_EQ(out[3], 255);

    // Both strides 0: count copies of one value, tightly packed.
    const float red[4] = {1, 0, 0, 1};
    uint8_t filled[8] = {};
    ASSERT_TRUE(KZTexelFormat_Convert(KZTEXEL_KEY_RGBA_FLOAT, KZTexelFormat_DxgiKey(85), 4, red, 0, 0, filled, 0, 0));
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(filled[2 * i], 0x00);
        EXPECT_EQ(filled[2 * i + 1], 0xF8);
    }

    // Remap: decode (v - bias) × decode scale, encode (v - bias) × encode scale.
    KZTEXEL_FORMAT_KEY remap = KZTexelFormat_DxgiKey(61, KZTEXEL_KEY_REMAP);
    for (int lane = 0; lane < 4; ++lane)
    {
        remap.remap_bias[lane] = 0.5f;
        remap.decode_scale[lane] = 2.0f;
        remap.encode_scale[lane] = 0.5f;
    }
    const uint8_t full = 255;
    float v[4];
    ASSERT_TRUE(KZTexelFormat_Convert(remap, KZTEXEL_KEY_RGBA_FLOAT, 1, &full, 0, 0, v, 0, 0));
    EXPECT_FLOAT_EQ(v[0], 1.0f);
    uint8_t encoded = 0;
    const float two[4] = {1.5f, 0, 0, 1};
    ASSERT_TRUE(KZTexelFormat_Convert(KZTEXEL_KEY_RGBA_FLOAT, remap, 1, two, 0, 0, &encoded, 0, 0));
    EXPECT_EQ(encoded, 128);  // (1.5 - 0.5) × 0.5 = 0.5

    // Encoding rewrites every field of its unit.
    uint8_t packed[2] = {0xFF, 0xFF};
    KZTEXEL_FORMAT scratch;
    const KZTEXEL_FORMAT* b5g6r5 = KZTexelFormat_GetDescriptor(KZTexelFormat_DxgiKey(85), &scratch);
    const float black[4] = {0, 0, 0, 1};
    KZTexelFormat_Encode(*b5g6r5, KZTexelFormat_DxgiKey(85), black, packed);
    EXPECT_EQ(packed[0], 0);
    EXPECT_EQ(packed[1], 0);
}

TEST(TexelFormat, ConvertsBetweenStoredFormats)
{
    // R8G8B8A8 to B8G8R8A8 swaps R and B; to R16G16B16A16_UNORM widens exactly.
    const uint8_t rgba[4] = {0x11, 0x22, 0x33, 0x44};
    uint8_t bgra[4];
    ASSERT_TRUE(KZTexelFormat_Convert(KZTexelFormat_DxgiKey(28), KZTexelFormat_DxgiKey(87), 1, rgba, 0, 32, bgra, 0, 32));
    EXPECT_EQ(bgra[0], 0x33);
    EXPECT_EQ(bgra[2], 0x11);
    EXPECT_EQ(bgra[3], 0x44);
    uint16_t wide[4];
    ASSERT_TRUE(KZTexelFormat_Convert(KZTexelFormat_DxgiKey(28), KZTexelFormat_DxgiKey(11), 1, rgba, 0, 32, wide, 0, 64));
    EXPECT_EQ(wide[0], 0x1111);
    EXPECT_EQ(wide[3], 0x4444);
    uint16_t halves[4];
    ASSERT_TRUE(KZTexelFormat_Convert(KZTEXEL_KEY_RGBA8, KZTexelFormat_DxgiKey(10), 1, rgba, 0, 32, halves, 0, 64));
    uint8_t back[4];
    ASSERT_TRUE(KZTexelFormat_Convert(KZTexelFormat_DxgiKey(10), KZTEXEL_KEY_RGBA8, 1, halves, 0, 64, back, 0, 32));
    EXPECT_EQ(std::memcmp(back, rgba, 4), 0);
}

}  // namespace
