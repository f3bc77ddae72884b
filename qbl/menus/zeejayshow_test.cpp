#include "qbl/menus/zeejayshow.h"

#include <gtest/gtest.h>

#include <string>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/fieldlist/kzfieldlist.h"

namespace {

constexpr string_crc kShowCount = 0xE71257C2u;
constexpr string_crc kShowWindows = 0xCB12E78Eu;
constexpr string_crc kShowMarks = 0x23489150u;
constexpr string_crc kShowUrl[4] = {0x808F0BECu, 0x25B50B90u, 0x295BD9A5u, 0x868309C7u};

std::u16string ShowText(const kzwchar* text) { return text ? std::u16string(text) : std::u16string(u"<null>"); }

// A reply of the content service, built field by field as the service sends it.
class ShowReply {
public:
    explicit ShowReply(int32_t count) {
        list.SetInt32(&r, KZStringCrcConst("RESULT"), KZRESULT_SUCCESS);
        list.SetS32(&r, kShowCount, count);
    }
    ShowReply& Entry(int32_t i, uint32_t id, const char* name, int32_t windows, int32_t marks) {
        list.SetInt32(&r, KZStringCrcConst("VIDEO_ID"), id, i);
        list.SetString(&r, KZStringCrcConst("DESCRIPTION"), name, i);
        for (int32_t q = 0; q < 4; ++q) {
            const std::string address = std::string(name) + "_q" + std::to_string(q);
            list.SetString(&r, kShowUrl[q], address.c_str(), i);
        }
        list.SetS32(&r, kShowWindows, windows, i);
        list.SetS32(&r, kShowMarks, marks, i);
        return *this;
    }
    ShowReply& Quality(int32_t i, const char* quality) {
        list.SetInt32(&r, KZStringCrcConst("MAX_QUALITY"), KZStringCrcConst(quality), i);
        return *this;
    }
    ShowReply& Mark(int32_t at, uint64_t ms) {
        list.SetInt64(&r, KZStringCrcConst("VIDEO_SEGMENT"), ms, at);
        return *this;
    }
    ShowReply& Window(int32_t at, uint64_t start_ms, uint64_t end_ms) {
        list.SetInt64(&r, KZStringCrcConst("UNSKIPPABLE_START"), start_ms, at);
        list.SetInt64(&r, KZStringCrcConst("UNSKIPPABLE_END"), end_ms, at);
        return *this;
    }
    KZFIELDLIST list;
    KZRESULT r = 0;
};

class ZeejayShowList : public ::testing::Test {
protected:
    void SetUp() override { ZeejayShow_Reset(); }
    void TearDown() override { ZeejayShow_Reset(); }
};

TEST_F(ZeejayShowList, AReplyOf150ShowsKeepsTheFirst100) {
    ShowReply reply(150);
    for (int32_t i = 0; i < 150; ++i) reply.Entry(i, 1000 + i, ("show" + std::to_string(i)).c_str(), 0, 0);
    ZeejayShow_OnListReply(&reply.list, KZRESULT_SUCCESS);
    EXPECT_EQ(ZeejayShow_GetList()->entryCount, 100);
    EXPECT_EQ(ZeejayShow_GetList()->entries[99].id, 1099u);
    EXPECT_EQ(ZeejayShow_FindEntry(1100), nullptr);
    EXPECT_EQ(ShowText(ZeejayShow_GetList()->entries[0].title), u"show0");
    EXPECT_EQ(ShowText(ZeejayShow_GetUrl(1000, 2)), u"CDNSTREAM:show0_q2");
}

TEST_F(ZeejayShowList, MarksWithoutZeroGainAZeroAndWindowsFollowTheOwnOnes) {
    // Entry 0: one own window and marks 30 s, 10 s. Entry 1: no marks.
    ShowReply reply(2);
    reply.Entry(0, 7, "a", 1, 2).Entry(1, 8, "b", 0, 0);
    reply.Window(0, 5000, 6000).Mark(0, 30000).Mark(1, 10000);
    ZeejayShow_OnListReply(&reply.list, KZRESULT_SUCCESS);
    const ZEEJAYSHOW_ENTRY* entry = ZeejayShow_FindEntry(7);
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->segmentCount, 3);
    EXPECT_FLOAT_EQ(entry->segments[0], 0.0f);
    EXPECT_FLOAT_EQ(entry->segments[1], 10.0f);
    EXPECT_FLOAT_EQ(entry->segments[2], 30.0f);
    ASSERT_EQ(entry->unskippableCount, 4);
    const ZEEJAYSHOW_WINDOW expected[] = {{5.0f, 6.0f}, {30.0f, 30.5f}, {10.0f, 10.5f}, {0.0f, 0.5f}};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(entry->unskippable[i].start, expected[i].start) << i;
        EXPECT_FLOAT_EQ(entry->unskippable[i].end, expected[i].end) << i;
    }
    const ZEEJAYSHOW_ENTRY* bare = ZeejayShow_FindEntry(8);
    ASSERT_NE(bare, nullptr);
    ASSERT_EQ(bare->segmentCount, 1);
    EXPECT_FLOAT_EQ(bare->segments[0], 0.0f);

    EXPECT_FALSE(ZeejayShow_CanSkipAt(entry, 5.5f));
    EXPECT_TRUE(ZeejayShow_CanSkipAt(entry, 7.0f));
    EXPECT_EQ(ZeejayShow_SegmentIndexAt(entry, 12.0f), 1);
    EXPECT_EQ(ZeejayShow_SegmentIndexAt(entry, 45.0f), 2);
    EXPECT_EQ(ZeejayShow_SegmentIndexAt(bare, 45.0f), 0);
}

