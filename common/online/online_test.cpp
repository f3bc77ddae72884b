#include "common/online/online.h"

#include <gtest/gtest.h>

#include "common/online/syncservice.h"
#include "kzlibrary/graphics/kzscreenhooks.h"

namespace {

int32_t CountOnlineCallbacks() {
    KZSCREEN_HOOK_LIST* list = KZScreen_GetSecondaryFrameHooks();
    int32_t found = 0;
    for (uint32_t i = 0; i < list->count.load(); ++i)
        if (list->entries[i].function.load() == &Online_FrameCallback) ++found;
    return found;
}

TEST(OnlineModule, StartsOfflineWithItsFrameCallbackRegisteredOnce) {
    Online_Reset();
    EXPECT_FALSE(Online_IsStarted());
    Online_RegisterFrameCallback();
    Online_RegisterFrameCallback();
    EXPECT_EQ(CountOnlineCallbacks(), 1);
    Online_InitModule();
    EXPECT_TRUE(Online_IsStarted());
    // The per-frame work has nothing to do offline and must take any input.
    Online_UpdateModule(nullptr);
    Online_TrackLockstepWait(3);
    Online_HandleDisconnectedSlots(0xFFFFFFFFu);
    Online_FrameCallback();
    Online_Reset();
    EXPECT_EQ(CountOnlineCallbacks(), 0);
}

TEST(SyncService, NeverReadyAndWithoutManifests) {
    EXPECT_FALSE(SyncService_Mount(nullptr, nullptr));
    EXPECT_FALSE(SyncService_IsReady());
    EXPECT_EQ(SyncService_GetManifest(0x1234u), nullptr);
    EXPECT_EQ(SyncService_NextManifest(), nullptr);
}

}  // namespace
