#include "kzlibrary/file/kzreporthooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kzlibrary/boot/kzboot.h"
#include "kzlibrary/report/kzreport_testing.h"

namespace {

using kzreport_testing::CAPTURED_OUTPUT;

// Puts the process's hooks back as they were after each test.
class ReportHooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = *Report_GetHookTable();
        KZReport_SetChannelEnabled(KZREPORT_HOOK_CHANNEL, 1);
        calls.clear();
    }
    void TearDown() override {
        *Report_GetHookTable() = saved_;
        KZBoot_GetGlobalModuleData()->keep_running = 0;
        KZBoot_GetGlobalModuleData()->exit_code = 0;
    }

    CAPTURED_OUTPUT output;
    KZREPORT_HOOK_TABLE saved_{};
    static std::vector<std::string> calls;
};
std::vector<std::string> ReportHooksTest::calls;

TEST_F(ReportHooksTest, TheTableIsPublishedUnderItsBootKeyAndEntryPointsStartAsTheDefaults) {
    EXPECT_EQ(KZBoot_FindModuleEntry(0x9D479F51u), Report_GetHookTable());
    EXPECT_EQ(g_report_print_entry, &Report_DefaultPrintEntry);
    EXPECT_EQ(g_report_assert_entry, &Report_DefaultAssertEntry);
}

TEST_F(ReportHooksTest, PrintWritesFileLineFunctionAndMessageOnTheDebugChannel) {
    Report_Print("m", "f", "a.cpp", 7);
    EXPECT_EQ(output.All(), "a.cpp:7:f m\n");
    // The channel is the one named by its word: closed, it shows nothing.
    output.lines.clear();
    KZReport_SetChannelEnabled(KZREPORT_HOOK_CHANNEL, 0);
    KZReport_SetChannelEnabled(KZStringCrcConst("DEBUG"), 0);
    Report_Print("m", "f", "a.cpp", 7);
    EXPECT_EQ(output.All(), "");
}

TEST_F(ReportHooksTest, ThePrintEntryUsesTheHookAndAHookThatReportsReachesPrintDirectly) {
    Report_DefaultPrintEntry("plain", "f", "a.cpp", 1);
    EXPECT_EQ(output.All(), "a.cpp:1:f plain\n");
    output.lines.clear();
    Report_GetHookTable()->print = [](const char* message, const char*, const char*, int32_t) {
        calls.push_back(message);
        // Reporting from inside the hook must not come back here.
        Report_DefaultPrintEntry("inner", "g", "b.cpp", 2);
    };
    Report_DefaultPrintEntry("outer", "f", "a.cpp", 1);
    EXPECT_EQ(calls, std::vector<std::string>{"outer"});
    EXPECT_EQ(output.All(), "b.cpp:2:g inner\n");
}

TEST_F(ReportHooksTest, AnAssertionHooksZeroReturnsZeroAndATerminateCallbackIsTold) {
    Report_GetHookTable()->assertion = [](const char* message, const char*, const char*, int32_t) -> int32_t {
        calls.push_back(message);
        return 0;
    };
    EXPECT_EQ(Report_DefaultAssertEntry("ignored", "f", "a.cpp", 3), 0);
    EXPECT_EQ(calls, std::vector<std::string>{"ignored"});

    Report_GetHookTable()->assertion = [](const char*, const char*, const char*, int32_t) -> int32_t { return 1; };
    Report_GetHookTable()->terminate = [](KZREPORT_HOOK_TABLE* table, int32_t code) {
        calls.push_back(table == Report_GetHookTable() && code == 0 ? "terminate" : "wrong");
    };
    EXPECT_EQ(Report_DefaultAssertEntry("fatal", "f", "a.cpp", 4), 0);
    EXPECT_EQ(calls.back(), "terminate");
}

TEST_F(ReportHooksTest, WithKeepRunningTheDefaultPrintsAndTheSiteBreaks) {
    KZBoot_GetGlobalModuleData()->keep_running = 1;
    EXPECT_EQ(Report_DefaultAssertEntry("broken", "f", "a.cpp", 5), 1);
    EXPECT_EQ(output.All(), "a.cpp:5:f broken\n");
}

TEST_F(ReportHooksTest, AFailedAssertionEndsTheProcessNeverWithASuccessCode) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct CASE {
        int32_t stored;
        int expected;
    };
    for (CASE c : {CASE{0, 1}, CASE{3, 3}}) {
        SCOPED_TRACE(c.stored);
        EXPECT_EXIT(
            {
                KZBoot_GetGlobalModuleData()->exit_code = c.stored;
                Report_DefaultAssertEntry("fatal", "f", "a.cpp", 6);
            },
            ::testing::ExitedWithCode(c.expected), "");
    }
}

}  // namespace
