#include "kzlibrary/system/kzsystem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/time/kztime.h"
#include "platform/sysinfo/plat_test_environment.h"

namespace {

using plat::ScopedEnvironment;

// Clears every variable the system object reads, so each test states its own.
class KzSystemTest : public testing::Test {
protected:
    KzSystemTest() {
        for (const char* name : {"APPDATA", "XDG_CONFIG_HOME", "KZTMP", "KZTEMP", "TMP", "TEMP", "TMPDIR", "LC_ALL",
                                 "LC_MESSAGES", "LANG"}) {
            environment.Set(name, nullptr);
        }
        environment.Set("HOME", "/home/player");
    }
    ScopedEnvironment environment;
};

TEST(KzSystemFolderName, BuildNamesLoseExtensionAndConfigurationSuffixes) {
    struct Case {
        const char* build_name;
        const char* folder;
    };
    const Case cases[] = {
        {"word_CLEAN_OPT.ext", "word"},
        {"word_PROFILE_DEBUG", "word"},
        {"word_debug_Unopt.exe", "word"},
        // Only the end of the name is stripped, and only after the first dot is cut.
        {"word_OPT_x.ext", "word_OPT_x"},
        {"word.ext_OPT", "word"},
        {"plain", "plain"},
        {"two.dots.here", "two"},
        {"_OPT", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        char out[64];
        EXPECT_EQ(KZSystem_FolderNameFromBuildName(c.build_name, out, sizeof out), std::strlen(c.folder));
        EXPECT_STREQ(out, c.folder) << c.build_name;
    }
    char small[4];
    EXPECT_EQ(KZSystem_FolderNameFromBuildName("abcdef_OPT", small, sizeof small), 3u);
    EXPECT_STREQ(small, "abc");
    EXPECT_EQ(KZSystem_FolderNameFromBuildName(nullptr, small, sizeof small), 0u);
    EXPECT_STREQ(small, "");
}

TEST_F(KzSystemTest, UserFolderIsAppDataWithoutTrailingSeparatorsThenTheFolderName) {
    struct Case {
        const char* appdata;
        const char* folder;  // null: none
    };
    const Case cases[] = {
        {"C:\\Users\\p\\AppData\\Roaming\\", "C:\\Users\\p\\AppData\\Roaming/word/"},
        {"/data/", "/data/word/"},
        {"/data\\/\\", "/data/word/"},
        {"/", "/word/"},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        environment.Set("APPDATA", c.appdata);
        KZSYSTEM system("word_CLEAN_OPT.ext");
        if (c.folder) {
            EXPECT_STREQ(system.GetUserFolder(), c.folder) << c.appdata;
        } else {
            EXPECT_EQ(system.GetUserFolder(), nullptr) << c.appdata;
        }
    }
}

TEST_F(KzSystemTest, WithoutAppDataTheUserFolderSitsInTheConfigurationFolder) {
    {
        KZSYSTEM system("game_OPT");
        EXPECT_STREQ(system.GetUserFolder(), "/home/player/.config/game/");
    }
    environment.Set("XDG_CONFIG_HOME", "/xdg");
    {
        KZSYSTEM system("game_OPT");
        EXPECT_STREQ(system.GetUserFolder(), "/xdg/game/");
    }
    environment.Set("XDG_CONFIG_HOME", nullptr);
    environment.Set("HOME", nullptr);
    KZSYSTEM system("game_OPT");
    EXPECT_EQ(system.GetUserFolder(), nullptr);
}

TEST_F(KzSystemTest, TemporaryFolderIsTheFirstSetVariableEndingInOneSlash) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> variables;
        const char* folder;
    };
    const Case cases[] = {
        {{{"TMP", "/var/tmp"}}, "/var/tmp/"},
        {{{"TEMP", "/t\\"}, {"TMP", "/first"}}, "/first/"},
        {{{"KZTMP", "/kz/"}, {"KZTEMP", "/kztemp"}, {"TMP", "/tmp2"}}, "/kz/"},
        {{{"KZTEMP", "/kztemp//"}, {"TEMP", "/t"}}, "/kztemp/"},
        // A variable set but empty ends the search with no folder.
        {{{"KZTMP", ""}, {"TMP", "/later"}}, ""},
        {{{"TMPDIR", "/run/user/tmp"}}, "/run/user/tmp/"},
        {{}, "/tmp/"},
    };
    for (const Case& c : cases) {
        ScopedEnvironment scoped;
        for (const auto& [name, value] : c.variables) scoped.Set(name, value);
        KZSYSTEM system("x");
        EXPECT_STREQ(system.GetTemporaryFolder(), c.folder);
    }
}

