#include "common/history/history.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "basketball/gameflow/gameflow_state.h"
#include "common/conversation/gamestate.h"
#include "common/history/historysearch.h"

namespace {

// Types by what the store does with them (priority, data size).
constexpr int32_t kLowNoData = 1;       // priority 1, no data
constexpr int32_t kLowWithData = 75;    // priority 1, 40 bytes
constexpr int32_t kMiddle = 3;          // priority 2, 12 bytes
constexpr int32_t kHigh = 8;            // priority 3, 24 bytes
constexpr int32_t kBigMiddle = 6;       // priority 2, 116 bytes
constexpr int32_t kMarker = HISTORY_EVENT_PLAY_MARKER;

class HistoryStore : public testing::Test {
protected:
    void SetUp() override { StartFresh(); }
    void TearDown() override {
        History_DeinitModule(true);
        History_SetTime(0.0f);
        History_SetWorldTime(0.0f);
        History_ResetReports();
    }

    static void StartFresh() {
        History_DeinitModule(true);
        History_InitModule();
        History_SetTime(0.0f);
        History_SetWorldTime(0.0f);
        History_ResetReports();
    }

    // Records an event of the type with a data block filled with the byte.
    static HISTORY_EVENT Record(int32_t type, unsigned char fill = 0xAB) {
        std::array<unsigned char, 128> data;
        data.fill(fill);
        HISTORY_EVENT event{};
        event.type = type;
        event.data = data.data();
        EXPECT_EQ(History_RecordEvent(&event), 1) << "type " << type;
        return event;
    }

    static void RecordMany(int32_t type, int32_t count) {
        for (int32_t i = 0; i < count; ++i) Record(type);
    }

    static std::vector<int32_t> Types() {
        std::vector<int32_t> types;
        for (int32_t i = 0; i < History_GetEventCount(); ++i) types.push_back(History_GetEventAt(i)->type);
        return types;
    }
};

TEST_F(HistoryStore, TheFirstEventOpensPlayZeroAndEachMarkerOpensTheNext) {
    EXPECT_EQ(History_GetCurrentPlayIndex(), -1);
    Record(kMiddle);
    EXPECT_EQ(History_GetCurrentPlayIndex(), 0);
    EXPECT_EQ(History_GetPlayStartEvent(0), History_GetEventAt(0)) << "whatever its type";
    Record(kHigh);
    EXPECT_EQ(History_GetCurrentPlayIndex(), 0) << "only a marker opens a play";
    Record(kMarker);
    EXPECT_EQ(History_GetCurrentPlayIndex(), 1);
    EXPECT_EQ(History_GetPlayStartEvent(1), History_GetEventAt(2));
}

int32_t g_play_seen_by_listener = -2;
void HistoryTestRememberPlay(HISTORY_EVENT*) { g_play_seen_by_listener = History_GetCurrentPlayIndex(); }

TEST_F(HistoryStore, RecordedListenersSeeTheNewEventBeforeItsPlayOpens) {
    History_RegisterEventRecordedListener(HistoryTestRememberPlay);
    Record(kMarker);
    EXPECT_EQ(g_play_seen_by_listener, -1);
    Record(kMarker);
    EXPECT_EQ(g_play_seen_by_listener, 0);
}

TEST_F(HistoryStore, AnEventIsStampedWithBothClocksAndKeepsItsOwnCopyOfTheData) {
    History_SetTime(12.5f);
    History_SetWorldTime(100.0f);
    History_SetFrameWorldTime(99.5f);
    std::array<unsigned char, 12> data{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    HISTORY_EVENT event{};
    event.type = kMiddle;
    event.data = data.data();
    ASSERT_EQ(History_RecordEvent(&event), 1);
    EXPECT_FLOAT_EQ(event.time, 12.5f) << "written back to the caller";
    EXPECT_FLOAT_EQ(event.worldTime, 100.0f);
    const HISTORY_EVENT* stored = History_GetLatestEvent();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->state, HISTORY_EVENT_STATE_USED);
    EXPECT_FLOAT_EQ(stored->time, 12.5f);
    float frame_time;
    std::memcpy(&frame_time, &stored->frameWorldTime, sizeof frame_time);
    EXPECT_FLOAT_EQ(frame_time, 99.5f);
    ASSERT_NE(stored->data, nullptr);
    EXPECT_NE(stored->data, data.data());
    data.fill(0);
    EXPECT_EQ(static_cast<unsigned char*>(stored->data)[11], 12);
}

TEST_F(HistoryStore, ATypeWithoutDataStoresNullEvenWhenGivenData) {
    Record(kLowNoData);
    EXPECT_EQ(History_GetLatestEvent()->data, nullptr);
    EXPECT_EQ(HistoryBuffer_GetUsedBytes(), 0u);
}

TEST_F(HistoryStore, InvalidTypesAndAMissingStoreAreRefused) {
    HISTORY_EVENT event{};
    for (int32_t type : {0, -1, 128}) {
        event.type = type;
        EXPECT_EQ(History_RecordEvent(&event), 0) << type;
    }
    EXPECT_EQ(History_RecordEvent(nullptr), 0);
    History_DeinitModule(true);
    event.type = kLowNoData;
    EXPECT_EQ(History_RecordEvent(&event), 0);
    EXPECT_EQ(History_GetEventCount(), 0);
}

TEST_F(HistoryStore, TheTypeTableGivesSizesAndPriorities) {
    struct Case {
        int32_t type, size, priority;
    };
    for (Case c : {Case{0, 0, 0}, Case{110, 88, 4}, Case{111, 44, 3}, Case{70, 4, 3}, Case{3, 12, 2},
                   Case{6, 116, 2}, Case{120, 0, 2}, Case{1, 0, 1}, Case{75, 40, 1}, Case{127, 4, 1},
                   Case{26, 92, 3}, Case{12, 56, 3}}) {
        const HISTORY_EVENT_TYPE_INFO* info = History_GetEventTypeInfo(c.type);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->dataSize, c.size) << c.type;
        EXPECT_EQ(info->priority, c.priority) << c.type;
    }
    int32_t lowest = 0;
    for (int32_t type = 1; type < HISTORY_EVENT_TYPE_COUNT; ++type)
        lowest += History_GetEventTypeInfo(type)->priority == 1;
    EXPECT_EQ(lowest, 96);
    EXPECT_EQ(History_GetEventTypeInfo(128), nullptr);
}

