#include "kzlibrary/graphics/kzdisplaylistpool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "kzlibrary/graphics/kzdisplaylist_test_helpers.h"
#include "kzlibrary/thread/kzthread_test_helpers.h"

namespace {

using kztest::FakeRenderThread;
using kztest::ReadCommands;
using kztest::ScopedPool;

constexpr float kForever = 3.4028235e38f;

struct Item : KZSEMAPHOREQUEUE_ENTRY {
    explicit Item(int v) : value(v) {}
    int value;
};

int ValueOf(KZSEMAPHOREQUEUE_ENTRY* entry) { return entry ? static_cast<Item*>(entry)->value : -1; }

TEST(SemaphoreQueue, PushAtFrontPopFromBackIsFirstInFirstOut) {
    KZSEMAPHOREQUEUE queue;
    Item a(1), b(2), c(3);
    queue.Push(&a, 1);
    queue.Push(&b, 1);
    queue.Push(&c, 1);
    EXPECT_EQ(ValueOf(queue.Pop(0, 0.0f)), 1);
    EXPECT_EQ(ValueOf(queue.Pop(0, 0.0f)), 2);
    EXPECT_EQ(ValueOf(queue.Pop(0, 0.0f)), 3);
    EXPECT_EQ(queue.Pop(0, 0.0f), nullptr);
}

TEST(SemaphoreQueue, EntryAlreadyQueuedIsNotCountedTwice) {
    KZSEMAPHOREQUEUE queue;
    KZSEMAPHOREQUEUE other;
    Item a(1);
    queue.Push(&a, 1);
    queue.Push(&a, 0);
    other.Push(&a, 1);
    EXPECT_EQ(ValueOf(queue.Pop(1, 0.0f)), 1);
    EXPECT_FALSE(a.IsLinked());
    EXPECT_EQ(queue.Pop(1, 0.0f), nullptr);
    EXPECT_EQ(other.Pop(1, 0.0f), nullptr);
}

TEST(SemaphoreQueue, PushAtBackAndPopFromFront) {
    KZSEMAPHOREQUEUE queue;
    Item a(1), b(2);
    queue.Push(&a, 0);
    queue.Push(&b, 1);
    EXPECT_EQ(ValueOf(queue.Pop(1, 0.0f)), 2);
    EXPECT_EQ(ValueOf(queue.Pop(1, 0.0f)), 1);
}

TEST(SemaphoreQueue, TimeoutsConvertOnceToMicroseconds) {
    struct Case {
        float seconds;
        uint64_t microseconds;
    };
    const Case cases[] = {
        {0.0f, 0},
        {-1.0f, 0},
        {std::nanf(""), 0},
        {1.5f, 1500000},
        {4294.0f, 4294000000u},
        {4295.0f, KZ_WAIT_FOREVER},  // at least 2^32 microseconds
        {1e38f, KZ_WAIT_FOREVER},
        {kForever, KZ_WAIT_FOREVER},
    };
    for (const Case& c : cases) EXPECT_EQ(KZSemaphoreQueue_TimeoutMicroseconds(c.seconds), c.microseconds) << c.seconds;
}

TEST(SemaphoreQueue, PopWithoutLimitWaitsForALaterPush) {
    KZSEMAPHOREQUEUE queue;
    Item a(7);
    KZSEMAPHOREQUEUE_ENTRY* popped = nullptr;
    std::thread consumer([&] { popped = queue.Pop(0, 1e38f); });
    queue.Push(&a, 1);
    consumer.join();
    EXPECT_EQ(ValueOf(popped), 7);
}

TEST(Stamps, CompareBySigned32BitDifferenceAcrossTheWrap) {
    const int32_t before_wrap = static_cast<int32_t>(0xFFFFFFFFu);
    const int32_t after_wrap = 0;
    EXPECT_TRUE(KZStamp_IsAfter(after_wrap, before_wrap));
    EXPECT_FALSE(KZStamp_IsAfter(before_wrap, after_wrap));
    EXPECT_TRUE(KZStamp_IsAtOrAfter(5, 5));
    EXPECT_FALSE(KZStamp_IsAfter(5, 5));
    EXPECT_EQ(KZStamp_Max(before_wrap, 1), 1);
    EXPECT_EQ(KZStamp_Max(INT32_MAX, INT32_MIN), INT32_MIN);
}

class Pool : public ::testing::Test {
protected:
    ScopedPool scoped;
    KZDISPLAYLIST_POOL& pool = scoped.pool;
};

TEST_F(Pool, StampsNearTheWrapArePendingUntilTheirListCompletes) {
    // As after 2^32 - 2 lists: every list carries a stamp already completed.
    const int32_t last = static_cast<int32_t>(0xFFFFFFFEu);
    pool.issued_stamp = last;
    pool.completed_stamp = last;
    for (KZDISPLAYLIST_POOL_ROW& row : pool.rows)
        for (int32_t i = 0; i < row.count; ++i) row.lists[i].stamp = last;
    KZDISPLAYLIST* first = KZDisplayListPool_Acquire(0, 0.0f);
    ASSERT_NE(first, nullptr);
    KZDisplayListPool_Submit(first, 0);
    KZDISPLAYLIST* second = KZDisplayListPool_Acquire(0, 0.0f);
    ASSERT_NE(second, nullptr);
    KZDisplayListPool_Submit(second, 0);
    EXPECT_EQ(first->stamp, static_cast<int32_t>(0xFFFFFFFFu));
    EXPECT_EQ(second->stamp, 0);
    EXPECT_EQ(pool.submitted_stamp.load(), 0);  // the wrapped stamp is the larger
    EXPECT_TRUE(KZDisplayListPool_IsFencePending(first->stamp));
    EXPECT_TRUE(KZDisplayListPool_IsFencePending(second->stamp));
    EXPECT_FALSE(KZDisplayListPool_IsFencePending(1));  // never issued
    EXPECT_FALSE(KZDisplayListPool_IsFencePending(static_cast<int32_t>(0xFFFFFFFEu)));  // completed

    FakeRenderThread render;
    EXPECT_TRUE(KZDisplayListPool_WaitForFence(second->stamp, kForever));
    EXPECT_EQ(pool.completed_stamp.load(), 0);
    EXPECT_FALSE(KZDisplayListPool_IsFencePending(first->stamp));
}

TEST_F(Pool, WaitForANeverIssuedStampReturnsAtOnce) {
    KZDISPLAYLIST* list = KZDisplayListPool_Acquire(0, 0.0f);
    ASSERT_NE(list, nullptr);
    KZDisplayListPool_Submit(list, 0);  // never executed: no render thread
    EXPECT_TRUE(KZDisplayListPool_IsFencePending(list->stamp));
    EXPECT_TRUE(KZDisplayListPool_WaitForFence(list->stamp + 100, 0.0f));
    EXPECT_FALSE(KZDisplayListPool_WaitForFence(list->stamp, 0.0f));
}

TEST_F(Pool, AcquireCountsFramesOnlyForFrameListsAndCopiesTheModeWords) {
    pool.mode_words[2] = 0x10000;
    KZDISPLAYLIST* frame = KZDisplayListPool_Acquire(0, 0.0f);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->state.load(), KZDISPLAYLIST_STATE_RECORDING);
    EXPECT_EQ(pool.current_list.load(), frame);
    EXPECT_EQ(frame->mode_words[0], -1);
    EXPECT_EQ(frame->mode_words[2], 0x10000);
    KZDisplayListPool_Submit(frame, 0);
    EXPECT_EQ(pool.current_list.load(), nullptr);
    KZDISPLAYLIST* aux = KZDisplayListPool_Acquire(1, 0.0f);
    ASSERT_NE(aux, nullptr);
    KZDisplayListPool_Submit(aux, 0);
    EXPECT_EQ(frame->frame_number, 1);
    EXPECT_EQ(aux->frame_number, 1);
    EXPECT_EQ(aux->stamp, frame->stamp + 1);
}

