#include "common/main/main_crash.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/process/plat_crash.h"

namespace {

std::string Format(const plat::CrashContext* context, std::initializer_list<uint64_t> frames, bool store = true,
                   size_t size = MAIN_CRASH_TEXT_SIZE) {
    char text[MAIN_CRASH_TEXT_SIZE];
    std::vector<uint64_t> list(frames);
    size_t length = Main_FormatCrashReport(text, size, context, list.data(), static_cast<int>(list.size()), store, 0xABCull);
    return std::string(text, length);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string FreshFolder(const char* what) {
    std::string folder = ::testing::TempDir() + "kzcrash-" + what + "-" + std::to_string(getpid());
    mkdir(folder.c_str(), 0700);
    return folder;
}

}  // namespace

TEST(MainCrashReport, FormatsTagRegistersAndFrames) {
    plat::CrashContext context = {};
    context.code = 0xC0000005u;
    context.flags = 1;
    context.has_registers = true;
    context.registers[plat::CRASH_RCX] = 0x7FF0;
    context.registers[plat::CRASH_R15] = 0xFFFFFFFFFFFFFFFFull;
    std::string text = Format(&context, {0x1234, (3ull << 32) | 0x10});
    EXPECT_EQ(text,
              "{20261217}\r\n"
              "{c0000005,1,rax=0,rcx=7ff0,rdx=0,rbx=0,rsp=0,rbp=0,rsi=0,rdi=0,r8=0,r9=0,r10=0,r11=0,r12=0,r13=0,"
              "r14=0,r15=ffffffffffffffff}\r\n"
              "1234\r\n"
              "300000010\r\n");
    // Without a context only the tag and the frames; without the store
    // platform the product id stands in front of the first frame.
    EXPECT_EQ(Format(nullptr, {0x5}, false), "{20261217}\r\nabc5\r\n");
    EXPECT_EQ(Format(nullptr, {0x5}, true, 6), "{20261");  // cut at the buffer
}

TEST(MainCrashReport, CreatesEveryFolderOfThePath) {
    std::string root = FreshFolder("dirs");
    std::string file = root + "/Velmora/QBL ZJ15/CrashReport.txt";
    EXPECT_TRUE(Main_CreateDirectoryPath(file.c_str(), false));
    struct stat info;
    EXPECT_EQ(stat((root + "/Velmora/QBL ZJ15").c_str(), &info), 0);
    EXPECT_NE(stat(file.c_str(), &info), 0);  // not the last element
    EXPECT_TRUE(Main_CreateDirectoryPath((root + "/whole").c_str(), true));
    EXPECT_EQ(stat((root + "/whole").c_str(), &info), 0);
}

TEST(MainCrashReport, BacktraceIsModuleRelative) {
    uint64_t frames[MAIN_CRASH_MAX_FRAMES];
    int count = Main_CaptureCrashBacktrace(frames, 100);
    ASSERT_GT(count, 0);
    EXPECT_LE(count, MAIN_CRASH_MAX_FRAMES);
    // This test's own code lies in the program: a plain offset inside it.
    EXPECT_LT(frames[0], 1ull << 32);
}

TEST(MainCrashReport, AFatalSignalWritesTheReportAndEndsByThatSignal) {
    std::string config = FreshFolder("signal");
    pid_t child = fork();
    if (child == 0) {
        unsetenv("APPDATA");
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        if (!Main_InstallCrashFilter()) _exit(7);
        raise(SIGSEGV);
        _exit(8);  // not reached
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Never a clean exit: whoever started the program sees the crash.
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    std::string report = ReadFile(config + "/Velmora/QBL ZJ15/CrashReport.txt");
    EXPECT_EQ(report.rfind("{20261217}\r\n{c0000005,", 0), 0u) << report;
    EXPECT_NE(report.find(",rax="), std::string::npos);
    EXPECT_GE(std::count(report.begin(), report.end(), '\n'), 3);
}