// ---- Deletion priority ----

struct PriorityCase {
    const char* name;
    std::vector<int32_t> old_types;  // recorded at time 0, then a marker opens the current play
    float now;
    int32_t expected;
};

TEST_F(HistoryStore, DeletionPriorityFollowsTheOldCandidates) {
    std::vector<int32_t> many_low(800, kLowWithData);  // 800 x 40 bytes: enough to gain at priority 1
    many_low.insert(many_low.begin(), kHigh);
    const PriorityCase cases[] = {
        {"nothing old enough", {kLowNoData, kMiddle}, 30.0f, 4},
        {"few lowest with a higher one present: both low levels", {kHigh, kLowNoData, kLowNoData, kMiddle}, 61.0f, 2},
        {"lowest and next only: no raise", {kLowNoData, kLowNoData, kMiddle}, 61.0f, 1},
        {"enough lowest to gain", many_low, 61.0f, 1},
        {"only high ones", {kHigh, kHigh}, 61.0f, 3},
    };
    for (const PriorityCase& c : cases) {
        StartFresh();
        for (int32_t type : c.old_types) Record(type);
        Record(kMarker);
        History_SetTime(c.now);
        const int32_t limit = History_GetEventCount() - 1;  // the current play's marker
        EXPECT_EQ(History_GetDeletionPriority(limit), c.expected) << c.name;
    }
}

std::vector<std::pair<int32_t, int32_t>> g_copies;
void HistoryTestRememberCopy(HISTORY_EVENT* from, HISTORY_EVENT* to) {
    g_copies.emplace_back(History_GetEventIndex(from), History_GetEventIndex(to));
}

