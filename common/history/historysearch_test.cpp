#include "common/history/historysearch.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/history/history.h"

namespace {

constexpr int32_t kSearchMarker = HISTORY_EVENT_PLAY_MARKER;
constexpr int32_t kSpanStart = HISTORY_EVENT_SPAN_START;
constexpr int32_t kSpanResult = HISTORY_EVENT_SPAN_RESULT;
constexpr int32_t kShot = 3;
constexpr int32_t kPass = 26;
constexpr int32_t kOther = 1;

class HistorySearch : public testing::Test {
protected:
    void SetUp() override {
        History_DeinitModule(true);
        History_InitModule();
        History_SetTime(0.0f);
        History_ResetReports();
    }
    void TearDown() override {
        History_DeinitModule(true);
        History_SetTime(0.0f);
        History_ResetReports();
    }

    // Records the types in order; answers their entries.
    static std::vector<HISTORY_EVENT*> Record(std::initializer_list<int32_t> types) {
        std::vector<HISTORY_EVENT*> events;
        for (int32_t type : types) {
            HISTORY_EVENT event{};
            event.type = type;
            EXPECT_EQ(History_RecordEvent(&event), 1);
            events.push_back(History_GetLatestEvent());
        }
        return events;
    }
};

TEST_F(HistorySearch, AnEmptyHistoryAnswersNothing) {
    HISTORY_ITERATOR it;
    HistoryIterator_Begin(&it);
    EXPECT_FALSE(HistoryIterator_IsValid(&it));
    HistoryIterator_End(&it);
    EXPECT_FALSE(HistoryIterator_IsValid(&it));
    EXPECT_EQ(History_GetLatestEvent(), nullptr);
    EXPECT_EQ(History_GetOldestEvent(), nullptr);
    EXPECT_EQ(History_FindLastEventOfType(kShot), nullptr);
    EXPECT_EQ(History_FindFirstEventOfTypeInPlay(kShot), nullptr);
    EXPECT_EQ(History_FindLastEventOfTypeWithDelimiter(&it, kShot, 0), 0);
    EXPECT_EQ(History_GetPlayStartEvent(-1), nullptr);
    EXPECT_EQ(History_GetLastEventOfPlay(0), nullptr);
    HISTORY_EVENT outside{};
    EXPECT_EQ(History_GetEventPlayIndex(&outside), 0);
}

TEST_F(HistorySearch, IteratorsWalkTheWindowOldestToNewest) {
    auto e = Record({kSearchMarker, kShot, kPass});
    HISTORY_ITERATOR it;
    HistoryIterator_Begin(&it);
    EXPECT_EQ(HistoryIterator_GetEvent(&it), e[0]);
    HistoryIterator_Next(&it);
    EXPECT_EQ(HistoryIterator_GetEventType(&it), kShot);
    HistoryIterator_Next(&it);
    HistoryIterator_Next(&it);
    EXPECT_FALSE(HistoryIterator_IsValid(&it)) << "past the newest";
    EXPECT_EQ(HistoryIterator_GetEventType(&it), 0);
    EXPECT_STREQ(History_GetLastReport(), "invalid iterator");
    HistoryIterator_End(&it);
    HistoryIterator_Prev(&it);
    EXPECT_EQ(HistoryIterator_GetEvent(&it), e[1]);
    HistoryIterator_Prev(&it);
    HistoryIterator_Prev(&it);
    EXPECT_FALSE(HistoryIterator_IsValid(&it)) << "before the oldest";
}

TEST_F(HistorySearch, MisuseIsReportedAndAnswersEmpty) {
    Record({kSearchMarker, kShot});
    HistoryIterator_Begin(nullptr);
    EXPECT_STREQ(History_GetLastReport(), "Null iterator");
    EXPECT_EQ(History_FindNextEventOfTypeWithDelimiter(nullptr, kShot, 0), 0);
    EXPECT_FALSE(HistoryIterator_IsValid(nullptr));
    HISTORY_ITERATOR nothing;
    History_ResetReports();
    HistoryIterator_Next(&nothing);
    EXPECT_STREQ(History_GetLastReport(), "event is null");
    EXPECT_EQ(HistoryIterator_GetEvent(&nothing), History_GetEventAt(1)) << "moves as if from index 0";
    HISTORY_ITERATOR empty;
    EXPECT_EQ(History_FindPrevEventOfTypeWithDelimiter(&empty, kSearchMarker, 0), 0);
    EXPECT_FALSE(HistoryIterator_IsValid(&empty)) << "stays null";
    EXPECT_EQ(History_FindNextEventOfType(nullptr, kShot), nullptr);
}

TEST_F(HistorySearch, SearchesStopAtTheirDelimiterButFindItsOwnType) {
    auto e = Record({kSearchMarker, kShot, kSearchMarker, kPass, kPass});
    EXPECT_EQ(History_FindLastEventOfType(kShot), e[1]);
    EXPECT_EQ(History_FindLastEventOfTypeInPlay(kShot), nullptr) << "the shot lies in the previous play";
    EXPECT_FALSE(History_HasEventOfTypeInPlay(kShot));
    EXPECT_EQ(History_FindLastEventOfTypeInPlay(kSearchMarker), e[2]) << "the play start itself";
    EXPECT_EQ(History_FindLastEventOfTypeInPlay(kPass), e[4]);
    EXPECT_EQ(History_FindFirstEventOfTypeInPlay(kPass), e[3]);
    EXPECT_EQ(History_FindPrevEventOfTypeInPlay(e[4], kPass), e[3]);
    EXPECT_EQ(History_FindPrevEventOfTypeInPlay(e[3], kShot), nullptr);
    EXPECT_EQ(History_FindPrevEventOfType(e[3], kShot), e[1]);
    EXPECT_EQ(History_FindNextEventOfTypeInPlay(e[1], kPass), nullptr) << "the next play's start is in the way";
    EXPECT_EQ(History_FindNextEventOfType(e[1], kPass), e[3]);
    EXPECT_EQ(History_FindNextEventOfTypeUntil(e[0], kPass, kShot), nullptr);
    EXPECT_EQ(History_FindLastEventOfTypeUntil(kShot, kPass), nullptr);
    HISTORY_ITERATOR it;
    EXPECT_EQ(History_FindLastEventOfTypeWithDelimiter(&it, kPass, kSearchMarker), 1);
    EXPECT_EQ(it.event, e[4]);
    EXPECT_EQ(History_FindPrevEventOfTypeWithDelimiter(&it, kPass, kSearchMarker), 1);
    EXPECT_EQ(it.event, e[3]);
    EXPECT_EQ(History_FindPrevEventOfTypeWithDelimiter(&it, kPass, kSearchMarker), 0);
    EXPECT_EQ(it.event, nullptr);
    EXPECT_TRUE(HistoryIterator_FindLastOfType(&it, kShot));
    EXPECT_FALSE(HistoryIterator_FindPrevOfType(&it, kShot));
}

TEST_F(HistorySearch, ASpanResultIsSoughtWithinItsSpanNotThePlay) {
    auto e = Record({kSearchMarker, kSpanResult, kSpanStart, kOther, kSpanResult, kSpanStart, kOther});
    EXPECT_EQ(History_FindLastEventOfTypeInPlay(kSpanResult), nullptr) << "stops at the newest span start";
    EXPECT_EQ(History_FindPrevEventOfTypeInPlay(e[6], kSpanResult), nullptr);
    EXPECT_EQ(History_FindPrevEventOfTypeInPlay(e[5], kSpanResult), e[4]);
    EXPECT_EQ(History_FindPrevEventOfTypeInPlay(e[3], kSpanResult), nullptr) << "the marker does not stop it; 92 does";
    EXPECT_EQ(History_FindFirstEventOfTypeInPlay(kOther), e[3]) << "other types use the play start";
    EXPECT_EQ(History_FindLastEventOfTypeInPlay(kOther), e[6]);
    EXPECT_EQ(History_FindPrevEventOfTypeInPlay(e[2], kSpanResult), e[1]);
}

TEST_F(HistorySearch, PlaysAreFoundThroughTheirStarts) {
    std::vector<HISTORY_EVENT*> e;
    for (auto [time, types] : {std::pair{1.0f, std::vector<int32_t>{kSearchMarker, kShot}},
                               std::pair{2.0f, std::vector<int32_t>{kSearchMarker, kPass, kShot}},
                               std::pair{3.0f, std::vector<int32_t>{kSearchMarker, kOther}}}) {
        History_SetTime(time);
        for (int32_t type : types) e.push_back(Record({type})[0]);
    }
    EXPECT_EQ(History_GetCurrentPlayIndex(), 2);
    EXPECT_EQ(History_GetPlayStartEvent(-1), e[5]);
    EXPECT_EQ(History_GetPlayStartEvent(1), e[2]);
    EXPECT_EQ(History_GetPlayStartEvent(3), nullptr);
    EXPECT_EQ(History_GetLastEventOfPlay(2), e[6]) << "the current play ends with the newest event";
    EXPECT_EQ(History_GetLastEventOfPlay(1), e[4]) << "just before the next play's start";
    EXPECT_EQ(History_GetLastEventOfPlay(0), e[1]);
    EXPECT_EQ(History_FindLastEventOfTypeInPlayIndex(kShot, 1), e[4]);
    EXPECT_EQ(History_FindLastEventOfTypeInPlayIndex(kPass, 0), nullptr);
    EXPECT_EQ(History_FindFirstEventOfTypeInPlayIndex(kShot, 1), e[4]);
    EXPECT_EQ(History_FindFirstEventOfTypeInPlayIndex(kSearchMarker, 1), e[2]);
    for (int32_t i : {0, 1}) EXPECT_EQ(History_GetEventPlayIndex(e[i]), 0);
    EXPECT_EQ(History_GetEventPlayIndex(e[4]), 1);
    EXPECT_EQ(History_GetEventPlayIndex(e[6]), 2);
}

TEST_F(HistorySearch, AnEventAtTheSameTimeAsALaterPlayStartBelongsToTheEarlierPlay) {
    History_SetTime(5.0f);
    auto first = Record({kSearchMarker, kShot});
    History_SetTime(10.0f);
    auto stopped = Record({kPass, kSearchMarker, kOther});  // the clock stands still: three events at 10 s
    EXPECT_EQ(History_GetEventPlayIndex(stopped[0]), 0);
    EXPECT_EQ(History_GetEventPlayIndex(stopped[1]), 1);
    EXPECT_EQ(History_GetEventPlayIndex(stopped[2]), 1);
    EXPECT_EQ(History_GetEventPlayIndex(first[1]), 0);
}

TEST_F(HistorySearch, AnEventIsFoundAmongSeveralPlaysStartedAtTheSameTime) {
    History_SetTime(5.0f);
    auto opening = Record({kSearchMarker, kShot});
    History_SetTime(10.0f);
    // Three plays start while the clock stands still at 10 s.
    auto stopped = Record({kSearchMarker, kPass, kSearchMarker, kOther, kSearchMarker, kShot});
    ASSERT_EQ(History_GetCurrentPlayIndex(), 3);
    EXPECT_EQ(History_GetEventPlayIndex(opening[1]), 0);
    const int32_t expected[] = {1, 1, 2, 2, 3, 3};
    for (size_t i = 0; i < stopped.size(); ++i) EXPECT_EQ(History_GetEventPlayIndex(stopped[i]), expected[i]) << i;
}

TEST_F(HistorySearch, OnlyTheLast256PlaysCanBeReached) {
    Record({kOther});
    for (int32_t play = 1; play <= 300; ++play) {
        History_SetTime(static_cast<float>(play));
        Record({kSearchMarker, kOther});
    }
    EXPECT_EQ(History_GetCurrentPlayIndex(), 300);
    EXPECT_EQ(History_GetPlayStartEvent(44), nullptr);
    EXPECT_EQ(History_GetLastEventOfPlay(43), nullptr);
    ASSERT_NE(History_GetPlayStartEvent(45), nullptr);
    EXPECT_EQ(History_GetEventIndex(History_GetPlayStartEvent(45)), 89);
    EXPECT_EQ(History_GetEventPlayIndex(History_GetEventAt(0)), 300 - 256) << "older than the ring reaches";
}

}  // namespace
