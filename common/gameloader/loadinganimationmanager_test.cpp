#include "common/gameloader/loadinganimationmanager.h"

#include <gtest/gtest.h>

namespace {

TEST(LoadingAnimationManager, OnlyTheFirstStartTakesItsModeAndNothingRunsYet) {
    LoadingAnimationManager_Reset();
    EXPECT_FALSE(LoadingAnimationManager_IsStarted());
    LoadingAnimationManager_InitModule(1);
    LoadingAnimationManager_InitModule(5);
    EXPECT_TRUE(LoadingAnimationManager_IsStarted());
    EXPECT_EQ(LoadingAnimationManager_GetMode(), 1);
    EXPECT_FALSE(LoadingAnimationManager_IsProcessing());
    LoadingAnimationManager_Stop();
    LoadingAnimationManager_Freeze();
    EXPECT_FALSE(LoadingAnimationManager_IsProcessing());
    LoadingAnimationManager_Reset();
}

TEST(LoadingAnimationManager, TheMeterIsFullWhileTheLoadingThreadIsIdle) {
    LoadingAnimationManager_Reset();
    LoadingAnimationManager_InitModule(1);
    LoadingAnimationManager_UpdateProgressMeter();
    EXPECT_EQ(LoadingAnimationManager_GetProgress(), 1.0f);
    LoadingAnimationManager_Reset();
}

}  // namespace
