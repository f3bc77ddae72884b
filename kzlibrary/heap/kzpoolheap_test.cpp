#include "kzlibrary/heap/kzpoolheap.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "kzlibrary/heap/kzgeneralheap.h"

namespace {

struct PoolAlignedMemory {
    explicit PoolAlignedMemory(size_t bytes)
        : data(static_cast<unsigned char*>(::operator new(bytes, std::align_val_t(64)))) {}
    ~PoolAlignedMemory() { ::operator delete(data, std::align_val_t(64)); }
    unsigned char* data;
};

void* Take(KZPOOLHEAP& pool) { return pool.Allocate(pool.block_size, 0, 0, KZ_FILE_HASH, __LINE__); }
void Give(KZPOOLHEAP& pool, void* block) { pool.Free(block, KZ_FILE_HASH, __LINE__); }

TEST(KzPoolHeapConfig, SizesAndAlignmentsAreRaisedToTheirMinimum) {
    struct Case {
        uint64_t block_size;
        uint32_t chunk_alignment;
        uint64_t expected_block;
        uint32_t expected_alignment;
    };
    for (Case c : {Case{8, 4, 16, 8}, Case{0, 0, 16, 8}, Case{16, 8, 16, 8}, Case{64, 64, 64, 64},
                   Case{17, 48, 24, 64}, Case{100, 4096, 104, 4096}}) {
        KZPOOLHEAP pool(c.block_size, c.chunk_alignment, nullptr, 0, 0);
        EXPECT_EQ(pool.block_size, c.expected_block) << c.block_size;
        EXPECT_EQ(pool.chunk_alignment, c.expected_alignment) << c.chunk_alignment;
    }
}

TEST(KzPoolHeapChunk, A4096ByteChunkOf64ByteBlocksHolds62WithOrWithoutTracking) {
    for (int track : {0, 1}) {
        PoolAlignedMemory memory(4096);
        KZPOOLHEAP pool(64, 64, nullptr, 0, track);
        ASSERT_EQ(pool.AddMemory(memory.data, 4096, KZ_FILE_HASH, __LINE__, 0), 1);
        EXPECT_EQ(pool.GetFreeBlockCount(), 62u) << track;
        EXPECT_EQ(pool.GetTotalBytes(), 62u * 64);
        auto* chunk = reinterpret_cast<KZPOOLHEAP_CHUNK*>(memory.data + 4096 - 72);
        EXPECT_EQ(chunk->block_count, 62u);
        EXPECT_EQ(chunk->first_block, reinterpret_cast<char*>(memory.data));
        if (track) {
            // The bitmap follows the last block: 62 bits in two 32-bit words.
            EXPECT_EQ(reinterpret_cast<unsigned char*>(chunk->bitmap), memory.data + 62 * 64);
            EXPECT_LE(memory.data + 62 * 64 + 8, reinterpret_cast<unsigned char*>(chunk));
        } else {
            EXPECT_EQ(chunk->bitmap, nullptr);
        }
        // Blocks come out in ascending order.
        EXPECT_EQ(Take(pool), memory.data);
        EXPECT_EQ(Take(pool), memory.data + 64);
    }
}

TEST(KzPoolHeapAllocate, TheLastFreedBlockComesBackFirst) {
    PoolAlignedMemory memory(4096);
    KZPOOLHEAP pool(32, 8, nullptr, 0, 0);
    pool.AddMemory(memory.data, 4096, KZ_FILE_HASH, __LINE__, 0);
    void* a = Take(pool);
    void* b = Take(pool);
    Give(pool, a);
    Give(pool, b);
    EXPECT_EQ(Take(pool), b);
    EXPECT_EQ(Take(pool), a);
    EXPECT_EQ(pool.GetUsedBlockCount(), 2u);
    EXPECT_EQ(pool.GetPeakUsedBytes(), 64u);
}

TEST(KzPoolHeapAllocate, AnEmptyPoolWithoutParentGivesNullAndKeepsItsCounts) {
    KZPOOLHEAP pool(32, 8, nullptr, 4096, 0);
    EXPECT_EQ(Take(pool), nullptr);
    EXPECT_EQ(pool.GetUsedBlockCount(), 0u);
    EXPECT_EQ(pool.GetFreeBlockCount(), 0u);
    EXPECT_EQ(pool.GetPeakUsedBytes(), 0u);

    PoolAlignedMemory memory(256);
    KZPOOLHEAP small(64, 8, nullptr, 0, 0);
    small.AddMemory(memory.data, 256, KZ_FILE_HASH, __LINE__, 0);  // room for two blocks
    ASSERT_NE(Take(small), nullptr);
    ASSERT_NE(Take(small), nullptr);
    EXPECT_EQ(Take(small), nullptr);
    EXPECT_EQ(small.GetUsedBlockCount(), 2u);
}

TEST(KzPoolHeapAllocate, RequestsLargerThanTheBlockAndForeignFreesAreRefused) {
    PoolAlignedMemory memory(4096);
    KZPOOLHEAP pool(32, 8, nullptr, 0, 0);
    pool.AddMemory(memory.data, 4096, KZ_FILE_HASH, __LINE__, 0);
    EXPECT_EQ(pool.Allocate(33, 0, 0, KZ_FILE_HASH, __LINE__), nullptr);
    void* block = Take(pool);
    uint64_t free_count = pool.GetFreeBlockCount();
    int on_stack = 0;
    Give(pool, &on_stack);
    Give(pool, static_cast<char*>(block) + 8);  // inside a block
    EXPECT_EQ(pool.GetFreeBlockCount(), free_count);
    Give(pool, block);
    Give(pool, block);  // nothing is in use any more
    EXPECT_EQ(pool.GetFreeBlockCount(), free_count + 1);
}

TEST(KzPoolHeapGrowth, ChunksComeFromTheParentAndGoBackWithThePool) {
    PoolAlignedMemory memory(1 << 16);
    KZHEAP parent;
    parent.AddMemory(memory.data, 1 << 16, KZ_FILE_HASH, __LINE__, 0);
    {
        KZPOOLHEAP pool(48, 16, &parent, 1024, 1);
        std::vector<void*> blocks;
        for (int i = 0; i < 40; ++i) {
            void* block = Take(pool);
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
            blocks.push_back(block);
        }
        EXPECT_GE(parent.GetUsedBlockCount(), 2u);
        void* parent_chunk = reinterpret_cast<KZPOOLHEAP_CHUNK*>(pool.chunk_ring.next)->memory;
        EXPECT_EQ(pool.RemoveMemory(parent_chunk, 1024), 0);  // taken from the parent: stays
        EXPECT_EQ(pool.ContainsPointerLocked(blocks[5]), 1);
        for (void* block : blocks) Give(pool, block);
    }
    EXPECT_EQ(parent.GetUsedBlockCount(), 0u);
}

TEST(KzPoolHeapGrowth, AChunkFromTheCallbacksHeapGoesBackToThatHeap) {
    static KZHEAP* other;
    PoolAlignedMemory memory(1 << 14);
    KZHEAP parent_without_memory;
    KZHEAP backing;
    other = &backing;
    backing.AddMemory(memory.data, 1 << 14, KZ_FILE_HASH, __LINE__, 0);
    {
        KZPOOLHEAP pool(32, 8, &parent_without_memory, 2048, 0);
        pool.out_of_memory_callback = [](KZHEAPINTERFACE*, uint64_t, uint32_t, uint32_t, string_crc,
                                         int) -> KZHEAPINTERFACE* { return other; };
        EXPECT_NE(Take(pool), nullptr);
        EXPECT_EQ(backing.GetUsedBlockCount(), 1u);
    }
    EXPECT_EQ(backing.GetUsedBlockCount(), 0u);
}

TEST(KzPoolHeapRegions, OwnChunksLeaveOnlyWhenNoBlockIsInUse) {
    PoolAlignedMemory first(1024), second(1024);
    KZPOOLHEAP pool(64, 8, nullptr, 0, 0);
    pool.AddMemory(first.data, 1024, KZ_FILE_HASH, __LINE__, 0);
    pool.AddMemory(second.data, 1024, KZ_FILE_HASH, __LINE__, 0);
    uint64_t per_chunk = pool.GetFreeBlockCount() / 2;
    void* block = Take(pool);  // from the older chunk
    EXPECT_EQ(pool.RemoveMemory(first.data, 1024), 0);
    Give(pool, block);
    EXPECT_EQ(pool.RemoveMemory(first.data, 1024), 1);
    EXPECT_EQ(pool.GetFreeBlockCount(), per_chunk);
    EXPECT_EQ(pool.ContainsPointerLocked(first.data + 64), 0);
    EXPECT_EQ(pool.ContainsPointerLocked(second.data + 64), 1);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(Take(pool)), second.data);
}

