#include "kzlibrary/boot/kzboot.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/heap/kzheapinterface.h"
#include "platform/sysinfo/plat_sysinfo.h"

namespace {

constexpr const char* kEnvironmentName = "__KZBOOT_GLOBAL_MODULE_DATA";

KZBOOT_GLOBAL_MODULE_DATA* CreateModuleData() {
    static KZBOOT_GLOBAL_MODULE_DATA data;
    data.quit = 0;
    data.console_mode = 0;
    data.entries = nullptr;
    data.keep_running = 0;
    data.exit_code = 0;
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

namespace {

struct TEAR_DOWN {
    void (*callback)(void*);
    void* argument;
};
TEAR_DOWN g_tear_downs[32];
int32_t g_tear_down_count = 0;

}  // namespace

bool KZBoot_AddTearDown(void (*callback)(void* argument), void* argument) {
    KZBOOT_GLOBAL_MODULE_DATA* data = KZBoot_GetGlobalModuleData();
    KZSCOPEDLOCK hold(&data->lock);
    if (!callback || g_tear_down_count >= int32_t(sizeof g_tear_downs / sizeof g_tear_downs[0])) return false;
    g_tear_downs[g_tear_down_count++] = {callback, argument};
    return true;
}

void KZBoot_RunTearDown() {
    KZBOOT_GLOBAL_MODULE_DATA* data = KZBoot_GetGlobalModuleData();
    TEAR_DOWN taken[sizeof g_tear_downs / sizeof g_tear_downs[0]];
    int32_t count;
    {
        // Taken out first: a callback may add another for a later run.
        KZSCOPEDLOCK hold(&data->lock);
        count = g_tear_down_count;
        std::copy(g_tear_downs, g_tear_downs + count, taken);
        g_tear_down_count = 0;
    }
    for (int32_t i = 0; i < count; ++i) taken[i].callback(taken[i].argument);
}

namespace {

constexpr size_t kMaxVariableName = 1023;
constexpr size_t kMaxVariableValue = 1023;

bool IsTrimmed(char c) { return c >= 1 && c <= 32; }

// The variable's value; APPDATA and TEMP fall back to this system's folders
// so that configuration paths written for them land somewhere sensible.
bool LookUpVariable(const std::string& name, std::string* value) {
    if (plat::GetEnvironmentVariable(name.c_str(), value)) return true;
    if (name == "APPDATA") *value = plat::ConfigFolder();
    if (name == "TEMP") {
        if (!plat::GetEnvironmentVariable("TMPDIR", value) || value->empty()) *value = "/tmp";
    }
    return !value->empty();
}

}  // namespace

bool KZBoot_ExpandEnvironmentVariables(char* text, size_t size, char open, char close) {
    if (!text || size == 0) return false;
    size_t length = strnlen(text, size - 1);
    text[length] = 0;
    size_t search = 0;
    bool whole = true;
    while (search < length) {
        char* first = static_cast<char*>(std::memchr(text + search, open, length - search));
        if (!first) return whole;
        size_t start = static_cast<size_t>(first - text);
        char* last = start + 1 < length ? static_cast<char*>(std::memchr(text + start + 1, close, length - start - 1)) : nullptr;
        if (!last) return whole;
        size_t end = static_cast<size_t>(last - text);  // the close marker
        size_t name_begin = start + 1, name_end = end;
        while (name_begin < name_end && IsTrimmed(text[name_begin])) ++name_begin;
        while (name_end > name_begin && IsTrimmed(text[name_end - 1])) --name_end;
        size_t name_length = name_end - name_begin;
        std::string value;
        if (name_length < 1 || name_length > kMaxVariableName ||
            !LookUpVariable(std::string(text + name_begin, name_length), &value)) {
            search = end + 1;
            continue;
        }
        if (value.size() > kMaxVariableValue) value.resize(kMaxVariableValue);
        // Splice: the tail after the reference moves behind the value, cut at the buffer's end.
        std::string tail(text + end + 1, length - end - 1);
        std::string spliced = value + tail;
        size_t room = size - 1 - start;
        size_t copied = std::min(spliced.size(), room);
        if (copied < spliced.size()) whole = false;
        std::memcpy(text + start, spliced.data(), copied);
        length = start + copied;
        text[length] = 0;
        search = start + std::min(value.size(), room);
    }
    return whole;
}
