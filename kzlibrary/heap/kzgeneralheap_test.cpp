#include "kzlibrary/heap/kzgeneralheap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <thread>
#include <vector>

namespace {

// Memory for heaps under test: 64-aligned so that region layouts are exact, and
// cleared, so that checks for the absence of a fill pattern never read what an
// earlier test left in reused memory.
struct AlignedMemory {
    explicit AlignedMemory(size_t bytes)
        : bytes(bytes), data(static_cast<unsigned char*>(::operator new(bytes, std::align_val_t(64)))) {
        std::memset(data, 0, bytes);
    }
    ~AlignedMemory() { ::operator delete(data, std::align_val_t(64)); }
    size_t bytes;
    unsigned char* data;
};

// A general heap over one region of its own (declared after the memory, so
// destroyed before it).
struct HeapOverMemory {
    explicit HeapOverMemory(size_t bytes, uint32_t guard = 0, uint8_t debug = 0) : memory(bytes) {
        heap.ConstructNamed(guard, nullptr, 0, u"test");
        heap.debug_level = debug;
        EXPECT_EQ(heap.AddMemory(memory.data, bytes, KZ_FILE_HASH, __LINE__, 0), 1);
    }
    void* Allocate(uint64_t size, uint32_t alignment = 0, uint32_t flags = 0) {
        return heap.Allocate(size, alignment, flags, KZ_FILE_HASH, __LINE__);
    }
    void Free(void* block) { heap.Free(block, KZ_FILE_HASH, __LINE__); }
    AlignedMemory memory;
    KZHEAP heap;
};

// A region whose single free block is exactly this many bytes: head (48) before
// it and the tail unit after it.
size_t RegionBytesForFreeBlock(size_t free_block_bytes) { return 48 + free_block_bytes + 16; }

unsigned char* Bytes(void* block) { return static_cast<unsigned char*>(block); }

bool AllBytesAre(const void* block, size_t from, size_t to, unsigned char value) {
    for (size_t i = from; i < to; ++i)
        if (static_cast<const unsigned char*>(block)[i] != value) return false;
    return true;
}

TEST(KzHeapLayout, OneByteAtAlignment8TakesA32ByteBlockWithSlack15) {
    HeapOverMemory h(4096);
    void* block = h.Allocate(1, 8);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(h.heap.GetBlockSize(block), 1u);
    EXPECT_EQ(h.heap.GetBlockSize(block) + h.heap.GetBlockOverhead(block), 32u);
    EXPECT_EQ(Bytes(block)[15], 15);  // the slack byte ends the block
    EXPECT_EQ(h.heap.GetUsedBytes(), 17u);
    // The heap index sits in the byte before the block.
    EXPECT_EQ(Bytes(block)[-1], static_cast<uint8_t>(h.heap.registry_index));
    EXPECT_EQ(KZHeap_FromBlock(block), &h.heap);
    // The next block starts right after: 32 bytes on.
    void* next = h.Allocate(1, 8);
    EXPECT_EQ(Bytes(next) - Bytes(block), 32);
}

TEST(KzHeapLayout, GuardRequestsRoundToSixteenAndCapAt240) {
    struct Case {
        uint32_t requested, guard;
    };
    for (Case c : {Case{0, 0}, Case{1, 16}, Case{16, 16}, Case{224, 224}, Case{225, 240}, Case{230, 240},
                   Case{240, 240}, Case{241, 240}, Case{300, 240}}) {
        EXPECT_EQ(KZHEAP::GuardFromRequest(c.requested), c.guard) << c.requested;
        KZHEAP heap;
        heap.SetName(c.requested, nullptr, 0, u"guarded");
        EXPECT_EQ(heap.guard_bytes, c.guard) << c.requested;
    }
}

TEST(KzHeapFlags, AlignmentZeroTakesTheExponentOfTheFlags) {
    struct Case {
        uint32_t exponent, alignment;
    };
    for (Case c : {Case{0, 8}, Case{2, 8}, Case{3, 8}, Case{4, 16}, Case{8, 256}, Case{30, 1u << 30}, Case{31, 8}})
        EXPECT_EQ(KZHeap_AlignmentFromFlags(c.exponent << 24), c.alignment) << c.exponent;

    HeapOverMemory h(8192);
    h.heap.default_flags.set_mask = 8u << 24;
    for (int i = 0; i < 4; ++i) {
        void* block = h.Allocate(1);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 256, 0u);
    }
    // A caller's exponent replaces the default one.
    h.Allocate(1, 0, 4u << 24);  // leaves the next 16-aligned spot for the check below
    void* small = h.Allocate(1, 0, 4u << 24);
    EXPECT_NE(reinterpret_cast<uintptr_t>(small) % 256, 0u);
}

