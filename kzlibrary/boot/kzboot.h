// The process-wide boot record: flags every module reads and a small key/value
// registry through which modules share their singletons (heaps, registries).
#pragma once

#include <atomic>
#include <cstddef>

#include "kzlibrary/core/kztypes.h"
#include "kzlibrary/thread/kzcriticalsection.h"

class KZHEAPINTERFACE;

// One node of the key/value registry (24 bytes, from the system heap).
struct KZBOOT_MODULE_ENTRY {
    KZBOOT_MODULE_ENTRY* next;
    string_crc key;
    uint32_t reserved;
    void* value;
};
static_assert(sizeof(KZBOOT_MODULE_ENTRY) == 24);

struct KZBOOT_GLOBAL_MODULE_DATA {
    // Nonzero once the process is to quit; read by worker threads, so atomic.
    std::atomic<int32_t> quit;
    // Debug text goes to the console instead of the debugger.
    int32_t console_mode;
    KZBOOT_MODULE_ENTRY* entries;
    // Set by a developer run that wants a failed assertion to break into the
    // debugger instead of ending the process.
    std::atomic<int32_t> keep_running;
    // The code a failed assertion ends the process with.
    std::atomic<int32_t> exit_code;
    // Guards the registry: modules may look up their singletons from any thread.
    KZCRITICALSECTION lock;
};

// Keys of the registry.
constexpr string_crc KZBOOT_KEY_GLOBAL_HEAP = 0xE5C9D854u;  // name hash of "get_global_heap"
constexpr string_crc KZBOOT_KEY_HEAP_REGISTRY = 0xF35ED0B0u;
constexpr string_crc KZBOOT_KEY_SYSTEM_HEAP = 0xD6261335u;
constexpr string_crc KZBOOT_KEY_SCENE_VIEW_STATE = 0x9D6AF1F6u;
constexpr string_crc KZBOOT_KEY_FILE_HEAP = 0xCC7E5EBBu;
constexpr string_crc KZBOOT_KEY_REPORT_HOOKS = 0x9D479F51u;

// The record, created on first use. Its address is published in the
// environment variable "__KZBOOT_GLOBAL_MODULE_DATA" for tools.
KZBOOT_GLOBAL_MODULE_DATA* KZBoot_GetGlobalModuleData();

// Stores the value under the key (replacing an existing one) and returns the
// entry; null when no node could be allocated.
KZBOOT_MODULE_ENTRY* KZBoot_AddModuleEntry(string_crc key, void* value);
// The same with the node taken from the given heap: the system heap registers
// itself with it while it is still being made.
KZBOOT_MODULE_ENTRY* KZBoot_AddModuleEntryFrom(KZHEAPINTERFACE* heap, string_crc key, void* value);
// The registry under the name the graphics start-up uses.
inline KZBOOT_MODULE_ENTRY* KZBoot_RegisterModuleEntry(KZBOOT_GLOBAL_MODULE_DATA* data, string_crc key, void* value) {
    return data == KZBoot_GetGlobalModuleData() ? KZBoot_AddModuleEntry(key, value) : nullptr;
}
// The value stored under the key, or null.
void* KZBoot_FindModuleEntry(string_crc key);

// Tear-down callbacks of the process's end: the exit runs them in the order
// they were added and empties the list. false when the list (32) is full.
bool KZBoot_AddTearDown(void (*callback)(void* argument), void* argument);
void KZBoot_RunTearDown();

// Replaces each reference open NAME close in the text (trimmed of control
// characters and spaces, 1 to 1,023 bytes) by the value of the environment
// variable NAME, in place and cut at the buffer's end. A missing variable
// leaves its reference as written; an empty one removes it. APPDATA and TEMP
// answer from the user's configuration and temporary folders when unset.
// Returns false when the result was cut (or there is no buffer), so a caller
// that must not use a shortened path can refuse it.
bool KZBoot_ExpandEnvironmentVariables(char* text, size_t size, char open, char close);
