#include "platform/sysinfo/plat_sysinfo.h"
#include "platform/sysinfo/plat_test_environment.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>
#include <string>

namespace {

using plat::ScopedEnvironment;

TEST(PlatSysinfo, LocaleNamesMapToWindowsLanguageIds) {
    struct Case {
        const char* locale;
        uint16_t id;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", 0x0407}, {"en_US", 0x0409},   {"fr", 0x040C},         {"zh_CN.UTF-8", 0x0804},
        {"zh_SG", 0x1004},       {"zh_TW", 0x0404},   {"zh_HK.Big5", 0x0C04}, {"zh", 0x0404},
        {"pt_BR@euro", 0x0416},  {"nb_NO", 0x0414},   {"kok_IN", 0x0457},     {"C", 0x0409},
        {"POSIX", 0x0409},       {"C.UTF-8", 0x0409}, {"xx_YY", 0x0409},      {"", 0x0409},
        {"e", 0x0409},           {"eng", 0x0409},
    };
    for (const Case& c : cases) EXPECT_EQ(plat::LanguageIdFromLocale(c.locale), c.id) << c.locale;
    EXPECT_EQ(plat::LanguageIdFromLocale(nullptr), 0x0409);
}

TEST(PlatSysinfo, UserLanguageTakesTheFirstNonEmptyLocaleVariable) {
    ScopedEnvironment environment;
    environment.Set("LC_ALL", "");
    environment.Set("LC_MESSAGES", "ja_JP.UTF-8");
    environment.Set("LANG", "de_DE.UTF-8");
    EXPECT_EQ(plat::UserLanguageId(), 0x0411);
    environment.Set("LC_ALL", "ru_RU");
    EXPECT_EQ(plat::UserLanguageId(), 0x0419);
    environment.Set("LC_ALL", nullptr);
    environment.Set("LC_MESSAGES", nullptr);
    environment.Set("LANG", nullptr);
    EXPECT_EQ(plat::UserLanguageId(), 0x0409);
}

TEST(PlatSysinfo, FoldersFollowXdgThenHome) {
    ScopedEnvironment environment;
    environment.Set("XDG_CONFIG_HOME", "/cfg");
    environment.Set("XDG_DATA_HOME", "relative/ignored");
    environment.Set("HOME", "/home/u");
    EXPECT_EQ(plat::ConfigFolder(), "/cfg");
    EXPECT_EQ(plat::DataFolder(), "/home/u/.local/share");
    environment.Set("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(plat::ConfigFolder(), "/home/u/.config");
    environment.Set("HOME", nullptr);
    EXPECT_EQ(plat::ConfigFolder(), "");
}

TEST(PlatSysinfo, EnvironmentTellsUnsetFromEmpty) {
    ScopedEnvironment environment;
    std::string value = "stale";
    environment.Set("KZ_PLAT_TEST_VARIABLE", nullptr);
    EXPECT_FALSE(plat::GetEnvironmentVariable("KZ_PLAT_TEST_VARIABLE", &value));
    EXPECT_EQ(value, "");
    environment.Set("KZ_PLAT_TEST_VARIABLE", "");
    EXPECT_TRUE(plat::GetEnvironmentVariable("KZ_PLAT_TEST_VARIABLE", &value));
    environment.Set("KZ_PLAT_TEST_VARIABLE", "x y");
    EXPECT_TRUE(plat::GetEnvironmentVariable("KZ_PLAT_TEST_VARIABLE", &value));
    EXPECT_EQ(value, "x y");
}

TEST(PlatSysinfo, TimeZoneFollowsTz) {
    ScopedEnvironment environment;
    // POSIX writes the offset west-positive: "UTC-1" is one hour east of Greenwich.
    environment.Set("TZ", "UTC-1");
    plat::LocalTimeZone zone = plat::CurrentLocalTimeZone();
    EXPECT_EQ(zone.utc_offset_seconds, 3600);
    EXPECT_FALSE(zone.daylight_saving);
    environment.Set("TZ", "EST5");
    EXPECT_EQ(plat::CurrentLocalTimeZone().utc_offset_seconds, -5 * 3600);
    // Daylight time all year round.
    environment.Set("TZ", "XST3XDT,J1/0,J365/25");
    zone = plat::CurrentLocalTimeZone();
    EXPECT_TRUE(zone.daylight_saving);
    EXPECT_EQ(zone.utc_offset_seconds, -2 * 3600);
}

// Read from the same clock as the calendar time: time() may run on a coarser
// clock that lags a second boundary behind it.
time_t RealtimeSeconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec;
}

TEST(PlatSysinfo, UtcCalendarTimeAgreesWithTheClock) {
    const time_t before = RealtimeSeconds();
    const plat::UtcCalendarTime now = plat::CurrentUtcCalendarTime();
    std::tm fields{};
    fields.tm_year = now.year - 1900;
    fields.tm_mon = now.month - 1;
    fields.tm_mday = now.day;
    fields.tm_hour = now.hour;
    fields.tm_min = now.minute;
    fields.tm_sec = now.second;
    const time_t seconds = timegm(&fields);
    EXPECT_GE(seconds, before);
    EXPECT_LE(seconds, RealtimeSeconds());
    EXPECT_TRUE(now.millisecond >= 0 && now.millisecond < 1000);
}

TEST(PlatSysinfo, DebugOutputAppendsToTheNamedFileElseStandardError) {
    EXPECT_EQ(plat::OpenDebugOutput(nullptr), STDERR_FILENO);
    EXPECT_EQ(plat::OpenDebugOutput(""), STDERR_FILENO);
    EXPECT_EQ(plat::OpenDebugOutput("/nonexistent-folder/debug.log"), STDERR_FILENO);

    const std::string path = ::testing::TempDir() + "plat_debug_" + std::to_string(getpid()) + ".log";
    std::ofstream(path) << "before\n";
    const int descriptor = plat::OpenDebugOutput(path.c_str());
    ASSERT_NE(descriptor, STDERR_FILENO);
    EXPECT_TRUE(plat::WriteText(descriptor, "line one\n", 9));
    EXPECT_TRUE(plat::WriteText(descriptor, "", 0));
    close(descriptor);
    std::ifstream in(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "before\nline one\n");
    std::filesystem::remove(path);
}

TEST(PlatSysinfo, WritingToAClosedPipeFailsInsteadOfLooping) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    EXPECT_TRUE(plat::WriteText(ends[1], "abc", 3));
    char read_back[3] = {};
    ASSERT_EQ(read(ends[0], read_back, 3), 3);
    EXPECT_EQ(std::string(read_back, 3), "abc");
    close(ends[1]);
    EXPECT_FALSE(plat::WriteText(ends[1], "abc", 3));
    close(ends[0]);
}

}  // namespace