TEST(KzHeapFlags, EffectiveFlagsTakeDefaultsOnlyWhereTheCallerLeftBitsClear) {
    KZHEAP heap;
    heap.default_flags.set_mask = 7 | KZHEAP_FLAG_HIGH | (4u << 24);
    struct Case {
        uint32_t caller, expected;
    };
    for (Case c : {
             Case{0, 7 | KZHEAP_FLAG_HIGH | (4u << 24)},
             Case{5, 5 | KZHEAP_FLAG_HIGH | (4u << 24)},                            // tag 5 stays 5
             Case{KZHEAP_FLAG_LOW, 7 | KZHEAP_FLAG_LOW | (4u << 24)},               // caller placement wins
             Case{6u << 24, 7 | KZHEAP_FLAG_HIGH | (6u << 24)},                     // caller exponent wins
             Case{KZHEAP_FLAG_HIGH | KZHEAP_FLAG_NO_PLACEMENT, 7 | KZHEAP_FLAG_NO_PLACEMENT | (4u << 24)},  // 0x18000
             Case{KZHEAP_FLAG_NO_PLACEMENT, 7 | KZHEAP_FLAG_NO_PLACEMENT | (4u << 24)},
         })
        EXPECT_EQ(heap.EffectiveFlags(c.caller), c.expected) << std::hex << c.caller;
}

TEST(KzHeapFlags, ABlockTakesTheDefaultTagWhenTheCallerGivesNone) {
    HeapOverMemory h(4096);
    h.heap.default_flags.set_mask = 9;
    void* defaulted = h.Allocate(10);
    void* own = h.Allocate(10, 0, 5);
    EXPECT_EQ(h.heap.GetBlockTag(defaulted), 9u);
    EXPECT_EQ(h.heap.GetBlockTag(own), 5u);
}

TEST(KzHeapFlags, PerThreadRecordAdjustsOnlyItsOwnThread) {
    KZHEAP heap;
    heap.default_flags.set_mask = 3 | KZHEAP_FLAG_LOW;
    EXPECT_EQ(heap.GetThreadFlags(), nullptr);
    ASSERT_TRUE(heap.CreateThreadFlagsSlot());
    KZHEAPINTERFACE::ALLOCATE_FLAGS* mine = heap.GetThreadFlags();
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->set_mask, 0u);
    EXPECT_EQ(mine->clear_mask, 0u);
    mine->clear_mask = KZHEAP_FLAG_LOW | 3;
    mine->set_mask = KZHEAP_FLAG_HIGH | 4;
    EXPECT_EQ(heap.EffectiveFlags(0), KZHEAP_FLAG_HIGH | 4);
    uint32_t other_thread = 0;
    std::thread other([&] { other_thread = heap.EffectiveFlags(0); });
    other.join();
    EXPECT_EQ(other_thread, 3 | KZHEAP_FLAG_LOW);
}

TEST(KzHeapFlags, ASlotReusedByAnotherHeapStartsFromZero) {
    int slot;
    {
        KZHEAP first;
        ASSERT_TRUE(first.CreateThreadFlagsSlot());
        slot = first.per_thread_flags_slot;
        first.GetThreadFlags()->set_mask = 0x55;
    }
    KZHEAP second;
    ASSERT_TRUE(second.CreateThreadFlagsSlot());
    EXPECT_EQ(second.per_thread_flags_slot, slot);
    EXPECT_EQ(second.GetThreadFlags()->set_mask, 0u);
}

TEST(KzHeapAllocate, HugeSizesAndBadAlignmentsFailWithoutAskingTheCallback) {
    static int calls;
    calls = 0;
    HeapOverMemory h(4096);
    h.heap.out_of_memory_callback = [](KZHEAPINTERFACE*, uint64_t, uint32_t, uint32_t, string_crc,
                                       int) -> KZHEAPINTERFACE* {
        ++calls;
        return nullptr;
    };
    EXPECT_EQ(h.Allocate(0xFFFFFFFF1ull), nullptr);
    EXPECT_EQ(h.Allocate(16, 3), nullptr);
    EXPECT_EQ(h.Allocate(16, 48), nullptr);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(h.Allocate(8192), nullptr);  // simply too big: now the callback is asked
    EXPECT_EQ(calls, 1);
}

