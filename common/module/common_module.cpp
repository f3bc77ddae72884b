// Start-up of the common layer's modules. Later modules hang their own init
// functions off the init list; this one marks the layer as started.
#include "common/module/common_module.h"

#include "kzlibrary/core/kzlibrary_lists.h"

namespace {
bool g_started = false;
}  // namespace

void Common_InitModule() { g_started = true; }

bool Common_IsStarted() { return g_started; }

KZ_REGISTER_INIT_FUNCTION(Common_InitModule, 0);