TEST_F(HistoryStore, DeletionFreesOldLowEventsAndCompactsTheRestInOrder) {
    g_copies.clear();
    History_RegisterEventCopiedListener(HistoryTestRememberCopy);
    Record(kHigh);       // 0: kept (priority 3), opens play 0
    Record(kLowNoData);  // 1: freed
    Record(kMiddle);     // 2: freed
    Record(kMarker);     // 3: kept (a play start), play 1
    Record(kLowWithData);  // 4: freed
    History_SetTime(40.0f);
    Record(kMarker);       // 5: play 2 starts the current play
    Record(kLowNoData);    // 6: current play: kept
    History_SetTime(100.0f);
    const uint64_t bytes_before = HistoryBuffer_GetUsedBytes();
    History_DeleteLowPriorityEvents();
    EXPECT_EQ(Types(), (std::vector<int32_t>{kHigh, kMarker, kMarker, kLowNoData}));
    EXPECT_EQ(History_GetEventCount(), 4);
    EXPECT_EQ(History_GetLastIndex(), 3);
    EXPECT_LT(HistoryBuffer_GetUsedBytes(), bytes_before) << "the freed events' data went back";
    EXPECT_EQ(History_GetEventAt(4)->state, HISTORY_EVENT_STATE_FREE);
    EXPECT_EQ(History_GetPlayStartEvent(1), History_GetEventAt(1)) << "ring follows the moved marker";
    EXPECT_EQ(History_GetPlayStartEvent(2), History_GetEventAt(2));
    EXPECT_EQ(g_copies, (std::vector<std::pair<int32_t, int32_t>>{{3, 1}, {5, 2}, {6, 3}}));
    EXPECT_EQ(History_GetReportCount(), 0) << History_GetLastReport();
}

TEST_F(HistoryStore, OldPriorityOneAndTwoEventsAreBothFreedWhenFewLowestAreOld) {
    Record(kHigh);
    RecordMany(kLowNoData, 10);
    RecordMany(kMiddle, 5);
    Record(kMarker);
    Record(kLowNoData);  // the current play
    History_SetTime(61.0f);
    History_DeleteLowPriorityEvents();
    EXPECT_EQ(Types(), (std::vector<int32_t>{kHigh, kMarker, kLowNoData}));
}

// ---- A full store ----

int32_t g_copies_before_recorded = -1;
int32_t g_copy_count = 0;
void HistoryTestCountCopy(HISTORY_EVENT*, HISTORY_EVENT*) { ++g_copy_count; }
void HistoryTestCopiesSoFar(HISTORY_EVENT*) { g_copies_before_recorded = g_copy_count; }

TEST_F(HistoryStore, TheLastFreeEntryRunsADeletionPassBeforeItIsFilled) {
    Record(kMarker);
    RecordMany(kLowNoData, 100);
    Record(kHigh);
    RecordMany(kMiddle, 100);
    Record(kMarker);
    History_SetTime(100.0f);
    const int32_t fill_to = HISTORY_EVENT_CAPACITY - 1;
    while (History_GetEventCount() < fill_to) Record(kHigh);
    g_copy_count = 0;
    g_copies_before_recorded = -1;
    History_RegisterEventCopiedListener(HistoryTestCountCopy);
    History_RegisterEventRecordedListener(HistoryTestCopiesSoFar);
    Record(kLowNoData);  // event number 12,288
    EXPECT_GT(g_copies_before_recorded, 0) << "the survivors moved before the new entry was filled";
    EXPECT_EQ(History_GetEventCount(), HISTORY_EVENT_CAPACITY - 200);
    EXPECT_EQ(History_GetLatestEvent(), History_GetEventAt(HISTORY_EVENT_CAPACITY - 201)) << "right behind";
    EXPECT_EQ(History_GetLatestEvent()->type, kLowNoData);
    EXPECT_EQ(History_GetEventAt(HISTORY_EVENT_CAPACITY - 200)->state, HISTORY_EVENT_STATE_FREE);
    EXPECT_EQ(History_GetReportCount(), 0) << History_GetLastReport();
}

