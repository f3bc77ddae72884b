#include "common/main/datareload.h"

#include "qbl/storyenvironment/storyscenes.h"

namespace {
bool g_datareload_sync_changed = false;
bool g_datareload_running = false;
}  // namespace

bool Main_BeginDataReload() {
    if (!g_datareload_sync_changed || !Game_IsFullyInstalled()) return false;
    g_datareload_running = true;
    return true;
}

bool Main_IsDataReloadDone() { return !g_datareload_running; }
bool Main_HasSyncDataChanged() { return g_datareload_sync_changed; }
void Main_SetSyncDataChanged(bool changed) { g_datareload_sync_changed = changed; }

void Main_UpdateDataReload() {
    if (!g_datareload_running) return;
    g_datareload_running = false;
    g_datareload_sync_changed = false;
}