TEST(KzHeapAllocate, TheCallbackNamesAnotherHeapThatServesTheRequest) {
    static KZHEAPINTERFACE* other_heap;
    HeapOverMemory small(512), large(65536);
    other_heap = &large.heap;
    small.heap.out_of_memory_callback = [](KZHEAPINTERFACE*, uint64_t, uint32_t, uint32_t, string_crc,
                                           int) { return other_heap; };
    void* block = small.Allocate(4000);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(KZHeap_FromBlock(block), &large.heap);
    KZHeap_Free(block);
    EXPECT_EQ(large.heap.GetUsedBlockCount(), 0u);
}

TEST(KzHeapAllocate, HighPlacementTakesTheTopOfTheBlockAndPlainTheBottom) {
    HeapOverMemory h(RegionBytesForFreeBlock(4096));
    unsigned char* region_start = h.memory.data;
    void* high = h.Allocate(100, 16, KZHEAP_FLAG_HIGH);
    void* low = h.Allocate(100, 16);
    ASSERT_NE(high, nullptr);
    ASSERT_NE(low, nullptr);
    // The free block spans [48, 4144): the top block ends there, the bottom one starts at 48 + 16.
    EXPECT_EQ(Bytes(high) - region_start, 4144 - 112);
    EXPECT_EQ(Bytes(low) - region_start, 64);
    // High placement together with "no placement" (0x18000) is no placement: bottom again.
    void* neither = h.Allocate(100, 16, KZHEAP_FLAG_HIGH | KZHEAP_FLAG_NO_PLACEMENT);
    EXPECT_EQ(Bytes(neither) - region_start, 64 + 128);  // right after the 128-byte block
    EXPECT_EQ(h.heap.CheckIntegrity(), 1);
}

TEST(KzHeapAllocate, LowPlacementTakesTheLowestFittingBlock) {
    HeapOverMemory h(16384);
    std::vector<void*> blocks;
    for (int i = 0; i < 8; ++i) blocks.push_back(h.Allocate(200));
    h.Free(blocks[5]);
    h.Free(blocks[1]);
    h.Free(blocks[3]);
    EXPECT_EQ(h.Allocate(200, 0, KZHEAP_FLAG_LOW), blocks[1]);
    // The highest fitting block is the rest of the region: the block lands at its top.
    void* high = h.Allocate(200, 0, KZHEAP_FLAG_HIGH);
    EXPECT_EQ(Bytes(high), h.memory.data + 16384 - 16 - 208);  // 200 rounded up to whole units
    EXPECT_EQ(h.Allocate(200), blocks[3]);
}

// Three free runs share the first large bin, listed newest first (E, C, A).
// Carving from a run whose remainder stays in its bin must leave that
// remainder at the head of the bin, whether the run was the head or not.
TEST(KzHeapAllocate, ARemainderOfALargeRunHeadsItsBin) {
    HeapOverMemory h(16384, 0, 2);
    void* a = h.Allocate(1984);
    void* b = h.Allocate(16);
    void* c = h.Allocate(1984);
    void* d = h.Allocate(16);
    void* e = h.Allocate(1104);
    void* f = h.Allocate(16);
    for (void* run : {a, c, e}) h.Free(run);
    uint64_t free_bytes = h.heap.GetFreeBytes();
    uint64_t free_blocks = h.heap.GetFreeBlockCount();

    // The lowest fitting block is A, the last of its ring.
    void* low = h.Allocate(100, 0, KZHEAP_FLAG_LOW);
    EXPECT_EQ(low, a);
    // First fit now meets A's remainder first, and again after carving its head.
    void* next = h.Allocate(100);
    EXPECT_EQ(Bytes(next), Bytes(a) + 128);
    void* after = h.Allocate(100);
    EXPECT_EQ(Bytes(after), Bytes(a) + 256);
    EXPECT_EQ(h.heap.GetFreeBytes(), free_bytes - 3 * 128);
    EXPECT_EQ(h.heap.GetFreeBlockCount(), free_blocks);
    EXPECT_EQ(h.heap.CheckIntegrity(), 1);

    for (void* block : {low, next, after, b, d, f}) h.Free(block);
    EXPECT_EQ(h.heap.GetFreeBlockCount(), 1u);
    EXPECT_EQ(h.heap.CheckIntegrity(), 1);
}

