#include "platform/sync/plat_sysheap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/sync/plat_debugtrap.h"

namespace {

TEST(PlatSysHeap, BlocksAreAlignedSizedAndPrecededByAZeroByte) {
    for (size_t alignment : {0, 1, 8, 16, 48, 64, 4096}) {
        void* block = plat::SysHeapAllocate(100, alignment);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
        if (alignment >= 64) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignment, 0u);
        }
        EXPECT_EQ(plat::SysHeapBlockSize(block), 100u);
        EXPECT_EQ(static_cast<unsigned char*>(block)[-1], 0);
        plat::SysHeapFree(block);
    }
    EXPECT_EQ(plat::SysHeapAllocate(0, 16), nullptr);
    EXPECT_EQ(plat::SysHeapAllocate(size_t{1} << 60, 16), nullptr);
    plat::SysHeapFree(nullptr);
}

TEST(PlatSysHeap, ReallocationMovesTheContentsAndSizeZeroFrees) {
    size_t before = plat::SysHeapBlockCount();
    auto* block = static_cast<unsigned char*>(plat::SysHeapReallocate(nullptr, 10, 16));
    std::memcpy(block, "0123456789", 10);
    auto* grown = static_cast<unsigned char*>(plat::SysHeapReallocate(block, 1000, 256));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(grown) % 256, 0u);
    EXPECT_EQ(std::memcmp(grown, "0123456789", 10), 0);
    EXPECT_EQ(plat::SysHeapBlockSize(grown), 1000u);
    EXPECT_EQ(plat::SysHeapBlockCount(), before + 1);
    EXPECT_EQ(plat::SysHeapReallocate(grown, size_t{1} << 60, 16), nullptr);  // old block kept
    EXPECT_EQ(grown[9], '9');
    EXPECT_EQ(plat::SysHeapReallocate(grown, 0, 16), nullptr);
    EXPECT_EQ(plat::SysHeapBlockCount(), before);
}

TEST(PlatSysHeap, TheWalkListsLiveBlocksInAllocationOrderThenEnds) {
    std::vector<void*> blocks;
    for (size_t size : {10, 20, 30}) blocks.push_back(plat::SysHeapAllocate(size, 16));
    plat::SysHeapFree(blocks[1]);
    std::vector<void*> seen;
    plat::SysHeapWalkEntry entry = {};
    while (plat::SysHeapWalkNext(&entry)) seen.push_back(entry.block);
    EXPECT_EQ(entry.block, nullptr);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[seen.size() - 2], blocks[0]);
    EXPECT_EQ(seen.back(), blocks[2]);
    plat::SysHeapFree(blocks[0]);
    plat::SysHeapFree(blocks[2]);
}

TEST(PlatMemoryStatus, ReportsThisProcessAndTheMachine) {
    uint64_t used = 0, available = 0;
    ASSERT_TRUE(plat::MemoryStatus(&used, &available));
    EXPECT_GT(used, 1u << 20);
    EXPECT_GT(available, 0u);
}

TEST(PlatDebugTrap, WithoutADebuggerTheTrapDoesNothing) {
    if (plat::IsDebuggerAttached()) GTEST_SKIP() << "running under a debugger";
    plat::TrapIfDebuggerAttached();
    SUCCEED();
}

}  // namespace
