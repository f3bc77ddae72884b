#include "qbl/roster/rosterstrings.h"

#include <cstring>

#include "kzlibrary/core/kzstring.h"
#include "qbl/roster/rosterdb.h"

namespace {

struct POOL {
    uint32_t* used;
    kzwchar* chars;
};

bool GetPool(POOL* pool) {
    auto* record = static_cast<uint8_t*>(Roster_GetRecord(ROSTER_TABLE_EDITABLE_STRINGS, 0));
    if (!record) return false;
    pool->used = reinterpret_cast<uint32_t*>(record);
    pool->chars = reinterpret_cast<kzwchar*>(record + sizeof(uint32_t));
    return true;
}

}  // namespace

kzwchar* Roster_AllocString(const kzwchar* text, int n) {
    POOL pool;
    if (!GetPool(&pool) || n <= 0 || *pool.used >= ROSTER_STRING_POOL_CHARS ||
        static_cast<uint32_t>(n) >= ROSTER_STRING_POOL_CHARS - *pool.used)
        return nullptr;
    kzwchar* copy = pool.chars + *pool.used;
    memset(copy, 0, static_cast<size_t>(n) * sizeof(kzwchar));
    KZString_WideCopyN(copy, text, n);
    *pool.used += static_cast<uint32_t>(n);
    return copy;
}

bool Roster_IsPoolString(const void* address) {
    POOL pool;
    if (!GetPool(&pool)) return false;
    auto p = reinterpret_cast<uintptr_t>(address);
    auto start = reinterpret_cast<uintptr_t>(pool.chars);
    uint32_t used = *pool.used < ROSTER_STRING_POOL_CHARS ? *pool.used : ROSTER_STRING_POOL_CHARS;
    return p >= start && p < start + used * sizeof(kzwchar);
}
