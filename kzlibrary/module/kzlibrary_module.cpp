// Start-up of the engine library's own init node; marks the layer as started.
#include "kzlibrary/module/kzlibrary_module.h"

#include "kzlibrary/core/kzlibrary_lists.h"

namespace {
bool g_started = false;
}  // namespace

void KZLibrary_InitModule() { g_started = true; }

bool KZLibrary_IsStarted() { return g_started; }

KZ_REGISTER_INIT_FUNCTION(KZLibrary_InitModule, 0);
