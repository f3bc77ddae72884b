#include "common/main/main_memorytag.h"

#include <gtest/gtest.h>

namespace {

TEST(MainMemoryTag, FiveDepthsRecordPushAndPopDeeperOnesOnlyCount) {
    Main_ResetMemoryTags();
    for (int32_t i = 1; i <= 5; ++i) Main_PushMemoryTag(0x100 + i, i);
    Main_PushMemoryTag(0x999, 99);  // the sixth
    EXPECT_EQ(Main_GetMemoryTagDepth(), 6);
    Main_PopMemoryTag(0x888, 88);
    for (int32_t i = 1; i <= 5; ++i) {
        EXPECT_EQ(Main_GetMemoryTag(i)->push_file, 0x100u + i);
        EXPECT_EQ(Main_GetMemoryTag(i)->pop_line, 0) << "the sixth pop touches no entry";
    }
    Main_PopMemoryTag(0x555, 55);
    EXPECT_EQ(Main_GetMemoryTag(5)->pop_file, 0x555u);
    EXPECT_EQ(Main_GetMemoryTag(5)->pop_line, 55);
    EXPECT_EQ(Main_GetMemoryTagDepth(), 4);
    EXPECT_EQ(Main_GetMemoryTag(6), nullptr);
    Main_ResetMemoryTags();
}

TEST(MainMemoryTag, APopAtDepthZeroStaysAtZero) {
    Main_ResetMemoryTags();
    Main_PopMemoryTag(1, 1);
    EXPECT_EQ(Main_GetMemoryTagDepth(), 0);
    Main_PushMemoryTag(2, 2);
    EXPECT_EQ(Main_GetMemoryTagDepth(), 1);
    Main_ResetMemoryTags();
}

}  // namespace
