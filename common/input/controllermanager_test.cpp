#include "common/input/controllermanager.h"

#include <gtest/gtest.h>

#include "common/lockstep/lockstep.h"
#include "kzlibrary/input/kzcontroller.h"

namespace {

TEST(ControllerManager, TheRequestBlockIsClearedAndActive) {
    ControllerManager_ResetRequestBlock();
    const CONTROLLERMANAGER_REQUEST_BLOCK* block = ControllerManager_GetRequestBlock();
    EXPECT_EQ(block->active, 1);
    for (int32_t user : block->requested_user) EXPECT_EQ(user, 0);
}

TEST(ControllerManager, ControllerEventsReachTheManagerOnceUntilItsNextUpdate) {
    ControllerManager_RegisterControllerListener();
    ControllerManager_RegisterControllerListener();  // once only: no double count
    ControllerManager_Update(nullptr);
    EXPECT_EQ(ControllerManager_GetPendingControllerEvents(), 0);
    KZController_NotifyListeners(KZCONTROLLER_EVENT_ATTACHED, 2);
    KZController_NotifyListeners(KZCONTROLLER_EVENT_DETACHING, 2);
    EXPECT_EQ(ControllerManager_GetPendingControllerEvents(), 2);
    ControllerManager_Update(nullptr);
    EXPECT_EQ(ControllerManager_GetPendingControllerEvents(), 0);
}

TEST(ControllerManager, WithoutControllersNoPortIsPresentAndEveryPortReadsNoInput) {
    const int64_t before = ControllerManager_GetUpdateCount();
    ControllerManager_Update(nullptr);
    EXPECT_EQ(ControllerManager_GetUpdateCount(), before + 1);
    EXPECT_EQ(ControllerManager_GetPresentMask(), 0u);
    LOCKSTEP_INPUT_SOURCE* source = ControllerManager_GetInputSource();
    ASSERT_NE(source, nullptr);
    for (int32_t port : {-1, 0, 7, 8, 1000}) EXPECT_EQ(source->ReadPort(port), 0u) << port;
}

}  // namespace
