#include "common/overlay/overlaymanager.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(OverlayManager, BrokenFrameTimesDoNotMoveTheClock) {
    OVERLAY_MANAGER manager;
    const float times[] = {0.5f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity(), 0.25f, 0.0f};
    for (float dt : times) manager.Update(dt);
    EXPECT_DOUBLE_EQ(manager.GetTime(), 0.75);
    manager.Reset();
    EXPECT_DOUBLE_EQ(manager.GetTime(), 0.0);
}

TEST(OverlayManager, NoOverlayIsShownUntilOneIsActivated) {
    EXPECT_EQ(OverlayManager_Get(), OverlayManager_Get());
    EXPECT_EQ(OverlayManager_Get()->GetActiveCount(), 0);
    EXPECT_EQ(OverlayManager_Get()->GetOverlayState(0x1234u), OVERLAY_MANAGER::HIDDEN);
}

}  // namespace
