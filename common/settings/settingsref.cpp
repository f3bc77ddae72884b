#include "common/settings/settingsref.h"

#include <cstring>

#include "common/module/standin.h"
#include "kzlibrary/heap/kzheap.h"

namespace {
void* g_stash = nullptr;
void* g_backup = nullptr;
uint64_t g_stash_size = 0;
uint64_t g_backup_size = 0;

void* AllocateZeroed(uint64_t size) {
    void* block = KZ_ALLOCATE_ALIGNED(size, 16);
    if (block) std::memset(block, 0, size);
    return block;
}
}  // namespace

// The settings records do not exist yet: there is nothing to copy or restore
// (stand-ins until the settings records are built).
void SettingsReference_Create() { StandIn_NoteCall("SettingsReference_Create"); }
void SettingsReference_Refresh() {}
bool SettingsReference_Exists() { return false; }

void Settings_AllocateBuffers(uint64_t slider_bytes) {
    if (!g_stash) {
        g_stash_size = 2 * slider_bytes + SETTINGS_STASH_EXTRA_BYTES;
        g_stash = AllocateZeroed(g_stash_size);
        if (!g_stash) g_stash_size = 0;
    }
    if (!g_backup) {
        g_backup_size = slider_bytes + SETTINGS_BACKUP_EXTRA_BYTES;
        g_backup = AllocateZeroed(g_backup_size);
        if (!g_backup) g_backup_size = 0;
    }
}

void Settings_ReleaseBuffers() {
    if (g_stash) KZHeap_Free(g_stash);
    if (g_backup) KZHeap_Free(g_backup);
    g_stash = g_backup = nullptr;
    g_stash_size = g_backup_size = 0;
}

void* Settings_GetStash() { return g_stash; }
void* Settings_GetBackup() { return g_backup; }
uint64_t Settings_GetStashSize() { return g_stash_size; }
uint64_t Settings_GetBackupSize() { return g_backup_size; }