TEST(KzHeapAllocate, TwoNeighboursFreedInEitherOrderMergeBackIntoOneBlock) {
    for (bool first_then_second : {true, false}) {
        HeapOverMemory h(8192);
        uint64_t free_bytes = h.heap.GetFreeBytes(), free_blocks = h.heap.GetFreeBlockCount();
        uint64_t used_bytes = h.heap.GetUsedBytes();
        void* a = h.Allocate(100);
        void* b = h.Allocate(300);
        h.Free(first_then_second ? a : b);
        h.Free(first_then_second ? b : a);
        EXPECT_EQ(h.heap.GetFreeBytes(), free_bytes);
        EXPECT_EQ(h.heap.GetFreeBlockCount(), free_blocks);
        EXPECT_EQ(h.heap.GetUsedBytes(), used_bytes);
        EXPECT_EQ(h.heap.GetUsedBlockCount(), 0u);
        EXPECT_EQ(h.heap.CheckIntegrity(), 1);
    }
}

TEST(KzHeapAllocate, AlignedBlocksLeaveFillersThatGoBackOnFree) {
    HeapOverMemory h(65536);
    uint64_t free_bytes = h.heap.GetFreeBytes();
    std::vector<void*> blocks;
    for (uint32_t alignment : {32u, 64u, 256u, 1024u, 4096u}) {
        void* block = h.Allocate(40, alignment);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignment, 0u);
        blocks.push_back(block);
    }
    EXPECT_EQ(h.heap.CheckIntegrity(), 1);
    for (void* block : blocks) h.Free(block);
    EXPECT_EQ(h.heap.GetFreeBytes(), free_bytes);
    EXPECT_EQ(h.heap.GetFreeBlockCount(), 1u);
    EXPECT_EQ(h.heap.CheckIntegrity(), 1);
}

TEST(KzHeapAllocate, ManySizesInAnyOrderKeepTheHeapSound) {
    HeapOverMemory h(1 << 20);
    std::vector<void*> blocks;
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    for (int round = 0; round < 2000; ++round) {
        if (!blocks.empty() && next() % 3 == 0) {
            size_t victim = next() % blocks.size();
            h.Free(blocks[victim]);
            blocks.erase(blocks.begin() + victim);
        } else {
            uint32_t alignment = 1u << (next() % 8);
            void* block = h.Allocate(next() % 3000, alignment, next() % 4 == 0 ? KZHEAP_FLAG_HIGH : 0);
            if (block) blocks.push_back(block);
        }
    }
    EXPECT_EQ(h.heap.CheckIntegrity(), 1);
    for (void* block : blocks) h.Free(block);
    EXPECT_EQ(h.heap.GetFreeBlockCount(), 1u);
    EXPECT_EQ(h.heap.CheckIntegrity(), 1);
}

// A long mixed run over a heap that grows and shrinks out of its parent, with
// guards and full checks: every live block keeps its own contents throughout.
void RunMixedHeapSession(uint32_t seed) {
    SCOPED_TRACE(seed);
    HeapOverMemory parent(1 << 22);
    KZHEAP heap;
    heap.ConstructNamed(32, &parent.heap, 0, u"mixed");
    heap.minimum_growth = 16 * 1024;
    heap.debug_level = 2;
    struct Live {
        unsigned char* block;
        uint64_t size;
        unsigned char mark;
    };
    std::vector<Live> live;
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    auto intact = [](const Live& l) { return AllBytesAre(l.block, 0, l.size, l.mark); };
    for (int round = 0; round < 3000; ++round) {
        uint32_t action = next() % 10;
        if (live.empty() || action < 4) {
            uint64_t size = next() % (next() % 8 == 0 ? 40000 : 600);
            uint32_t alignment = 1u << (next() % 9);
            auto* block = static_cast<unsigned char*>(
                heap.Allocate(size, alignment, next() % 3 == 0 ? KZHEAP_FLAG_HIGH : 0, KZ_FILE_HASH, __LINE__));
            ASSERT_NE(block, nullptr);
            ASSERT_EQ(reinterpret_cast<uintptr_t>(block) % alignment, 0u);
            unsigned char mark = static_cast<unsigned char>(next() % 200 + 1);
            std::memset(block, mark, size);
            live.push_back({block, size, mark});
            continue;
        }
        size_t index = next() % live.size();
        Live& l = live[index];
        ASSERT_TRUE(intact(l)) << round;
        if (action < 6) {
            uint64_t size = next() % 3000;
            auto* moved = static_cast<unsigned char*>(heap.Reallocate(l.block, size, 0, 0, KZ_FILE_HASH, __LINE__));
            ASSERT_NE(moved, nullptr);
            ASSERT_TRUE(AllBytesAre(moved, 0, std::min(size, l.size), l.mark)) << round;
            std::memset(moved, l.mark, size);
            l.block = moved;
            l.size = size;
        } else if (action < 7) {
            uint64_t size = next() % 3000;
            if (heap.ResizeLocked(l.block, l.block, size, KZ_FILE_HASH, __LINE__)) {
                ASSERT_TRUE(AllBytesAre(l.block, 0, std::min(size, l.size), l.mark)) << round;
                std::memset(l.block, l.mark, size);
                l.size = size;
            }
        } else {
            heap.Free(l.block, KZ_FILE_HASH, __LINE__);
            live.erase(live.begin() + index);
        }
        if (round % 100 == 0) {
            ASSERT_EQ(heap.CheckIntegrity(), 1) << round;
        }
    }
    for (const Live& l : live) {
        EXPECT_TRUE(intact(l));
        heap.Free(l.block, KZ_FILE_HASH, __LINE__);
    }
    EXPECT_EQ(heap.CheckIntegrity(), 1);
    EXPECT_EQ(heap.GetUsedBlockCount(), 0u);
    EXPECT_EQ(heap.GetTotalBytes(), 0u);  // every grown region went back
    EXPECT_EQ(parent.heap.GetUsedBlockCount(), 0u);
}

