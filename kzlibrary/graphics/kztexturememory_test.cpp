#include "kzlibrary/graphics/kztexturememory.h"

#include <gtest/gtest.h>

#include <memory>

#include "kzlibrary/graphics/kzgraphicsdevice.h"
#include "kzlibrary/graphics/kztexture.h"
#include "platform/rhi/plat_rhi.h"
#include "platform/rhi/plat_rhi_trace.h"

namespace rhi = plat::rhi;

namespace {

class TextureMemory : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(rhi::CreateDevice(rhi::Backend::kTrace, rhi::DeviceOptions{}, &device_), rhi::Status::kOk);
        KZGraphics_SetDevice(device_.get());
    }
    void TearDown() override { KZGraphics_SetDevice(nullptr); }
    size_t LiveObjects() { return rhi::AsTraceDevice(device_.get())->LiveObjectCount(); }
    std::unique_ptr<rhi::Device> device_;
};

bool IsPowerOfTwo(uint32_t value) { return value != 0 && (value & (value - 1)) == 0; }

TEST_F(TextureMemory, An8BitSquareTakesAtLeastOneBytePerTexelAtAPowerOfTwoAlignment) {
    for (uint32_t format : {61u, 65u}) {  // R8_UNORM, A8_UNORM
        uint32_t size = 0, alignment = 0;
        EXPECT_EQ(KZTexture_CreateFromData(format, 256, 256, 1, 1, 1, &size, &alignment, 0, nullptr), 1);
        EXPECT_GE(size, 65536u) << format;
        EXPECT_TRUE(IsPowerOfTwo(alignment)) << alignment;
    }
}

TEST_F(TextureMemory, RepeatedQueriesAgreeAndLeaveNoTextureBehind) {
    for (uint32_t usage : {0u, 2u}) {
        uint32_t size[2] = {}, alignment[2] = {};
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(KZTexture_CreateFromData(28, 320, 180, 1, 1, 0, &size[i], &alignment[i], usage, nullptr), 1);
        EXPECT_EQ(size[0], size[1]);
        EXPECT_EQ(alignment[0], alignment[1]);
        EXPECT_GE(size[0], 320u * 180u * 4u);  // the full chain: more than the top level
        EXPECT_TRUE(IsPowerOfTwo(alignment[0]));
    }
    EXPECT_EQ(LiveObjects(), 0u);
}

TEST_F(TextureMemory, AgreesWithTheTexturesOwnLayoutAndCountsMips) {
    uint32_t one_level = 0, full = 0, alignment = 0;
    KZTexture_CreateFromData(28, 64, 64, 1, 1, 1, &one_level, &alignment, 0, nullptr);
    KZTexture_CreateFromData(28, 64, 64, 1, 1, 0, &full, &alignment, 0, nullptr);
    EXPECT_EQ(one_level, 64u * 64u * 4u);
    EXPECT_EQ(full, 4u * (4096 + 1024 + 256 + 64 + 16 + 4 + 1));
}

TEST_F(TextureMemory, AShapeNoTextureCanTakeReportsNothing) {
    uint32_t size = 123, alignment = 0;
    EXPECT_EQ(KZTexture_CreateFromData(28, 0, 16, 1, 1, 1, &size, &alignment, 0, nullptr), 1);
    EXPECT_EQ(size, 0u);
    EXPECT_TRUE(IsPowerOfTwo(alignment));
    EXPECT_EQ(KZTexture_CreateFromData(28, 16, 16, 1, 1, 1, nullptr, nullptr, 0, nullptr), 1);  // outputs optional
    EXPECT_EQ(LiveObjects(), 0u);
}

}  // namespace
