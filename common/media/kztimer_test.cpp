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
    EXPECT_EQ(q->take, q->give_back);
    KZTimer_UpdateQueue(KZTIMER_QUEUE_GAMETIME, 1.0f);
    KZTimer_UpdateQueue(KZTIMER_QUEUE_REALTIME, 1.0f);
}

TEST_F(TimerQueue, ResetLeavesSixteenFreeEntriesInOrderAndAnEmptyDeltaList) {
    for (int32_t queue = 0; queue < KZTIMER_QUEUE_COUNT; ++queue) {
        KZTimer_Add(queue, 1.0f, Record, Tag(1));
        KZTimer_ResetQueue(queue);
        const KZTIMER_QUEUE* q = KZTimer_GetQueue(queue);
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->take, 0);
        EXPECT_EQ(q->give_back, 0);
        EXPECT_EQ(q->next_serial, 0);
        for (int32_t i = 0; i < KZTIMER_ENTRY_COUNT; ++i) EXPECT_EQ(q->free_ring[i], i);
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
    KZTimer_Add(KZTIMER_QUEUE_REALTIME, 0.25f, Record, Tag(5));  // due with the first: after it
    KZTimer_Add(KZTIMER_QUEUE_REALTIME, 0.5f, Record, Tag(4));   // due with a later one: before it
    KZTimer_UpdateQueue(KZTIMER_QUEUE_REALTIME, 0.2f);
    EXPECT_TRUE(g_fired.empty());
    KZTimer_UpdateQueue(KZTIMER_QUEUE_REALTIME, 0.4f);
    EXPECT_EQ(g_fired, (std::vector<int>{1, 5, 4, 2}));
    KZTimer_UpdateQueue(KZTIMER_QUEUE_REALTIME, 0.4f);
    EXPECT_EQ(g_fired, (std::vector<int>{1, 5, 4, 2, 3}));
    EXPECT_EQ(KZTimer_GetPendingCount(KZTIMER_QUEUE_REALTIME), 0);
    EXPECT_EQ(KZTimer_GetQueue(KZTIMER_QUEUE_REALTIME)->first, KZTIMER_END);
}

TEST_F(TimerQueue, RefusesTheSixteenthPendingTimerAndBadArgumentsThenAcceptsAfterOneFires) {
    for (int i = 0; i < KZTIMER_MAX_PENDING; ++i)
        EXPECT_GE(KZTimer_Add(KZTIMER_QUEUE_REALTIME, 1.0f + 0.1f * i, Record, Tag(i)), 0);
    EXPECT_EQ(KZTimer_Add(KZTIMER_QUEUE_REALTIME, 1.0f, Record, Tag(99)), -1);
    EXPECT_EQ(KZTimer_Add(5, 1.0f, Record, nullptr), -1);
    EXPECT_EQ(KZTimer_Add(KZTIMER_QUEUE_GAMETIME, 1.0f, nullptr, nullptr), -1);
    EXPECT_EQ(KZTimer_GetPendingCount(KZTIMER_QUEUE_REALTIME), 15);
    KZTimer_UpdateQueue(KZTIMER_QUEUE_REALTIME, 1.0f);
    EXPECT_EQ(g_fired, (std::vector<int>{0}));
    EXPECT_GE(KZTimer_Add(KZTIMER_QUEUE_REALTIME, 1.0f, Record, Tag(99)), 0);
    KZTimer_UpdateQueue(KZTIMER_QUEUE_REALTIME, 5.0f);
    EXPECT_EQ(g_fired.size(), 16u);
}