TEST(KzSystemLanguage, WindowsLanguageIdsMapToLanguageHashes) {
    struct Case {
        uint32_t lang_id;
        string_crc language;
    };
    const Case cases[] = {
        {0x0804, 0xEEB488ECu},  // Chinese, PRC
        {0x1004, 0xEEB488ECu},  // Chinese, Singapore
        {0x0404, 0xE47181F5u},  // Chinese, Taiwan
        {0x0C04, 0xE47181F5u},  // Chinese, Hong Kong
        {0x0409, KZStringCrcConst("English")},
        {0x0407, KZStringCrcConst("German")},
        {0x0028, KZStringCrcConst("Lithuanian")},
        {0x005B, KZStringCrcConst("Syriac")},
        {0x0017, 0},
        {0x005C, 0},
        {0x03FF, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(KZSystem_LanguageOfLangId(c.lang_id), c.language) << std::hex << c.lang_id;
}

TEST_F(KzSystemTest, TheUserLocaleSetsTheLanguageAndUnknownOnesKeepEnglish) {
    struct Case {
        const char* locale;
        string_crc language;
    };
    const Case cases[] = {
        {"zh_CN.UTF-8", 0xEEB488ECu},
        {"zh_TW", 0xE47181F5u},
        {"de_DE.UTF-8", KZStringCrcConst("German")},
        {"C", KZStringCrcConst("English")},
        {"xx_YY", KZStringCrcConst("English")},
    };
    for (const Case& c : cases) {
        environment.Set("LANG", c.locale);
        KZSYSTEM system("x");
        EXPECT_EQ(system.GetLanguage(), c.language) << c.locale;
    }
}

struct RecordingCallback : KZSYSTEM_COMMON::LANGUAGE_CHANGED_CALLBACK {
    RecordingCallback(std::vector<std::pair<int, string_crc>>* log, int id) : log(log), id(id) {}
    void OnLanguageChanged(KZSYSTEM_COMMON*, string_crc language) override { log->push_back({id, language}); }
    std::vector<std::pair<int, string_crc>>* log;
    int id;
};

TEST_F(KzSystemTest, LanguageChangesAreToldToCallbacksInRegistrationOrderOnlyWhenTheyChange) {
    KZSYSTEM system("x");
    std::vector<std::pair<int, string_crc>> log;
    RecordingCallback first(&log, 1), second(&log, 2);
    KZRESULT result = 0;
    EXPECT_EQ(*system.AddLanguageChangedCallback(&result, &first), KZRESULT_SUCCESS);
    system.AddLanguageChangedCallback(&result, &second);

    EXPECT_EQ(*system.SetLanguage(&result, KZStringCrcConst("French")), KZRESULT_SUCCESS);
    const std::vector<std::pair<int, string_crc>> told = {{1, KZStringCrcConst("French")},
                                                          {2, KZStringCrcConst("French")}};
    EXPECT_EQ(log, told);
    system.SetLanguage(&result, KZStringCrcConst("French"));
    EXPECT_EQ(log.size(), 2u);

    {
        RecordingCallback third(&log, 3);
        system.AddLanguageChangedCallback(&result, &third);
    }  // destroyed: unlinked
    first.Unlink();
    system.SetLanguage(&result, KZStringCrcConst("Italian"));
    EXPECT_EQ(log.back(), (std::pair<int, string_crc>{2, KZStringCrcConst("Italian")}));
    EXPECT_EQ(log.size(), 3u);
}

TEST(KzSystemCallbacks, DestroyingTheRingHeadLeavesCallbacksSelfLinked) {
    std::vector<std::pair<int, string_crc>> log;
    RecordingCallback a(&log, 1), b(&log, 2);
    {
        KZSYSTEM_COMMON::LANGUAGE_CHANGED_CALLBACK_LIST head;
        a.InsertBefore(&head);
        b.InsertBefore(&head);
    }
    EXPECT_EQ(a.next, &a);
    EXPECT_EQ(a.previous, &a);
    EXPECT_EQ(b.next, &b);
}

TEST_F(KzSystemTest, UtcOffsetIsMinusSixtyTimesTheBiasInSeconds) {
    struct Case {
        const char* tz;
        int64_t offset_ms;
        bool daylight;
    };
    const Case cases[] = {
        {"UTC-1", 3'600'000, false},  // bias -60 minutes
        {"UTC0", 0, false},
        {"NST3:30", -12'600'000, false},
        {"XST3XDT,J1/0,J365/25", -7'200'000, true},  // daylight all year
    };
    for (const Case& c : cases) {
        environment.Set("TZ", c.tz);
        KZSYSTEM system("x");
        int64_t offset = 1;
        EXPECT_EQ(*system.GetUtcOffset(&offset), c.offset_ms) << c.tz;
        EXPECT_EQ(system.IsDaylightSavingTime(), c.daylight) << c.tz;
    }
}

TEST_F(KzSystemTest, CurrentTimeStartsAtTheUtcClockAndMovesForward) {
    KZSYSTEM system("x");
    int64_t unix_epoch = 0;
    Time_CalendarToMilliseconds(&unix_epoch, 1970, 0, 0, 0, 0, 0, 0, 0);
    const int64_t wall = unix_epoch + static_cast<int64_t>(time(nullptr)) * 1000;
    int64_t now = 0;
    system.GetCurrentTime(&now);
    EXPECT_NEAR(static_cast<double>(now), static_cast<double>(wall), 2000.0);

    system.SetCurrentTime(5'000);
    system.GetCurrentTime(&now);
    EXPECT_GE(now, 5'000);
    EXPECT_LT(now, 65'000);
    EXPECT_NE(system.GetProcessId(), 0u);
}

TEST(KzSystemTime, ElapsedTicksKeepMillisecondsAfterMonthsOfUptime) {
    // Single-precision seconds would be off by about a second after 100 days.
    const int64_t hundred_days_ns = 100LL * 86'400 * 1'000'000'000;
    EXPECT_EQ(KZSystem_TicksToMilliseconds(hundred_days_ns + 1'999'999, 1'000'000'000), 8'640'000'001);
    EXPECT_EQ(KZSystem_TicksToMilliseconds(3'000, 1'000), 3'000);
    EXPECT_EQ(KZSystem_TicksToMilliseconds(INT64_MAX, 1'000'000'000), INT64_MAX / 1'000'000);
    EXPECT_EQ(KZSystem_TicksToMilliseconds(5, 0), 0);
}

TEST(KzSystemGlobal, TwoFirstCallsAtOnceBuildOneObject) {
    // Each test runs in a process of its own, so these are the first calls.
    KZSYSTEM* seen[2] = {};
    std::thread other([&seen] { seen[0] = KZSystem_Get(); });
    seen[1] = KZSystem_Get();
    other.join();
    EXPECT_NE(seen[0], nullptr);
    EXPECT_EQ(seen[0], seen[1]);
}

TEST(KzSystemGlobal, OneObjectWhoseClassAnswersItsKinds) {
    KZSYSTEM* system = KZSystem_Get();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system, KZSystem_Get());
    EXPECT_EQ(system->ClassIdOf(), KZStringCrcConst("KZSYSTEM"));
    EXPECT_NE(system->IsKindOf(KZStringCrcConst("KZSYSTEM_COMMON")), nullptr);
    EXPECT_NE(system->IsKindOf(KZBASECLASS::ClassId), nullptr);
    string_crc hash = 0;
    EXPECT_EQ(*system->GetBuildHash(&hash, KZSYSTEM_BUILD_NAME), KZStringCrcConst(system->GetBuildText(KZSYSTEM_BUILD_NAME)));
    EXPECT_STREQ(system->GetBuildText(KZSYSTEM_BUILD_TEXT_COUNT), "");
}

}  // namespace
