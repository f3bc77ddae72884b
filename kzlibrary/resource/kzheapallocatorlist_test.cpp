#include "kzlibrary/resource/kzheapallocatorlist.h"

#include <gtest/gtest.h>

#include <vector>

#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/kzonline/kzonline_heap.h"
#include "kzlibrary/resource/kzresource_testing.h"

namespace {

using kzresource_testing::RECORDING_HEAP;

std::vector<string_crc> SectionsInOrder(HEAP_ALLOCATOR_LIST& list) {
    std::vector<string_crc> sections;
    for (KZRESOURCEALLOCATOR* a = list.sentinel.next; a != &list.sentinel; a = a->next)
        sections.push_back(a->section_hash);
    return sections;
}

TEST(HeapAllocatorList, BuildBindsContextDataAndDramToTheFirstHeapAndVramToTheSecond) {
    RECORDING_HEAP first, second;
    HEAP_ALLOCATOR_LIST list;
    EXPECT_TRUE(list.IsEmpty());
    list.Build(&first, &second, 0x10000);
    EXPECT_EQ(SectionsInOrder(list), (std::vector<string_crc>{KZStringCrcConst("CONTEXT_DATA"),
                                                              KZStringCrcConst("DRAM"), KZStringCrcConst("VRAM")}));
    struct CASE {
        const char* section;
        KZHEAPINTERFACE* heap;
    } const cases[] = {{"CONTEXT_DATA", &first}, {"DRAM", &first}, {"VRAM", &second}};
    for (const CASE& c : cases) {
        KZHEAPINTERFACE* heap = nullptr;
        uint32_t flags = 0;
        ASSERT_TRUE(list.FindHeap(KZStringCrcConst(c.section), &heap, &flags)) << c.section;
        EXPECT_EQ(heap, c.heap) << c.section;
        EXPECT_EQ(flags, 0x10000u) << c.section;
    }

    void* block = list.vram.Allocate(64, 16, 0x55u, 9);
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(second.allocations.size(), 1u);
    EXPECT_EQ(second.allocations[0].flags, 0x10000u);
    EXPECT_EQ(second.allocations[0].size, 64u);
    EXPECT_EQ(second.allocations[0].alignment, 16u);
    EXPECT_EQ(second.allocations[0].file_hash, 0x55u);
    EXPECT_EQ(second.allocations[0].line, 9);
    EXPECT_EQ(list.vram.Free(block), 1);
    EXPECT_EQ(second.frees, (std::vector<void*>{block}));
    EXPECT_TRUE(first.allocations.empty());
}

TEST(HeapAllocatorList, NullHeapsMeanTheGlobalAndTheOnlineHeap) {
    EXPECT_EQ(Online_GetHeap(), KZHeap_GetGlobalHeap());
    HEAP_ALLOCATOR_LIST list;
    list.Build(nullptr, nullptr, 0);
    KZHEAPINTERFACE* dram = nullptr;
    KZHEAPINTERFACE* vram = nullptr;
    ASSERT_TRUE(list.FindHeap(KZStringCrcConst("DRAM"), &dram, nullptr));
    ASSERT_TRUE(list.FindHeap(KZStringCrcConst("VRAM"), &vram, nullptr));
    EXPECT_EQ(dram, KZHeap_GetGlobalHeap());
    EXPECT_EQ(vram, Online_GetHeap());
    // A data heap whose two sources are the same answers the same heap for both.
    EXPECT_EQ(vram, dram);
    void* block = list.dram.Allocate(100, 0, KZ_FILE_HASH, __LINE__);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(KZHeap_FromBlock(block), KZHeap_GetGlobalHeap());
    EXPECT_EQ(list.dram.Free(block), 1);
}

TEST(HeapAllocatorList, AnEmptyListFindsNothingAndLeavesTheOutputs) {
    HEAP_ALLOCATOR_LIST list;
    auto* heap = reinterpret_cast<KZHEAPINTERFACE*>(0x1234);
    uint32_t flags = 77;
    EXPECT_FALSE(list.FindHeap(KZStringCrcConst("DRAM"), &heap, &flags));
    EXPECT_EQ(heap, reinterpret_cast<KZHEAPINTERFACE*>(0x1234));
    EXPECT_EQ(flags, 77u);
    list.Build(nullptr, nullptr, 0);
    EXPECT_FALSE(list.FindHeap(KZStringCrcConst("TEMP"), &heap, &flags));
    EXPECT_EQ(flags, 77u);
}

TEST(HeapAllocatorList, BuildOnAFullListAndResetOnAnEmptyOneDoNothing) {
    RECORDING_HEAP first, second, other;
    HEAP_ALLOCATOR_LIST list;
    list.Reset();
    EXPECT_TRUE(list.IsEmpty());
    list.Build(&first, &second, 4);
    list.Build(&other, &other, 8);
    EXPECT_EQ(list.dram.heap, &first);
    EXPECT_EQ(list.dram.flags, 4u);
    EXPECT_EQ(SectionsInOrder(list).size(), 3u);

    list.Reset();
    EXPECT_TRUE(list.IsEmpty());
    for (auto* allocator : {&list.context_data, &list.dram, &list.vram}) {
        EXPECT_EQ(allocator->section_hash, 0u);
        EXPECT_EQ(allocator->heap, nullptr);
        EXPECT_EQ(allocator->flags, 0u);
        EXPECT_EQ(allocator->next, allocator);
        EXPECT_EQ(allocator->previous, allocator);
    }
    // A reset allocator gives nothing and frees nothing.
    EXPECT_EQ(list.dram.Allocate(16, 8, 0, 0), nullptr);
    EXPECT_EQ(list.dram.Free(nullptr), 1);
    list.Build(&other, nullptr, 0);
    EXPECT_EQ(list.context_data.heap, &other);
    EXPECT_EQ(list.dram.Free(nullptr), 1);
    EXPECT_TRUE(other.frees.empty());
}

TEST(HeapAllocatorList, AllocatorsAnswerForTheirClassesAndServeAsAContextsLocalList) {
    HEAP_ALLOCATOR_LIST list;
    RECORDING_HEAP heap;
    list.Build(&heap, &heap, 0);
    EXPECT_NE(list.dram.IsKindOf(HEAP_ALLOCATOR_LIST::HEAP_ALLOCATOR::ClassId), nullptr);
    EXPECT_NE(list.dram.IsKindOf(KZRESOURCEALLOCATOR::ClassId), nullptr);
    EXPECT_NE(list.dram.IsKindOf(KZBASECLASS::ClassId), nullptr);
    EXPECT_EQ(list.dram.IsKindOf(KZRESOURCEGLOBAL_HEAP_ALLOCATOR::ClassId), nullptr);
    EXPECT_EQ(list.dram.ClassIdOf(), KZStringCrcConst("HEAP_ALLOCATOR_LIST::HEAP_ALLOCATOR"));

    kzresource_testing::TEST_CONTEXT context;
    KZRESOURCE_GLOBAL directory;
    directory.boot_time_init.Init();
    ASSERT_EQ(directory.LoadIntoContext(&context, 1, u"x", 0, nullptr, list.GetList(), nullptr, 0, 0, 0, 0), 1);
    EXPECT_EQ(context.FindAllocator(KZStringCrcConst("DRAM")), &list.dram);
    EXPECT_EQ(context.FindHeap(KZStringCrcConst("VRAM")), &heap);
    EXPECT_EQ(context.FindHeap(KZStringCrcConst("TEMP")), KZHeap_GetGlobalHeap());
}

}  // namespace
