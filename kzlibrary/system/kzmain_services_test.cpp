#include "kzlibrary/system/kzmain_services.h"

#include <gtest/gtest.h>

#include "kzlibrary/graphics/kzdebugclient.h"
#include "kzlibrary/graphics/kzscreen.h"

namespace {

TEST(KzMainServices, JobThreadCountFollowsTheProcessorCount) {
    struct Case {
        uint32_t processors;
        int32_t workers;
    };
    const Case cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 4}, {6, 4}, {7, 5},
                          {8, 6}, {12, 10}, {13, 10}, {16, 10}, {64, 10}};
    for (const Case& c : cases) EXPECT_EQ(Main_ComputeJobThreadCount(c.processors), c.workers) << c.processors;
}

TEST(KzMainServices, MainLoopFactsAreKeptForTheEngine) {
    Main_SetMainThreadId(1234);
    EXPECT_EQ(Main_MainThreadId(), 1234u);
    Main_ResetFrameCounter();
    Main_AdvanceFrameCounter();
    Main_AdvanceFrameCounter();
    EXPECT_EQ(Main_FrameCounter(), 2u);
    Main_ResetFrameCounter();
    EXPECT_EQ(Main_FrameCounter(), 0u);
    EXPECT_FALSE(Main_IsNetworkGame());
    Main_SetNetworkGame(true);
    EXPECT_TRUE(Main_IsNetworkGame());
    Main_SetNetworkGame(false);
}

TEST(KzGraphicsServices, NoLinkAndNoDeviceOnThisPlatform) {
    EXPECT_FALSE(KZDEBUGCLIENT::IsConnected());
    EXPECT_EQ(KZScreen_GetRenderQueue(), nullptr);
}

}  // namespace
