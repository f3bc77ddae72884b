#include "kzlibrary/boot/kzboot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "platform/sysinfo/plat_sysinfo.h"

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

namespace {

std::string Expand(const char* text, size_t size = 256) {
    std::vector<char> buffer(size, 'x');
    std::snprintf(buffer.data(), size, "%s", text);
    KZBoot_ExpandEnvironmentVariables(buffer.data(), size, '%', '%');
    return buffer.data();
}

}  // namespace

TEST(KzBoot, TearDownRunsTheCallbacksInOrderOnceAndKeepsAtMost32) {
    KZBoot_RunTearDown();  // whatever earlier cases left
    static std::string order;
    order.clear();
    const auto note = [](void* argument) { order += *static_cast<const char*>(argument); };
    static const char a = 'a', b = 'b';
    ASSERT_TRUE(KZBoot_AddTearDown(note, const_cast<char*>(&a)));
    ASSERT_TRUE(KZBoot_AddTearDown(note, const_cast<char*>(&b)));
    EXPECT_FALSE(KZBoot_AddTearDown(nullptr, nullptr));
    KZBoot_RunTearDown();
    EXPECT_EQ(order, "ab");
    KZBoot_RunTearDown();
    EXPECT_EQ(order, "ab") << "the list was emptied";
    for (int i = 0; i < 32; ++i) ASSERT_TRUE(KZBoot_AddTearDown(note, const_cast<char*>(&a))) << i;
    EXPECT_FALSE(KZBoot_AddTearDown(note, const_cast<char*>(&b)));
    KZBoot_RunTearDown();
    EXPECT_EQ(order, "ab" + std::string(32, 'a'));
}

TEST(BootExpandEnvironment, ReplacesKnownReferencesAndKeepsTheRest) {
    setenv("KZTEST_APPDATA", "/home/u/.config", 1);
    setenv("KZTEST_EMPTY", "", 1);
    unsetenv("KZTEST_MISSING");
    struct CASE {
        const char* in;
        const char* out;
    } cases[] = {
        {"%KZTEST_APPDATA%/Velmora/QBL ZJ15/x.cfg", "/home/u/.config/Velmora/QBL ZJ15/x.cfg"},
        {"a%KZTEST_MISSING%b", "a%KZTEST_MISSING%b"},
        {"tail %", "tail %"},
        {"[% KZTEST_APPDATA\t%]", "[/home/u/.config]"},  // the name is trimmed
        {"%KZTEST_EMPTY%end", "end"},
        {"%%KZTEST_APPDATA%", "%%KZTEST_APPDATA%"},  // empty name, then "KZTEST_APPDATA%" has no close
        {"%KZTEST_MISSING%%KZTEST_APPDATA%", "%KZTEST_MISSING%/home/u/.config"},
    };
    for (const CASE& c : cases) EXPECT_EQ(Expand(c.in), c.out) << c.in;
}

TEST(BootExpandEnvironment, CutsAtTheBufferAndFallsBackForAppData) {
    setenv("KZL", "0123456789", 1);
    EXPECT_EQ(Expand("ab%KZL%cd", 10), "ab0123456");  // the value and the tail are cut at the end
    // The answer tells a cut from a whole expansion: exactly full is still whole.
    char cut[10] = "ab%KZL%cd";
    EXPECT_FALSE(KZBoot_ExpandEnvironmentVariables(cut, sizeof cut, '%', '%'));
    char full[13] = "ab%KZL%";
    EXPECT_TRUE(KZBoot_ExpandEnvironmentVariables(full, sizeof full, '%', '%'));
    EXPECT_STREQ(full, "ab0123456789");
    char plain[8] = "no refs";
    EXPECT_TRUE(KZBoot_ExpandEnvironmentVariables(plain, sizeof plain, '%', '%'));
    std::string saved;
    bool had = plat::GetEnvironmentVariable("APPDATA", &saved);
    unsetenv("APPDATA");
    std::string expanded = Expand("%APPDATA%/f");
    EXPECT_EQ(expanded, plat::ConfigFolder() + "/f");
    if (had) setenv("APPDATA", saved.c_str(), 1);
}

namespace {

TEST(BootRegistry, RegisteringUnderTheRecordFindsTheValueAndAForeignRecordIsRefused) {
    static int value = 0;
    constexpr string_crc kKey = 0x1234ABCDu;
    ASSERT_NE(KZBoot_RegisterModuleEntry(KZBoot_GetGlobalModuleData(), kKey, &value), nullptr);
    EXPECT_EQ(KZBoot_FindModuleEntry(kKey), &value);
    KZBOOT_GLOBAL_MODULE_DATA* other = nullptr;
    EXPECT_EQ(KZBoot_RegisterModuleEntry(other, kKey, nullptr), nullptr);
    EXPECT_EQ(KZBoot_FindModuleEntry(kKey), &value);
    KZBoot_AddModuleEntry(kKey, nullptr);
}

}  // namespace
