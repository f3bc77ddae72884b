// Start-up of the qbl layer's modules. Later modules hang their own init
// functions off the init list; this one marks the layer as started.
#include "qbl/module/qbl_module.h"

#include "kzlibrary/core/kzlibrary_lists.h"

namespace {
bool g_started = false;
}  // namespace

void Qbl_InitModule() { g_started = true; }

bool Qbl_IsStarted() { return g_started; }

KZ_REGISTER_INIT_FUNCTION(Qbl_InitModule, 0);
