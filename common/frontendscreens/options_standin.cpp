#include "common/frontendscreens/options.h"

#include "common/input/controllermanager.h"
#include "common/lockstep/lockstep.h"

namespace {
int32_t g_primary_controller = 0;
}  // namespace

int32_t Options_GetPrimaryController() { return g_primary_controller; }

void Options_SetPrimaryController(int32_t slot) {
    g_primary_controller = slot;
    if (!Lockstep_IsOnline() && slot >= 0 && slot < LOCKSTEP_SLOT_COUNT) ControllerManager_SetAllowedMask(1u << slot);
}
