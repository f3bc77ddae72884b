#include "common/main/main_singleinstance.h"

#include <unistd.h>

#include <cstdio>
#include <memory>

#include "platform/process/plat_singleinstance.h"

namespace {

constexpr char kProgramName[] = "QBL ZJ15";

std::unique_ptr<plat::SingleInstance> g_Instance;

}  // namespace

MAIN_INSTANCE_CHECK Main_TakeInstanceLock(const char* name) {
    g_Instance = std::make_unique<plat::SingleInstance>(name);
    switch (g_Instance->Acquire()) {
        case plat::SingleInstanceStatus::Acquired:
            return MAIN_INSTANCE_ALONE;
        case plat::SingleInstanceStatus::AlreadyRunning:
            g_Instance->SendRaise();
            g_Instance.reset();
            return MAIN_INSTANCE_OTHER_RUNNING;
        case plat::SingleInstanceStatus::Failed:
            break;
    }
    g_Instance.reset();
    return MAIN_INSTANCE_UNCHECKED;
}

int Main_CheckSingleInstance() {
    if (Main_TakeInstanceLock(kProgramName) == MAIN_INSTANCE_OTHER_RUNNING) {
        std::fflush(nullptr);
        _exit(0);
    }
    return 1;
}

bool Main_TakeRaiseRequest() { return g_Instance && g_Instance->TakeRaiseRequest(); }

void Main_ReleaseSingleInstance() { g_Instance.reset(); }
