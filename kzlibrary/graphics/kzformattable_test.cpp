#include "kzlibrary/graphics/kzformattable.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(FormatTableTest, SrgbAndLinearVariantsPairUp)
{
    EXPECT_EQ(KZFormat_GetSrgb(28), 29u);
    EXPECT_EQ(KZFormat_GetLinear(29), 28u);
    EXPECT_EQ(KZFormat_GetSrgb(71), 72u);
    EXPECT_EQ(KZFormat_GetLinear(99), 98u);
    // Formats without an sRGB form name themselves.
    for (uint32_t format : {2u, 41u, 61u, 80u, 95u})
        EXPECT_EQ(KZFormat_GetSrgb(format), format) << format;
    // An sRGB variant apart from the linear one is of the sRGB kind.
    for (uint32_t format = 1; format < KZFORMAT_COUNT; ++format) {
        uint32_t srgb = KZFormat_GetSrgb(format);
        if (srgb == KZFormat_GetLinear(format)) continue;
        EXPECT_EQ(KZFormatTable[srgb].type, KZTEXEL_TYPE_UNORM_SRGB) << format;
    }
}

TEST(FormatTableTest, FamiliesCloseOnTheirTypelessFormat)
{
    for (uint32_t format = 1; format < KZFORMAT_COUNT; ++format) {
        uint32_t typeless = KZFormat_GetTypeless(format);
        if (typeless == 0) continue;  // video formats have no family
        EXPECT_EQ(KZFormat_GetTypeless(typeless), typeless) << format;
    }
}

TEST(FormatTableTest, RowsAreReadAsTheyStand)
{
    // Values that differ from the published format descriptions are kept.
    const KZTEXEL_DXGI_PROPERTIES& sint = KZFormatTable[32];
    EXPECT_EQ(sint.channel_types[2], 0);
    EXPECT_EQ(sint.channel_types[3], 0);
    EXPECT_EQ(KZFormat_GetLinear(87), 90u);
    EXPECT_EQ(KZFormat_GetLinear(88), 92u);
    EXPECT_EQ(KZFormatTable[118].channel_bits[0], 24);
    EXPECT_EQ(KZFormatTable[118].bits_per_element, 24);

    struct Row {
        uint32_t format, bits, unit_bytes, kind, legacy;
    } rows[] = {
        {2, 128, 4, KZTEXEL_TYPE_FLOAT, 116},
        {28, 32, 1, KZTEXEL_TYPE_UNORM, 32},
        {45, 32, 4, KZTEXEL_TYPE_UNORM, 75},
        {71, 4, 1, KZTEXEL_TYPE_UNORM, KZTexelFormat_FourCC('D', 'X', 'T', '1')},
        {83, 8, 1, KZTEXEL_TYPE_UNORM, KZTexelFormat_FourCC('D', 'X', 'N', ' ')},
        {95, 8, 1, KZTEXEL_TYPE_UFLOAT, 0},
        {103, 8, 1, KZTEXEL_TYPE_PLANAR, 0},
        {114, 16, 1, KZTEXEL_TYPE_UINT, 40},
    };
    for (const Row& row : rows) {
        const KZTEXEL_DXGI_PROPERTIES* info = KZFormat_GetInfo(row.format);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->bits_per_element, row.bits) << row.format;
        EXPECT_EQ(info->unit_bytes, row.unit_bytes) << row.format;
        EXPECT_EQ(info->type, row.kind) << row.format;
        EXPECT_EQ(info->legacy_code, row.legacy) << row.format;
    }
    const KZTEXEL_DXGI_PROPERTIES empty{};
    EXPECT_EQ(std::memcmp(&KZFormatTable[0], &empty, sizeof empty), 0);
}

TEST(FormatTableTest, LookupsPastTheTableAreRefused)
{
    EXPECT_EQ(KZFormat_GetInfo(121), nullptr);
    EXPECT_EQ(KZFormat_GetInfo(0xFFFFFFFF), nullptr);
    EXPECT_EQ(KZFormat_GetBitsPerTexel(121), 0u);
    EXPECT_EQ(KZFormat_GetSrgb(500), 500u);
    EXPECT_EQ(KZFormat_GetName(121), nullptr);
}

TEST(FormatTableTest, NamesFollowTheNumbers)
{
    EXPECT_STREQ(KZFormat_GetName(0), "UNKNOWN");
    EXPECT_STREQ(KZFormat_GetName(28), "R8G8B8A8_UNORM");
    EXPECT_STREQ(KZFormat_GetName(106), "_420_OPAQUE");
    EXPECT_STREQ(KZFormat_GetName(120), "X16_TYPELESS_G8_UINT");
}

TEST(FormatTableTest, OpenGLForms)
{
    EXPECT_EQ(KZTexture_GetGLFormat(121), nullptr);
    EXPECT_EQ(KZTexture_GetGLFormat(1), nullptr);  // typeless: no form
    EXPECT_EQ(KZTexture_GetGLFormat(0), nullptr);

    const KZGL_FORMAT* rgba8 = KZTexture_GetGLFormat(28);
    ASSERT_NE(rgba8, nullptr);
    EXPECT_EQ(rgba8->internal_format, 0x8058u);
    EXPECT_EQ(rgba8->pixel_format, 0x1908u);
    EXPECT_EQ(rgba8->pixel_type, 0x8367u);
    EXPECT_EQ(rgba8->extension, nullptr);
    EXPECT_EQ(rgba8->requires_extension, 0u);

    // The depth format keeps its entry as given, a colour internal format
    // with a depth pixel format.
    const KZGL_FORMAT* depth = KZTexture_GetGLFormat(40);
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(depth->internal_format, 0x822Eu);
    EXPECT_EQ(depth->pixel_format, 0x1902u);

    const KZGL_FORMAT* bc7 = KZTexture_GetGLFormat(98);
    ASSERT_NE(bc7, nullptr);
    EXPECT_EQ(bc7->pixel_type, 0u);  // compressed
    EXPECT_STREQ(bc7->extension, "GL_ARB_texture_compression_bptc");
    EXPECT_EQ(bc7->requires_extension, 1u);

    uint32_t with_form = 0;
    for (uint32_t format = 0; format < KZFORMAT_COUNT; ++format) with_form += KZTexture_GetGLFormat(format) != nullptr;
    EXPECT_EQ(with_form, 74u);
}

TEST(FormatTableTest, BlockAndPackedFormats)
{
    for (uint32_t format = 0; format < KZFORMAT_COUNT; ++format) {
        bool block = (format >= 70 && format <= 84) || (format >= 94 && format <= 99);
        EXPECT_EQ(KZFormat_IsBlockCompressed(format), block) << format;
    }
    EXPECT_TRUE(KZFormat_IsPackedPair(68));
    EXPECT_FALSE(KZFormat_IsPackedPair(107));
    for (uint32_t format : {20u, 40u, 45u, 55u, 118u}) EXPECT_TRUE(KZFormat_IsDepth(format));
    EXPECT_FALSE(KZFormat_IsDepth(41));
}

TEST(FormatTableTest, DepthFormatsReadThroughTheirReadableForms)
{
    struct Case {
        uint32_t format, depth, stencil;
    } cases[] = {{20, 21, 22}, {45, 46, 47}, {118, 119, 120}, {40, 41, 41}, {55, 56, 56}, {28, 28, 28}};
    for (const Case& c : cases) {
        EXPECT_EQ(KZFormat_GetDepthReadable(c.format, false), c.depth) << c.format;
        EXPECT_EQ(KZFormat_GetDepthReadable(c.format, true), c.stencil) << c.format;
    }
}

}  // namespace