TEST(KzHeapAllocate, MixedAllocateReallocateResizeAndFreeKeepEveryBlocksContents) {
    for (uint32_t seed = 1; seed <= 4; ++seed) RunMixedHeapSession(seed * 7919);
}

TEST(KzHeapFree, BlocksNotOfThisHeapAndSecondFreesAreRefused) {
    HeapOverMemory h(8192);
    void* block = h.Allocate(64);
    void* kept = h.Allocate(64);
    h.Free(block);
    uint64_t free_bytes = h.heap.GetFreeBytes();
    h.Free(block);  // twice
    int on_stack = 0;
    h.Free(&on_stack);  // not a heap block at all
    h.Free(Bytes(kept) + 16);  // inside a block
    EXPECT_EQ(h.heap.GetFreeBytes(), free_bytes);
    EXPECT_EQ(h.heap.GetUsedBlockCount(), 1u);
    EXPECT_EQ(h.heap.CheckIntegrity(), 1);
}

TEST(KzHeapFree, AFileHashOfZeroKeepsTheBlocksOwnLabel) {
    HeapOverMemory h(8192);
    KZHEAPLOCK walk;
    void* block = h.heap.Allocate(64, 0, 0, 0x1234, 99);
    h.heap.Free(block, 0, 0);
    KZHeapLock_Enter(&walk, &h.heap, 1, 0);
    void* free_block = h.heap.BeginWalk(&walk);
    string_crc file = 0;
    EXPECT_EQ(*h.heap.GetBlockFileHash(&file, &walk, free_block), 0x1234u);
    EXPECT_EQ(h.heap.GetBlockLine(&walk, free_block), 99);
    KZHeapLock_Leave(&walk);
}

TEST(KzHeapDebug, FillPatternsFreshFreedAndGuard) {
    HeapOverMemory h(8192, 32, 2);
    void* fresh = h.Allocate(100);
    EXPECT_TRUE(AllBytesAre(fresh, 0, 100, 0x8E));
    EXPECT_TRUE(AllBytesAre(fresh, 100, 100 + 32 + 12 - 1, 0x87));  // guard and padding up to the slack byte
    EXPECT_EQ(Bytes(fresh)[100 + 32 + 12 - 1], 32 + 12);

    void* zeroed = h.Allocate(100, 0, KZHEAP_FLAG_ZERO);
    EXPECT_TRUE(AllBytesAre(zeroed, 0, 100, 0));
    void* unfilled = h.Allocate(100, 0, KZHEAP_FLAG_NO_DEBUG_FILL);
    EXPECT_FALSE(AllBytesAre(unfilled, 0, 100, 0x8E));

    void* keep_apart = h.Allocate(16);
    (void)keep_apart;
    h.Free(zeroed);
    // The first 16 bytes now hold the free-list links.
    EXPECT_TRUE(AllBytesAre(zeroed, 16, 100, 0x86));
    EXPECT_EQ(h.heap.CheckIntegrity(), 1);
}

