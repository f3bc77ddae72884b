#include "kzlibrary/graphics/kzrenderstate.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

namespace {

class RenderStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        records_ = KZSTATE_RECORDS{};
        records_.rasterizer.cached_state[0] = 11;
        records_.rasterizer.cached_state[1] = 12;
        records_.depth_stencil.cached_state = 21;
        records_.blend.cached_state = 31;
    }
    KZSTATE_RECORDS records_;
};

TEST_F(RenderStateTest, DepthWriteStoresOneBitAndReportsOnlyRealChanges)
{
    EXPECT_TRUE(KZRenderState_Set(&records_, 91, 5));
    EXPECT_EQ(KZRenderState_Get(&records_, 91), 1u);
    EXPECT_EQ(records_.depth_stencil.flags, KZDEPTH_WRITE);
    EXPECT_EQ(records_.depth_stencil.cached_state, 0u);

    records_.depth_stencil.cached_state = 21;
    EXPECT_FALSE(KZRenderState_Set(&records_, 91, 5));  // already on
    EXPECT_EQ(records_.depth_stencil.cached_state, 21u);
    EXPECT_EQ(records_.blend.cached_state, 31u);
}

TEST_F(RenderStateTest, BlendFactorColourKeepsTheCachedBlendState)
{
    EXPECT_TRUE(KZRenderState_Set(&records_, 72, 0x80FF0000));
    EXPECT_EQ(records_.blend.factor[0], 0.0f);
    EXPECT_EQ(records_.blend.factor[1], 0.0f);
    EXPECT_EQ(records_.blend.factor[2], 1.0f);
    EXPECT_NEAR(records_.blend.factor[3], 0.50196f, 1e-5f);
    EXPECT_EQ(records_.blend.cached_state, 31u);
    EXPECT_EQ(KZRenderState_Get(&records_, 72), 0x80FF0000u);
    EXPECT_FALSE(KZRenderState_Set(&records_, 72, 0x80FF0000));

    // The channels one by one are raw floats.
    EXPECT_EQ(KZRenderState_Get(&records_, 75), std::bit_cast<uint32_t>(1.0f));
    EXPECT_TRUE(KZRenderState_Set(&records_, 73, std::bit_cast<uint32_t>(0.25f)));
    EXPECT_EQ(records_.blend.factor[0], 0.25f);
}

TEST_F(RenderStateTest, NumbersLandInTheirFields)
{
    struct Case {
        uint32_t number, value;
        uint32_t group;
        uint32_t word_offset;  // in the group record
        uint32_t expected_word;
    } cases[] = {
        {0, 1, KZRENDERSTATE_GROUP_BLEND, 4, 0x1},                  // target 0 enable
        {15, 4, KZRENDERSTATE_GROUP_BLEND, 4 + 7 * 4, 4u << 16},    // target 7 colour operation
        {16, 5, KZRENDERSTATE_GROUP_BLEND, 4, 5u << 29},            // target 0 alpha operation
        {25, 0xF, KZRENDERSTATE_GROUP_BLEND, 8, 0xFu << 2},         // target 1 write mask
        {34, 6, KZRENDERSTATE_GROUP_BLEND, 12, 6u << 11},           // target 2 destination factor
        {43, 7, KZRENDERSTATE_GROUP_BLEND, 16, 7u << 24},           // target 3 alpha destination
        {52, 1, KZRENDERSTATE_GROUP_BLEND, 20, 0x2},                // target 4 separate alpha
        {61, 19, KZRENDERSTATE_GROUP_BLEND, 24, 19u << 6},          // target 5 source factor
        {70, 9, KZRENDERSTATE_GROUP_BLEND, 28, 9u << 19},           // target 6 alpha source
        {77, 1, KZRENDERSTATE_GROUP_BLEND, 0, 0x2},                 // independent blend
        {79, 0xA, KZRENDERSTATE_GROUP_BLEND, 0, 0xAu << 2},         // all targets' write mask
        {80, 2, KZRENDERSTATE_GROUP_RASTERIZER, 0, 2u << 8},        // fill
        {81, 3, KZRENDERSTATE_GROUP_RASTERIZER, 0, 3u << 12},       // cull
        {89, 1, KZRENDERSTATE_GROUP_RASTERIZER, 0, 0x10},           // sRGB writes
        {92, 4, KZRENDERSTATE_GROUP_DEPTHSTENCIL, 0, 4u << 4},      // depth function
        {97, 0x7F, KZRENDERSTATE_GROUP_DEPTHSTENCIL, 0, 0x7Fu << 24},
        {99, 3, KZRENDERSTATE_GROUP_DEPTHSTENCIL, 4, 3u << 8},      // front depth-fail
        {105, 8, KZRENDERSTATE_GROUP_DEPTHSTENCIL, 8, 8u << 24},    // back function
    };
    for (const Case& c : cases) {
        SetUp();
        ASSERT_TRUE(KZRenderState_Set(&records_, c.number, c.value)) << c.number;
        EXPECT_EQ(KZRenderState_Get(&records_, c.number), c.value) << c.number;
        const KZRENDERSTATE_PROPERTY* property = KZRenderState_GetProperty(c.number);
        ASSERT_NE(property, nullptr);
        EXPECT_EQ(property->group, c.group) << c.number;
        const uint8_t* record = c.group == KZRENDERSTATE_GROUP_BLEND ? reinterpret_cast<const uint8_t*>(&records_.blend)
                                : c.group == KZRENDERSTATE_GROUP_DEPTHSTENCIL
                                    ? reinterpret_cast<const uint8_t*>(&records_.depth_stencil)
                                    : reinterpret_cast<const uint8_t*>(&records_.rasterizer);
        uint32_t word;
        std::memcpy(&word, record + c.word_offset, 4);
        EXPECT_EQ(word, c.expected_word) << c.number;
    }
}

