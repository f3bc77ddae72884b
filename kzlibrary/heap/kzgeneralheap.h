// The general-purpose heap: blocks of any size and alignment carved from
// regions of memory (given by the owner or taken from a parent heap), kept in
// segregated free lists, merged on free, each labelled with its origin.
//
// Sizes and distances are counted in 16-byte units; every block starts on a
// 16-byte boundary behind a 16-byte header.
#pragma once

#include "kzlibrary/heap/kzheapinterface.h"

struct KZHEAP_BLOCK;

class KZHEAP : public KZHEAPINTERFACE {
    KZ_CLASS("KZHEAP", KZHEAPINTERFACE)

    static constexpr int kSmallBins = 63;
    static constexpr int kLargeBins = 26;
    static constexpr uint64_t kMaximumSize = 0xFFFFFFFF0ull;
    static constexpr uint64_t kDefaultMinimumGrowth = 0x800000;

    KZHEAP();
    ~KZHEAP() override;

    // An empty heap with name, parent and guard bytes.
    void ConstructNamed(uint32_t guard, KZHEAPINTERFACE* parent, int unused, const kzwchar* heap_name);
    void SetName(uint32_t guard, KZHEAPINTERFACE* parent, int unused, const kzwchar* heap_name) override;
    // Guard bytes from a requested value: a multiple of 16, at most 240.
    static uint8_t GuardFromRequest(uint32_t requested);

    void* AllocateBlock(uint64_t size, uint32_t alignment, uint32_t flags, string_crc file_hash, int line) override;
    void FreeBlock(void* block, string_crc file_hash, int line) override;
    void* ReallocateBlock(void* block, uint64_t size, uint32_t alignment, uint32_t flags, string_crc file_hash,
                          int line) override;
    void* ResizeBlock(void* block, void* target, uint64_t size, string_crc file_hash, int line) override;
    int AddRegion(void* memory, uint64_t size, string_crc file_hash, int line, int owned) override;
    int RemoveRegionLocked(void* memory) override;
    int RemoveRegion(void* memory) override;
    int CheckIntegrity() override;
    uint64_t GetUsedBlockCount() override;
    uint64_t GetUsedBytes() override;
    uint64_t GetFreeBlockCount() override;
    uint64_t GetFreeBytes() override;
    uint64_t GetPeakUsedBytes() override;
    uint64_t GetTotalBytes() override;
    uint64_t GetFreeUnits() override;
    uint64_t GetLargestFreeBlock(uint32_t alignment) override;
    uint64_t GetBlockSize(KZHEAPLOCK* walk, void* block) override;
    uint64_t GetBlockSize(void* block) override;
    uint64_t GetBlockOverhead(KZHEAPLOCK* walk, void* block) override;
    uint64_t GetBlockOverhead(void* block) override;
    uint64_t GetHeaderSize(KZHEAPLOCK* walk, void* block) override;
    uint64_t GetHeaderSize(void* block) override;
    int IsObjectBlock(KZHEAPLOCK* walk, void* block) override;
    int IsObjectBlock(void* block) override;
    string_crc* GetBlockFileHash(string_crc* out, KZHEAPLOCK* walk, void* block) override;
    string_crc* GetBlockFileHash(string_crc* out, void* block) override;
    int GetBlockLine(KZHEAPLOCK* walk, void* block) override;
    int GetBlockLine(void* block) override;
    uint32_t GetBlockTag(KZHEAPLOCK* walk, void* block) override;
    uint32_t GetBlockTag(void* block) override;
    int IsFreeBlock(KZHEAPLOCK* walk, void* block) override;
    int IsFreeBlock(void* block) override;
    int IsValidBlock(void* block) override;
    int ContainsPointer(const void* address) override;
    void* BeginWalk(KZHEAPLOCK* walk) override;
    void* NextWalk(KZHEAPLOCK* walk) override;
    int GetAddressRange(void** lowest, void** highest) override;
    int IsRegistered() override;

    KZHEAP_BLOCK* first_region;
    char* lowest_address;
    char* highest_address;
    KZHEAP_BLOCK* largest_free_block;
    uint64_t small_bin_occupancy;
    uint64_t large_bin_occupancy;
    KZHEAP_BLOCK* small_bins[kSmallBins];
    KZHEAP_BLOCK* large_bins[kLargeBins];
    KZHEAPINTERFACE* fallback_heap;
    KZHEAPINTERFACE* parent_heap;
    uint64_t minimum_growth;
    uint8_t guard_bytes;
    // 0 none; 1+ fill patterns; 2+ guard pattern and full checks; 3+ guard check
    // on every free; 10+ full integrity check on every allocate, free and reallocate.
    uint8_t debug_level;
    uint8_t owns_regions;
    uint8_t split_remainders;
    uint8_t growth_forbidden;
    uint8_t busy;
    uint32_t free_block_count;
    uint32_t used_block_count;
    uint64_t free_bytes;
    uint64_t lowest_free_bytes;
    uint64_t used_bytes;
    uint64_t peak_used_bytes;
    uint64_t total_bytes;
};

// Builds a heap without a parent over a fixed region, in caller storage of
// sizeof(KZHEAP) bytes: the start-up heaps that modules share through the boot
// registry, which live until the process ends and are never destroyed.
KZHEAP* KZHeap_ConstructFixed(void* storage, void* region, uint64_t size, const kzwchar* name);
