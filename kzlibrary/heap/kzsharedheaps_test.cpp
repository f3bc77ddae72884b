#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kzlibrary/boot/kzboot.h"
#include "kzlibrary/heap/kzdebugheap.h"
#include "kzlibrary/heap/kzfileheap.h"
#include "kzlibrary/heap/kzgeneralheap.h"
#include "kzlibrary/heap/kzregionallocator.h"

namespace {

TEST(KzFileHeap, IsAGeneralHeapOverA64KiBRegionSharedUnderItsKey) {
    KZHEAPINTERFACE* heap = KZFile_GetHeap();
    ASSERT_NE(heap, nullptr);
    EXPECT_EQ(heap, KZFile_GetHeap());
    EXPECT_EQ(KZBoot_FindModuleEntry(0xCC7E5EBBu), heap);
    EXPECT_EQ(std::u16string(heap->name), u"KZFile_Preinit_GetHeap");
    EXPECT_GE(heap->GetTotalBytesLocked(), 0x10000u - 64);
    EXPECT_LE(heap->GetTotalBytesLocked(), 0x10000u);
    void* path = heap->Allocate(260, 0, 0, KZ_FILE_HASH, __LINE__);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(KZHeap_FromBlock(path), heap);
    // It never grows: a request beyond its region fails.
    EXPECT_EQ(heap->Allocate(0x10000, 0, 0, KZ_FILE_HASH, __LINE__), nullptr);
    KZHeap_Free(path);
}

TEST(KzDebugHeap, IsItsOwnNamedHeapGrowingFromTheSystemHeap) {
    KZHEAPINTERFACE* heap = KZDebugHeap_Get();
    ASSERT_NE(heap, nullptr);
    EXPECT_EQ(heap, KZDebugHeap_Get());
    EXPECT_NE(heap, KZHeap_GetGlobalHeap());
    EXPECT_EQ(std::u16string(heap->name), u"get_global_debug_heap");
    EXPECT_EQ(KZBoot_FindModuleEntry(KZStringCrcConst("get_global_debug_heap")), heap);
    // Alone it holds nothing; in a process where earlier tests used it, the
    // text cache keeps its region for good.
    const uint64_t held = heap->GetTotalBytesLocked();
    void* block = heap->Allocate(1000, 0, 0, KZ_FILE_HASH, __LINE__);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(KZHeap_FromBlock(block), heap);
    KZHeap_Free(block);
    EXPECT_EQ(heap->GetTotalBytesLocked(), held);  // a region grown for the block went back
}

TEST(KzRegionAllocator, RefusesWhenFullAndReusesFreedRunsFirstFit) {
    alignas(16) static unsigned char memory[4096];
    KZREGIONALLOCATOR allocator;
    allocator.Init();
    EXPECT_EQ(allocator.Allocate(16, nullptr, 0), nullptr);  // no region yet
    ASSERT_TRUE(allocator.AddRegion(memory, sizeof memory));
    std::vector<void*> blocks;
    uint64_t granted = 0;
    for (int i = 0; i < 64; ++i) {
        void* block = allocator.Allocate(60, &granted, 0);
        ASSERT_NE(block, nullptr) << i;
        EXPECT_EQ(granted, 64u);
        blocks.push_back(block);
    }
    EXPECT_EQ(allocator.Allocate(1, &granted, 0), nullptr);
    EXPECT_EQ(granted, 0u);
    EXPECT_TRUE(allocator.Free(blocks[10], 60));
    EXPECT_TRUE(allocator.Free(blocks[3], 64));
    EXPECT_EQ(allocator.Allocate(64, nullptr, 0), blocks[3]);  // the first run that fits
    EXPECT_EQ(allocator.Allocate(64, nullptr, 0), blocks[10]);
    EXPECT_EQ(allocator.Allocate(64, nullptr, 0), nullptr);
}

TEST(KzRegionAllocator, MergesNeighboursHonoursAlignmentAndRefusesBadFrees) {
    alignas(64) static unsigned char memory[1024];
    KZREGIONALLOCATOR allocator;
    allocator.Init();
    ASSERT_TRUE(allocator.AddRegion(memory, sizeof memory));
    void* a = allocator.Allocate(16, nullptr, 0);
    void* b = allocator.Allocate(100, nullptr, 256);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 256, 0u);
    EXPECT_FALSE(allocator.Free(memory + 512, 16));  // already free
    EXPECT_FALSE(allocator.Free(memory + 3, 16));    // not a block start
    EXPECT_TRUE(allocator.Free(a, 16));
    EXPECT_FALSE(allocator.Free(a, 16));              // twice
    EXPECT_TRUE(allocator.Free(b, 100));
    EXPECT_EQ(allocator.FreeBytes(), sizeof memory);
    EXPECT_EQ(allocator.Allocate(sizeof memory, nullptr, 0), memory);
    EXPECT_FALSE(allocator.AddRegion(memory, 8));
    EXPECT_EQ(allocator.Allocate(16, nullptr, 3), nullptr);
}

}  // namespace
