#include "kzlibrary/boot/kzboot.h"

#include <cstdio>
#include <cstdlib>

#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/heap/kzheapinterface.h"

namespace {

constexpr const char* kEnvironmentName = "__KZBOOT_GLOBAL_MODULE_DATA";

KZBOOT_GLOBAL_MODULE_DATA* CreateModuleData() {
    static KZBOOT_GLOBAL_MODULE_DATA data;
    data.quit = 0;
    data.console_mode = 0;
    data.entries = nullptr;
    KZCriticalSection_Init(&data.lock);
    // Published only: a value found in the environment is never taken as an
    // address, because child processes inherit it and the parent's address
    // means nothing there. On Linux every module of the process shares this one
    // static record anyway.
    char text[24];
    std::snprintf(text, sizeof text, "%p", static_cast<void*>(&data));
    setenv(kEnvironmentName, text, 1);
    return &data;
}

KZBOOT_MODULE_ENTRY* FindEntry(KZBOOT_GLOBAL_MODULE_DATA* data, string_crc key) {
    for (KZBOOT_MODULE_ENTRY* entry = data->entries; entry; entry = entry->next)
        if (entry->key == key) return entry;
    return nullptr;
}

}  // namespace

KZBOOT_GLOBAL_MODULE_DATA* KZBoot_GetGlobalModuleData() {
    static KZBOOT_GLOBAL_MODULE_DATA* const data = CreateModuleData();
    return data;
}

KZBOOT_MODULE_ENTRY* KZBoot_AddModuleEntry(string_crc key, void* value) {
    return KZBoot_AddModuleEntryFrom(KZHeap_GetSystemHeap(), key, value);
}

KZBOOT_MODULE_ENTRY* KZBoot_AddModuleEntryFrom(KZHEAPINTERFACE* heap, string_crc key, void* value) {
    KZBOOT_GLOBAL_MODULE_DATA* data = KZBoot_GetGlobalModuleData();
    KZSCOPEDLOCK hold(&data->lock);
    if (KZBOOT_MODULE_ENTRY* entry = FindEntry(data, key)) {
        entry->value = value;
        return entry;
    }
    auto* entry = static_cast<KZBOOT_MODULE_ENTRY*>(
        heap->Allocate(sizeof(KZBOOT_MODULE_ENTRY), 8, 0, KZ_FILE_HASH, __LINE__));
    if (!entry) return nullptr;
    entry->key = key;
    entry->value = value;
    entry->next = data->entries;
    data->entries = entry;
    return entry;
}

void* KZBoot_FindModuleEntry(string_crc key) {
    KZBOOT_GLOBAL_MODULE_DATA* data = KZBoot_GetGlobalModuleData();
    KZSCOPEDLOCK hold(&data->lock);
    KZBOOT_MODULE_ENTRY* entry = FindEntry(data, key);
    return entry ? entry->value : nullptr;
}