TEST_F(Pool, AcquireGivesUpWhenNoListIsFreeOrTheOldOneIsStillRunning) {
    std::vector<KZDISPLAYLIST*> taken;
    for (int i = 0; i < 2; ++i) {
        KZDISPLAYLIST* list = KZDisplayListPool_Acquire(1, 0.0f);
        ASSERT_NE(list, nullptr);
        KZDisplayListPool_Submit(list, 0);
        taken.push_back(list);
    }
    EXPECT_EQ(KZDisplayListPool_Acquire(1, 0.0f), nullptr);  // row empty

    // Put a list back without executing it: its stamp is still pending.
    pool.rows[1].free_queue.Push(taken[0], 1);
    EXPECT_EQ(KZDisplayListPool_Acquire(1, 0.0f), nullptr);
    EXPECT_TRUE(taken[0]->IsLinked());  // pushed back into the free queue
}

TEST_F(Pool, BeginAndEndWriteResetDeviceAndEnd) {
    KZDISPLAYLIST* list = KZDisplayListPool_Acquire(1, 0.0f);
    ASSERT_NE(list, nullptr);
    KZDisplayListPool_Submit(list, 0);
    const uint8_t expected[] = {4, 0, 6, 0, 4, 0, 7, 0};
    ASSERT_EQ(list->cursor - list->buffer_start, 8);
    EXPECT_EQ(0, std::memcmp(list->buffer_start, expected, sizeof expected));
}