TEST(KzPoolHeapWalk, VisitsEveryBlockOldestChunkFirstAndKnowsWhichAreFree) {
    PoolAlignedMemory first(512), second(512);
    KZPOOLHEAP pool(64, 64, nullptr, 0, 1);
    pool.AddMemory(first.data, 512, KZ_FILE_HASH, __LINE__, 0);
    pool.AddMemory(second.data, 512, KZ_FILE_HASH, __LINE__, 0);
    uint64_t per_chunk = pool.GetFreeBlockCount() / 2;
    void* used = Take(pool);
    EXPECT_EQ(used, first.data);
    KZHEAPLOCK walk;
    KZHeapLock_Enter(&walk, &pool, 0, 0);
    std::vector<void*> seen;
    std::vector<int> free_marks;
    for (void* block = pool.BeginWalk(&walk); block; block = pool.NextWalk(&walk)) {
        seen.push_back(block);
        free_marks.push_back(pool.IsFreeBlock(&walk, block));
    }
    KZHeapLock_Leave(&walk);
    ASSERT_EQ(seen.size(), 2 * per_chunk);
    EXPECT_EQ(seen[0], first.data);
    EXPECT_EQ(seen[per_chunk], second.data);
    EXPECT_EQ(free_marks[0], 0);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(free_marks[i], 1) << i;
    Give(pool, used);
    EXPECT_EQ(pool.IsFreeBlock(used), 1);
}

TEST(KzPoolHeapDebug, FillPatternsOnAddAllocateAndFree) {
    PoolAlignedMemory memory(1024);
    KZPOOLHEAP pool(32, 8, nullptr, 0, 0);
    pool.debug_fill = 1;
    pool.AddMemory(memory.data, 1024, KZ_FILE_HASH, __LINE__, 0);
    EXPECT_EQ(memory.data[16 + 900], 0x4E);  // untouched chunk bytes
    auto* block = static_cast<unsigned char*>(Take(pool));
    for (int i = 0; i < 32; ++i) ASSERT_EQ(block[i], 0x8E);
    Give(pool, block);
    for (int i = 16; i < 32; ++i) ASSERT_EQ(block[i], 0x86);  // the first 16 bytes hold the ring links
}

}  // namespace
