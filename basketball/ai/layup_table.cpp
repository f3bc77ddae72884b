#include "basketball/ai/layup_table.h"

#include <cstring>

#include "basketball/ai/anm_resources.h"
#include "kzlibrary/core/kzlibrary_lists.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcepackage.h"

namespace {

LAYUP_TABLE* g_table = nullptr;

bool IsStoredLink(uint64_t link) { return (link & 1u) != 0; }

}  // namespace

bool LayupTable_Validate(const LAYUP_TABLE* table, uint64_t item_size) {
    if (!table || item_size < sizeof(LAYUP_TABLE) || table->count < 0) return false;
    if (!table->entries) return table->count == 0;
    if (!IsStoredLink(table->entries)) return false;
    // Unsigned arithmetic: a wild offset wraps instead of overflowing.
    const uint64_t first = offsetof(LAYUP_TABLE, entries) + table->entries - 1;
    const uint64_t bytes = static_cast<uint64_t>(table->count) * sizeof(LAYUP_TABLE_ENTRY);
    return first >= sizeof(LAYUP_TABLE) && first <= item_size && bytes <= item_size - first && first % 8 == 0;
}

int LAYUP_TABLE_RESOURCEHANDLER::Init(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE*,
                                      KZRESOURCECONTEXT* context) {
    uint64_t size = 0;
    auto* table = static_cast<LAYUP_TABLE*>(AnmResource_FindItem(record, context, &size));
    if (!LayupTable_Validate(table, size)) return 0;
    if (table->entries)
        table->entries = reinterpret_cast<uintptr_t>(&table->entries) + table->entries - 1;
    return 1;
}

LAYUP_TABLE_RESOURCEHANDLER* LayupTable_GetHandler() {
    static LAYUP_TABLE_RESOURCEHANDLER handler;
    return &handler;
}

void LayupTableResourceHandler_Register() { KZResource_GetGlobal()->LinkBack(LayupTable_GetHandler()); }

KZ_REGISTER_INIT_FUNCTION(LayupTableResourceHandler_Register, 0);

LAYUP_TABLE* LayupTable_Load() {
    g_table = static_cast<LAYUP_TABLE*>(KZResource_GetGlobal()->FindResource(
        KZRESOURCE_SECTION::DRAM, 0, LAYUP_TABLE_NAME, LAYUP_TABLE_TYPE, nullptr, nullptr));
    LAYUP_TABLE_ENTRY* entries = nullptr;
    int32_t count = 0;
    LayupTable_GetEntries(g_table, &entries, &count);
    for (int32_t i = 0; i < count; ++i)
        if (MoveItem_Resolve(&entries[i])) MoveItem_Prepare(&entries[i]);
    return g_table;
}

void LayupTable_Unload() { g_table = nullptr; }

LAYUP_TABLE* LayupTable_Get() { return g_table; }

void LayupTable_GetEntries(LAYUP_TABLE* table, LAYUP_TABLE_ENTRY** entries, int32_t* count) {
    *entries = table ? reinterpret_cast<LAYUP_TABLE_ENTRY*>(static_cast<uintptr_t>(table->entries)) : nullptr;
    *count = table ? table->count : 0;
}