void Count(void* counter) { ++*static_cast<int*>(counter); }

TEST_F(Pool, RunOnRenderThreadOutsideAFrameSubmitsACallInAnAuxiliaryList) {
    int calls = 0;
    const int32_t stamp = KZDisplayListPool_RunOnRenderThread(Count, &calls);
    EXPECT_EQ(pool.current_list.load(), nullptr);
    KZDISPLAYLIST* used = nullptr;
    for (int32_t i = 0; i < pool.rows[1].count; ++i)
        if (pool.rows[1].lists[i].stamp == stamp) used = &pool.rows[1].lists[i];
    ASSERT_NE(used, nullptr);
    const auto commands = ReadCommands(used);
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[1].opcode, KZDL_OP_CALL);
    EXPECT_EQ(commands[1].size, 24);
    EXPECT_EQ(KZDisplayList_Get<uint32_t>(commands[1].bytes, 4), 0x03E66F15u);
    EXPECT_TRUE(KZDisplayListPool_IsFencePending(stamp));

    FakeRenderThread render;
    EXPECT_TRUE(KZDisplayListPool_WaitForFence(stamp, kForever));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(KZDisplayListPool_IsFencePending(stamp));
}

TEST_F(Pool, RunOnRenderThreadWhileRecordingJoinsTheCurrentList) {
    int calls = 0;
    KZDISPLAYLIST* list = KZDisplayListPool_Acquire(0, 0.0f);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(KZDisplayListPool_RunOnRenderThread(Count, &calls), list->stamp);
    // The recording thread asking for its own list neither waits nor marks it done.
    EXPECT_TRUE(KZDisplayListPool_WaitForFence(list->stamp, kForever));
    EXPECT_TRUE(KZDisplayListPool_IsFencePending(list->stamp));
    KZDisplayListPool_Submit(list, 0);
    EXPECT_EQ(calls, 0);
    FakeRenderThread render;
    EXPECT_TRUE(KZDisplayListPool_WaitForFence(list->stamp, kForever));
    EXPECT_EQ(calls, 1);
}

void NoteThread(void* seen) { *static_cast<uint32_t*>(seen) = KZThread_GetCurrentId(); }

