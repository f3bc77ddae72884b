#include "common/presentation/presentation.h"

#include <gtest/gtest.h>

#include <string>

#include "common/director/director.h"

namespace {

TEST(Presentation, TheFrameCounterCountsPassesAndTheDataIsForThisPlatform) {
    Presentation_Reset();
    EXPECT_FALSE(Presentation_IsDataStarted());
    Presentation_InitData();
    EXPECT_TRUE(Presentation_IsDataStarted());
    EXPECT_EQ(std::string(PRESENTATION_PLATFORM_NAME), "WIN64");
    for (int i = 0; i < 3; ++i) Presentation_UpdateFrameCounter();
    Presentation_UpdateStoryRequests();
    EXPECT_EQ(Presentation_GetFrameCounter(), 3);
    Presentation_Reset();
}

TEST(Director, StartsOnlyAfterItsStartUp) {
    Director_Reset();
    Director_Start();
    EXPECT_FALSE(Director_IsStarted());
    Director_RegisterHandlers();
    Director_InitModule();
    Director_Start();
    EXPECT_TRUE(Director_IsStarted());
    Director_Reset();
}

}  // namespace
