#include "kzlibrary/resource/kzresourcepackage.h"

#include <algorithm>
#include <cstring>

#include "kzlibrary/core/kzstringcrc_const.h"

static_assert(KZRESOURCE_SECTION::CONTEXT_DATA == KZStringCrcConst("CONTEXT_DATA"));
static_assert(KZRESOURCE_SECTION::CONTEXT_DATA_HIGH == KZStringCrcConst("CONTEXT_DATA_HIGH"));
static_assert(KZRESOURCE_SECTION::DRAM == KZStringCrcConst("DRAM"));
static_assert(KZRESOURCE_SECTION::DRAM_HIGH == KZStringCrcConst("DRAM_HIGH"));
static_assert(KZRESOURCE_SECTION::VRAM == KZStringCrcConst("VRAM"));
static_assert(KZRESOURCE_SECTION::VRAM_HIGH == KZStringCrcConst("VRAM_HIGH"));
static_assert(KZRESOURCE_SECTION::TEMP == KZStringCrcConst("TEMP"));
static_assert(KZRESOURCE_SECTION::PTR == KZStringCrcConst("PTR"));

namespace {

bool Matches(const KZSTATICCONTEXT_RESOURCE* record, string_crc name_hash, string_crc type_hash) {
    return record && (name_hash == 0 || record->name_hash == name_hash) &&
           (type_hash == 0 || record->type_hash == type_hash);
}

bool HoldsAddress(uint64_t start, uint64_t size, const void* address) {
    auto at = reinterpret_cast<uintptr_t>(address);
    return start != 0 && at >= start && at - start <= size;
}

}  // namespace

int32_t KZSTATICCONTEXT_FILE::GetSectionCount() const {
    return relocated && section_table ? std::max(section_count, 0) : 0;
}

int32_t KZSTATICCONTEXT_FILE::GetResourceCount() const {
    return relocated && resource_table ? std::max(resource_count, 0) : 0;
}

KZSTATICCONTEXT_SECTION* KZSTATICCONTEXT_FILE::GetSection(int32_t index) const {
    if (index < 0 || index >= GetSectionCount()) return nullptr;
    return reinterpret_cast<KZSTATICCONTEXT_SECTION*>(section_table) + index;
}

KZSTATICCONTEXT_RESOURCE* KZSTATICCONTEXT_FILE::GetResource(int32_t index) const {
    if (index < 0 || index >= GetResourceCount()) return nullptr;
    return reinterpret_cast<KZSTATICCONTEXT_RESOURCE*>(reinterpret_cast<const uint64_t*>(resource_table)[index]);
}

int32_t KZSTATICCONTEXT_FILE::IndexOf(const KZSTATICCONTEXT_RESOURCE* record) const {
    if (!record) return -1;
    for (int32_t i = 0, count = GetResourceCount(); i < count; ++i)
        if (GetResource(i) == record) return i;
    return -1;
}

int32_t KZSTATICCONTEXT_FILE::FindNextResourceIndex(int32_t after, string_crc name_hash, string_crc type_hash) const {
    for (int32_t i = std::max(after + 1, 0), count = GetResourceCount(); i < count; ++i)
        if (Matches(GetResource(i), name_hash, type_hash)) return i;
    return -1;
}

int32_t KZSTATICCONTEXT_FILE::FindResourceIndex(string_crc name_hash, string_crc type_hash) const {
    int32_t count = GetResourceCount();
    if (name_hash == 0) return type_hash == 0 ? (count > 0 ? 0 : -1) : FindNextResourceIndex(-1, 0, type_hash);

    int32_t low = 0, high = count, found = -1;
    while (low < high) {
        int32_t middle = low + (high - low) / 2;
        const KZSTATICCONTEXT_RESOURCE* record = GetResource(middle);
        if (!record) return -1;
        if (record->name_hash == name_hash) {
            found = middle;
            break;
        }
        if (record->name_hash < name_hash)
            low = middle + 1;
        else
            high = middle;
    }
    if (found < 0) return -1;
    if (Matches(GetResource(found), name_hash, type_hash)) return found;
    for (int32_t i = found - 1; i >= 0 && GetResource(i) && GetResource(i)->name_hash == name_hash; --i)
        if (GetResource(i)->type_hash == type_hash) return i;
    for (int32_t i = found + 1; i < count && GetResource(i) && GetResource(i)->name_hash == name_hash; ++i)
        if (GetResource(i)->type_hash == type_hash) return i;
    return -1;
}

