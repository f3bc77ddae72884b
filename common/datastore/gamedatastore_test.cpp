#include "common/datastore/gamedatastore.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "common/main/loadingthread.h"
#include "kzlibrary/file/kzfile_testing.h"
#include "kzlibrary/resource/kzcontextmanager.h"
#include "kzlibrary/resource/kzpackagewriter.h"
#include "kzlibrary/resource/kzresourcepackage.h"
#include "kzlibrary/resource/kzstaticcontext.h"

namespace {

class GameDataStoreRoster : public ::testing::Test {
protected:
    GameDataStoreRoster() : current_("GDS:") {
        KZResource_GetGlobal()->boot_time_init.Init();
        LoadingThread_Get()->Init();
    }
    ~GameDataStoreRoster() override {
        store_.Reset();
        // The process's reading thread must not outlive this case's file device.
        LoadingThread_Get()->Stop();
    }
    void WriteRosterPackage() {
        KZPACKAGEWRITER_PACKAGE package{{{KZRESOURCE_SECTION::DRAM, KZRESOURCE_SECTION::DRAM, 8, false}}, {}};
        std::string bytes;
        ASSERT_TRUE(KZPackageWriter_Write(package, &bytes));
        current_.device.files["roster.iff"] = bytes;
    }

    kzfile_testing::CURRENT_DEVICE current_;
    GAMEDATASTORE store_;
};

TEST_F(GameDataStoreRoster, WithoutARosterFileTheLoadFailsCleanly) {
    ASSERT_TRUE(store_.LoadRoster("roster.iff", true));
    EXPECT_FALSE(store_.FinalizeRosterLoad());
    EXPECT_EQ(store_.GetRosterLoadResult(), KZCONTEXTMANAGER_RESULT_FAILED);
    EXPECT_EQ(store_.GetRosterState(), GAMEDATASTORE::ROSTER_NONE);
    EXPECT_TRUE(LoadingThread_Get()->IsIdle());
}

TEST_F(GameDataStoreRoster, ALoadedPackageStaysUnboundUntilTheRosterModuleBindsIt) {
    WriteRosterPackage();
    ASSERT_TRUE(store_.LoadRoster("roster.iff", false));
    EXPECT_EQ(store_.GetRosterState(), GAMEDATASTORE::ROSTER_LOADING);
    EXPECT_FALSE(store_.LoadRoster("roster.iff", false));  // one load at a time
    EXPECT_TRUE(store_.FinalizeRosterLoad());              // waits for the pending load
    EXPECT_EQ(store_.GetRosterLoadResult(), KZCONTEXTMANAGER_RESULT_OK);
    EXPECT_EQ(store_.GetRosterState(), GAMEDATASTORE::ROSTER_LOADED);
    // Loading again replaces the first load.
    ASSERT_TRUE(store_.LoadRoster("roster.iff", true));
    EXPECT_TRUE(store_.FinalizeRosterLoad());
    store_.Reset();
    EXPECT_EQ(store_.GetRosterState(), GAMEDATASTORE::ROSTER_NONE);
}

TEST(GameDataStore, BadPackageNamesAreRefused) {
    GAMEDATASTORE store;
    EXPECT_FALSE(store.LoadRoster(nullptr, true));
    EXPECT_FALSE(store.LoadRoster("", true));
    EXPECT_FALSE(store.FinalizeRosterLoad());
    EXPECT_FALSE(Roster_IsReady());
}

TEST(GameDataStore, TheScreenLockNestsAndNeverGoesBelowZero) {
    GAMEDATASTORE store;
    store.LeaveLock();
    EXPECT_EQ(store.GetLockDepth(), 0);
    store.EnterLock();
    store.EnterLock();
    store.LeaveLock();
    EXPECT_EQ(store.GetLockDepth(), 1);
    EXPECT_FALSE(store.IsWriting());
}

TEST(GameDataStore, IdleTimeCountsOnlyInAFranchise) {
    GAMEDATASTORE store;
    store.UpdateIdleTime(1.0f, 0);
    store.UpdateIdleTime(0.5f, 1);
    store.UpdateIdleTime(std::numeric_limits<float>::quiet_NaN(), 1);
    store.UpdateIdleTime(-2.0f, 1);
    store.UpdateIdleTime(1.0f, 2);
    EXPECT_DOUBLE_EQ(store.GetIdleTime(), 0.5);
}

}  // namespace