TEST(KzHeapDebug, LevelOneFillsBlocksButWritesNoGuardPattern) {
    HeapOverMemory h(8192, 32, 1);
    void* fresh = h.Allocate(100);
    EXPECT_TRUE(AllBytesAre(fresh, 0, 100, 0x8E));
    EXPECT_FALSE(AllBytesAre(fresh, 100, 100 + 32, 0x87));
    void* keep_apart = h.Allocate(16);
    (void)keep_apart;
    h.Free(fresh);
    EXPECT_TRUE(AllBytesAre(fresh, 16, 100, 0x86));
    HeapOverMemory quiet(8192, 32, 0);
    void* plain = quiet.Allocate(100);
    EXPECT_FALSE(AllBytesAre(plain, 0, 100, 0x8E));
}

TEST(KzHeapDebug, OneBytePastTheRequestFailsTheIntegrityCheck) {
    HeapOverMemory h(8192, 32, 2);
    void* block = h.Allocate(100);
    EXPECT_EQ(h.heap.CheckIntegrity(), 1);
    Bytes(block)[100] = 0;
    EXPECT_EQ(h.heap.CheckIntegrity(), 0);
    Bytes(block)[100] = 0x87;
    EXPECT_EQ(h.heap.CheckIntegrity(), 1);
}

TEST(KzHeapDebugDeathTest, LevelThreeStopsAtTheFreeOfAnOverwrittenBlock) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            HeapOverMemory h(8192, 16, 3);
            void* block = h.Allocate(20);
            Bytes(block)[20] = 1;
            h.Free(block);
        },
        "written past the end");
}

TEST(KzHeapResize, ReallocateWithZeroFillClearsOnlyTheNewBytes) {
    HeapOverMemory h(65536, 0, 1);
    void* block = h.Allocate(100);
    for (int i = 0; i < 100; ++i) Bytes(block)[i] = static_cast<unsigned char>(i + 1);
    void* blocker = h.Allocate(50);  // the block cannot grow in place
    (void)blocker;
    void* grown = h.heap.Reallocate(block, 300, 0, KZHEAP_FLAG_ZERO, KZ_FILE_HASH, __LINE__);
    ASSERT_NE(grown, nullptr);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(Bytes(grown)[i], i + 1) << i;
    EXPECT_TRUE(AllBytesAre(grown, 100, 300, 0));
    EXPECT_EQ(h.heap.GetBlockSize(grown), 300u);
    EXPECT_EQ(h.heap.CheckIntegrity(), 1);
}

TEST(KzHeapResize, ShrinkAndGrowIntoAFreeNeighbourKeepTheAddress) {
    HeapOverMemory h(65536);
    void* block = h.Allocate(1000);
    std::memset(block, 0x5A, 1000);
    void* shrunk = h.heap.Reallocate(block, 200, 0, 0, KZ_FILE_HASH, __LINE__);
    EXPECT_EQ(shrunk, block);
    EXPECT_EQ(h.heap.GetBlockSize(shrunk), 200u);
    void* grown = h.heap.Reallocate(block, 5000, 0, 0, KZ_FILE_HASH, __LINE__);
    EXPECT_EQ(grown, block);
    EXPECT_TRUE(AllBytesAre(grown, 0, 200, 0x5A));
    void* resized = h.heap.ResizeLocked(block, block, 3000, KZ_FILE_HASH, __LINE__);
    EXPECT_EQ(resized, block);
    EXPECT_EQ(h.heap.GetBlockSize(block), 3000u);
    EXPECT_EQ(h.heap.CheckIntegrity(), 1);
}

TEST(KzHeapResize, ASizeThatFitsNowhereLeavesTheBlockAsItWas) {
    HeapOverMemory h(8192);
    void* block = h.Allocate(1000);
    std::memset(block, 0x3C, 1000);
    uint64_t used = h.heap.GetUsedBytes(), free_bytes = h.heap.GetFreeBytes();
    EXPECT_EQ(h.heap.Reallocate(block, 100000, 0, 0, KZ_FILE_HASH, __LINE__), nullptr);
    EXPECT_EQ(h.heap.ResizeLocked(block, block, 100000, KZ_FILE_HASH, __LINE__), nullptr);
    EXPECT_TRUE(AllBytesAre(block, 0, 1000, 0x3C));
    EXPECT_EQ(h.heap.GetBlockSize(block), 1000u);
    EXPECT_EQ(h.heap.GetUsedBytes(), used);
    EXPECT_EQ(h.heap.GetFreeBytes(), free_bytes);
    EXPECT_EQ(h.heap.CheckIntegrity(), 1);
}

