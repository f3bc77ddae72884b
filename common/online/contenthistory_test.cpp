#include "common/online/contenthistory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kzlibrary/text/kzstringbuffer.h"

namespace {

CONTENTHISTORY_TIME FixedTime() { return {2026, 12, 17, 13, 45, 30}; }

class ContentHistory : public ::testing::Test {
protected:
    void SetUp() override {
        ContentHistory_Reset();
        ContentHistory_SetClock(FixedTime);
    }
    void TearDown() override {
        ContentHistory_Reset();
        ContentHistory_SetClock(nullptr);
    }
    static void AddNumbered(uint64_t id) {
        ContentHistory_Add(id, 1, (17u << 24) | (12u << 16) | 2026u, (30u << 16) | (45u << 8) | 13u, u"creator",
                           u"name", u"description", id * 2, id * 3);
    }
};

TEST_F(ContentHistory, TheFiftyFirstRecordDropsTheOldest) {
    for (uint64_t id = 1; id <= 51; ++id) AddNumbered(id);
    const CONTENT_HISTORY* history = ContentHistory_Get();
    EXPECT_EQ(history->count, 50);
    EXPECT_EQ(history->records[0].id, 51u);
    EXPECT_EQ(history->records[49].id, 2u);
}

TEST_F(ContentHistory, TextsAreCutAndStampsRearranged) {
    ContentHistory_Add(7, 2, (17u << 24) | (12u << 16) | 2026u, (30u << 16) | (45u << 8) | 13u,
                       u"AVeryLongCreatorNameIndeed", u"n", u"d", 0, 0);
    const CONTENT_HISTORY_RECORD& record = ContentHistory_Get()->records[0];
    EXPECT_EQ(std::u16string(record.creator), u"AVeryLongCreator");
    EXPECT_EQ(record.first_stamp[0], (2026u << 16) | (12u << 8) | 17u);
    EXPECT_EQ(record.first_stamp[1], (13u << 24) | (45u << 16) | (30u << 8));
    EXPECT_EQ(record.second_stamp[0], (2026u << 16) | (12u << 8) | 17u) << "the clock's date";
}

TEST_F(ContentHistory, PackedHistoryRoundTripsAndHasItsFixedSize) {
    for (uint64_t id = 1; id <= 5; ++id) AddNumbered(id + (uint64_t{1} << 40));
    std::vector<uint8_t> packed(CONTENTHISTORY_PACKED_BYTES + 16, 0xAB);
    ContentHistory_Pack(packed.data());
    EXPECT_EQ(packed[CONTENTHISTORY_PACKED_BYTES], 0xAB) << "nothing written past 19,104 bytes";
    const CONTENT_HISTORY before = *ContentHistory_Get();
    ContentHistory_Reset();
    ASSERT_TRUE(ContentHistory_Unpack(packed.data(), CONTENTHISTORY_PACKED_BYTES));
    EXPECT_EQ(std::memcmp(ContentHistory_Get(), &before, sizeof before), 0);
}

TEST_F(ContentHistory, ATamperedSaveResetsTheHistory) {
    AddNumbered(1);
    std::vector<uint8_t> packed(CONTENTHISTORY_PACKED_BYTES);
    ContentHistory_Pack(packed.data());
    std::vector<uint8_t> too_many = packed;
    too_many[0] = 51;
    EXPECT_FALSE(ContentHistory_Unpack(too_many.data(), too_many.size()));
    EXPECT_EQ(ContentHistory_Get()->count, 0);
    std::vector<uint8_t> unterminated = packed;
    for (int unit = 0; unit < CONTENTHISTORY_CREATOR_UNITS; ++unit) unterminated[4 + 48 + 2 * unit] = 'x';
    AddNumbered(2);
    EXPECT_FALSE(ContentHistory_Unpack(unterminated.data(), unterminated.size()));
    EXPECT_EQ(ContentHistory_Get()->count, 0);
    EXPECT_FALSE(ContentHistory_Unpack(packed.data(), packed.size() - 1)) << "a cut save";
}

TEST_F(ContentHistory, TheFormatterWritesTheTextsWithoutTheirTags) {
    ContentHistory_Add(1, 1, 0, 0, u"Bad|RED|Guy", u"Shoe", u"", 0, 0);
    kzwchar out[64] = {};
    KZSTRINGBUFFER buffer(out, 64, 0);
    const kzwchar* cursor = u"CREATOR}";
    GameText_FormatContentHistory(&buffer, &ContentHistory_Get()->records[0], &cursor);
    EXPECT_EQ(std::u16string(out), u"BadREDGuy");
}

int g_allocations = 0;
void* FailSecond(uint64_t bytes) { return ++g_allocations == 2 ? nullptr : std::malloc(bytes); }

TEST(VerifyStrings, AFailedArrayFreesTheOtherAndLeavesAnEmptyBatch) {
    g_allocations = 0;
    VerifyStrings_SetAllocator(FailSecond);
    EXPECT_EQ(VerifyStrings_BeginBatch(8), 0);
    const VERIFY_STRINGS_BATCH* batch = VerifyStrings_GetBatch();
    EXPECT_EQ(batch->capacity, 0);
    EXPECT_EQ(batch->used, 0);
    EXPECT_EQ(batch->status, 0);
    EXPECT_EQ(batch->result, 2);
    EXPECT_EQ(batch->strings, nullptr);
    VerifyStrings_SetAllocator(nullptr);
    EXPECT_EQ(VerifyStrings_BeginBatch(8), 1);
    EXPECT_EQ(batch->capacity, 8);
    VerifyStrings_EndBatch();
}

TEST(ContentBuffer, ANewAllocationReplacesTheOld) {
    const char data[] = "abc";
    ContentBuffer_Set(data, 3);
    EXPECT_EQ(ContentBuffer_GetLength(), 3u);
    EXPECT_EQ(std::memcmp(ContentBuffer_GetData(), "abc", 3), 0);
    ContentBuffer_Allocate(10);
    EXPECT_EQ(ContentBuffer_GetLength(), 10u);
    ContentBuffer_Free();
    EXPECT_EQ(ContentBuffer_GetLength(), 0u);
}

}  // namespace
