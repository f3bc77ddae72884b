#include "kzlibrary/graphics/kzscreenqueries.h"

#include <gtest/gtest.h>

#include <memory>

#include "kzlibrary/graphics/kzgraphicsdevice.h"
#include "platform/rhi/plat_rhi.h"

namespace {

TEST(ScreenQueriesTest, NearestStandardAspectRatio)
{
    struct Case {
        int32_t width, height, any;
        uint32_t index;
    } cases[] = {
        {1920, 1080, 0, 6}, {1280, 1024, 0, 3}, {1000, 333, 0, 0}, {1000, 333, 1, 8}, {1024, 768, 0, 1},
        {1920, 1200, 0, 7}, {1080, 1920, 0, 15}, {2560, 1080, 1, 8}, {0, 1080, 1, 0}, {1920, -5, 1, 0},
        {640, 640, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KZScreen_FindAspectRatio(c.width, c.height, c.any), c.index) << c.width << "x" << c.height;
}

TEST(ScreenQueriesTest, TiesGoToTheFirstEntry)
{
    // Every table entry finds itself, though some lie close together.
    for (uint32_t index = 0; index < KZSCREEN_ASPECT_RATIO_COUNT; ++index) {
        float ratio = KZScreen_AspectRatios[index];
        int32_t height = 100000;
        int32_t width = int32_t(ratio * float(height) + 0.5f);
        EXPECT_EQ(KZScreen_FindAspectRatio(width, height, 0), index) << ratio;
    }
}

TEST(ScreenQueriesTest, MultisampleCountOfTheBackBufferFormat)
{
    plat::rhi::DeviceOptions options;
    options.supported_sample_counts = 1u << 2 | 1u << 4;
    std::unique_ptr<plat::rhi::Device> device;
    ASSERT_EQ(plat::rhi::CreateDevice(plat::rhi::Backend::kTrace, options, &device), plat::rhi::Status::kOk);
    KZGraphics_SetDevice(device.get());
    uint32_t quality = 7;
    EXPECT_EQ(KZScreen_GetMultisampleCount(8, 0, &quality), 4u);
    EXPECT_EQ(KZScreen_GetMultisampleCount(3, 0, &quality), 2u);
    EXPECT_EQ(quality, 0u);
    KZGraphics_SetDevice(nullptr);
    EXPECT_EQ(KZScreen_GetMultisampleCount(8, 0, &quality), 1u);  // no device: one sample
}

}  // namespace
