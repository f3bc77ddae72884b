#include "common/main/main_crash.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "kzlibrary/boot/kzboot.h"
#include "kzlibrary/report/kzreport.h"
#include "platform/process/plat_crash.h"

const char MAIN_CRASH_REPORT_PATH[] = "%APPDATA%/Velmora/QBL ZJ15/CrashReport.txt";

namespace {

constexpr uint64_t kProductId = 0x0000000051424C15ull;
constexpr double kReportFlushSeconds = 7.0;
constexpr int kLineWithRegisters = 558;
constexpr int kLineWithCodeOnly = 560;

std::atomic<int> g_CrashGuard{0};

// Appends without allocating: the filter runs in a signal handler.
class TEXT {
public:
    TEXT(char* text, size_t size) : text_(text), size_(size) {}
    void Put(const char* s) {
        while (*s) PutChar(*s++);
    }
    void PutHex(uint64_t value) {
        char digits[16];
        int n = 0;
        do {
            digits[n++] = "0123456789abcdef"[value & 15];
            value >>= 4;
        } while (value);
        while (n) PutChar(digits[--n]);
    }
    size_t Length() const { return length_; }

private:
    void PutChar(char c) {
        if (length_ < size_) text_[length_++] = c;
    }
    char* text_;
    size_t size_;
    size_t length_ = 0;
};

constexpr const char* kRegisterNames[plat::CRASH_REGISTER_COUNT] = {
    "rax", "rcx", "rdx", "rbx", "rsp", "rbp", "rsi", "rdi", "r8", "r9", "r10", "r11", "r12", "r13", "r14", "r15"};

void WriteAll(int fd, const char* data, size_t length) {
    while (length > 0) {
        ssize_t written = write(fd, data, length);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        data += written;
        length -= static_cast<size_t>(written);
    }
}

void WriteReportFile(const char* text, size_t length) {
    char path[MAIN_CRASH_TEXT_SIZE];
    std::snprintf(path, sizeof path, "%s", MAIN_CRASH_REPORT_PATH);
    KZBoot_ExpandEnvironmentVariables(path, sizeof path, '%', '%');
    Main_CreateDirectoryPath(path, false);
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return;  // a file that cannot be opened is skipped
    WriteAll(fd, text, length);
    close(fd);
}

void ReportToFacility(const plat::CrashContext* context) {
    uint32_t code = context ? context->code : 0;
    bool registers = context && context->has_registers;
    KZREPORT_VALUE entries[8];
    int count = 0;
    entries[count++] = {&code, KZReport_WriteU32};
    if (registers)
        for (int i = plat::CRASH_RAX; i <= plat::CRASH_RSI; ++i) entries[count++] = {&context->registers[i], KZReport_WriteU64};
    KZREPORT_VALUES values;
    values.count = count;
    values.entries = entries;
    KZRESULT answer = KZReport_Assert(0, 0, KZREPORT_WORD_INTERCEPTED_ASSERT, KZREPORT_WORD_INTERCEPTED_ASSERT,
                                      KZREPORT_WORD_SEVERE, nullptr, u"Unhandled exception", u"Main_UnhandledExceptionFilter",
                                      u"common/code/main", registers ? kLineWithRegisters : kLineWithCodeOnly, &values);
    (void)answer;  // no debugger to break into from a crashed process
}

}  // namespace

void Main_FlushPendingReports() {
    KZReport_SealBatch();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kReportFlushSeconds);
    while (KZReport_HasPendingBatch(1) && std::chrono::steady_clock::now() < deadline) {
        KZReport_UpdateBatch();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

namespace {

// A crash must not look like success to whoever started the program: the
// process ends the way the signal's default action ends it (status 128 +
// signal in a shell), and with 128 + signal should the signal not end it.
[[noreturn]] void EndWithSignal(int signal_number) {
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal_number);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal_number);
    _exit(128 + signal_number);
}