TEST_F(TimerQueue, StoresDeltasAfterThePreviousTimer) {
    KZTimer_Add(KZTIMER_QUEUE_REALTIME, 1.0f, Record, Tag(1));
    KZTimer_Add(KZTIMER_QUEUE_REALTIME, 1.5f, Record, Tag(2));
    const KZTIMER_QUEUE* q = KZTimer_GetQueue(KZTIMER_QUEUE_REALTIME);
    EXPECT_FLOAT_EQ(q->entries[q->first].delta, 1.0f);
    EXPECT_FLOAT_EQ(q->entries[q->entries[q->first].next].delta, 0.5f);

    KZTimer_ResetQueue(KZTIMER_QUEUE_REALTIME);
    KZTimer_Add(KZTIMER_QUEUE_REALTIME, 2.0f, Record, Tag(2));
    KZTimer_Add(KZTIMER_QUEUE_REALTIME, 1.0f, Record, Tag(1));
    EXPECT_FLOAT_EQ(q->entries[q->first].delta, 1.0f);
    EXPECT_FLOAT_EQ(q->entries[q->entries[q->first].next].delta, 1.0f);
    KZTimer_UpdateQueue(KZTIMER_QUEUE_REALTIME, 2.0f);
    EXPECT_EQ(g_fired, (std::vector<int>{1, 2}));
}

TEST_F(TimerQueue, FiresOnTheUpdateThatReachesItsTimeAndCarriesTheOvershoot) {
    KZTimer_Add(KZTIMER_QUEUE_REALTIME, 0.25f, Record, Tag(1));
    KZTimer_Add(KZTIMER_QUEUE_REALTIME, 1.0f, Record, Tag(2));
    KZTimer_UpdateQueue(KZTIMER_QUEUE_REALTIME, 0.1f);
    KZTimer_UpdateQueue(KZTIMER_QUEUE_REALTIME, 0.1f);
    EXPECT_TRUE(g_fired.empty());
    KZTimer_UpdateQueue(KZTIMER_QUEUE_REALTIME, 0.1f);
    EXPECT_EQ(g_fired, (std::vector<int>{1}));
    // The second timer is due 0.7 s after the third update: 0.75 less the 0.05 overshoot.
    const KZTIMER_QUEUE* q = KZTimer_GetQueue(KZTIMER_QUEUE_REALTIME);
    EXPECT_NEAR(q->entries[q->first].delta, 0.70f, 1e-5f);
}

TEST_F(TimerQueue, SerialsCountUpAndWrapAfterTenThousand) {
    int32_t last = -1;
    for (int32_t i = 0; i < KZTIMER_SERIAL_COUNT; ++i) {
        last = KZTimer_Add(KZTIMER_QUEUE_REALTIME, 0.0f, Record, Tag(i));
        ASSERT_EQ(last, i);
        KZTimer_UpdateQueue(KZTIMER_QUEUE_REALTIME, 0.0f);
    }
    EXPECT_EQ(last, 9999);
    EXPECT_EQ(KZTimer_Add(KZTIMER_QUEUE_REALTIME, 0.0f, Record, Tag(0)), 0);
}

TEST_F(TimerQueue, ATimerAddedByACallbackThatIsAlreadyDueFiresInTheSameUpdate) {
    KZTimer_Add(
        KZTIMER_QUEUE_REALTIME, 0.1f,
        [](void*) {
            g_fired.push_back(1);
            KZTimer_Add(KZTIMER_QUEUE_REALTIME, 0.0f, Record, Tag(2));
        },
        nullptr);
    KZTimer_UpdateQueue(KZTIMER_QUEUE_REALTIME, 0.2f);
    EXPECT_EQ(g_fired, (std::vector<int>{1, 2}));
}

TEST_F(TimerQueue, NotANumberSpanFiresAtTheNextUpdateInsteadOfBlockingTheQueue) {
    KZTimer_Add(KZTIMER_QUEUE_REALTIME, std::numeric_limits<float>::quiet_NaN(), Record, Tag(1));
    KZTimer_Add(KZTIMER_QUEUE_REALTIME, 0.1f, Record, Tag(2));
    KZTimer_UpdateQueue(KZTIMER_QUEUE_REALTIME, 0.1f);
    EXPECT_EQ(g_fired, (std::vector<int>{1, 2}));
}
