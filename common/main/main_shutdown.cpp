#include <unistd.h>

#include <cstdio>

#include "common/main/main.h"
#include "common/main/main_crash.h"
#include "kzlibrary/boot/kzboot.h"

// The window's close ends the process through the screen's exit routine; no
// screen here delivers that close asynchronously, so the exit routine runs
// directly: pending reports get their bounded flush, streams are flushed and
// the process ends with the stored code. Global objects are never destroyed.
void Main_Shutdown() {
    KZBoot_GetGlobalModuleData()->quit.store(1);
    Main_FlushPendingReports();
    std::fflush(nullptr);
    _exit(Main_GetExitCode());
}
