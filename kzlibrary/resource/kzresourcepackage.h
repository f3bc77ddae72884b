// The in-memory form of a loaded resource package: the header block with its
// section table, resource pointer table and resource records, every table
// reference and every present record slot turned into an address. Contexts
// answer their queries through the lookups below.
#pragma once

#include "kzlibrary/core/kztypes.h"

// One section of a package: where its memory comes from, under which hash
// queries find data in it, and the block holding it once loaded.
struct KZSTATICCONTEXT_SECTION {
    string_crc allocation_hash;
    string_crc lookup_hash;
    uint32_t alignment;
    uint32_t reserved;
    uint64_t size;
    uint64_t extra;
    uint64_t file_offset;
    uint64_t stored_size;
    uint64_t memory_block;
};
static_assert(sizeof(KZSTATICCONTEXT_SECTION) == 56);

// A resource record; slot_count 64-bit slots follow it, slot i belonging to
// section i.
struct KZSTATICCONTEXT_RESOURCE {
    string_crc name_hash;
    string_crc type_hash;
    int32_t slot_count;
    uint8_t slots_are_addresses;
    uint8_t initialised;
    uint16_t reserved;

    uint64_t* Slots() { return reinterpret_cast<uint64_t*>(this + 1); }
    const uint64_t* Slots() const { return reinterpret_cast<const uint64_t*>(this + 1); }
};
static_assert(sizeof(KZSTATICCONTEXT_RESOURCE) == 16);

// A slot holding this offset has no data in its section.
constexpr uint64_t KZSTATICCONTEXT_ABSENT_SLOT = ~uint64_t{0};

// The header at the start of the header block.
struct KZSTATICCONTEXT_FILE {
    uint32_t magic;
    uint32_t header_size;
    uint32_t reserved0;
    uint32_t relocated;
    int32_t section_count;
    uint32_t reserved1;
    uint64_t section_table;
    int32_t resource_count;
    uint32_t reserved2;
    uint64_t resource_table;

    // Tables are read only once relocated; an unrelocated or empty header
    // answers as a package without sections or records.
    int32_t GetSectionCount() const;
    int32_t GetResourceCount() const;
    // Null outside the table.
    KZSTATICCONTEXT_SECTION* GetSection(int32_t index) const;
    KZSTATICCONTEXT_RESOURCE* GetResource(int32_t index) const;
    // The record's index in the resource table, or -1 when it is not there.
    int32_t IndexOf(const KZSTATICCONTEXT_RESOURCE* record) const;

    // The package lookup: (name hash, type hash) -> index or -1. A zero name
    // matches the first record of the type, zero for both the first record.
    // Otherwise the table's name order is searched; among records of the same
    // name the nearest lower index with the type wins, then the higher ones.
    int32_t FindResourceIndex(string_crc name_hash, string_crc type_hash) const;
    // The first index above 'after' whose record matches (0 matches any), or -1.
    int32_t FindNextResourceIndex(int32_t after, string_crc name_hash, string_crc type_hash) const;

    // The section lookup: the record's data in the first of its sections with
    // that lookup hash that holds data. A "DRAM" miss asks for "PTR" and then
    // answers the pointer a handler keeps in the first 8 bytes of that slot.
    void* FindSectionData(const KZSTATICCONTEXT_RESOURCE* record, string_crc lookup_hash) const;

    // Whether the address lies in the header block (its end included).
    bool HoldsHeaderAddress(const void* address) const;
};
static_assert(sizeof(KZSTATICCONTEXT_FILE) == 0x30);

// Whether the address lies in the section's memory block (its end included).
bool KZStaticContextSection_HoldsAddress(const KZSTATICCONTEXT_SECTION* section, const void* address);
// The loaded section of the package whose memory block holds the address, or
// null (also for a null package).
const KZSTATICCONTEXT_SECTION* KZStaticContext_FindSectionHolding(const KZSTATICCONTEXT_FILE* package,
                                                                  const void* address);

// A loaded resource's item in the first section with that lookup hash: its
// address (null when the resource has none there or its slots are not
// addresses yet) and, in *size, the bytes up to the next item of the section
// or the section's end. Handlers check what they read against that size.
void* KZStaticContext_FindItem(const KZSTATICCONTEXT_FILE* package, const KZSTATICCONTEXT_RESOURCE* record,
                               string_crc section_hash, uint64_t* size);

namespace KZRESOURCE_SECTION {
constexpr string_crc CONTEXT_DATA = 0x306CD146u;
constexpr string_crc CONTEXT_DATA_HIGH = 0x4D650E58u;
constexpr string_crc DRAM = 0xBB05A9C1u;
constexpr string_crc DRAM_HIGH = 0x7F595B86u;
constexpr string_crc VRAM = 0x411536D5u;
constexpr string_crc VRAM_HIGH = 0xFD6F3171u;
constexpr string_crc TEMP = 0x3DC6687Eu;
constexpr string_crc PTR = 0xC84F5F2Au;
// The section of the UI's dynamic contexts.
constexpr string_crc DYNAMIC_UI = 0xCCDB0184u;
}  // namespace KZRESOURCE_SECTION
