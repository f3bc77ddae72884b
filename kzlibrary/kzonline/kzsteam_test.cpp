#include "kzlibrary/kzonline/kzsteam.h"

#include <gtest/gtest.h>

#include "kzlibrary/featurecode/kzfeaturecode.h"

#include <cstring>
#include <string>

#include "platform/store/plat_store_testing.h"

namespace {

using plat::store::ScopedStoreRoot;

TEST(KZSteam, EveryCallAnswersNeutrallyBeforeInit) {
    ScopedStoreRoot root;
    KZSTEAM steam;
    KZRESULT result = 0;
    char buffer[4] = {};
    int32_t size = 7;
    uint64_t total = 1, available = 1;
    EXPECT_FALSE(steam.IsInitialized());
    EXPECT_FALSE(steam.FileExists("UserData"));
    EXPECT_EQ(steam.GetFileSize("UserData"), 0);
    EXPECT_EQ(steam.GetFileTimestamp("UserData"), 0);
    EXPECT_EQ(steam.FileRead("UserData", buffer, 4), 0);
    EXPECT_EQ(steam.FileWrite("UserData", "abcd", 4), 0);
    EXPECT_EQ(steam.GetFileCount(), 0);
    EXPECT_EQ(steam.GetFileNameAndSize(0, &size), nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(*steam.FileDelete(&result, "UserData"), KZRESULT_NOT_INITIALIZED);
    EXPECT_EQ(*steam.GetQuota(&result, &total, &available), KZRESULT_NOT_INITIALIZED);
    EXPECT_EQ(total, 0u);
    EXPECT_EQ(available, 0u);
    // Nothing reached the store.
    EXPECT_FALSE(std::filesystem::exists(root.remote_folder()));
}

TEST(KZSteam, RemoteStorageCallsAfterInit) {
    ScopedStoreRoot root;
    KZSTEAM steam;
    KZRESULT result = 0;
    ASSERT_EQ(*steam.Init(&result), KZRESULT_SUCCESS);
    EXPECT_EQ(steam.FileWrite("b", "bb", 2), 2);
    EXPECT_EQ(steam.FileWrite("a", "aaaa", 4), 4);
    EXPECT_EQ(steam.FileWrite("../escape", "x", 1), 0);
    EXPECT_EQ(steam.FileWrite("a", nullptr, -1), 0);
    EXPECT_TRUE(steam.FileExists("a"));
    EXPECT_EQ(steam.GetFileSize("a"), 4);
    EXPECT_GT(steam.GetFileTimestamp("a"), 1600000000);

    char buffer[8] = {};
    EXPECT_EQ(steam.FileRead("a", buffer, 3), 0);  // no partial reads
    EXPECT_EQ(steam.FileRead("a", buffer, 8), 4);
    EXPECT_EQ(std::string(buffer, 4), "aaaa");

    ASSERT_EQ(steam.GetFileCount(), 2);
    int32_t size = 0;
    const char* first = steam.GetFileNameAndSize(0, &size);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first, "a");
    EXPECT_EQ(size, 4);
    EXPECT_STREQ(steam.GetFileNameAndSize(1, &size), "b");
    EXPECT_EQ(steam.GetFileNameAndSize(2, &size), nullptr);
    EXPECT_EQ(steam.GetFileNameAndSize(-1, &size), nullptr);

    uint64_t total = 0, available = 0;
    EXPECT_EQ(*steam.GetQuota(&result, &total, &available), KZRESULT_SUCCESS);
    EXPECT_EQ(total - available, 6u);

    EXPECT_EQ(*steam.FileDelete(&result, "b"), KZRESULT_SUCCESS);
    EXPECT_EQ(*steam.FileDelete(&result, "b"), KZRESULT_STEAM_FILE_DELETE_FAILED);
    EXPECT_EQ(KZRESULT_STEAM_FILE_DELETE_FAILED, KZStringCrcConst("FAILED:SteamRemoteStorage()->FileDelete()"));
    // A name handed out earlier stays readable after the file is gone.
    EXPECT_STREQ(first, "a");

    steam.Shutdown();
    EXPECT_FALSE(steam.FileExists("a"));
    EXPECT_EQ(steam.GetFileCount(), 0);
}

TEST(KZSteam, TheFeatureCodeSwitchesTheWrapperOff) {
    ASSERT_NE(KZSteam_Get(), nullptr);
    const char off[] = "KZUSERS_ENABLE_STEAM false";
    KZFeatureCode_GetList()->ApplyDebugText(off, static_cast<int32_t>(sizeof(off) - 1));
    EXPECT_EQ(KZSteam_Get(), nullptr);
    const char on[] = "KZUSERS_ENABLE_STEAM true";
    KZFeatureCode_GetList()->ApplyDebugText(on, static_cast<int32_t>(sizeof(on) - 1));
    EXPECT_NE(KZSteam_Get(), nullptr);
}

}  // namespace