TEST_F(Pool, RunAndWaitRunsOnTheRenderThreadUnlessThatWouldWaitForever) {
    uint32_t seen = 0;
    // No render thread has taken a list yet: the call runs here.
    KZDisplayListPool_RunOnRenderThreadAndWait(NoteThread, &seen);
    EXPECT_EQ(seen, KZThread_GetCurrentId());

    FakeRenderThread render;
    int calls = 0;
    ASSERT_TRUE(KZDisplayListPool_WaitForFence(KZDisplayListPool_RunOnRenderThread(Count, &calls), kForever));
    ASSERT_NE(pool.render_thread.load(), 0u);
    KZDisplayListPool_RunOnRenderThreadAndWait(NoteThread, &seen);
    EXPECT_EQ(seen, pool.render_thread.load());
    EXPECT_NE(seen, KZThread_GetCurrentId());

    // A call in the list this thread records would run only after the wait.
    KZDISPLAYLIST* list = KZDisplayListPool_Acquire(0, 0.0f);
    ASSERT_NE(list, nullptr);
    KZDisplayListPool_RunOnRenderThreadAndWait(NoteThread, &seen);
    EXPECT_EQ(seen, KZThread_GetCurrentId());
    KZDisplayListPool_Submit(list, 0);
}

TEST_F(Pool, DeviceWorkRunsHereWhenTheDeviceCreatesOnAnyThread) {
    FakeRenderThread render;
    int calls = 0;
    ASSERT_TRUE(KZDisplayListPool_WaitForFence(KZDisplayListPool_RunOnRenderThread(Count, &calls), kForever));
    ASSERT_NE(pool.render_thread.load(), 0u);
    // No device, or one that is not OpenGL: nothing needs the render thread.
    uint32_t seen = 0;
    KZDisplayListPool_RunDeviceWork(NoteThread, &seen);
    EXPECT_EQ(seen, KZThread_GetCurrentId());
}

struct OrderLog {
    std::vector<int> entries;
};
void LogOne(void* log) { static_cast<OrderLog*>(log)->entries.push_back(1); }
void LogTwo(void* log) { static_cast<OrderLog*>(log)->entries.push_back(2); }

TEST_F(Pool, RenderThreadCallsRunInOrderAndDoNothingStopsTheThread) {
    OrderLog log;
    KZDisplayListPool_PostRenderThreadCall(LogOne, &log);
    KZDisplayListPool_PostRenderThreadCall(nullptr, nullptr);  // no function: skipped
    KZDisplayListPool_PostRenderThreadCall(LogTwo, &log);
    KZDisplayListPool_PostRenderThreadCall(DoNothing, nullptr);
    KZDisplayListPool_PostRenderThreadCall(LogOne, &log);  // after the stop
    EXPECT_EQ(KZDisplayListPool_TakeNext(), nullptr);
    EXPECT_EQ(log.entries, (std::vector<int>{1, 2}));
    EXPECT_EQ(pool.render_thread.load(), KZThread_GetCurrentId());
    KZDisplayListPool_PostRenderThreadCall(DoNothing, nullptr);
    EXPECT_EQ(KZDisplayListPool_TakeNext(), nullptr);  // runs what was left behind the first stop
    EXPECT_EQ(log.entries, (std::vector<int>{1, 2, 1}));
}

void TakeDeviceLock(void* pool) {
    auto* p = static_cast<KZDISPLAYLIST_POOL*>(pool);
    // Recursive per thread: the render thread holds it around the call.
    EXPECT_EQ(p->device_lock->owner_thread_id, static_cast<int32_t>(plat::CurrentThreadToken()));
}

TEST_F(Pool, RenderThreadCallsRunInsideTheDeviceLock) {
    KZCRITICALSECTION device_lock;
    KZCriticalSection_Init(&device_lock);
    pool.device_lock = &device_lock;
    KZDisplayListPool_PostRenderThreadCall(TakeDeviceLock, &pool);
    KZDisplayListPool_PostRenderThreadCall(DoNothing, nullptr);
    EXPECT_EQ(KZDisplayListPool_TakeNext(), nullptr);
    pool.device_lock = nullptr;
    KZCriticalSection_Delete(&device_lock);
}

