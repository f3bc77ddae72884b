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
#include "platform/process/plat_process.h"

const char MAIN_CRASH_REPORT_PATH[] = "%APPDATA%/Velmora/QBL ZJ15/CrashReport.txt";

namespace {

constexpr uint64_t kProductId = 0x0000000051424C15ull;
constexpr double kReportFlushSeconds = 7.0;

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

// What the filter needs, made ready outside the signal handler: the
// expanded report path (empty when it was refused) and a copy of the module
// table, so that the handler neither expands, locks nor allocates.
struct CRASH_PREPARED {
    char path[MAIN_CRASH_TEXT_SIZE];
    KZREPORT_MODULE modules[KZREPORT_MAX_MODULES];
    int32_t module_count;
    bool modules_taken;
};
CRASH_PREPARED g_Prepared;

void WriteAll(int fd, const char* data, size_t length) {
    while (length > 0) {
        ssize_t written = write(fd, data, length);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        data += written;
        length -= static_cast<size_t>(written);
    }
}

void WriteText(int fd, const char* text) { WriteAll(fd, text, strlen(text)); }

void TakeModuleTable() {
    uint64_t frames[1];
    int32_t count = 0;
    // A first capture builds the engine's module table and loads the unwinder.
    KZReport_CaptureCallStack(frames, &count, 1, 0, 0);
    int32_t module_count = 0;
    const KZREPORT_MODULE* modules = KZReport_GetModuleTable(&module_count);
    if (!modules) return;
    std::memcpy(g_Prepared.modules, modules, sizeof(KZREPORT_MODULE) * static_cast<size_t>(module_count));
    g_Prepared.module_count = module_count;
    g_Prepared.modules_taken = true;
}

uint64_t ModuleRelative(uint64_t address) {
    for (int32_t m = 0; m < g_Prepared.module_count; ++m) {
        const KZREPORT_MODULE& module = g_Prepared.modules[m];
        if (address < module.base || address - module.base >= module.size) continue;
        uint64_t offset = address - module.base;
        return module.main ? offset : (static_cast<uint64_t>(m) << 32) | (offset & 0xFFFFFFFFu);
    }
    return address;
}

// Safe inside a signal handler once the module table was taken.
int CaptureFrames(uint64_t* frames, int maximum) {
    if (maximum > MAIN_CRASH_MAX_FRAMES) maximum = MAIN_CRASH_MAX_FRAMES;
    uintptr_t addresses[MAIN_CRASH_MAX_FRAMES];
    int count = plat::CaptureReturnAddresses(addresses, maximum, 0);
    for (int i = 0; i < count; ++i) frames[i] = ModuleRelative(addresses[i]);
    return count;
}

bool WriteReportFile(const char* text, size_t length) {
    if (g_Prepared.path[0] == 0) return false;  // refused when it was prepared
    Main_CreateDirectoryPath(g_Prepared.path, false);
    int fd = open(g_Prepared.path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;  // a file that cannot be opened is skipped
    WriteAll(fd, text, length);
    close(fd);
    return true;
}

// The report facility formats and queues on the heap, which a crash may have
// broken: the handler tells the crash on stderr from a stack buffer instead.
void TellCrash(const plat::CrashContext* context, bool written) {
    char line[MAIN_CRASH_TEXT_SIZE + 160];
    TEXT out(line, sizeof line - 1);  // room kept for the line end
    out.Put("Main_UnhandledExceptionFilter: unhandled exception ");
    out.PutHex(context ? context->code : 0);
    if (context && context->has_registers) {
        for (int i = plat::CRASH_RAX; i <= plat::CRASH_RSI; ++i) {
            out.Put(i == plat::CRASH_RAX ? " (" : ",");
            out.Put(kRegisterNames[i]);
            out.Put("=");
            out.PutHex(context->registers[i]);
        }
        out.Put(")");
    }
    if (written) {
        out.Put("; crash report written to ");
        out.Put(g_Prepared.path);
    } else {
        out.Put("; no crash report written");
    }
    size_t length = out.Length();
    line[length++] = '\n';
    WriteAll(STDERR_FILENO, line, length);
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
    if (!g_Prepared.modules_taken) TakeModuleTable();
    return CaptureFrames(frames, maximum);
}

bool Main_PrepareCrashReportPath(const char* pattern) {
    char path[MAIN_CRASH_TEXT_SIZE];
    g_Prepared.path[0] = 0;
    size_t length = pattern ? strnlen(pattern, sizeof path) : sizeof path;
    bool whole = length < sizeof path;
    if (whole) {
        std::memcpy(path, pattern, length + 1);
        whole = KZBoot_ExpandEnvironmentVariables(path, sizeof path, '%', '%') && strlen(path) + 1 < sizeof path;
    }
    // A cut path could name another file, or a folder the report has no business creating.
    if (!whole) {
        WriteText(STDERR_FILENO, "Main: the crash report path is longer than 1023 characters once expanded; "
                                 "crash reports will not be written\n");
        return false;
    }
    std::memcpy(g_Prepared.path, path, strlen(path) + 1);
    return true;
}

const char* Main_GetCrashReportPath() { return g_Prepared.path[0] ? g_Prepared.path : nullptr; }

bool Main_CreateDirectoryPath(const char* path, bool whole) {
    char prefix[MAIN_CRASH_TEXT_SIZE];
    size_t length = strnlen(path, sizeof prefix - 1);
    bool result = false;
    for (size_t i = 1; i <= length; ++i) {
        bool separator = i < length && (path[i] == '/' || path[i] == '\\') && path[i - 1] != ':';
        if (!separator && !(i == length && whole)) continue;
        std::memcpy(prefix, path, i);
        prefix[i] = 0;
        result = Main_CreateDirectory(prefix);
    }
    return result;
}

bool Main_CreateDirectory(const char* path) {
    if (!path || !*path) return false;
    if (mkdir(path, 0700) == 0) return true;
    struct stat info;
    return errno == EEXIST && stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

bool Main_InstallCrashFilter() {
    // Everything the filter would otherwise build inside a signal handler.
    TakeModuleTable();
    Main_PrepareCrashReportPath(MAIN_CRASH_REPORT_PATH);
    return plat::InstallCrashHandler(OnCrash);
}

void Main_UnhandledExceptionFilter(const plat::CrashContext* context) {
    // Runs inside a signal handler: stack buffers and system calls only.
    int expected = 0;
    if (g_CrashGuard.compare_exchange_strong(expected, 1)) {
        uint64_t frames[MAIN_CRASH_MAX_FRAMES];
        int count = CaptureFrames(frames, MAIN_CRASH_MAX_FRAMES);
        bool written = false;
        if (count > 0) {
            char text[MAIN_CRASH_TEXT_SIZE];
            size_t length = Main_FormatCrashReport(text, sizeof text, context, frames, count,
                                                   /*store_platform_available=*/false, kProductId);
            written = WriteReportFile(text, length);
        }
        TellCrash(context, written);
        g_CrashGuard.store(0);
    }
    EndWithSignal(context ? context->signal : SIGABRT);
}
