// Fatal signals reach one handler of the program on an alternate stack, with
// the fault described the way the crash report writes it: an exception code
// (the Windows-style value of the signal), flags (the signal's si_code) and
// the sixteen general registers. Plain types only.
#pragma once

#include <cstdint>

namespace plat {

enum CrashRegister {
    CRASH_RAX, CRASH_RCX, CRASH_RDX, CRASH_RBX, CRASH_RSP, CRASH_RBP, CRASH_RSI, CRASH_RDI,
    CRASH_R8, CRASH_R9, CRASH_R10, CRASH_R11, CRASH_R12, CRASH_R13, CRASH_R14, CRASH_R15,
    CRASH_REGISTER_COUNT
};

struct CrashContext {
    int signal;
    uint32_t code;   // 0xC0000005 access violation, 0xC000001D illegal instruction,
                     // 0xC0000094 integer division by zero, 0x40000015 abort
    uint32_t flags;
    bool has_registers;
    uint64_t registers[CRASH_REGISTER_COUNT];
};

// handler runs on the faulting thread; when it returns the process ends with
// exit code 0. Installing again replaces the handler. False when the
// alternate stack or a signal action could not be set.
using CrashHandler = void (*)(const CrashContext& context);
bool InstallCrashHandler(CrashHandler handler);

// The exception code the report writes for a signal.
uint32_t CrashCodeForSignal(int signal);

}  // namespace plat
