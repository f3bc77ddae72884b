#include "kzlibrary/heap/kzheap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "kzlibrary/boot/kzboot.h"
#include "kzlibrary/heap/kzgeneralheap.h"

namespace {

TEST(KzGlobalHeap, IsAGeneralHeapNamedAndSharedThroughTheBootRegistry) {
    KZHEAPINTERFACE* heap = KZHeap_GetGlobalHeap();
    ASSERT_NE(heap, nullptr);
    EXPECT_EQ(heap, KZHeap_GetGlobalHeap());
    EXPECT_NE(KZ_Cast<KZHEAP>(heap), nullptr);
    EXPECT_EQ(std::u16string(heap->name), u"get_global_heap");
    EXPECT_EQ(KZBoot_FindModuleEntry(0xE5C9D854u), heap);
    EXPECT_EQ(KZ_Cast<KZHEAP>(heap)->parent_heap, KZHeap_GetSystemHeap());
}

TEST(KzGlobalHeap, BlocksFindTheirHeapAndGoBackToIt) {
    KZHEAPINTERFACE* heap = KZHeap_GetGlobalHeap();
    uint64_t used_before = heap->GetUsedBlockCount();
    std::vector<void*> blocks;
    for (uint64_t size : {1, 16, 100, 4096, 100000, 20000000})
        blocks.push_back(KZHeap_Allocate(size, KZ_FILE_HASH, __LINE__, 0, 0));
    for (void* block : blocks) {
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 8, 0u);
        EXPECT_EQ(KZHeap_FromBlock(block), heap);
    }
    EXPECT_EQ(heap->GetUsedBlockCount(), used_before + blocks.size());
    for (void* block : blocks) KZHeap_Free(block);
    EXPECT_EQ(heap->GetUsedBlockCount(), used_before);
    EXPECT_EQ(heap->CheckIntegrityLocked(), 1);
}

TEST(KzGlobalHeap, FreeOfNullDoesNothing) {
    uint64_t used_before = KZHeap_GetGlobalHeap()->GetUsedBlockCount();
    KZHeap_Free(nullptr);
    KZHeap_FreeTagged(nullptr, 1, 2);
    EXPECT_EQ(KZHeap_GetGlobalHeap()->GetUsedBlockCount(), used_before);
}

TEST(KzGlobalHeap, TaggedZeroedAndObjectAllocationsCarryTheirMarks) {
    KZHEAPINTERFACE* heap = KZHeap_GetGlobalHeap();
    auto* zeroed = static_cast<unsigned char*>(KZHeap_AllocateTagged(300, KZHEAP_FLAG_ZERO | 5, KZ_FILE_HASH, 77, 64, 1));
    ASSERT_NE(zeroed, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(zeroed) % 64, 0u);
    for (int i = 0; i < 300; ++i) ASSERT_EQ(zeroed[i], 0) << i;
    EXPECT_EQ(heap->GetBlockTagLocked(zeroed), 5u);
    EXPECT_EQ(heap->IsObjectBlock(zeroed), 1);
    EXPECT_EQ(heap->GetBlockLine(zeroed), 77);
    string_crc file = 0;
    EXPECT_EQ(*heap->GetBlockFileHash(&file, zeroed), KZ_FILE_HASH);
    KZHeap_Free(zeroed);
}

TEST(KzStringDuplicate, CopiesAtMostCapacityLessOneCharacters) {
    struct Case {
        const char* text;
        uint64_t capacity;
        const char* expected;
    };
    for (const Case& c : {Case{"abcdef", 4, "abc"}, Case{"abc", 100, "abc"}, Case{"", 5, ""}, Case{"abc", 1, ""}}) {
        char* narrow = KZString_DuplicateNarrow(c.text, c.capacity, nullptr);
        ASSERT_NE(narrow, nullptr);
        EXPECT_STREQ(narrow, c.expected);
        KZHeap_Free(narrow);
    }
    kzwchar* wide = KZString_DuplicateWide(u"h\u00e9llo", 3, nullptr);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(std::u16string(wide), u"h\u00e9");
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % 2, 0u);
    KZHeap_Free(wide);
    EXPECT_EQ(KZString_DuplicateNarrow(nullptr, 5, nullptr), nullptr);
    EXPECT_EQ(KZString_DuplicateNarrow("abc", 0, nullptr), nullptr);
}

}  // namespace

namespace {

// Several threads allocating and freeing through the global heap at once: every
// block keeps its own contents and the statistics come back to where they were.
TEST(KzGlobalHeap, ThreadsShareItSafely) {
    KZHEAPINTERFACE* heap = KZHeap_GetGlobalHeap();
    uint64_t used_before = heap->GetUsedBlockCount();
    std::vector<std::thread> threads;
    std::vector<int> corrupt(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &corrupt] {
            std::vector<unsigned char*> blocks;
            for (int round = 0; round < 2000; ++round) {
                size_t size = 16 + (round * 37 + t * 11) % 300;
                auto* block = static_cast<unsigned char*>(KZHeap_Allocate(size, KZ_FILE_HASH, __LINE__, 0, 0));
                std::memset(block, t + 1, size);
                blocks.push_back(block);
                if (round % 3 == 2) {
                    unsigned char* old = blocks[blocks.size() / 2];
                    if (old[0] != t + 1) corrupt[t] = 1;
                    KZHeap_Free(old);
                    blocks.erase(blocks.begin() + blocks.size() / 2);
                }
            }
            for (unsigned char* block : blocks) {
                if (block[0] != t + 1) corrupt[t] = 1;
                KZHeap_Free(block);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(corrupt, std::vector<int>(4, 0));
    EXPECT_EQ(heap->GetUsedBlockCount(), used_before);
    EXPECT_EQ(heap->CheckIntegrityLocked(), 1);
}

}  // namespace
