#include "kzlibrary/heap/kzheapinterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <new>
#include <vector>

#include "kzlibrary/boot/kzboot.h"
#include "kzlibrary/heap/kzgeneralheap.h"

namespace {

TEST(KzHeapRegistry, IndicesComeFromWordsOneTwoThreeThenZero) {
    KZHEAP heap;
    auto registry = std::make_unique<KZHEAP_REGISTRY>();
    registry->occupancy[0] = 1;
    std::vector<int32_t> taken;
    for (int i = 0; i < 256; ++i) taken.push_back(KZHeapRegistry_Take(registry.get(), &heap));
    EXPECT_EQ(taken[0], 64);     // the first
    EXPECT_EQ(taken[63], 127);
    EXPECT_EQ(taken[64], 128);
    EXPECT_EQ(taken[191], 255);
    EXPECT_EQ(taken[192], 1);    // the 193rd
    EXPECT_EQ(taken[254], 63);   // the 255th, the last there is
    EXPECT_EQ(taken[255], 0);    // the 256th fails
    EXPECT_EQ(registry->heaps[0], nullptr);
    KZHeapRegistry_Release(registry.get(), 100);
    EXPECT_EQ(registry->heaps[100], nullptr);
    EXPECT_EQ(KZHeapRegistry_Take(registry.get(), &heap), 100);
}

TEST(KzHeapRegistry, IsSharedThroughTheBootRegistryWithIndexZeroNeverGiven) {
    KZHEAP_REGISTRY* registry = KZHeap_GetRegistry();
    EXPECT_EQ(KZBoot_FindModuleEntry(0xF35ED0B0u), registry);
    EXPECT_EQ(registry->occupancy[0] & 1, 1u);
    EXPECT_EQ(registry->heaps[0], nullptr);
}

TEST(KzHeapRegistry, AHeapRegistersOnceAndLeavesOnUnregister) {
    KZHEAP heap;
    EXPECT_EQ(heap.registry_index, 0);
    ASSERT_EQ(heap.Register(), 1);
    int32_t index = heap.registry_index;
    EXPECT_NE(index, 0);
    EXPECT_EQ(KZHeap_GetRegistry()->heaps[index], &heap);
    EXPECT_EQ(heap.Register(), 1);
    EXPECT_EQ(heap.registry_index, index);
    heap.Unregister();
    EXPECT_EQ(heap.registry_index, 0);
    EXPECT_EQ(KZHeap_GetRegistry()->heaps[index], nullptr);
}

// Fills the process's registry (whatever already sits in it) and checks the
// heap that finds no index: it still works, but its blocks are out of reach of
// KZHeap_Free.
TEST(KzHeapRegistry, WhenAll255AreTakenTheHeapKeepsIndexZeroAndKzHeapFreeIgnoresItsBlocks) {
    std::vector<std::unique_ptr<KZHEAP>> fillers;
    for (;;) {
        auto heap = std::make_unique<KZHEAP>();
        if (!heap->Register()) break;
        fillers.push_back(std::move(heap));
        ASSERT_LE(fillers.size(), 255u);
    }
    alignas(16) static unsigned char memory[4096];
    {
        KZHEAP unregistered;
        ASSERT_EQ(unregistered.AddMemory(memory, sizeof memory, KZ_FILE_HASH, __LINE__, 0), 1);
        EXPECT_EQ(unregistered.registry_index, 0);
        void* block = unregistered.Allocate(100, 0, 0, KZ_FILE_HASH, __LINE__);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(static_cast<unsigned char*>(block)[-1], 0);
        EXPECT_EQ(KZHeap_FromBlock(block), nullptr);
        KZHeap_Free(block);
        EXPECT_EQ(unregistered.GetUsedBlockCount(), 1u);
        unregistered.Free(block, KZ_FILE_HASH, __LINE__);  // its own heap still takes it
        EXPECT_EQ(unregistered.GetUsedBlockCount(), 0u);
    }
    fillers.pop_back();
    KZHEAP late;
    EXPECT_EQ(late.Register(), 1);
}

// An interface with only the two abstract operations: every other slot keeps
// its default answer.
class MinimalHeap : public KZHEAPINTERFACE {
public:
    void* AllocateBlock(uint64_t size, uint32_t, uint32_t flags, string_crc, int) override {
        last_flags = flags;
        return size ? storage : nullptr;
    }
    void FreeBlock(void*, string_crc, int) override {}
    uint32_t last_flags = 0;
    alignas(16) unsigned char storage[64];
};

TEST(KzHeapInterface, DefaultsAnswerNothingAndAllocateTranslatesTheZeroFlag) {
    MinimalHeap heap;
    EXPECT_EQ(heap.Reallocate(nullptr, 10, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(heap.ResizeLocked(nullptr, nullptr, 10, 0, 0), nullptr);
    EXPECT_EQ(heap.AddMemory(heap.storage, 64, 0, 0, 0), 0);
    EXPECT_EQ(heap.RemoveMemory(heap.storage, 64), 0);
    EXPECT_EQ(heap.CheckIntegrityLocked(), 0);
    EXPECT_EQ(heap.GetLargestFreeBlockLocked(16), 0u);
    string_crc file = 7;
    EXPECT_EQ(*heap.GetBlockFileHash(&file, heap.storage), 0u);
    void *low = &file, *high = &file;
    EXPECT_EQ(heap.GetAddressRange(&low, &high), 0);
    EXPECT_EQ(low, nullptr);
    EXPECT_EQ(heap.IsRegistered(), 0);

    std::fill(std::begin(heap.storage), std::end(heap.storage), 0xAB);
    auto* block = static_cast<unsigned char*>(heap.Allocate(40, 0, KZHEAP_FLAG_ZERO | 3, 0, 0));
    EXPECT_EQ(heap.last_flags, KZHEAP_FLAG_ZERO_BLOCK | 3);
    for (int i = 0; i < 40; ++i) ASSERT_EQ(block[i], 0);
    EXPECT_EQ(block[40], 0xAB);
}

TEST(KzHeapLock, EnterSetsHeldAndLeaveRestoresIt) {
    MinimalHeap heap;
    KZHEAPLOCK outer, inner;
    KZHeapLock_Enter(&outer, &heap, 1, 64);
    EXPECT_EQ(outer.heap, &heap);
    EXPECT_EQ(outer.minimum_size, 64u);
    EXPECT_EQ(outer.free_only, 1);
    EXPECT_EQ(heap.held, 1);
    KZHeapLock_Enter(&inner, &heap, 0, 0);
    KZHeapLock_Leave(&inner);
    EXPECT_EQ(heap.held, 1);
    KZHeapLock_Leave(&outer);
    EXPECT_EQ(heap.held, 0);
}

TEST(KzHeapClassIds, AreTheNameHashesOfTheClassNames) {
    EXPECT_EQ(KZHEAP::ClassId, 0x0C069C2Fu);
    EXPECT_EQ(KZHEAPINTERFACE::ClassId, 0x4143EBBFu);
    KZHEAP heap;
    EXPECT_NE(heap.IsKindOf(KZHEAPINTERFACE::ClassId), nullptr);
    EXPECT_NE(heap.IsKindOf(KZBASECLASS::ClassId), nullptr);
    EXPECT_EQ(KZHEAPINTERFACE::ALLOCATE_FLAGS::ClassId, KZStringCrcConst("KZHEAPINTERFACE::ALLOCATE_FLAGS"));
}

}  // namespace
