#include "kzlibrary/effect/fxtweakables.h"

#include <cmath>
#include <cstring>

#include "kzlibrary/effect/kzeffecthandle.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcecontext_bytype.h"
#include "kzlibrary/resource/kzresourcepackage.h"

namespace {

constexpr uint32_t kSetNext = 0;
constexpr uint32_t kSetCount = 8;
constexpr uint32_t kSetEntries = 16;
constexpr uint32_t kEntryKey0 = 0;
constexpr uint32_t kEntryKey1 = 4;
constexpr uint32_t kEntryKey2 = 8;
constexpr uint32_t kEntryRecordCount = 16;
constexpr uint32_t kEntryRecords = 24;

enum : uint32_t { kKindFloat0, kKindFloat1, kKindColour0, kKindColour1, kKindAlternate };

FXTWEAKABLES_RESOURCE_HANDLER g_handler;
uint8_t* g_head = nullptr;
int32_t g_count = 0;
bool g_started = false;

template <class T>
T Load(const uint8_t* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}
template <class T>
void Store(uint8_t* at, T value) {
    std::memcpy(at, &value, sizeof value);
}

uint8_t* LoadPointer(const uint8_t* field) { return reinterpret_cast<uint8_t*>(Load<uintptr_t>(field)); }
void StorePointer(uint8_t* field, const void* pointer) { Store(field, reinterpret_cast<uintptr_t>(pointer)); }

uint32_t RecordKind(const uint8_t* record) { return Load<uint32_t>(record) & 7; }
uint32_t RecordComponents(const uint8_t* record) { return (Load<uint32_t>(record) >> 3) & 7; }
uint32_t RecordBytes(const uint8_t* record) {
    return 4 * (FXTWEAKABLES_RECORD_HEADER_WORDS + 3 * RecordComponents(record));
}
const float* RecordValues(const uint8_t* record) {
    return reinterpret_cast<const float*>(record + 4 * FXTWEAKABLES_RECORD_HEADER_WORDS);
}

// The memory a set's offsets may point into: the section block holding it.
struct Span {
    const uint8_t* begin;
    const uint8_t* end;  // null: not known
    bool Holds(const uint8_t* at, uint64_t bytes) const {
        if (at < begin) return false;
        return !end || (at <= end && bytes <= static_cast<uint64_t>(end - at));
    }
};

Span SpanOf(const uint8_t* data, KZSTATICCONTEXT_FILE* package) {
    for (int32_t i = 0; package && i < package->GetSectionCount(); ++i) {
        const KZSTATICCONTEXT_SECTION* section = package->GetSection(i);
        if (!KZStaticContextSection_HoldsAddress(section, data)) continue;
        const auto* block = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(section->memory_block));
        return {data, block + section->size};
    }
    return {data, nullptr};
}

// Where a self-relative offset field points, or null for 0 or a target
// outside the span.
uint8_t* Resolve(uint8_t* field, const Span& span, uint64_t bytes) {
    const int64_t stored = Load<int64_t>(field);
    if (stored == 0) return nullptr;
    const uintptr_t target = reinterpret_cast<uintptr_t>(field) + static_cast<uintptr_t>(stored) - 1;
    auto* at = reinterpret_cast<uint8_t*>(target);
    return span.Holds(at, bytes) ? at : nullptr;
}

// Every offset of the set lands inside its data, with the records it counts.
bool Validate(uint8_t* set, const Span& span) {
    if (!span.Holds(set, FXTWEAKABLES_SET_SIZE)) return false;
    const int32_t entry_count = Load<int32_t>(set + kSetCount);
    if (entry_count < 0) return false;
    if (entry_count == 0) return true;
    uint8_t* entries = Resolve(set + kSetEntries, span, uint64_t{FXTWEAKABLES_ENTRY_SIZE} * entry_count);
    if (!entries) return false;
    for (int32_t e = 0; e < entry_count; ++e) {
        uint8_t* entry = entries + uint64_t{FXTWEAKABLES_ENTRY_SIZE} * e;
        const int32_t record_count = Load<int32_t>(entry + kEntryRecordCount);
        if (record_count < 0) return false;
        if (record_count == 0) continue;
        const uint8_t* record = Resolve(entry + kEntryRecords, span, 4 * FXTWEAKABLES_RECORD_HEADER_WORDS);
        for (int32_t r = 0; r < record_count; ++r) {
            if (!record || !span.Holds(record, 4 * FXTWEAKABLES_RECORD_HEADER_WORDS) ||
                !span.Holds(record, RecordBytes(record)))
                return false;
            record += RecordBytes(record);
        }
    }
    return true;
}

