#include "platform/process/plat_crash.h"

#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace plat {
namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr size_t kAlternateStackBytes = 64 * 1024;

std::atomic<CrashHandler> g_Handler{nullptr};

void FillRegisters(const ucontext_t* uc, CrashContext* context) {
#if defined(__x86_64__)
    const greg_t* g = uc->uc_mcontext.gregs;
    const int order[CRASH_REGISTER_COUNT] = {REG_RAX, REG_RCX, REG_RDX, REG_RBX, REG_RSP, REG_RBP, REG_RSI, REG_RDI,
                                             REG_R8,  REG_R9,  REG_R10, REG_R11, REG_R12, REG_R13, REG_R14, REG_R15};
    for (int i = 0; i < CRASH_REGISTER_COUNT; ++i) context->registers[i] = static_cast<uint64_t>(g[order[i]]);
    context->has_registers = true;
#else
    (void)uc;
    context->has_registers = false;
#endif
}

void OnFatalSignal(int signal, siginfo_t* info, void* ucontext) {
    CrashContext context = {};
    context.signal = signal;
    context.code = CrashCodeForSignal(signal);
    context.flags = info ? static_cast<uint32_t>(info->si_code) : 0;
    if (ucontext) FillRegisters(static_cast<const ucontext_t*>(ucontext), &context);
    CrashHandler handler = g_Handler.load();
    if (handler) handler(context);
    _exit(0);
}

bool InstallAlternateStack() {
    stack_t current = {};
    if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE) && current.ss_size >= kAlternateStackBytes)
        return true;
    // Kept for the life of the process: the handler may run at any time.
    static char* memory = static_cast<char*>(std::malloc(kAlternateStackBytes));
    if (!memory) return false;
    stack_t stack = {};
    stack.ss_sp = memory;
    stack.ss_size = kAlternateStackBytes;
    return sigaltstack(&stack, nullptr) == 0;
}

}  // namespace

uint32_t CrashCodeForSignal(int signal) {
    switch (signal) {
        case SIGSEGV:
        case SIGBUS: return 0xC0000005u;
        case SIGILL: return 0xC000001Du;
        case SIGFPE: return 0xC0000094u;
        case SIGABRT: return 0x40000015u;
        default: return 0;
    }
}

bool InstallCrashHandler(CrashHandler handler) {
    g_Handler.store(handler);
    bool ok = InstallAlternateStack();
    struct sigaction action = {};
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : kFatalSignals) ok &= sigaction(signal, &action, nullptr) == 0;
    return ok;
}

}  // namespace plat
