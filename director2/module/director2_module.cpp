// Start-up of the director2 layer's modules. Later modules hang their own init
// functions off the init list; this one marks the layer as started.
#include "director2/module/director2_module.h"

#include "kzlibrary/core/kzlibrary_lists.h"

namespace {
bool g_started = false;
}  // namespace

void Director2_InitModule() { g_started = true; }

bool Director2_IsStarted() { return g_started; }

KZ_REGISTER_INIT_FUNCTION(Director2_InitModule, 0);
