#include "kzlibrary/heap/kzsystemheap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "kzlibrary/boot/kzboot.h"

namespace {

KZHEAPINTERFACE* System() { return KZHeap_GetSystemHeap(); }

TEST(KzSystemHeap, IsOneSharedHeapOutsideTheRegistry) {
    ASSERT_NE(System(), nullptr);
    EXPECT_NE(KZ_Cast<KZSYSTEMHEAP>(System()), nullptr);
    EXPECT_EQ(KZBoot_FindModuleEntry(0xD6261335u), System());
    EXPECT_EQ(System()->registry_index, 0);
    void* block = System()->Allocate(10, 0, 0, KZ_FILE_HASH, __LINE__);
    EXPECT_EQ(KZHeap_FromBlock(block), nullptr);  // so KZHeap_Free leaves it alone
    System()->Free(block, KZ_FILE_HASH, __LINE__);
}

TEST(KzSystemHeap, BlocksHaveAtLeastTheirSizeAndAlignment) {
    struct Case {
        uint64_t size;
        uint32_t alignment;
    };
    for (Case c : {Case{100, 0}, Case{1, 1}, Case{100, 64}, Case{5000, 4096}}) {
        void* block = System()->Allocate(c.size, c.alignment, 0, KZ_FILE_HASH, __LINE__);
        ASSERT_NE(block, nullptr);
        EXPECT_GE(System()->GetBlockSizeLocked(block), c.size);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % (c.alignment ? c.alignment : 8), 0u);
        System()->Free(block, KZ_FILE_HASH, __LINE__);
    }
    EXPECT_EQ(System()->Allocate(0, 0, 0, KZ_FILE_HASH, __LINE__), nullptr);
    System()->Free(nullptr, KZ_FILE_HASH, __LINE__);
}

TEST(KzSystemHeap, ReallocateKeepsTheContentsAndZeroFillsTheGrowth) {
    auto* block = static_cast<unsigned char*>(System()->Allocate(100, 32, 0, KZ_FILE_HASH, __LINE__));
    for (int i = 0; i < 100; ++i) block[i] = static_cast<unsigned char>(i);
    auto* grown = static_cast<unsigned char*>(
        System()->Reallocate(block, 300, 32, KZHEAP_FLAG_ZERO, KZ_FILE_HASH, __LINE__));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(grown) % 32, 0u);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(grown[i], i);
    for (int i = 100; i < 300; ++i) ASSERT_EQ(grown[i], 0);
    void* resized = System()->ResizeLocked(grown, grown, 50, KZ_FILE_HASH, __LINE__);
    ASSERT_NE(resized, nullptr);
    EXPECT_EQ(System()->GetBlockSizeLocked(resized), 50u);
    EXPECT_EQ(System()->Reallocate(resized, 0, 0, 0, KZ_FILE_HASH, __LINE__), nullptr);  // frees it
}

TEST(KzSystemHeap, FailuresReturnNullAndKeepTheOldBlock) {
    static int calls;
    calls = 0;
    KZSYSTEMHEAP heap;
    heap.trap_on_failure = 1;  // no debugger here: the trap does nothing
    heap.out_of_memory_callback = [](KZHEAPINTERFACE*, uint64_t, uint32_t, uint32_t, string_crc,
                                     int) -> KZHEAPINTERFACE* {
        ++calls;
        return nullptr;
    };
    EXPECT_EQ(heap.Allocate(uint64_t{1} << 62, 0, 0, KZ_FILE_HASH, __LINE__), nullptr);
    EXPECT_EQ(calls, 1);
    void* block = heap.Allocate(16, 0, 0, KZ_FILE_HASH, __LINE__);
    std::memset(block, 0x11, 16);
    EXPECT_EQ(heap.Reallocate(block, uint64_t{1} << 62, 0, 0, KZ_FILE_HASH, __LINE__), nullptr);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(static_cast<unsigned char*>(block)[15], 0x11);
    heap.Free(block, KZ_FILE_HASH, __LINE__);
}

TEST(KzSystemHeap, AWalkListsItsBlocksOneByOneThenNull) {
    std::vector<void*> mine;
    for (uint64_t size : {24, 48, 96}) mine.push_back(System()->Allocate(size, 0, 0, KZ_FILE_HASH, __LINE__));
    KZHEAPLOCK walk;
    KZHeapLock_Enter(&walk, System(), 0, 0);
    std::vector<void*> seen;
    std::vector<uint64_t> sizes;
    for (void* block = System()->BeginWalk(&walk); block; block = System()->NextWalk(&walk)) {
        seen.push_back(block);
        sizes.push_back(System()->GetBlockSize(&walk, block));
        EXPECT_EQ(System()->IsFreeBlock(&walk, block), 0);
    }
    EXPECT_EQ(System()->NextWalk(&walk), nullptr);
    KZHeapLock_Leave(&walk);
    // Our three blocks come last, in allocation order, with their sizes.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(std::vector<void*>(seen.end() - 3, seen.end()), mine);
    EXPECT_EQ(std::vector<uint64_t>(sizes.end() - 3, sizes.end()), (std::vector<uint64_t>{24, 48, 96}));
    for (void* block : mine) System()->Free(block, KZ_FILE_HASH, __LINE__);
}

TEST(KzSystemHeap, MemoryFiguresComeFromTheSystem) {
    EXPECT_GT(System()->GetUsedBytes(), 0u);
    EXPECT_GT(System()->GetFreeBytes(), 0u);
}

}  // namespace
