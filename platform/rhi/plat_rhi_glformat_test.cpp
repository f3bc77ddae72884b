#include "platform/rhi/plat_rhi_glformat.h"

#include <gtest/gtest.h>

#include "platform/rhi/plat_rhi.h"
#include "platform/rhi/plat_rhi_format.h"

namespace plat::rhi {
namespace {

TEST(GLFormatTest, DepthFormatsGetDepthStorage)
{
    struct Case {
        uint32_t format, internal_format, pixel_format;
    } cases[] = {
        {20, 0x8CAD, 0x84F9},  // DEPTH32F_STENCIL8
        {40, 0x8CAC, 0x1902},  // DEPTH_COMPONENT32F, not a colour format
        {45, 0x88F0, 0x84F9},  // DEPTH24_STENCIL8
        {55, 0x81A5, 0x1902},  // DEPTH_COMPONENT16
    };
    for (const Case& c : cases) {
        GLFormat gl{};
        ASSERT_TRUE(GLFormatFor(c.format, &gl)) << c.format;
        EXPECT_EQ(gl.internal_format, c.internal_format) << c.format;
        EXPECT_EQ(gl.pixel_format, c.pixel_format) << c.format;
        EXPECT_FALSE(gl.compressed);
    }
    // A typeless family with a depth member stores depth when bound for it.
    GLFormat storage{};
    ASSERT_TRUE(GLStorageFor(39, kBindDepthStencil, &storage));
    EXPECT_EQ(storage.internal_format, 0x8CACu);
    ASSERT_TRUE(GLStorageFor(39, kBindShaderResource, &storage));
    EXPECT_EQ(storage.internal_format, 0x822Eu);
}

TEST(GLFormatTest, BlockFormatsUploadCompressed)
{
    struct Case {
        uint32_t format, internal_format;
    } cases[] = {{71, 0x83F1}, {72, 0x8C4D}, {77, 0x83F3}, {80, 0x8DBB}, {84, 0x8DBE},
                 {95, 0x8E8F},  // unsigned half floats
                 {96, 0x8E8E},  // signed half floats
                 {99, 0x8E8D}};
    for (const Case& c : cases) {
        GLFormat gl{};
        ASSERT_TRUE(GLFormatFor(c.format, &gl)) << c.format;
        EXPECT_EQ(gl.internal_format, c.internal_format) << c.format;
        EXPECT_TRUE(gl.compressed) << c.format;
        EXPECT_EQ(gl.pixel_type, 0u) << c.format;
    }
    // Every block format of the layout table has a compressed form, and no
    // other format does.
    for (uint32_t format = 0; format <= 120; ++format) {
        GLFormat gl{};
        if (!GLFormatFor(format, &gl)) continue;
        EXPECT_EQ(gl.compressed, GetFormatLayout(format).block_width == 4) << format;
    }
}

TEST(GLFormatTest, ColourFamiliesShareStorageAndSwizzledFormatsUploadAsBgra)
{
    GLFormat linear{}, srgb{}, bgra{};
    ASSERT_TRUE(GLFormatFor(28, &linear));
    ASSERT_TRUE(GLFormatFor(29, &srgb));
    ASSERT_TRUE(GLFormatFor(87, &bgra));
    EXPECT_EQ(linear.internal_format, 0x8058u);
    EXPECT_EQ(srgb.internal_format, 0x8C43u);
    EXPECT_EQ(bgra.internal_format, 0x8058u);
    EXPECT_EQ(bgra.pixel_format, 0x80E1u);
    GLFormat typeless{};
    ASSERT_TRUE(GLFormatFor(27, &typeless));
    EXPECT_EQ(typeless.internal_format, linear.internal_format);

    GLFormat none{};
    for (uint32_t format : {0u, 89u, 100u, 103u, 113u, 121u, 5000u}) EXPECT_FALSE(GLFormatFor(format, &none)) << format;
}

}  // namespace
}  // namespace plat::rhi