TEST_F(Pool, RenderThreadTakesListsAndMayAskAboutTheOneItExecutes) {
    KZDISPLAYLIST* list = KZDisplayListPool_Acquire(0, 0.0f);
    ASSERT_NE(list, nullptr);
    KZDisplayListPool_Submit(list, 0);
    KZDISPLAYLIST* taken = KZDisplayListPool_TakeNext();
    ASSERT_EQ(taken, list);
    EXPECT_EQ(list->state.load(), KZDISPLAYLIST_STATE_EXECUTING);
    EXPECT_EQ(pool.executing_list.load(), list);
    EXPECT_TRUE(KZDisplayListPool_WaitUntilReusable(list, 0.0f));  // no waiting on itself
    list->MarkExecuted();
    KZDisplayListPool_Release(list);
    EXPECT_TRUE(list->IsLinked());
}

TEST_F(Pool, HeldListsStayOutOfTheFreeQueue) {
    KZDISPLAYLIST* list = KZDisplayListPool_Acquire(1, 0.0f);
    ASSERT_NE(list, nullptr);
    KZDisplayListPool_Submit(list, 1);
    ASSERT_EQ(KZDisplayListPool_TakeNext(), list);
    list->MarkExecuted();
    KZDisplayListPool_Release(list);
    EXPECT_FALSE(list->IsLinked());
    EXPECT_TRUE(list->WaitForCompletion(0.0f));
    EXPECT_EQ(list->state.load(), KZDISPLAYLIST_STATE_HELD_DONE);
}

TEST_F(Pool, SetCurrentMakesSubmitWaitForCompletion) {
    FakeRenderThread render;
    KZDISPLAYLIST* list = KZDisplayListPool_Acquire(1, kForever);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(KZDisplayList_TakeCurrent(), list);
    EXPECT_EQ(pool.current_list.load(), nullptr);
    EXPECT_EQ(KZDisplayList_TakeCurrent(), nullptr);
    KZDisplayList_SetCurrent(list);
    EXPECT_EQ(pool.current_list.load(), list);
    KZDisplayListPool_Submit(list, 0);
    // Submit returned only after the render thread finished the list.
    EXPECT_EQ(list->state.load(), KZDISPLAYLIST_STATE_IDLE);
    EXPECT_EQ(list->wait_on_submit, 0);
}

void MarkRan(void* flag) { *static_cast<int*>(flag) = 1; }

TEST_F(Pool, JobsRunAtSubmitAndSignalTheirEvent) {
    int ran = 0;
    KZDISPLAYLIST* list = KZDisplayListPool_Acquire(1, 0.0f);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->AddJob(MarkRan, &ran, 0), nullptr);
    KZDisplayListPool_Submit(list, 0);
    ASSERT_EQ(KZEvent_Wait(&list->jobs_done_event, kztest::kBoundedWaitMicroseconds), 1);
    EXPECT_EQ(ran, 1);
}

TEST(PoolOverflow, AListThatDidNotFitDropsItsJobsAndSignalsAtOnce) {
    ScopedPool scoped(1, 1, 256);
    int ran = 0;
    KZDISPLAYLIST* list = KZDisplayListPool_Acquire(1, 0.0f);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->AddJob(MarkRan, &ran, 0), nullptr);
    for (int i = 0; i < 10; ++i) list->AddCall(MarkRan, &ran, 0);  // does not fit
    EXPECT_TRUE(list->HasOverflowed());
    EXPECT_LE(list->cursor, list->top);  // nothing was written past the free space
    KZDisplayListPool_Submit(list, 0);
    EXPECT_EQ(KZEvent_Wait(&list->jobs_done_event, 0), 1);
    EXPECT_EQ(ran, 0);
}

}  // namespace
