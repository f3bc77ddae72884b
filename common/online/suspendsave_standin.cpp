#include "common/online/suspendsave.h"

// Online sessions cannot be suspended yet: no such save ever runs unless a
// test says so.
namespace {
bool g_online_suspend_saving = false;
}

bool Online_IsSuspendSaving() { return g_online_suspend_saving; }
void Online_SetSuspendSaving(bool saving) { g_online_suspend_saving = saving; }
