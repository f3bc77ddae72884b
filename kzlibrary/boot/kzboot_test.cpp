#include "kzlibrary/boot/kzboot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "kzlibrary/core/kzstringcrc_const.h"

namespace {

TEST(KzBoot, TheModuleRecordIsOneAndItsAddressIsPublished) {
    KZBOOT_GLOBAL_MODULE_DATA* data = KZBoot_GetGlobalModuleData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data, KZBoot_GetGlobalModuleData());
    const char* published = std::getenv("__KZBOOT_GLOBAL_MODULE_DATA");
    ASSERT_NE(published, nullptr);
    char expected[32];
    std::snprintf(expected, sizeof expected, "%p", static_cast<void*>(data));
    EXPECT_EQ(std::string(published), expected);
    EXPECT_EQ(data->quit.load(), 0);
    EXPECT_EQ(data->console_mode, 0);
}

TEST(KzBoot, TheQuitFlagSetOnOneThreadIsSeenOnAnother) {
    KZBOOT_GLOBAL_MODULE_DATA* data = KZBoot_GetGlobalModuleData();
    std::thread setter([data] { data->quit.store(1); });
    setter.join();
    EXPECT_EQ(data->quit.load(), 1);
    data->quit.store(0);
}

TEST(KzBoot, EntriesAreFoundByKeyAndAddingAgainReplacesTheValue) {
    int first = 1, second = 2;
    constexpr string_crc kKey = KZStringCrcConst("boot test entry");
    EXPECT_EQ(KZBoot_FindModuleEntry(kKey), nullptr);
    KZBOOT_MODULE_ENTRY* entry = KZBoot_AddModuleEntry(kKey, &first);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->key, kKey);
    EXPECT_EQ(KZBoot_FindModuleEntry(kKey), &first);
    EXPECT_EQ(KZBoot_AddModuleEntry(kKey, &second), entry);
    EXPECT_EQ(KZBoot_FindModuleEntry(kKey), &second);
    // The newest entry heads the list.
    EXPECT_EQ(KZBoot_GetGlobalModuleData()->entries, entry);
}

}  // namespace