TEST_F(RenderStateTest, RasterizerChangesDropBothCachedStates)
{
    EXPECT_TRUE(KZRenderState_Set(&records_, 83, std::bit_cast<uint32_t>(-2.0f)));
    EXPECT_EQ(records_.rasterizer.depth_bias, -2.0f);
    EXPECT_EQ(records_.rasterizer.cached_state[0], 0u);
    EXPECT_EQ(records_.rasterizer.cached_state[1], 0u);
    EXPECT_EQ(records_.depth_stencil.cached_state, 21u);
}

TEST_F(RenderStateTest, UnknownNumbersChangeNothing)
{
    EXPECT_FALSE(KZRenderState_Set(&records_, 106, 1));
    EXPECT_EQ(KZRenderState_Get(&records_, 106), 0u);
    EXPECT_EQ(KZRenderState_GetProperty(106), nullptr);
    EXPECT_FALSE(KZRenderState_Set(nullptr, 91, 1));
    EXPECT_EQ(KZRenderState_GetProperty(72)->type, KZRENDERSTATE_TYPE_COLOR);
    EXPECT_EQ(KZRenderState_GetProperty(91)->component_count, 1u);
}

TEST(BindingRecordTest, SamplerPropertiesRoundTrip)
{
    KZBINDING_RECORD record{};
    EXPECT_TRUE(KZBindingRecord_SetProperty(&record, 3, 0xFFFFFFFF));
    EXPECT_EQ(KZBindingRecord_GetProperty(&record, 3), 0xFFFFFFFFu);
    EXPECT_EQ(record.border_color[3], 1.0f);

    struct Case {
        uint32_t number, value;
    } cases[] = {{0, 3}, {1, 4}, {2, 5}, {4, 2}, {5, 1}, {6, 2}, {7, std::bit_cast<uint32_t>(0.5f)}, {8, 100},
                 {9, std::bit_cast<uint32_t>(-1.0f)}, {10, 200}, {11, std::bit_cast<uint32_t>(9.0f)}, {12, 16},
                 {13, 8}, {14, 1}, {15, 0xFFFFF}};
    for (const Case& c : cases) {
        record.cached_sampler = 5;
        record.cached_view = 6;
        EXPECT_TRUE(KZBindingRecord_SetProperty(&record, c.number, c.value)) << c.number;
        EXPECT_EQ(KZBindingRecord_GetProperty(&record, c.number), c.value) << c.number;
        EXPECT_EQ(record.cached_sampler, 0u) << c.number;
        EXPECT_EQ(record.cached_view, 0u) << c.number;
        record.cached_sampler = 5;
        EXPECT_FALSE(KZBindingRecord_SetProperty(&record, c.number, c.value)) << c.number;
        EXPECT_EQ(record.cached_sampler, 5u) << c.number;
    }
    // Every field kept its own value: none overlapped another.
    for (const Case& c : cases) EXPECT_EQ(KZBindingRecord_GetProperty(&record, c.number), c.value) << c.number;
    EXPECT_EQ(record.sampler >> KZSAMPLER_FIRST_MIP_SHIFT, 100u);
    EXPECT_EQ(record.range >> KZSAMPLER_FIRST_SLICE_SHIFT, 0xFFFFFu);

    EXPECT_FALSE(KZBindingRecord_SetProperty(&record, 16, 1));
    EXPECT_EQ(KZBindingRecord_GetProperty(&record, 16), 0u);
}

TEST(TopologyTest, VertexCounts)
{
    struct Case {
        uint32_t topology, primitives, vertices;
    } cases[] = {{5, 10, 12}, {4, 10, 30}, {6, 1, 3}, {1, 7, 7}, {2, 3, 6}, {3, 3, 4}, {10, 2, 8}, {11, 2, 5},
                 {12, 2, 12}, {13, 3, 8}, {19, 2, 8}, {99, 4, 4}, {4, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(KZTopology_VertexCount(c.topology, c.primitives), c.vertices) << c.topology << "," << c.primitives;
}

}  // namespace
