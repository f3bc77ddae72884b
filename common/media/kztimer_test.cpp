#include "common/media/kztimer.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {
std::vector<int> g_fired;
void Record(void* argument) { g_fired.push_back(static_cast<int>(reinterpret_cast<intptr_t>(argument))); }
void* Tag(int tag) { return reinterpret_cast<void*>(static_cast<intptr_t>(tag)); }

class TimerQueue : public ::testing::Test {
protected:
    void SetUp() override {
        g_fired.clear();
        KZTimer_ResetQueue(KZTIMER_QUEUE_REALTIME);
    }
};
}  // namespace

// Runs first in its own process under CTest: no reset has happened.
TEST(TimerQueueStart, AQueueNeverResetIsEmptyAndUpdatesSafely) {
    const KZTIMER_QUEUE* q = KZTimer_GetQueue(KZTIMER_QUEUE_GAMETIME);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->first, KZTIMER_END);
    EXPECT_EQ(q->free_count, 16);
    KZTimer_UpdateQueue(KZTIMER_QUEUE_GAMETIME, 1.0f);
    KZTimer_UpdateQueue(KZTIMER_QUEUE_REALTIME, 1.0f);
}

TEST_F(TimerQueue, ResetLeavesSixteenFreeEntriesInOrderAndAnEmptyDeltaList) {
    for (int32_t queue = 0; queue < KZTIMER_QUEUE_COUNT; ++queue) {
        KZTimer_ResetQueue(queue);
        const KZTIMER_QUEUE* q = KZTimer_GetQueue(queue);
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->free_count, 16);
        for (int32_t i = 0; i < KZTIMER_ENTRY_COUNT; ++i) EXPECT_EQ(q->free_list[i], i);
        EXPECT_EQ(q->first, KZTIMER_END);
        EXPECT_EQ(KZTIMER_END, -1);
    }
    EXPECT_EQ(KZTimer_GetQueue(2), nullptr);
    EXPECT_EQ(KZTimer_GetQueue(-1), nullptr);
}

TEST_F(TimerQueue, FiresDueTimersInTimeOrderAcrossUpdates) {
    KZTimer_Add(KZTIMER_QUEUE_REALTIME, 0.5f, Record, Tag(2));
    KZTimer_Add(KZTIMER_QUEUE_REALTIME, 0.25f, Record, Tag(1));
    KZTimer_Add(KZTIMER_QUEUE_REALTIME, 1.0f, Record, Tag(3));
    KZTimer_Add(KZTIMER_QUEUE_REALTIME, 0.5f, Record, Tag(4));  // same time as 2: after it
    KZTimer_UpdateQueue(KZTIMER_QUEUE_REALTIME, 0.2f);
    EXPECT_TRUE(g_fired.empty());
    KZTimer_UpdateQueue(KZTIMER_QUEUE_REALTIME, 0.4f);
    EXPECT_EQ(g_fired, (std::vector<int>{1, 2, 4}));
    KZTimer_UpdateQueue(KZTIMER_QUEUE_REALTIME, 0.4f);
    EXPECT_EQ(g_fired, (std::vector<int>{1, 2, 4, 3}));
    EXPECT_EQ(KZTimer_GetQueue(KZTIMER_QUEUE_REALTIME)->free_count, 16);
    EXPECT_EQ(KZTimer_GetQueue(KZTIMER_QUEUE_REALTIME)->first, KZTIMER_END);
}

TEST_F(TimerQueue, RefusesASeventeenthTimerAndBadArguments) {
    for (int i = 0; i < KZTIMER_ENTRY_COUNT; ++i) EXPECT_GE(KZTimer_Add(KZTIMER_QUEUE_REALTIME, 1.0f, Record, Tag(i)), 0);
    EXPECT_EQ(KZTimer_Add(KZTIMER_QUEUE_REALTIME, 1.0f, Record, Tag(99)), -1);
    EXPECT_EQ(KZTimer_Add(5, 1.0f, Record, nullptr), -1);
    EXPECT_EQ(KZTimer_Add(KZTIMER_QUEUE_GAMETIME, 1.0f, nullptr, nullptr), -1);
    KZTimer_UpdateQueue(KZTIMER_QUEUE_REALTIME, 1.0f);
    EXPECT_EQ(g_fired.size(), 16u);
}

TEST_F(TimerQueue, NotANumberSpanFiresAtTheNextUpdateInsteadOfBlockingTheQueue) {
    KZTimer_Add(KZTIMER_QUEUE_REALTIME, std::numeric_limits<float>::quiet_NaN(), Record, Tag(1));
    KZTimer_Add(KZTIMER_QUEUE_REALTIME, 0.1f, Record, Tag(2));
    KZTimer_UpdateQueue(KZTIMER_QUEUE_REALTIME, 0.1f);
    EXPECT_EQ(g_fired, (std::vector<int>{1, 2}));
}