TEST(KzHeapResize, ResizeNeverMovesAndRefusesOtherTargets) {
    HeapOverMemory h(8192);
    void* block = h.Allocate(100);
    void* blocker = h.Allocate(100);
    (void)blocker;
    EXPECT_EQ(h.heap.ResizeLocked(block, block, 500, KZ_FILE_HASH, __LINE__), nullptr);
    EXPECT_EQ(h.heap.ResizeLocked(block, Bytes(block) + 16, 50, KZ_FILE_HASH, __LINE__), nullptr);
    EXPECT_EQ(h.heap.GetBlockSize(block), 100u);
    EXPECT_EQ(h.heap.CheckIntegrity(), 1);
}

TEST(KzHeapLargest, OneFreeBlockOf4096BytesGives4080AtAlignment16) {
    HeapOverMemory h(RegionBytesForFreeBlock(4096));
    EXPECT_EQ(h.heap.GetFreeBytes(), 4096u);
    EXPECT_EQ(h.heap.GetLargestFreeBlock(16), 4080u);
    EXPECT_EQ(h.heap.GetLargestFreeBlock(0), 4080u);
    EXPECT_EQ(h.heap.GetLargestFreeBlock(3), 0u);
    void* block = h.Allocate(4080, 16);
    EXPECT_NE(block, nullptr);
    EXPECT_EQ(h.heap.GetLargestFreeBlock(16), 0u);
}

TEST(KzHeapLargest, TheGuardIsTakenOff) {
    HeapOverMemory h(RegionBytesForFreeBlock(4096), 32);
    EXPECT_EQ(h.heap.GetLargestFreeBlock(16), 4080u - 32);
    EXPECT_NE(h.Allocate(4080 - 32), nullptr);
}

TEST(KzHeapWalk, ListsEveryBlockInAddressOrderOrOnlyFreeOnesOfAMinimumSize) {
    HeapOverMemory h(16384);
    void* a = h.Allocate(100);
    void* b = h.Allocate(2000);
    void* c = h.Allocate(40, 256);
    void* d = h.Allocate(100);
    h.Free(b);
    KZHEAPLOCK walk;
    KZHeapLock_Enter(&walk, &h.heap, 0, 0);
    EXPECT_EQ(h.heap.held, 1);
    std::vector<void*> seen;
    std::vector<int> free_marks;
    for (void* block = h.heap.BeginWalk(&walk); block; block = h.heap.NextWalk(&walk)) {
        seen.push_back(block);
        free_marks.push_back(h.heap.IsFreeBlock(&walk, block));
    }
    KZHeapLock_Leave(&walk);
    EXPECT_EQ(h.heap.held, 0);
    // a, the freed b, c (its front filler is skipped), d, the free rest.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0], a);
    EXPECT_EQ(seen[1], b);
    EXPECT_EQ(seen[2], c);
    EXPECT_EQ(seen[3], d);
    EXPECT_EQ(free_marks, (std::vector<int>{0, 1, 0, 0, 1}));

    KZHeapLock_Enter(&walk, &h.heap, 1, 3000);
    std::vector<void*> large_free;
    for (void* block = h.heap.BeginWalk(&walk); block; block = h.heap.NextWalk(&walk)) large_free.push_back(block);
    KZHeapLock_Leave(&walk);
    ASSERT_EQ(large_free.size(), 1u);  // the freed 2,000 bytes are too small
    EXPECT_GT(Bytes(large_free[0]), Bytes(d));
}

class Listed : public KZBASECLASS {
    KZ_CLASS("KZHEAP_TEST_LISTED", KZBASECLASS)
};

TEST(KzHeapWalk, ObjectBlocksNameTheirLiveObjects) {
    HeapOverMemory h(8192, 0, 1);
    void* object_storage = h.Allocate(sizeof(Listed), alignof(Listed), KZHEAP_FLAG_OBJECT);
    Listed* object = new (object_storage) Listed();
    void* unconstructed = h.Allocate(sizeof(Listed), alignof(Listed), KZHEAP_FLAG_OBJECT);  // still 0x8E
    void* buffer = h.Allocate(64);
    std::memset(buffer, 0x11, 64);
    KZHEAPLOCK walk;
    KZHeapLock_Enter(&walk, &h.heap, 0, 0);
    std::vector<KZCLASSID> ids;
    for (void* block = h.heap.BeginWalk(&walk); block; block = h.heap.NextWalk(&walk)) {
        KZBASECLASS* live = KZHeapLock_GetLiveObject(&walk, block);
        ids.push_back(live ? live->ClassIdOf() : 0);
    }
    KZHeapLock_Leave(&walk);
    EXPECT_EQ(ids, (std::vector<KZCLASSID>{Listed::ClassId, 0, 0, 0}));  // object, unconstructed, buffer, free rest
    (void)unconstructed;
    object->~Listed();
}

