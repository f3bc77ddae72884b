#include <gtest/gtest.h>

#include <memory>

#include "common/main/main_boot.h"
#include "common/online/syncservice.h"
#include "kzlibrary/kzonline/kzsecuritysession.h"

namespace {

// A login layer that starts and then has nothing to say.
class QUIET_SERVICE : public KZONLINE_SESSION_SERVICE {
public:
    KZRESULT Start() override { return KZRESULT_SUCCESS; }
    KZRESULT Exchange(float*) override { return KZRESULT_SUCCESS; }
    KZRESULT GatherIdentity(KZFIELDLIST*) override { return KZRESULT_IN_PROGRESS; }
    KZRESULT SendLogin(int32_t, const char*, const KZFIELDLIST*) override { return KZRESULT_SUCCESS; }
    void DeletePendingExchange() override {}
    void DropQueuedMessages() override {}
};

std::unique_ptr<KZONLINE_SESSION_SERVICE> QuietFactory() { return std::make_unique<QUIET_SERVICE>(); }

TEST(MainSyncMount, TheSyncDeviceIsMountedWithTheProcessSecuritySession) {
    KZOnline_SetSessionServiceFactory(QuietFactory);
    Main_MountSyncService();
    KZONLINE_SECURITY_SESSION* session = KZOnline_GetSecuritySession();
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(SyncService_GetSecuritySession(), session);
    KZOnline_ReleaseSecuritySession();
    KZOnline_SetSessionServiceFactory(nullptr);

    // Where the session cannot start the mount gets none.
    Main_MountSyncService();
    EXPECT_EQ(SyncService_GetSecuritySession(), nullptr);
}

}  // namespace