void ToPointer(uint8_t* field) {
    const int64_t stored = Load<int64_t>(field);
    StorePointer(field, stored ? field + stored - 1 : nullptr);
}
void ToOffset(uint8_t* field) {
    const uint8_t* pointer = LoadPointer(field);
    Store<int64_t>(field, pointer ? (pointer - field) + 1 : 0);
}

void ConvertEntries(uint8_t* set, void (*convert)(uint8_t* field)) {
    const int32_t entry_count = Load<int32_t>(set + kSetCount);
    if (convert == ToOffset) {
        // The entries are reached through the pointer before it is turned back.
        uint8_t* entries = LoadPointer(set + kSetEntries);
        for (int32_t e = 0; entries && e < entry_count; ++e) convert(entries + FXTWEAKABLES_ENTRY_SIZE * e + kEntryRecords);
        convert(set + kSetEntries);
        return;
    }
    convert(set + kSetEntries);
    uint8_t* entries = LoadPointer(set + kSetEntries);
    for (int32_t e = 0; entries && e < entry_count; ++e) convert(entries + FXTWEAKABLES_ENTRY_SIZE * e + kEntryRecords);
}

bool InList(const uint8_t* set) {
    for (const uint8_t* at = g_head; at; at = LoadPointer(at + kSetNext))
        if (at == set) return true;
    return false;
}

void UnlinkSet(uint8_t* set) {
    uint8_t* previous = nullptr;
    for (uint8_t* at = g_head; at; previous = at, at = LoadPointer(at + kSetNext)) {
        if (at != set) continue;
        uint8_t* next = LoadPointer(at + kSetNext);
        if (previous)
            StorePointer(previous + kSetNext, next);
        else
            g_head = next;
        StorePointer(set + kSetNext, nullptr);
        return;
    }
}

uint8_t* DataOf(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package, KZRESOURCECONTEXT* context) {
    void* data = context ? ResourceContext_FindByType(record, context, KZRESOURCE_SECTION::DRAM)
                         : ResourceContext_FindByType(record, package, KZRESOURCE_SECTION::DRAM);
    if (!data && context && package) data = ResourceContext_FindByType(record, package, KZRESOURCE_SECTION::DRAM);
    return static_cast<uint8_t*>(data);
}

const uint8_t* FindEntry(const uint8_t* set, string_crc key1, string_crc key0, string_crc key2) {
    const int32_t entry_count = Load<int32_t>(set + kSetCount);
    const uint8_t* entries = LoadPointer(set + kSetEntries);
    for (int32_t e = 0; entries && e < entry_count; ++e) {
        const uint8_t* entry = entries + FXTWEAKABLES_ENTRY_SIZE * e;
        if (Load<uint32_t>(entry + kEntryKey0) == key0 && Load<uint32_t>(entry + kEntryKey1) == key1 &&
            Load<uint32_t>(entry + kEntryKey2) == key2)
            return entry;
    }
    return nullptr;
}

// The entry of the set nearest the end of the list: the earliest loaded.
const uint8_t* FindLoadedEntry(string_crc key1, string_crc key0, string_crc key2) {
    const uint8_t* found = nullptr;
    for (const uint8_t* set = g_head; set; set = LoadPointer(set + kSetNext))
        if (const uint8_t* entry = FindEntry(set, key1, key0, key2)) found = entry;
    return found;
}

template <class VISIT>
void ForEachRecord(const uint8_t* entry, VISIT visit) {
    const int32_t record_count = Load<int32_t>(entry + kEntryRecordCount);
    const uint8_t* record = LoadPointer(entry + kEntryRecords);
    for (int32_t r = 0; record && r < record_count; ++r, record += RecordBytes(record)) visit(record);
}