TEST_F(HistoryStore, WhenNothingIsOldTheOldestThirtyPercentGoAndTheirPlaysReadNull) {
    Record(kMarker);  // play 0 at index 0
    RecordMany(kLowNoData, 99);
    Record(kMarker);  // play 1 at index 100
    RecordMany(kLowNoData, 4899);
    Record(kMarker);  // play 2 at index 5000
    while (History_GetEventCount() < HISTORY_EVENT_CAPACITY - 1) Record(kLowNoData);
    Record(kMiddle);  // event number 12,288: every event is younger than 60 s
    EXPECT_STREQ(History_GetLastReport(),
                 "All events in history database are highest priority, this WILL cause problems");
    const int32_t freed = static_cast<int32_t>(HISTORY_EVENT_CAPACITY * 0.3f);
    EXPECT_EQ(freed, 3686);
    EXPECT_EQ(History_GetEventCount(), HISTORY_EVENT_CAPACITY - freed);
    EXPECT_EQ(History_GetPlayStartEvent(0), nullptr) << "its start was freed: no stale pointer";
    EXPECT_EQ(History_GetPlayStartEvent(1), nullptr);
    ASSERT_NE(History_GetPlayStartEvent(2), nullptr);
    EXPECT_EQ(History_GetPlayStartEvent(2), History_GetEventAt(5000 - freed));
    EXPECT_EQ(History_GetPlayStartEvent(2)->type, kMarker);
    EXPECT_EQ(History_GetLastEventOfPlay(0), nullptr) << "the play after it has no start to look behind";
}

TEST_F(HistoryStore, AFullBufferMakesRoomAndTheRecordingSucceeds) {
    // 116-byte blocks fill the 1 MB buffer long before the store is full.
    for (int32_t i = 0; i < 9000; ++i) Record(kBigMiddle);
    EXPECT_LT(History_GetEventCount(), 9000);
    EXPECT_EQ(History_GetLatestEvent()->type, kBigMiddle);
    EXPECT_GT(History_GetReportCount(), 0);
    EXPECT_LE(HistoryBuffer_GetUsedBytes(), static_cast<uint64_t>(HISTORY_BUFFER_BYTES));
}

TEST_F(HistoryStore, AUsedEntryInTheWayIsFreedBeforeItIsOverwritten) {
    Record(kMiddle);
    const uint64_t one_block = HistoryBuffer_GetUsedBytes();
    // A stale entry behind the last one, as a damaged store could leave it.
    HISTORY_EVENT* stale = History_GetEventAt(1);
    stale->type = kHigh;
    stale->time = 0.0f;
    stale->worldTime = 0.0f;
    stale->state = HISTORY_EVENT_STATE_USED;
    stale->data = HistoryBuffer_Allocate(24);
    ASSERT_NE(stale->data, nullptr);
    Record(kMiddle);
    EXPECT_STREQ(History_GetLastReport(), "A used event is about to get overwritten");
    EXPECT_EQ(History_GetEventAt(1)->type, kMiddle);
    EXPECT_EQ(HistoryBuffer_GetUsedBytes(), 2 * one_block) << "the overwritten entry's data went back";
}

// ---- Listeners ----

template <int N>
void HistoryTestNumbered(HISTORY_EVENT*) {}

int32_t g_calls_a = 0;
int32_t g_calls_b = 0;
void HistoryTestCountA(HISTORY_EVENT*) { ++g_calls_a; }
void HistoryTestCountB(HISTORY_EVENT*) { ++g_calls_b; }

