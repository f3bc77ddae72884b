#include "qbl/roster/recordpools.h"

#include <cstring>

#include "qbl/roster/rosterdb.h"

namespace {
ROSTER_BOOST_POOL* BoostPool() { return static_cast<ROSTER_BOOST_POOL*>(Roster_GetModifierPoolA()); }
ROSTER_MODIFIER_POOL* ModifierPool() { return static_cast<ROSTER_MODIFIER_POOL*>(Roster_GetModifierPoolB()); }

// Part of the roster's stored form: never reorder or change these.
constexpr uint32_t GEAR_SLOT_KEYS[BOOST_GEAR_SLOT_COUNT] = {
    0x4905ED7B, 0x9DC4170A, 0x54D7E40A, 0x437EC255, 0xD7F500E8, 0x887E5D40, 0xEA961B67, 0xF5790992,
    0xD637D2FF, 0x506C71EC, 0x655B1973, 0x80E37160, 0x81855978, 0xBBD6695C, 0xAED110E7, 0xC88BE51B,
    0x461A9958, 0xFB9E0BCE, 0xB090AAED, 0xE9D5AF74, 0xE39B4327, 0x7090490B, 0x5B159290, 0x69919E27,
    0x44E35B33, 0x6EF4420F, 0x338196D3, 0x16843BE7, 0x44DA9DD3, 0x943164CF,
};
}  // namespace

uint32_t BoostSlot_GetKey(int gearSlot) {
    // Callers keep the slot in range; an out-of-range slot answers no key
    // rather than reading past the table.
    if (gearSlot < 0 || gearSlot >= BOOST_GEAR_SLOT_COUNT) return 0;
    return GEAR_SLOT_KEYS[gearSlot];
}

void Roster_ReleaseBoostRecord(PLAYERACCESSORYDATA* entry) {
    ROSTER_BOOST_POOL* pool = BoostPool();
    if (!entry || !pool || !Roster_IsInDatabase(entry)) return;
    if (pool->Count < BOOST_POOL_CAPACITY) pool->Entries[pool->Count++] = entry;
    entry->Flags &= ~RECORD_IN_USE;
}

PLAYERACCESSORYDATA* Roster_TakeBoostRecord() {
    ROSTER_BOOST_POOL* pool = BoostPool();
    if (!pool || pool->Count == 0) return nullptr;
    PLAYERACCESSORYDATA* entry = pool->Entries[--pool->Count];
    pool->Entries[pool->Count] = nullptr;
    if (entry) entry->Flags |= RECORD_IN_USE;
    return entry;
}

void Roster_CompactBoostPool() {
    ROSTER_BOOST_POOL* pool = BoostPool();
    if (!pool) return;
    int kept = 0;
    int count = pool->Count < BOOST_POOL_CAPACITY ? pool->Count : BOOST_POOL_CAPACITY;
    for (int i = 0; i < count; ++i)
        if (Roster_IsInDatabase(pool->Entries[i])) pool->Entries[kept++] = pool->Entries[i];
    for (int i = kept; i < count; ++i) pool->Entries[i] = nullptr;
    pool->Count = static_cast<uint16_t>(kept);
}

void ModifierRecord_Reset(PLAYERBOOSTDATA* record) {
    if (!record) return;
    record->Flags &= ~RECORD_IN_USE;
    record->PlayerId = 0;
    record->Next = nullptr;
    record->Key = 0;
    memset(record->Values, 0, sizeof record->Values);
}

void Roster_RebuildModifierPool() {
    ROSTER_MODIFIER_POOL* pool = ModifierPool();
    uint32_t count = Roster_GetPlayerBoostCount();
    if (!pool || count == 0) return;
    int pushed = 0;
    for (uint32_t i = 0; i < count; ++i) {
        auto* record = static_cast<PLAYERBOOSTDATA*>(Roster_GetPlayerBoostByIndex(i));
        if (record->Flags & RECORD_IN_USE) continue;
        ModifierRecord_Reset(record);
        if (pushed < MODIFIER_POOL_CAPACITY) pool->Entries[pushed++] = record;
    }
    for (int i = pushed; i < MODIFIER_POOL_CAPACITY; ++i) pool->Entries[i] = nullptr;
    pool->Count = static_cast<uint16_t>(pushed);
}

void Roster_ReleaseModifierRecord(PLAYERBOOSTDATA* record) {
    if (!record) return;
    ModifierRecord_Reset(record);
    ROSTER_MODIFIER_POOL* pool = ModifierPool();
    // Only the roster's own records belong in its pool: a record from
    // elsewhere (a copy, a package) would be handed out later as if it were
    // roster memory.
    if (!pool || !Roster_IsInDatabase(record)) return;
    if (pool->Count < MODIFIER_POOL_CAPACITY) pool->Entries[pool->Count++] = record;
}

PLAYERBOOSTDATA* Roster_TakeModifierRecord() {
    ROSTER_MODIFIER_POOL* pool = ModifierPool();
    if (!pool || pool->Count == 0) return nullptr;
    PLAYERBOOSTDATA* record = pool->Entries[--pool->Count];
    pool->Entries[pool->Count] = nullptr;
    if (record) record->Flags |= RECORD_IN_USE;
    return record;
}

void Modifier_SetKey(PLAYERBOOSTDATA* record, uint32_t key) {
    if (record) record->Key = key;
}
void Modifier_SetValue(PLAYERBOOSTDATA* record, int attribute, int value) {
    if (record && attribute >= 0 && attribute < MODIFIER_ATTRIBUTE_COUNT)
        record->Values[attribute] = static_cast<int8_t>(static_cast<uint8_t>(value));
}
int Modifier_GetValue(const PLAYERBOOSTDATA* record, int attribute) {
    if (!record || attribute < 0 || attribute >= MODIFIER_ATTRIBUTE_COUNT) return 0;
    return record->Values[attribute];
}