TEST_F(ZeejayShowList, LaterEntriesReadTheirMarksAfterTheEarlierOnes) {
    // The first entry claims 25 marks: 20 are stored, all 25 are passed over.
    ShowReply reply(2);
    reply.Entry(0, 1, "a", 0, 25).Entry(1, 2, "b", 0, 1);
    for (int32_t i = 0; i < 25; ++i) reply.Mark(i, 1000u * (i + 1));
    reply.Mark(25, 42000);
    ZeejayShow_OnListReply(&reply.list, KZRESULT_SUCCESS);
    EXPECT_EQ(ZeejayShow_FindEntry(1)->segmentCount, 20);
    EXPECT_EQ(ZeejayShow_FindEntry(1)->unskippableCount, 20);
    const ZEEJAYSHOW_ENTRY* second = ZeejayShow_FindEntry(2);
    ASSERT_EQ(second->segmentCount, 2);
    EXPECT_FLOAT_EQ(second->segments[1], 42.0f);
}

TEST_F(ZeejayShowList, NegativeCountsTakeNothingAndDoNotRewindTheMarks) {
    ShowReply reply(2);
    reply.Entry(0, 1, "a", -5, -3).Entry(1, 2, "b", 0, 1);
    reply.Mark(0, 9000);
    ZeejayShow_OnListReply(&reply.list, KZRESULT_SUCCESS);
    EXPECT_EQ(ZeejayShow_FindEntry(1)->segmentCount, 1);  // only the added start mark
    ASSERT_EQ(ZeejayShow_FindEntry(2)->segmentCount, 2);
    EXPECT_FLOAT_EQ(ZeejayShow_FindEntry(2)->segments[1], 9.0f);
}

TEST_F(ZeejayShowList, FailedRepliesKeepTheListAndEmptyRepliesClearIt) {
    ShowReply reply(1);
    reply.Entry(0, 5, "a", 0, 0);
    ZeejayShow_OnListReply(&reply.list, KZRESULT_SUCCESS);
    ASSERT_EQ(ZeejayShow_GetList()->entryCount, 1);
    ZeejayShow_OnListReply(&reply.list, KZStringCrcConst("TIMEOUT"));
    EXPECT_EQ(ZeejayShow_GetList()->entryCount, 1);
    ShowReply refused(3);
    refused.list.SetInt32(&refused.r, KZStringCrcConst("RESULT"), KZStringCrcConst("FAILED"));
    ZeejayShow_OnListReply(&refused.list, KZRESULT_SUCCESS);
    EXPECT_EQ(ZeejayShow_GetList()->entryCount, 1);
    ShowReply empty(0);
    ZeejayShow_OnListReply(&empty.list, KZRESULT_SUCCESS);
    EXPECT_EQ(ZeejayShow_GetList()->entryCount, 0);
    EXPECT_FALSE(ZeejayShow_HasShows());
}

TEST_F(ZeejayShowList, QualityIsCappedByTheShowsHighestQuality) {
    ShowReply reply(2);
    reply.Entry(0, 1, "m", 0, 0).Quality(0, "MEDIUM").Entry(1, 2, "n", 0, 0);
    ZeejayShow_OnListReply(&reply.list, KZRESULT_SUCCESS);
    const ZEEJAYSHOW_ENTRY* medium = ZeejayShow_FindEntry(1);
    EXPECT_EQ(medium->maxQuality, 2);
    EXPECT_EQ(ZeejayShow_QualityIndex(medium, 3), 2);
    EXPECT_EQ(ZeejayShow_QualityIndex(medium, 1), 1);
    EXPECT_EQ(ZeejayShow_QualityIndex(ZeejayShow_FindEntry(2), 3), 0);  // no field: the best address
    ZeejayShow_SetSelectedShow(1);
    EXPECT_EQ(ShowText(ZeejayShow_GetSelectedUrl(3)), u"CDNSTREAM:m_q2");
    EXPECT_EQ(ShowText(ZeejayShow_GetFirstUrl(3)), u"CDNSTREAM:m_q2");
    ZeejayShow_SetSelectedShow(77);
    EXPECT_EQ(ZeejayShow_GetSelectedUrl(0), nullptr);

    EXPECT_EQ(ZeejayShow_FindIdByUrl(u"CDNSTREAM:n_q3"), 2u);
    EXPECT_EQ(ZeejayShow_FindQualityIndex(u"CDNSTREAM:n_q1"), 1);
    EXPECT_EQ(ZeejayShow_FindQualityIndex(u"nowhere"), 3);
    EXPECT_EQ(ZeejayShow_FindIdByUrl(u""), 0u);
}

TEST_F(ZeejayShowList, OfflineTheListRequestFailsAndThePreviewFindsNoPlayer) {
    EXPECT_NE(ZeejayShow_RequestList(), 0u);
    EXPECT_FALSE(ZeejayShow_GetList()->requestPending);
    // The refresh counts down and asks again at 900 s.
    ZeejayShow_GetList()->refreshTimer = 1.0f;
    ZeejayShow_UpdateModule(2.0f);
    EXPECT_FLOAT_EQ(ZeejayShow_GetList()->refreshTimer, ZEEJAYSHOW_REFRESH_SECONDS);

    ZeejayShow_PlayPreview(u"CDNSTREAM:x", 3);
    EXPECT_FALSE(ZeejayShow_HasMovie());
    EXPECT_EQ(ZeejayShow_GetPreviewTag(), 3);
    EXPECT_FLOAT_EQ(ZeejayShow_GetPosition(), 0.0f);
    EXPECT_EQ(ZeejayShow_ReportNoShows(), 1);
    EXPECT_EQ(ZeejayShow_GetIntroVideo(), nullptr);
}

}  // namespace
