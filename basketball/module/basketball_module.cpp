// Start-up of the basketball layer's modules. Later modules hang their own init
// functions off the init list; this one marks the layer as started.
#include "basketball/module/basketball_module.h"

#include "kzlibrary/core/kzlibrary_lists.h"

namespace {
bool g_started = false;
}  // namespace

void Basketball_InitModule() { g_started = true; }

bool Basketball_IsStarted() { return g_started; }

KZ_REGISTER_INIT_FUNCTION(Basketball_InitModule, 0);
