#include "kzlibrary/graphics/kzstateobjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "kzlibrary/graphics/kzgraphicsdevice.h"
#include "kzlibrary/graphics/kztracedevice_testing.h"
#include "platform/rhi/plat_rhi.h"
#include "platform/rhi/plat_rhi_trace.h"

namespace rhi = plat::rhi;

namespace {

uint32_t TargetWord(uint32_t source, uint32_t dest, uint32_t op, uint32_t mask) {
    return KZBLEND_TARGET_ENABLE | mask << KZBLEND_WRITE_MASK_SHIFT | source << KZBLEND_SOURCE_SHIFT |
           dest << KZBLEND_DEST_SHIFT | op << KZBLEND_OP_SHIFT;
}

TEST(StateObjectDescriptions, BlendTargetZeroServesAllTargetsAndAlphaFollowsTheColourFactors) {
    KZBLEND_RECORD record{};
    record.flags = 0xFu << KZBLEND_WRITE_MASK_SHIFT;
    // Source colour, inverse source colour, add.
    record.targets[0] = TargetWord(3, 4, 1, 0xF);
    record.targets[1] = TargetWord(2, 1, 1, 0xF);  // ignored without independent blend
    rhi::BlendDesc desc;
    KZDevice_BuildBlendDesc(&record, &desc);
    for (const rhi::RenderTargetBlendDesc& target : desc.render_target) {
        EXPECT_EQ(target.blend_enable, 1u);
        EXPECT_EQ(target.src_blend, 3u);
        EXPECT_EQ(target.dest_blend, 4u);
        EXPECT_EQ(target.src_blend_alpha, 2u) << "a colour source factor reads alpha as ONE";
        EXPECT_EQ(target.dest_blend_alpha, 6u) << "inverse source colour becomes inverse source alpha";
        EXPECT_EQ(target.blend_op_alpha, 1u);
        EXPECT_EQ(target.write_mask, 0xF);
    }
}

TEST(StateObjectDescriptions, SeparateAlphaIndependentTargetsAndTheGlobalWriteMask) {
    KZBLEND_RECORD record{};
    record.flags = KZBLEND_INDEPENDENT | 0x3u << KZBLEND_WRITE_MASK_SHIFT;
    record.targets[0] = TargetWord(5, 6, 1, 0x6) | KZBLEND_TARGET_SEPARATE_ALPHA | 9u << KZBLEND_ALPHA_SOURCE_SHIFT |
                        10u << KZBLEND_ALPHA_DEST_SHIFT | 3u << KZBLEND_ALPHA_OP_SHIFT;
    record.targets[1] = TargetWord(2, 1, 2, 0xF);
    rhi::BlendDesc desc;
    KZDevice_BuildBlendDesc(&record, &desc);
    EXPECT_EQ(desc.independent_blend_enable, 1u);
    EXPECT_EQ(desc.render_target[0].src_blend_alpha, 7u) << "destination colour as alpha: destination alpha";
    EXPECT_EQ(desc.render_target[0].dest_blend_alpha, 8u);
    EXPECT_EQ(desc.render_target[0].blend_op_alpha, 3u);
    EXPECT_EQ(desc.render_target[0].write_mask, 0x2) << "global 0011 and target 0110";
    EXPECT_EQ(desc.render_target[1].blend_op, 2u);
    EXPECT_EQ(desc.render_target[1].write_mask, 0x3);
    EXPECT_EQ(desc.render_target[2].blend_enable, 0u) << "an unset target blends nothing";
}

TEST(StateObjectDescriptions, DepthStencilKeyHasNoStrayBytesAndOneSidedStencilUsesTheFrontFace) {
    KZDEPTHSTENCIL_RECORD record{};
    record.flags = KZDEPTH_TEST | KZDEPTH_STENCIL | 4u << KZDEPTH_FUNCTION_SHIFT;
    record.stencil_read_mask = 0xF0;
    record.stencil_write_mask = 0x0F;
    const uint8_t front[4] = {1, 2, 3, 8}, back[4] = {4, 5, 6, 1};
    std::memcpy(record.front, front, 4);
    std::memcpy(record.back, back, 4);
    alignas(rhi::DepthStencilDesc) unsigned char first[sizeof(rhi::DepthStencilDesc)], second[sizeof first];
    std::memset(first, 0xAB, sizeof first);
    std::memset(second, 0x00, sizeof second);
    auto* a = reinterpret_cast<rhi::DepthStencilDesc*>(first);
    KZDevice_BuildDepthStencilDesc(&record, a);
    KZDevice_BuildDepthStencilDesc(&record, reinterpret_cast<rhi::DepthStencilDesc*>(second));
    EXPECT_EQ(std::memcmp(first, second, sizeof first), 0);
    EXPECT_EQ(a->depth_enable, 1u);
    EXPECT_EQ(a->depth_write_mask, 0u);
    EXPECT_EQ(a->depth_func, 4u);
    EXPECT_EQ(a->stencil_read_mask, 0xF0);
    EXPECT_EQ(a->back_face.fail_op, 1u);
    EXPECT_EQ(a->back_face.func, 8u);
    record.flags |= KZDEPTH_TWO_SIDED_STENCIL;
    KZDevice_BuildDepthStencilDesc(&record, a);
    EXPECT_EQ(a->back_face.fail_op, 4u);
    EXPECT_EQ(a->back_face.func, 1u);
}

TEST(StateObjectDescriptions, RasterizerBiasBecomesAnIntegerWithinRange) {
    KZRASTERIZER_RECORD record{};
    record.fill_cull = 3 | 2 << 4;
    record.flags = KZRASTER_FRONT_CCW | KZRASTER_SCISSOR;
    const struct {
        float bias;
        int32_t expected;
    } cases[] = {{2.9f, 2}, {-2.9f, -2}, {1e20f, INT32_MAX}, {-1e20f, INT32_MIN}, {std::nanf(""), 0}};
    for (const auto& c : cases) {
        record.depth_bias = c.bias;
        rhi::RasterizerDesc desc;
        KZDevice_BuildRasterizerDesc(&record, true, &desc);
        EXPECT_EQ(desc.depth_bias, c.expected) << c.bias;
        EXPECT_EQ(desc.fill_mode, 3u);
        EXPECT_EQ(desc.cull_mode, 2u);
        EXPECT_EQ(desc.front_counter_clockwise, 1u);
        EXPECT_EQ(desc.scissor_enable, 1u);
        EXPECT_EQ(desc.depth_clip_enable, 0u);
        EXPECT_EQ(desc.multisample_enable, 1u);
    }
}

class StateObjectCacheTest : public kztest::TraceDeviceTest {
protected:
    static KZSTATE_RECORDS Records(uint32_t source_factor) {
        KZSTATE_RECORDS records{};
        records.blend.flags = 0xFu << KZBLEND_WRITE_MASK_SHIFT;
        records.blend.targets[0] = TargetWord(source_factor, 6, 1, 0xF);
        records.depth_stencil.flags = KZDEPTH_TEST | KZDEPTH_WRITE | 4u << KZDEPTH_FUNCTION_SHIFT;
        records.depth_stencil.front[0] = records.depth_stencil.front[1] = records.depth_stencil.front[2] = 1;
        records.depth_stencil.front[3] = 8;
        records.rasterizer.fill_cull = 3 | 1 << 4;
        return records;
    }
};

TEST_F(StateObjectCacheTest, EqualRecordsShareTheirObjectsAndOthersGetTheirOwn) {
    KZSTATE_RECORDS first = Records(5), second = Records(5), other = Records(2);
    second.blend.cached_state = 1234;  // not part of the key
    KZRENDERSTATE_OBJECTS a, b, c;
    KZStateRecords_MakeObjects(&first, &a);
    KZStateRecords_MakeObjects(&second, &b);
    EXPECT_NE(a.blend, 0u);
    EXPECT_NE(a.depth_stencil, 0u);
    EXPECT_NE(a.rasterizer[0], a.rasterizer[1]) << "multisampled targets get their own rasterizer state";
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    EXPECT_EQ(trace_->CallsNamed("CreateBlendState").size(), 1u);
    EXPECT_EQ(trace_->CallsNamed("CreateDepthStencilState").size(), 1u);
    EXPECT_EQ(trace_->CallsNamed("CreateRasterizerState").size(), 2u);
    KZStateRecords_MakeObjects(&other, &c);
    EXPECT_NE(c.blend, a.blend);
    EXPECT_EQ(c.depth_stencil, a.depth_stencil);
    EXPECT_EQ(trace_->CallsNamed("CreateBlendState").size(), 2u);
}

TEST_F(StateObjectCacheTest, ANewDeviceMakesItsOwnObjectsAndNoDeviceMakesNone) {
    KZSTATE_RECORDS records = Records(5);
    EXPECT_NE(KZDevice_GetBlendState(&records.blend), 0u);
    std::unique_ptr<rhi::Device> second;
    ASSERT_EQ(rhi::CreateDevice(rhi::Backend::kTrace, rhi::DeviceOptions{}, &second), rhi::Status::kOk);
    KZGraphics_SetDevice(second.get());
    EXPECT_NE(KZDevice_GetBlendState(&records.blend), 0u);
    EXPECT_EQ(rhi::AsTraceDevice(second.get())->CallsNamed("CreateBlendState").size(), 1u);
    KZGraphics_SetDevice(nullptr);
    EXPECT_EQ(KZDevice_GetBlendState(&records.blend), 0u);
    KZGraphics_SetDevice(device_.get());
}

}  // namespace
