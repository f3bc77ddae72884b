#include "common/settings/settingsref.h"

#include <cstring>

#include "common/settings/settingssave.h"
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

namespace {
void* g_reference = nullptr;
}  // namespace

void SettingsReference_Create() {
    if (g_reference) return;
    g_reference = AllocateZeroed(SettingsSave_GetFrontSize());
    SettingsReference_Refresh();
}

void SettingsReference_Refresh() {
    if (g_reference) SettingsSave_WriteFront(static_cast<uint8_t*>(g_reference));
}

bool SettingsReference_Exists() { return g_reference != nullptr; }
const void* SettingsReference_Get() { return g_reference; }

void SettingsReference_Release() {
    if (g_reference) KZHeap_Free(g_reference);
    g_reference = nullptr;
}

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