void ApplyRecord(KZEFFECT_BINDING* binding, const uint8_t* record) {
    KZEFFECT_HANDLE handle;
    if (!KZEffectBinding_FindParameter(binding, Load<uint32_t>(record + 4), &handle)) return;
    if (KZEffectHandle_IsShared(&handle)) return;
    const uint32_t n = RecordComponents(record);
    float values[7];
    std::memcpy(values, RecordValues(record), 4 * n);
    switch (RecordKind(record)) {
    case kKindFloat0:
    case kKindFloat1:
        KZEffectHandle_SetComponents(&handle, 0, 1, values, n);
        break;
    case kKindColour0:
    case kKindColour1: {
        float colour[4] = {0, 0, 0, 0};
        for (uint32_t i = 0; i < n && i < 3; ++i) colour[i] = FxTweakables_SrgbToLinear(values[i]);
        if (n >= 4) colour[3] = values[3];
        KZEffectHandle_SetComponents(&handle, 0, 1, colour, 4);
        break;
    }
    case kKindAlternate:
        KZEffectHandle_SetValuesAlternate(&handle, 0, 1, values, n);
        break;
    default:
        break;
    }
}

}  // namespace

int FXTWEAKABLES_RESOURCE_HANDLER::Init(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package,
                                        KZRESOURCECONTEXT* context) {
    uint8_t* set = DataOf(record, package, context);
    if (!set) return 0;
    if (InList(set)) return 1;  // already initialised: its offsets are pointers now
    if (!Validate(set, SpanOf(set, package ? package : context ? context->package : nullptr))) return 0;
    ConvertEntries(set, ToPointer);
    StorePointer(set + kSetNext, g_head);
    g_head = set;
    ++g_count;
    return 1;
}

int FXTWEAKABLES_RESOURCE_HANDLER::Deinit(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package,
                                          KZRESOURCECONTEXT* context) {
    uint8_t* set = DataOf(record, package, context);
    if (!set) return 0;
    // A set that never went in still holds offsets: nothing to turn back.
    if (!InList(set)) return 1;
    UnlinkSet(set);
    --g_count;
    ConvertEntries(set, ToOffset);
    return 1;
}

void FxTweakables_InitModule() {
    if (g_started) return;
    KZResource_GetGlobal()->RegisterHandler(&g_handler);
    g_head = nullptr;
    g_count = 0;
    g_started = true;
}

FXTWEAKABLES_RESOURCE_HANDLER* FxTweakables_GetHandler() { return &g_handler; }
int32_t FxTweakables_GetSetCount() { return g_count; }

float FxTweakables_SrgbToLinear(float c) {
    if (c > 0.040449936f) return std::pow((c + 0.055f) * 0.9478673f, 2.4f);
    return c * 0.07739938f;
}

bool FxTweakables_Exists(string_crc key1, string_crc key0, string_crc key2) {
    return FindLoadedEntry(key1, key0, key2) != nullptr;
}

int FxTweakables_Apply(KZEFFECT_BINDING* binding, string_crc key1, string_crc key0, string_crc key2) {
    if (!g_started) return 0;
    const uint8_t* entry = FindLoadedEntry(key1, key0, key2);
    if (!entry) return 0;
    ForEachRecord(entry, [&](const uint8_t* record) { ApplyRecord(binding, record); });
    return 1;
}

const uint32_t* FxTweakables_FindParameter(const void* set, string_crc key1, string_crc key0, string_crc key2,
                                           string_crc record_name) {
    if (!set) return nullptr;
    const uint8_t* entry = FindEntry(static_cast<const uint8_t*>(set), key1, key0, key2);
    if (!entry) return nullptr;
    const uint8_t* found = nullptr;
    ForEachRecord(entry, [&](const uint8_t* record) {
        if (Load<uint32_t>(record + 8) == record_name) found = record;
    });
    return reinterpret_cast<const uint32_t*>(found);
}

bool FxTweakables_ApplyToList(string_crc key1, FXTWEAKABLES_TARGET* targets, int32_t target_count) {
    const uint8_t* entry = FindLoadedEntry(key1, FXTWEAKABLES_LIST_KEY0, FXTWEAKABLES_LIST_KEY2);
    if (!entry) return false;
    ForEachRecord(entry, [&](const uint8_t* record) {
        const uint32_t n = RecordComponents(record);
        if (n != 1 && n != 3) return;
        const string_crc name = Load<uint32_t>(record + 8);
        for (int32_t t = 0; targets && t < target_count; ++t) {
            if (targets[t].name_hash != name || !targets[t].values) continue;
            std::memcpy(targets[t].values, RecordValues(record), 4 * n);
            return;
        }
    });
    return true;
}