TEST(KzHeapRegions, SmallRegionsAreRefusedAndRemovalFindsOnlyKnownRegions) {
    AlignedMemory tiny(96), second(4096);
    HeapOverMemory h(4096);
    EXPECT_EQ(h.heap.AddMemory(tiny.data, 96, KZ_FILE_HASH, __LINE__, 0), 0);
    EXPECT_EQ(h.heap.AddMemory(second.data, 4096, KZ_FILE_HASH, __LINE__, 0), 1);
    EXPECT_EQ(h.heap.GetTotalBytes(), 2u * (4096 - 64));
    EXPECT_EQ(h.heap.ContainsPointerLocked(second.data + 100), 1);
    EXPECT_EQ(h.heap.RemoveMemory(tiny.data, 96), 0);
    EXPECT_EQ(h.heap.RemoveMemory(second.data, 4096), 1);
    EXPECT_EQ(h.heap.GetTotalBytes(), 4096u - 64);
    EXPECT_EQ(h.heap.ContainsPointerLocked(second.data + 100), 0);
    EXPECT_EQ(h.heap.CheckIntegrity(), 1);
}

TEST(KzHeapGrowth, TheLastBlockOfAGrownRegionReturnsTheRegionToTheParent) {
    HeapOverMemory parent(1 << 20);
    KZHEAP child;
    child.ConstructNamed(0, &parent.heap, 0, u"child");
    child.minimum_growth = 64 * 1024;
    EXPECT_EQ(child.GetTotalBytes(), 0u);
    void* block = child.Allocate(1000, 0, 0, KZ_FILE_HASH, __LINE__);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(parent.heap.GetUsedBlockCount(), 1u);
    uint64_t parent_used = parent.heap.GetUsedBytes();
    EXPECT_GE(parent_used, 64u * 1024);
    EXPECT_GT(child.GetTotalBytes(), 60u * 1024);
    child.Free(block, KZ_FILE_HASH, __LINE__);
    EXPECT_EQ(child.GetTotalBytes(), 0u);
    EXPECT_EQ(parent.heap.GetUsedBlockCount(), 0u);
    EXPECT_EQ(parent.heap.GetUsedBytes(), 0u);
}

TEST(KzHeapGrowth, ALargeRequestGrowsByEnoughAndTheDestructorGivesEverythingBack) {
    HeapOverMemory parent(1 << 22);
    {
        KZHEAP child;
        child.ConstructNamed(48, &parent.heap, 0, u"child");
        child.minimum_growth = 4096;
        void* big = child.Allocate(1 << 20, 4096, 0, KZ_FILE_HASH, __LINE__);
        ASSERT_NE(big, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(big) % 4096, 0u);
        EXPECT_NE(child.Allocate(1 << 20, 0, 0, KZ_FILE_HASH, __LINE__), nullptr);
        EXPECT_EQ(parent.heap.GetUsedBlockCount(), 2u);
    }
    EXPECT_EQ(parent.heap.GetUsedBlockCount(), 0u);
}

TEST(KzHeapFallback, AHeapWithoutMemoryAndParentServesThroughItsFallback) {
    HeapOverMemory backing(8192);
    KZHEAP front;
    front.fallback_heap = &backing.heap;
    void* block = front.Allocate(100, 0, 0, KZ_FILE_HASH, __LINE__);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(KZHeap_FromBlock(block), &backing.heap);
    EXPECT_EQ(front.IsValidBlockLocked(block), 1);
    EXPECT_EQ(front.ContainsPointerLocked(block), 1);
    front.Free(block, KZ_FILE_HASH, __LINE__);
    EXPECT_EQ(backing.heap.GetUsedBlockCount(), 0u);
}

TEST(KzHeapTracking, TheCallbackSeesEveryBlockTakenAndReturned) {
    static int64_t balance;
    static int calls;
    balance = 0;
    calls = 0;
    HeapOverMemory h(8192);
    h.heap.tracking_callback = [](int64_t change, uint32_t, uint32_t, string_crc, int) {
        balance += change;
        ++calls;
    };
    void* a = h.Allocate(100);
    EXPECT_EQ(balance, 116);
    void* b = h.heap.Reallocate(a, 700, 0, 0, KZ_FILE_HASH, __LINE__);
    EXPECT_EQ(balance, 716);
    h.Free(b);
    EXPECT_EQ(balance, 0);
    EXPECT_GE(calls, 4);
}

}  // namespace
