#include <cstring>
#include <mutex>
#include <string>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"
#include "kzlibrary/report/kzreport.h"
#include "platform/process/plat_process.h"

namespace {

struct MODULE_TABLE {
    // Capturing threads may race to build the table; the first builds it.
    std::mutex lock;
    bool built = false;
    int32_t count = 0;
    KZREPORT_MODULE modules[KZREPORT_MAX_MODULES];
};

MODULE_TABLE& Table() {
    static MODULE_TABLE table;
    return table;
}

struct RECORDING {
    MODULE_TABLE* table;
    const std::string* executable;
};

bool RecordModule(const plat::LoadedModule& module, void* context) {
    RECORDING* recording = static_cast<RECORDING*>(context);
    MODULE_TABLE* table = recording->table;
    if (table->count >= KZREPORT_MAX_MODULES) return false;
    KZREPORT_MODULE& entry = table->modules[table->count++];
    entry.name = KZReport_ModuleNameWord(module.path);
    entry.base = module.base;
    entry.size = module.size;
    entry.main = *recording->executable == module.path ? 1 : 0;
    return true;
}

void BuildModuleTable(MODULE_TABLE* table) {
    std::lock_guard<std::mutex> guard(table->lock);
    if (table->built) return;
    std::string executable = plat::ExecutablePath();
    table->count = 0;
    RECORDING recording{table, &executable};
    // A failed listing is tried again at the next capture.
    table->built = plat::EnumerateLoadedModules(RecordModule, &recording);
}

uint64_t ModuleRelative(const MODULE_TABLE& table, uintptr_t address) {
    for (int32_t i = 0; i < table.count; ++i) {
        const KZREPORT_MODULE& module = table.modules[i];
        if (address < module.base || address - module.base >= module.size) continue;
        uint64_t offset = address - module.base;
        if (module.main != 0) return offset;
        return (static_cast<uint64_t>(module.name) << 32) | (offset & 0xFFFFFFFFu);
    }
    // An image beyond the table's room: the bare address is all we know.
    return address;
}

}  // namespace

string_crc KZReport_ModuleNameWord(const char* path) {
    if (path == nullptr) return 0;
    const char* name = path;
    for (const char* c = path; *c != 0; ++c) {
        if (*c == '/' || *c == '\\') name = c + 1;
    }
    return KZString_CrcNarrowLower(name, KZSTRING_WHOLE_TEXT);
}

const KZREPORT_MODULE* KZReport_GetModuleTable(int32_t* count) {
    MODULE_TABLE& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    if (count != nullptr) *count = table.built ? table.count : 0;
    return table.built ? table.modules : nullptr;
}

KZRESULT KZReport_CaptureCallStack(uint64_t* frames, int32_t* count, int32_t maximum, int32_t module_relative,
                                   int32_t first_index) {
    if (count != nullptr) *count = 0;
    if (maximum > KZREPORT_MAX_FRAMES) return KZRESULT_TOO_MANY_FRAMES;
    if (frames == nullptr || count == nullptr || maximum <= 0 || first_index < 0) return KZRESULT_INVALID_PARAMETER;
    MODULE_TABLE& table = Table();
    BuildModuleTable(&table);
    int32_t wanted = maximum - first_index;
    if (wanted <= 0) return KZRESULT_SUCCESS;
    uintptr_t addresses[KZREPORT_MAX_FRAMES];
    // Skip this function's own frame as well as the caller's first index.
    int32_t captured = plat::CaptureReturnAddresses(addresses, wanted, first_index + 1);
    for (int32_t i = 0; i < captured; ++i) {
        frames[i] = module_relative != 0 ? ModuleRelative(table, addresses[i]) : addresses[i];
    }
    *count = captured;
    return KZRESULT_SUCCESS;
}
