#include "common/frontend/frontendstart.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
std::vector<int> g_released;
void Release(void* resource) { g_released.push_back(*static_cast<int*>(resource)); }
}  // namespace

TEST(FrontEndStart, TheDeferredReleaseTableHoldsTenRunsInOrderAndStartEmptiesIt) {
    FrontEnd_Start();
    g_released.clear();
    int values[FRONTEND_DEFERRED_RELEASE_CAPACITY + 1];
    for (int i = 0; i <= FRONTEND_DEFERRED_RELEASE_CAPACITY; ++i) values[i] = i;
    for (int i = 0; i < FRONTEND_DEFERRED_RELEASE_CAPACITY; ++i) EXPECT_TRUE(FrontEnd_DeferRelease(Release, &values[i]));
    EXPECT_FALSE(FrontEnd_DeferRelease(Release, &values[FRONTEND_DEFERRED_RELEASE_CAPACITY]));  // full
    EXPECT_FALSE(FrontEnd_DeferRelease(nullptr, &values[0]));
    EXPECT_EQ(FrontEnd_GetDeferredReleaseCount(), FRONTEND_DEFERRED_RELEASE_CAPACITY);
    FrontEnd_RunDeferredReleases();
    EXPECT_EQ(g_released, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(FrontEnd_GetDeferredReleaseCount(), 0);

    // The start drops what an earlier run left queued without running it.
    ASSERT_TRUE(FrontEnd_DeferRelease(Release, &values[3]));
    FrontEnd_Start();
    EXPECT_EQ(FrontEnd_GetDeferredReleaseCount(), 0);
    g_released.clear();
    FrontEnd_RunDeferredReleases();
    EXPECT_TRUE(g_released.empty());
}