namespace {

// The address of the record's data in slot i, or null when the slot is absent.
// Slots that still hold offsets count only inside their section's block.
void* SlotData(const KZSTATICCONTEXT_RESOURCE* record, int32_t i, const KZSTATICCONTEXT_SECTION* section) {
    uint64_t slot = record->Slots()[i];
    if (record->slots_are_addresses) return reinterpret_cast<void*>(slot);
    if (slot == KZSTATICCONTEXT_ABSENT_SLOT || !section->memory_block || slot > section->size) return nullptr;
    return reinterpret_cast<void*>(section->memory_block + slot);
}

}  // namespace

void* KZSTATICCONTEXT_FILE::FindSectionData(const KZSTATICCONTEXT_RESOURCE* record, string_crc lookup_hash) const {
    if (!record) return nullptr;
    // A record never has more slots than the package has sections.
    int32_t slots = std::min(record->slot_count, GetSectionCount());
    for (int32_t i = 0; i < slots; ++i) {
        const KZSTATICCONTEXT_SECTION* section = GetSection(i);
        if (section->lookup_hash != lookup_hash) continue;
        if (void* data = SlotData(record, i, section)) return data;
    }
    if (lookup_hash != KZRESOURCE_SECTION::DRAM) return nullptr;
    void* kept = FindSectionData(record, KZRESOURCE_SECTION::PTR);
    if (!kept) return nullptr;
    void* pointer = nullptr;
    std::memcpy(&pointer, kept, sizeof pointer);
    return pointer;
}

bool KZSTATICCONTEXT_FILE::HoldsHeaderAddress(const void* address) const {
    return HoldsAddress(reinterpret_cast<uintptr_t>(this), header_size, address);
}

bool KZStaticContextSection_HoldsAddress(const KZSTATICCONTEXT_SECTION* section, const void* address) {
    return section && HoldsAddress(section->memory_block, section->size, address);
}

const KZSTATICCONTEXT_SECTION* KZStaticContext_FindSectionHolding(const KZSTATICCONTEXT_FILE* package,
                                                                  const void* address) {
    for (int32_t i = 0, count = package ? package->GetSectionCount() : 0; i < count; ++i) {
        const KZSTATICCONTEXT_SECTION* section = package->GetSection(i);
        if (section->memory_block && KZStaticContextSection_HoldsAddress(section, address)) return section;
    }
    return nullptr;
}

namespace {

// Where a resource's item in a section ends: at the next item of that
// section, or at the section's end.
uint64_t ItemSize(const KZSTATICCONTEXT_FILE* package, const KZSTATICCONTEXT_RESOURCE* record, int32_t section) {
    const uint64_t start = record->Slots()[section];
    const KZSTATICCONTEXT_SECTION* block = package->GetSection(section);
    uint64_t end = block->memory_block + block->size;
    if (start < block->memory_block || start >= end) return 0;
    for (int32_t j = 0; j < package->resource_count; ++j) {
        const KZSTATICCONTEXT_RESOURCE* other = package->GetResource(j);
        if (section >= other->slot_count) continue;
        const uint64_t slot = other->Slots()[section];
        if (slot > start && slot < end && slot != KZSTATICCONTEXT_ABSENT_SLOT) end = slot;
    }
    return end - start;
}

}  // namespace

void* KZStaticContext_FindItem(const KZSTATICCONTEXT_FILE* package, const KZSTATICCONTEXT_RESOURCE* record,
                               string_crc section_hash, uint64_t* size) {
    *size = 0;
    if (!package || !record || !record->slots_are_addresses) return nullptr;
    for (int32_t s = 0; s < record->slot_count && s < package->GetSectionCount(); ++s) {
        const uint64_t slot = record->Slots()[s];
        if (package->GetSection(s)->lookup_hash != section_hash || !slot || slot == KZSTATICCONTEXT_ABSENT_SLOT)
            continue;
        *size = ItemSize(package, record, s);
        return reinterpret_cast<void*>(slot);
    }
    return nullptr;
}
