#include "common/main/main_crash.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <dirent.h>

#include <dlfcn.h>
#include <execinfo.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/process/plat_crash.h"

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's runtime hook (its header is not installed with every compiler).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));
#define KZ_TEST_HAS_MALLOC_HOOKS 1
#endif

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

// A folder name of 1,100 characters in 50-character parts: long enough that
// the report path cannot fit once expanded, each part a valid name.
std::string LongFolder(const std::string& root) {
    std::string folder = root;
    while (folder.size() < 1100) folder += "/" + std::string(49, 'd');
    return folder;
}

bool FolderIsEmpty(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return false;
    int entries = 0;
    while (dirent* entry = readdir(dir))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) ++entries;
    closedir(dir);
    return entries == 0;
}

// Runs body in a child with stderr sent to a file; answers the wait status
// and what the child wrote on stderr.
template <typename BODY>
int RunCrashingChild(const std::string& stderr_file, BODY body) {
    pid_t child = fork();
    if (child == 0) {
        int fd = open(stderr_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 || dup2(fd, STDERR_FILENO) < 0) _exit(9);
        body();
        _exit(8);  // not reached: the body crashes
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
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

TEST(MainCrashReport, CreatesOneFolderWhoseParentExists) {
    std::string root = FreshFolder("one");
    struct stat info;
    EXPECT_TRUE(Main_CreateDirectory((root + "/single").c_str()));
    EXPECT_EQ(stat((root + "/single").c_str(), &info), 0);
    EXPECT_TRUE(Main_CreateDirectory((root + "/single").c_str()));  // already there
    EXPECT_FALSE(Main_CreateDirectory((root + "/missing/child").c_str()));
    EXPECT_NE(stat((root + "/missing").c_str(), &info), 0);
    EXPECT_FALSE(Main_CreateDirectory(""));
    EXPECT_FALSE(Main_CreateDirectory(nullptr));
    // A file of that name is no folder.
    FILE* file = fopen((root + "/plain").c_str(), "w");
    ASSERT_NE(file, nullptr);
    fclose(file);
    EXPECT_FALSE(Main_CreateDirectory((root + "/plain").c_str()));

    // A path of 260 characters or more is created as it is.
    std::string deep = root;
    while (deep.size() < 300) {
        deep += "/" + std::string(40, 'd');
        ASSERT_TRUE(Main_CreateDirectory(deep.c_str())) << deep;
    }
    EXPECT_EQ(stat(deep.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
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

TEST(MainCrashReport, ThePathIsPreparedOnceAndATooLongOneIsRefused) {
    setenv("KZCRASH_ROOT", "/tmp/kzcrash-root", 1);
    EXPECT_TRUE(Main_PrepareCrashReportPath("%KZCRASH_ROOT%/Velmora/CrashReport.txt"));
    ASSERT_NE(Main_GetCrashReportPath(), nullptr);
    EXPECT_STREQ(Main_GetCrashReportPath(), "/tmp/kzcrash-root/Velmora/CrashReport.txt");

    // Too long only once expanded, and too long as written: both refused, never cut.
    setenv("KZCRASH_ROOT", LongFolder("/tmp").c_str(), 1);
    const std::string written_too_long = "/tmp/" + std::string(1100, 'x');
    for (const char* pattern : {"%KZCRASH_ROOT%/CrashReport.txt", written_too_long.c_str()}) {
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(Main_PrepareCrashReportPath(pattern));
        std::string message = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(message.find("crash report path is longer than 1023 characters"), std::string::npos) << message;
        EXPECT_EQ(Main_GetCrashReportPath(), nullptr);
    }
    EXPECT_FALSE(Main_PrepareCrashReportPath(nullptr));
    unsetenv("KZCRASH_ROOT");
}

TEST(MainCrashReport, ACrashWithATooLongReportPathWritesNothingAndSaysSo) {
    std::string config = FreshFolder("long");
    std::string log = FreshFolder("long-log") + "/stderr.txt";
    int status = RunCrashingChild(log, [&config] {
        unsetenv("APPDATA");
        setenv("XDG_CONFIG_HOME", LongFolder(config).c_str(), 1);
        if (!Main_InstallCrashFilter()) _exit(7);
        raise(SIGSEGV);
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    // No folder of a cut path was created, no file written.
    EXPECT_TRUE(FolderIsEmpty(config));
    std::string message = ReadFile(log);
    EXPECT_NE(message.find("crash reports will not be written"), std::string::npos) << message;
    EXPECT_NE(message.find("unhandled exception c0000005"), std::string::npos) << message;
    EXPECT_NE(message.find("no crash report written"), std::string::npos) << message;
}

#if defined(KZ_TEST_HAS_MALLOC_HOOKS)
namespace {
std::atomic<bool> g_WatchAllocations{false};
thread_local bool t_InHook = false;

// The sanitizer's own bookkeeping before a call that does not return reads
// the thread's stack bounds through the C library, which allocates; that is
// the test harness, not the filter.
bool MadeBySanitizerRuntime() {
    void* frames[48];
    int count = backtrace(frames, 48);
    for (int i = 0; i < count; ++i) {
        Dl_info info;
        if (dladdr(frames[i], &info) && info.dli_sname && std::strcmp(info.dli_sname, "__asan_handle_no_return") == 0)
            return true;
    }
    return false;
}

void OnAllocation(const volatile void*, size_t) {
    if (!g_WatchAllocations.load() || t_InHook) return;
    t_InHook = true;
    bool ours = !MadeBySanitizerRuntime();
    t_InHook = false;
    if (ours) {
        static const char kMessage[] = "allocation inside the crash filter\n";
        ssize_t ignored = write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
        (void)ignored;
    }
}
void OnFree(const volatile void*) {}
}  // namespace
#endif

TEST(MainCrashReport, TheFilterAllocatesNothing) {
#if !defined(KZ_TEST_HAS_MALLOC_HOOKS)
    GTEST_SKIP() << "allocation hooks need the address sanitizer";
#else
    std::string config = FreshFolder("noalloc");
    std::string log = FreshFolder("noalloc-log") + "/stderr.txt";
    int status = RunCrashingChild(log, [&config] {
        unsetenv("APPDATA");
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        if (!Main_InstallCrashFilter()) _exit(7);
        __sanitizer_install_malloc_and_free_hooks(OnAllocation, OnFree);
        g_WatchAllocations = true;
        raise(SIGSEGV);
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    std::string message = ReadFile(log);
    EXPECT_EQ(message.find("allocation inside the crash filter"), std::string::npos) << message;
    EXPECT_NE(message.find("crash report written to " + config + "/Velmora/QBL ZJ15/CrashReport.txt"),
              std::string::npos)
        << message;
    EXPECT_FALSE(ReadFile(config + "/Velmora/QBL ZJ15/CrashReport.txt").empty());
#endif
}
