#include "common/datastore/datastore.h"

#include <gtest/gtest.h>

#include <string>

#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzsteamcloudfiledevice.h"
#include "kzlibrary/online/kzsteam.h"
#include "platform/store/plat_store_testing.h"

namespace {

constexpr string_crc kSave = KZStringCrcConst("SAVE:");

TEST(DataStore, TheSaveDeviceExistsOnlyWhileTheStorePlatformIsActive) {
    plat::store::ScopedStoreRoot root;
    KZFILE module;
    KZRESULT result = 0;
    KZSteam_Get()->Shutdown();
    {
        DATASTORE store(nullptr, &module);
        EXPECT_EQ(*store.CreateAndInitFileDevice(&result), KZRESULT_NOT_INITIALIZED);
        EXPECT_EQ(store.GetFileDevice(), nullptr);
        EXPECT_EQ(module.FindDevice(kSave), nullptr);
    }
    ASSERT_EQ(*KZSteam_Get()->Init(&result), KZRESULT_SUCCESS);
    {
        DATASTORE store(nullptr, &module);
        ASSERT_EQ(*store.CreateAndInitFileDevice(&result), KZRESULT_SUCCESS);
        ASSERT_NE(store.GetFileDevice(), nullptr);
        EXPECT_EQ(module.FindDevice(kSave), store.GetFileDevice());
        EXPECT_EQ(*store.CreateAndInitFileDevice(&result), KZRESULT_ALREADY_EXISTS);
        EXPECT_EQ(*module.WriteFileSimple(&result, "SAVE:UserData", "abc", 0, 3), KZRESULT_SUCCESS);
        char back[3];
        EXPECT_EQ(*module.ReadFileSimple(&result, "SAVE:UserData", back, 0, 3), KZRESULT_SUCCESS);
        EXPECT_EQ(std::string(back, 3), "abc");
    }
    // The store took its device away with it.
    EXPECT_EQ(module.FindDevice(kSave), nullptr);
    KZSteam_Get()->Shutdown();
}

}  // namespace