void OnCrash(const plat::CrashContext& context) { Main_UnhandledExceptionFilter(&context); }

}  // namespace

size_t Main_FormatCrashReport(char* text, size_t size, const plat::CrashContext* context, const uint64_t* frames,
                              int frame_count, bool store_platform_available, uint64_t product_id) {
    TEXT out(text, size);
    out.Put("{");
    out.PutHex(MAIN_BUILD_TAG);
    out.Put("}\r\n");
    if (context && context->has_registers) {
        out.Put("{");
        out.PutHex(context->code);
        out.Put(",");
        out.PutHex(context->flags);
        for (int i = 0; i < plat::CRASH_REGISTER_COUNT; ++i) {
            out.Put(",");
            out.Put(kRegisterNames[i]);
            out.Put("=");
            out.PutHex(context->registers[i]);
        }
        out.Put("}\r\n");
    }
    if (!store_platform_available) out.PutHex(product_id);
    for (int i = 0; i < frame_count; ++i) {
        out.PutHex(frames[i]);
        out.Put("\r\n");
    }
    return out.Length();
}

int Main_CaptureCrashBacktrace(uint64_t* frames, int maximum) {
    if (maximum > MAIN_CRASH_MAX_FRAMES) maximum = MAIN_CRASH_MAX_FRAMES;
    int32_t count = 0;
    if (KZReport_CaptureCallStack(frames, &count, maximum, 0, 0) != KZRESULT_SUCCESS) return 0;
    int32_t module_count = 0;
    const KZREPORT_MODULE* modules = KZReport_GetModuleTable(&module_count);
    for (int32_t f = 0; f < count; ++f) {
        for (int32_t m = 0; m < module_count; ++m) {
            if (frames[f] < modules[m].base || frames[f] - modules[m].base >= modules[m].size) continue;
            uint64_t offset = frames[f] - modules[m].base;
            frames[f] = modules[m].main ? offset : (static_cast<uint64_t>(m) << 32) | (offset & 0xFFFFFFFFu);
            break;
        }
    }
    return count;
}

bool Main_CreateDirectoryPath(const char* path, bool whole) {
    char prefix[MAIN_CRASH_TEXT_SIZE];
    size_t length = strnlen(path, sizeof prefix - 1);
    bool result = false;
    for (size_t i = 1; i <= length; ++i) {
        bool separator = i < length && (path[i] == '/' || path[i] == '\\') && path[i - 1] != ':';
        if (!separator && !(i == length && whole)) continue;
        std::memcpy(prefix, path, i);
        prefix[i] = 0;
        result = mkdir(prefix, 0700) == 0 || errno == EEXIST;
    }
    return result;
}

bool Main_InstallCrashFilter() {
    // One capture now builds the module table and loads the unwinder, so the
    // filter does neither inside a signal handler.
    uint64_t frames[MAIN_CRASH_MAX_FRAMES];
    Main_CaptureCrashBacktrace(frames, MAIN_CRASH_MAX_FRAMES);
    return plat::InstallCrashHandler(OnCrash);
}

void Main_UnhandledExceptionFilter(const plat::CrashContext* context) {
    int expected = 0;
    if (g_CrashGuard.compare_exchange_strong(expected, 1)) {
        uint64_t frames[MAIN_CRASH_MAX_FRAMES];
        int count = Main_CaptureCrashBacktrace(frames, MAIN_CRASH_MAX_FRAMES);
        if (count > 0) {
            char text[MAIN_CRASH_TEXT_SIZE];
            size_t length = Main_FormatCrashReport(text, sizeof text, context, frames, count,
                                                   /*store_platform_available=*/false, kProductId);
            WriteReportFile(text, length);
        }
        std::fflush(nullptr);
        ReportToFacility(context);
        Main_FlushPendingReports();
        std::fflush(nullptr);
        g_CrashGuard.store(0);
    }
    EndWithSignal(context ? context->signal : SIGABRT);
}