TEST_F(HistoryStore, ListenersRegisterOnceAndANinthIsRefused) {
    g_calls_a = g_calls_b = 0;
    History_RegisterEventRecordedListener(HistoryTestCountA);
    History_RegisterEventRecordedListener(HistoryTestCountA);
    History_RegisterEventRecordedListener(HistoryTestCountB);
    Record(kLowNoData);
    EXPECT_EQ(g_calls_a, 1) << "registered twice, called once";
    EXPECT_EQ(g_calls_b, 1);
    History_UnregisterEventRecordedListener(HistoryTestCountA);
    Record(kLowNoData);
    EXPECT_EQ(g_calls_a, 1);
    EXPECT_EQ(g_calls_b, 2) << "the later slot moved down and is still called";
    History_RegisterEventRecordedListener(HistoryTestNumbered<1>);
    History_RegisterEventRecordedListener(HistoryTestNumbered<2>);
    History_RegisterEventRecordedListener(HistoryTestNumbered<3>);
    History_RegisterEventRecordedListener(HistoryTestNumbered<4>);
    History_RegisterEventRecordedListener(HistoryTestNumbered<5>);
    History_RegisterEventRecordedListener(HistoryTestNumbered<6>);
    History_RegisterEventRecordedListener(HistoryTestNumbered<7>);
    EXPECT_EQ(History_GetReportCount(), 0);
    History_RegisterEventRecordedListener(HistoryTestCountA);
    EXPECT_STREQ(History_GetLastReport(), "we need to increase the size of the history listener array");
    Record(kLowNoData);
    EXPECT_EQ(g_calls_a, 1) << "the ninth was not registered";
}

// ---- Clocks ----

TEST_F(HistoryStore, TheClockAdvancesWithTheGameClockWhileWorldTimeWaitsForAWorld) {
    GAME_FLOW_STATE saved = *GameFlow_GetState();
    GAME_FLOW_STATE& state = *GameFlow_GetState();
    state.period_count = 4;
    state.current_period = 1;
    state.period_length = 720.0f;
    state.period_ended = 0;
    state.period_clock.time = 719.0;  // one second played: the period ends at 720 s of game time
    History_SetTime(1.0f);
    History_SetWorldTime(5.0f);
    History_UpdateModule(true, 0.5f);
    EXPECT_FLOAT_EQ(History_GetTime(), 1.5f);
    EXPECT_FLOAT_EQ(History_GetWorldTime(), 5.0f) << "no AI world bound";
    EXPECT_STREQ(History_GetLastReport(), "AI World ID is null (?)");
    History_UpdateModule(false, 0.5f);
    EXPECT_FLOAT_EQ(History_GetTime(), 1.5f) << "a paused game clock";
    History_SetTime(719.8f);
    History_UpdateModule(true, 0.5f);
    EXPECT_FLOAT_EQ(History_GetTime(), 720.0f) << "never beyond the end of the period";
    *GameFlow_GetState() = saved;
}

TEST_F(HistoryStore, ReleaseEmptiesTheStoreAndGivesTheBufferBack) {
    Record(kMarker);
    Record(kHigh);
    History_DeinitModule(false);
    EXPECT_FALSE(History_IsInitialized());
    EXPECT_EQ(History_GetEventCount(), 0);
    EXPECT_EQ(History_GetCurrentPlayIndex(), -1);
    EXPECT_EQ(History_GetLatestEvent(), nullptr);
    EXPECT_EQ(HistoryBuffer_GetUsedBytes(), 0u);
    History_InitModule();
    Record(kMiddle);
    EXPECT_EQ(History_GetCurrentPlayIndex(), 0) << "a new game opens play 0 again";
}

TEST_F(HistoryStore, AContextKindTwoKeepsTheHistoryUnlessForced) {
    Record(kMarker);
    Game_SetContextKind(2);
    History_EndGame();
    EXPECT_TRUE(History_IsInitialized());
    History_DeinitModule(false);
    EXPECT_EQ(History_GetEventCount(), 1);
    History_DeinitModule(true);
    EXPECT_FALSE(History_IsInitialized());
    Game_SetContextKind(0);
}

TEST_F(HistoryStore, AFreshGameOpensPlayZeroWithItsFirstPlayBoundary) {
    History_DeinitModule(true);
    History_StartGame();
    EXPECT_EQ(History_GetCurrentPlayIndex(), 0);
    EXPECT_EQ(Types(), (std::vector<int32_t>{HISTORY_EVENT_PLAY_MARKER, HISTORY_EVENT_PLAY_START}));
    EXPECT_EQ(History_GetPlayStartEvent(0)->type, HISTORY_EVENT_PLAY_MARKER);
    History_EndGame();
    EXPECT_FALSE(History_IsInitialized());
}

}  // namespace
