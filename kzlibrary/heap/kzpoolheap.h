// A heap of equal blocks carved from chunks (given by the owner or taken from
// a parent heap); no per-block header, constant-time allocate and free, the
// most recently freed block handed out next.
#pragma once

#include "kzlibrary/heap/kzheapinterface.h"

struct KZPOOLHEAP_RING {
    KZPOOLHEAP_RING* previous;
    KZPOOLHEAP_RING* next;
};

// Sits at the end of each chunk's memory.
struct KZPOOLHEAP_CHUNK {
    KZPOOLHEAP_RING links;
    char* first_block;
    char* last_block;
    uint32_t* bitmap;  // one bit per block, set = used (with usage tracking)
    char* highest_used;
    void* memory;
    uint32_t block_count;
    uint32_t free_in_chunk;  // counted when the bitmap is recomputed
    uint32_t owned;          // 0 given by the owner, 1 from the parent, 2 from a heap the out-of-memory callback named
    uint32_t reserved;
};
static_assert(sizeof(KZPOOLHEAP_CHUNK) == 72);

class KZPOOLHEAP : public KZHEAPINTERFACE {
    KZ_CLASS("KZPOOLHEAP", KZHEAPINTERFACE)

    // Block size is raised to at least 16 and to a multiple of 8 (blocks hold
    // pointers while free); chunk alignment to a power of two of at least 8.
    // A chunk size of 0 means the pool never grows.
    KZPOOLHEAP(uint64_t block_size, uint32_t chunk_alignment, KZHEAPINTERFACE* parent, uint64_t chunk_size,
               int track_usage);
    ~KZPOOLHEAP() override;

    // Returns one block; a request larger than the block size gets null.
    void* AllocateBlock(uint64_t size, uint32_t alignment, uint32_t flags, string_crc file_hash, int line) override;
    void FreeBlock(void* block, string_crc file_hash, int line) override;
    // Adds a chunk the pool does not own; 0 when it cannot hold one block.
    int AddRegion(void* memory, uint64_t size, string_crc file_hash, int line, int owned) override;
    int RemoveRegionLocked(void* memory) override;
    // Refuses chunks taken from the parent and chunks with blocks in use.
    int RemoveRegion(void* memory) override;
    uint64_t GetUsedBlockCount() override;
    uint64_t GetUsedBytes() override;
    uint64_t GetFreeBlockCount() override;
    uint64_t GetFreeBytes() override;
    uint64_t GetPeakUsedBytes() override;
    uint64_t GetTotalBytes() override;
    uint64_t GetFreeUnits() override;
    uint64_t GetBlockSize(KZHEAPLOCK* walk, void* block) override;
    uint64_t GetBlockSize(void* block) override;
    int IsFreeBlock(KZHEAPLOCK* walk, void* block) override;
    int IsFreeBlock(void* block) override;
    int ContainsPointer(const void* address) override;
    void* BeginWalk(KZHEAPLOCK* walk) override;
    void* NextWalk(KZHEAPLOCK* walk) override;

    uint32_t free_block_count;
    uint32_t used_block_count;
    uint32_t peak_used_count;
    uint32_t track_usage;
    uint64_t block_size;
    uint32_t chunk_alignment;
    uint64_t chunk_size;
    KZHEAPINTERFACE* parent_heap;
    uint32_t debug_fill;
    KZPOOLHEAP_RING chunk_ring;  // newest chunk at the front
    KZPOOLHEAP_RING free_ring;   // blocks are taken from and returned to the back
    uint8_t usage_stale;
    KZPOOLHEAP_CHUNK* last_chunk;

private:
    // Kept out of line: the common allocation stays small.
    [[gnu::noinline]] void RefuseOversize(uint64_t size);
    [[gnu::noinline]] void RefuseForeign(const void* block);
    [[gnu::noinline]] void GrowForRequest(uint64_t size, uint32_t alignment, uint32_t flags, string_crc file_hash,
                                          int line);
    int AddChunk(void* memory, uint64_t size, uint32_t owned);
    KZPOOLHEAP_CHUNK* ChunkOf(const void* address);
    void RecomputeUsage();
    void ReleaseChunk(KZPOOLHEAP_CHUNK* chunk);
    // Counts the chunk's blocks on the free ring and, when asked, takes them off it.
    uint32_t UnlistChunkBlocks(KZPOOLHEAP_CHUNK* chunk, bool unlink);
};
