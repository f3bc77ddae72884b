#include "platform/rhi/plat_rhi_glstate.h"

#include <GL/glcorearb.h>
#include <gtest/gtest.h>

namespace plat::rhi {
namespace {

TEST(GlState, ZeroIsAValueAndUndefinedNumbersAreRefused) {
    EXPECT_EQ(GlBlendFactor(1), uint32_t(GL_ZERO));
    EXPECT_EQ(GlStencilOperation(2), uint32_t(GL_ZERO));
    const uint32_t undefined[] = {GlBlendFactor(0), GlBlendFactor(12), GlBlendFactor(13), GlBlendFactor(20),
                                  GlBlendOperation(6), GlComparison(0), GlComparison(9), GlStencilOperation(9),
                                  GlAddressMode(6)};
    for (uint32_t value : undefined) EXPECT_EQ(value, kGlUndefined);
    EXPECT_EQ(GlBlendFactor(14), uint32_t(GL_CONSTANT_COLOR));
    EXPECT_EQ(GlComparison(8), uint32_t(GL_ALWAYS));
}

TEST(GlState, TopologiesIncludePatchLists) {
    uint32_t mode = 0, patch = 0;
    ASSERT_TRUE(GlTopology(5, &mode, &patch));
    EXPECT_EQ(mode, uint32_t(GL_TRIANGLE_STRIP));
    EXPECT_EQ(patch, 0u);
    ASSERT_TRUE(GlTopology(35, &mode, &patch));
    EXPECT_EQ(mode, uint32_t(GL_PATCHES));
    EXPECT_EQ(patch, 3u);
    EXPECT_FALSE(GlTopology(0, &mode, &patch));
    EXPECT_FALSE(GlTopology(6, &mode, &patch));
    EXPECT_FALSE(GlTopology(65, &mode, &patch));
}

TEST(GlState, FiltersAndVertexFormats) {
    uint32_t minification = 0, magnification = 0;
    GlSamplerFilters(0x15, &minification, &magnification);
    EXPECT_EQ(minification, uint32_t(GL_LINEAR_MIPMAP_LINEAR));
    EXPECT_EQ(magnification, uint32_t(GL_LINEAR));
    GlSamplerFilters(0x04, &minification, &magnification);
    EXPECT_EQ(minification, uint32_t(GL_NEAREST_MIPMAP_NEAREST));
    EXPECT_EQ(magnification, uint32_t(GL_LINEAR));
    GlVertexFormat format;
    ASSERT_TRUE(GlVertexFormatOf(87, &format));
    EXPECT_EQ(format.components, uint32_t(GL_BGRA));
    EXPECT_TRUE(format.normalized);
    ASSERT_TRUE(GlVertexFormatOf(42, &format));
    EXPECT_TRUE(format.integer);
    EXPECT_EQ(format.bytes, 4u);
    EXPECT_FALSE(GlVertexFormatOf(71, &format));  // block-compressed: no vertex form
}

}  // namespace
}  // namespace plat::rhi
