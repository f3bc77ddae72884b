#include "kzlibrary/thread/kzasyncthread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <mutex>
#include <string>
#include <vector>

#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/thread/kzthread_test_helpers.h"

namespace {

using Log = kztest::SharedLog;
using Event = kztest::BoundedEvent;

class Request : public KZASYNCTHREAD_REQUEST {
public:
    Request(Log* log, std::string name) : log_(log), name_(std::move(name)) {}
    void Execute() override {
        log_->Add("exec " + name_);
        if (on_execute) on_execute(this);
    }
    void OnComplete() override {
        log_->Add("done " + name_);
        if (on_complete) on_complete(this);
    }
    std::function<void(Request*)> on_execute, on_complete;

private:
    Log* log_;
    std::string name_;
};

// Keeps the worker busy until released, so that later requests queue up.
struct Blocker {
    explicit Blocker(Log* log) : request(log, "blocker") {
        request.on_execute = [this](Request*) {
            running.Set();
            release.Wait();
        };
    }
    void Occupy(KZASYNCTHREAD* thread) {
        thread->QueueRequest(&request, 1, KZASYNCTHREAD::QUEUE_LOW);
        ASSERT_TRUE(running.Wait());
    }
    Request request;
    Event running, release;
};

class KzAsyncThread : public ::testing::Test {
protected:
    KZASYNCTHREAD thread{"TestAsync", 0, 0x20000, 1};
    Log log;
};

TEST_F(KzAsyncThread, HighBeforeLowFrontBeforeBackAndCompletionsInStartOrder) {
    Blocker blocker(&log);
    blocker.Occupy(&thread);
    Request a(&log, "A"), b(&log, "B"), c(&log, "C");
    thread.QueueRequest(&a, 1, KZASYNCTHREAD::QUEUE_LOW);
    thread.QueueRequest(&b, 0, KZASYNCTHREAD::QUEUE_LOW);
    thread.QueueRequest(&c, 1, KZASYNCTHREAD::QUEUE_HIGH);
    EXPECT_EQ(b.at_back, 0);
    EXPECT_EQ(c.queue_index, 0);
    blocker.release.Set();
    thread.Flush();
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"exec blocker", "exec C", "exec B", "exec A", "done blocker",
                                                    "done C", "done B", "done A"}));
    EXPECT_EQ(a.state, KZASYNCTHREAD_REQUEST::IDLE);
    EXPECT_EQ(a.result, KZRESULT_SUCCESS);
    EXPECT_FALSE(thread.IsBusy());
}

TEST_F(KzAsyncThread, IdsCountUpInQueueingOrderIncludingRequeuesAndWrapBeforeMinusOne) {
    Request r(&log, "R"), b(&log, "B"), e(&log, "E");
    std::vector<int64_t> r_ids;
    r.on_complete = [&](Request* self) {
        r_ids.push_back(self->id);
        if (r_ids.size() == 1) thread.QueueRequest(self, 1, KZASYNCTHREAD::QUEUE_LOW);
    };
    EXPECT_EQ(thread.QueueRequest(&r, 1, KZASYNCTHREAD::QUEUE_LOW), 0);
    EXPECT_EQ(thread.QueueRequest(&b, 1, KZASYNCTHREAD::QUEUE_LOW), 1);
    thread.Flush();  // its barrier takes id 2; R queues again from OnComplete as 3
    thread.Flush();  // barrier 4
    EXPECT_EQ(r_ids, (std::vector<int64_t>{0, 3}));

    // A request queueing itself from Execute is not completed that time.
    Event second_run;
    int runs = 0;
    e.on_execute = [&](Request* self) {
        if (++runs == 1) thread.QueueRequest(self, 1, KZASYNCTHREAD::QUEUE_LOW);
        else second_run.Set();
    };
    EXPECT_EQ(thread.QueueRequest(&e, 1, KZASYNCTHREAD::QUEUE_LOW), 5);
    ASSERT_TRUE(second_run.Wait());
    EXPECT_EQ(e.id, 6);
    thread.Flush();  // barrier 7
    EXPECT_EQ(runs, 2);
    std::vector<std::string> entries = log.Take();
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "done E"), 1);

    // Held queued behind a busy worker so that re-queueing is refused.
    Blocker blocker(&log);
    blocker.Occupy(&thread);
    {
        KZSCOPEDLOCK hold(&thread.lock);
        thread.next_id = -2;
    }
    EXPECT_EQ(thread.QueueRequest(&b, 1, KZASYNCTHREAD::QUEUE_LOW), -2);
    EXPECT_EQ(thread.QueueRequest(&b, 1, KZASYNCTHREAD::QUEUE_LOW), -1) << "already queued";
    EXPECT_EQ(thread.QueueRequest(&e, 1, KZASYNCTHREAD::QUEUE_LOW), 0) << "the count restarts instead of giving -1";
    blocker.release.Set();
    thread.Flush();
}

TEST_F(KzAsyncThread, CancellingAQueuedRequestRemovesItOnceAndMarksItCancelled) {
    Blocker blocker(&log);
    blocker.Occupy(&thread);
    Request q(&log, "Q");
    thread.QueueRequest(&q, 1, KZASYNCTHREAD::QUEUE_LOW);
    EXPECT_EQ(thread.FindRequest(q.id), &q);
    EXPECT_EQ(thread.CancelRequest(&q, 0), 1);
    EXPECT_EQ(q.result, KZRESULT_REQUEST_CANCELLED);
    EXPECT_EQ(q.result, 0x070168CBu);
    EXPECT_EQ(q.state, KZASYNCTHREAD_REQUEST::IDLE);
    EXPECT_EQ(thread.FindRequest(q.id), nullptr);
    EXPECT_EQ(thread.CancelRequest(&q, 0), 0);
    EXPECT_EQ(thread.CancelRequest(nullptr, 0), 0);
    blocker.release.Set();
    thread.Flush();
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"exec blocker", "done blocker"}));
}

TEST_F(KzAsyncThread, ACancelledRequestKeepsAFailureItAlreadyHad) {
    Blocker blocker(&log);
    blocker.Occupy(&thread);
    Request q(&log, "Q");
    thread.QueueRequest(&q, 1, KZASYNCTHREAD::QUEUE_LOW);
    q.result = KZRESULT_NOT_FOUND;
    EXPECT_EQ(thread.CancelRequest(&q, 0), 1);
    EXPECT_EQ(q.result, KZRESULT_NOT_FOUND);
    blocker.release.Set();
    thread.Flush();
}

TEST_F(KzAsyncThread, CancellingARunningRequestWithoutWaitingAnswersZeroAndItCompletes) {
    Blocker blocker(&log);
    blocker.Occupy(&thread);
    EXPECT_EQ(thread.CancelRequest(&blocker.request, 0), 0);
    EXPECT_EQ(blocker.request.state, KZASYNCTHREAD_REQUEST::RUNNING);
    blocker.release.Set();
    thread.Flush();
    EXPECT_EQ(blocker.request.result, KZRESULT_SUCCESS);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"exec blocker", "done blocker"}));
}

TEST_F(KzAsyncThread, CancellingARunningRequestWithWaitingRemovesItAfterItRan) {
    Blocker blocker(&log);
    blocker.Occupy(&thread);
    std::atomic<int> cancel_result{-1};
    // The cancel waits on this thread while another releases the request.
    std::thread releaser([&] { blocker.release.Set(); });
    cancel_result = thread.CancelRequest(&blocker.request, 1);
    releaser.join();
    EXPECT_EQ(cancel_result.load(), 1);
    EXPECT_EQ(blocker.request.result, KZRESULT_REQUEST_CANCELLED);
    thread.Flush();
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"exec blocker"}));
}

// Counts deletions of heap requests.
std::atomic<int> g_deleted{0};
class HeapRequest : public Request {
public:
    using Request::Request;
    ~HeapRequest() override { ++g_deleted; }
};

TEST_F(KzAsyncThread, DeleteWhenFinishedRequestsAreDeletedUnlessOnCompleteQueuesThemAgain) {
    g_deleted = 0;
    auto* once = KZ_NEW(HeapRequest)(&log, "once");
    once->delete_when_finished = 1;
    auto* twice = KZ_NEW(HeapRequest)(&log, "twice");
    twice->delete_when_finished = 1;
    int completions = 0;
    std::vector<int> deleted_at_completion;
    twice->on_complete = [&](Request* self) {
        deleted_at_completion.push_back(g_deleted.load());
        if (++completions == 1) thread.QueueRequest(self, 1, KZASYNCTHREAD::QUEUE_LOW);
    };
    thread.QueueRequest(once, 1, KZASYNCTHREAD::QUEUE_LOW);
    thread.QueueRequest(twice, 1, KZASYNCTHREAD::QUEUE_LOW);
    thread.Flush();
    thread.Flush();
    // "once" went right after its delivery; "twice" survived its first one.
    EXPECT_EQ(deleted_at_completion, (std::vector<int>{1, 1}));
    EXPECT_EQ(g_deleted.load(), 2);

    // Cancelling deletes too.
    Blocker blocker(&log);
    blocker.Occupy(&thread);
    auto* cancelled = KZ_NEW(HeapRequest)(&log, "cancelled");
    cancelled->delete_when_finished = 1;
    thread.QueueRequest(cancelled, 1, KZASYNCTHREAD::QUEUE_LOW);
    EXPECT_EQ(thread.CancelRequest(cancelled, 0), 1);
    EXPECT_EQ(g_deleted.load(), 3);
    blocker.release.Set();
    thread.Flush();
}

TEST_F(KzAsyncThread, WaitingForADeleteWhenFinishedRequestSurvivesItsDeletion) {
    g_deleted = 0;
    auto* request = KZ_NEW(HeapRequest)(&log, "R");
    request->delete_when_finished = 1;
    thread.QueueRequest(request, 1, KZASYNCTHREAD::QUEUE_LOW);
    EXPECT_EQ(thread.WaitForRequest(request), 1);
    EXPECT_EQ(g_deleted.load(), 1);
}

// A request that keeps running after Execute and completes when told to.
struct SlotKeeper : Request {
    SlotKeeper(Log* log, std::string name, Event* started) : Request(log, std::move(name)) {
        keeps_slot = 1;
        on_execute = [started](Request*) {
            if (started) started->Set();
        };
    }
};

TEST_F(KzAsyncThread, ASlotKeeperThatHasNotCompletedHoldsBackLaterDeliveries) {
    Event keeper_started, later_ran;
    SlotKeeper keeper(&log, "S", &keeper_started);
    Request later(&log, "P"), marker(&log, "X");
    marker.on_execute = [&](Request*) { later_ran.Set(); };
    thread.QueueRequest(&keeper, 1, KZASYNCTHREAD::QUEUE_LOW);
    thread.QueueRequest(&later, 1, KZASYNCTHREAD::QUEUE_LOW);
    thread.QueueRequest(&marker, 1, KZASYNCTHREAD::QUEUE_LOW);
    ASSERT_TRUE(later_ran.Wait());  // P has run and finished before X started
    ASSERT_NE(keeper.slot, nullptr);
    thread.Update();
    EXPECT_EQ(later.state, KZASYNCTHREAD_REQUEST::DONE) << "held back behind the running slot-keeper";
    EXPECT_EQ(keeper.state, KZASYNCTHREAD_REQUEST::RUNNING);
    keeper.Complete();
    keeper.Complete();  // a second completion changes nothing
    thread.Flush();
    EXPECT_EQ(log.Take(),
              (std::vector<std::string>{"exec S", "exec P", "exec X", "done S", "done P", "done X"}));
    EXPECT_EQ(keeper.slot, nullptr);
}

TEST_F(KzAsyncThread, SixteenSlotKeepersInFlightHoldBackASeventeenthRequestOfAnyKind) {
    std::vector<std::unique_ptr<SlotKeeper>> keepers;
    std::vector<std::unique_ptr<Event>> started;
    for (int i = 0; i < KZASYNCTHREAD::SLOT_COUNT; ++i) {
        started.push_back(std::make_unique<Event>());
        std::string name = "S";
        name += std::to_string(i);  // (GCC 12 warns falsely about "S" + to_string at -O2)
        keepers.push_back(std::make_unique<SlotKeeper>(&log, name, started.back().get()));
        thread.QueueRequest(keepers.back().get(), 1, KZASYNCTHREAD::QUEUE_LOW);
    }
    for (auto& e : started) ASSERT_TRUE(e->Wait());
    Request plain(&log, "plain");
    Event plain_ran;
    plain.on_execute = [&](Request*) { plain_ran.Set(); };
    thread.QueueRequest(&plain, 1, KZASYNCTHREAD::QUEUE_HIGH);
    EXPECT_EQ(thread.free_slots, nullptr);
    EXPECT_EQ(plain.state, KZASYNCTHREAD_REQUEST::QUEUED);
    log.Add("release S3");
    keepers[3]->Complete();  // from this (non-worker) thread: wakes the worker
    ASSERT_TRUE(plain_ran.Wait());
    for (auto& k : keepers) k->Complete();
    thread.Flush();
    std::vector<std::string> entries = log.Take();
    auto released = std::find(entries.begin(), entries.end(), "release S3");
    auto ran = std::find(entries.begin(), entries.end(), "exec plain");
    ASSERT_NE(ran, entries.end());
    EXPECT_LT(released, ran) << "the seventeenth ran before a slot was returned";
}

TEST_F(KzAsyncThread, TheThrottleHoldsTheWorkerBackWhileTooManyRequestsRun) {
    thread.SetThrottle([](void*) -> int32_t { return 0; }, nullptr);  // counts as 1
    Event started1, started2, plain_ran;
    SlotKeeper first(&log, "S1", &started1), second(&log, "S2", &started2);
    Request plain(&log, "plain");
    plain.on_execute = [&](Request*) { plain_ran.Set(); };
    thread.QueueRequest(&first, 1, KZASYNCTHREAD::QUEUE_LOW);
    ASSERT_TRUE(started1.Wait());
    thread.QueueRequest(&second, 1, KZASYNCTHREAD::QUEUE_LOW);  // one running: not more than 1
    ASSERT_TRUE(started2.Wait());
    thread.QueueRequest(&plain, 1, KZASYNCTHREAD::QUEUE_LOW);  // two running: held back
    EXPECT_EQ(plain.state, KZASYNCTHREAD_REQUEST::QUEUED);
    log.Add("complete S1");
    first.Complete();
    ASSERT_TRUE(plain_ran.Wait());
    second.Complete();
    thread.Flush();
    std::vector<std::string> entries = log.Take();
    EXPECT_LT(std::find(entries.begin(), entries.end(), "complete S1"),
              std::find(entries.begin(), entries.end(), "exec plain"));
    EXPECT_GT(thread.GetBusyTime(), 0u);
}

TEST_F(KzAsyncThread, FlushOnAnIdleThreadReturnsAfterOneDelivery) {
    EXPECT_FALSE(thread.IsBusy());
    thread.Flush();
    EXPECT_FALSE(thread.IsBusy());
    EXPECT_EQ(thread.next_id, 1) << "one barrier request went through";
    EXPECT_TRUE(log.Take().empty());
}

TEST_F(KzAsyncThread, DeliveryRunsInTheUpdatePass) {
    Event ran;
    Request r(&log, "R");
    r.on_execute = [&](Request*) { ran.Set(); };
    thread.QueueRequest(&r, 1, KZASYNCTHREAD::QUEUE_LOW);
    ASSERT_TRUE(ran.Wait());
    // The worker completes it right after Execute; run passes until delivered.
    KZLIBRARY::RECORD record = {};
    const int64_t id = r.id;
    for (int i = 0; i < 1000000 && thread.FindRequest(id); ++i) {
        KZLibrary_RunUpdateFunctions(&record);
        KZThread_Yield();
    }
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"exec R", "done R"}));
}

TEST_F(KzAsyncThread, RefusesBadQueueingAndStopsAcceptingAfterShutdown) {
    Request r(&log, "R");
    EXPECT_EQ(thread.QueueRequest(nullptr, 1, 0), -1);
    EXPECT_EQ(thread.QueueRequest(&r, 1, 2), -1);
    EXPECT_EQ(thread.QueueRequest(&r, 1, -1), -1);
    EXPECT_EQ(r.state, KZASYNCTHREAD_REQUEST::IDLE);
    KZASYNCTHREAD other("Other", 0, 0, 1);
    Blocker blocker(&log);
    blocker.Occupy(&other);
    Request queued_elsewhere(&log, "E");
    other.QueueRequest(&queued_elsewhere, 1, KZASYNCTHREAD::QUEUE_LOW);
    EXPECT_EQ(thread.QueueRequest(&queued_elsewhere, 1, KZASYNCTHREAD::QUEUE_LOW), -1);
    EXPECT_EQ(thread.CancelRequest(&queued_elsewhere, 0), 0) << "not this thread's request";
    blocker.release.Set();
    other.Flush();

    EXPECT_EQ(thread.Shutdown(), 1);
    EXPECT_EQ(thread.Shutdown(), 0);
    EXPECT_EQ(thread.QueueRequest(&r, 1, 0), -1);
    EXPECT_EQ(thread.FindRequest(0), nullptr);
    EXPECT_EQ(thread.Start("Again", 0, 0, 1), 1);
    EXPECT_EQ(thread.Start("Again", 0, 0, 1), 1) << "already started";
    // Ids go on from before: the shutdown's flush took 0.
    EXPECT_EQ(thread.QueueRequest(&r, 1, 0), 1);
    thread.Flush();
}

// Signals an event when deleted.
class SignallingRequest : public Request {
public:
    SignallingRequest(Log* log, Event* deleted) : Request(log, "Q"), deleted_(deleted) {}
    ~SignallingRequest() override { deleted_->Set(); }

private:
    Event* deleted_;
};

TEST_F(KzAsyncThread, ShutdownCancelsWhatIsStillQueued) {
    Blocker blocker(&log);
    blocker.Occupy(&thread);
    Event deleted;
    auto* queued = KZ_NEW(SignallingRequest)(&log, &deleted);
    queued->delete_when_finished = 1;
    thread.QueueRequest(queued, 1, KZASYNCTHREAD::QUEUE_LOW);
    // The shutdown cancels (and so deletes) the queued request first, then
    // waits for the blocker through its flush.
    std::thread releaser([&] {
        if (deleted.Wait()) log.Add("cancelled");
        blocker.release.Set();
    });
    EXPECT_EQ(thread.Shutdown(), 1);
    releaser.join();
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"exec blocker", "cancelled", "done blocker"}));
}

TEST(KzAsyncThreadStart, AWorkerThatCannotBeMadeLeavesTheThreadStopped) {
    // A stack reservation larger than the address space cannot be made.
    KZASYNCTHREAD thread("TooBig", 0, uint64_t{1} << 47, 1);
    EXPECT_EQ(thread.started, 0);
    EXPECT_EQ(thread.worker.handle, KZ_INVALID_HANDLE);
    EXPECT_EQ(thread.worker.joined, 1);
    Log log;
    Request r(&log, "R");
    EXPECT_EQ(thread.QueueRequest(&r, 1, KZASYNCTHREAD::QUEUE_LOW), -1);
    thread.Flush();  // returns: nothing could be queued
    EXPECT_EQ(thread.Shutdown(), 0);
}

TEST(KzAsyncThreadGlobal, IsBuiltOnceWithItsName) {
    KZASYNCTHREAD* global = KZAsyncThread_GetGlobal();
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(KZAsyncThread_GetGlobal(), global);
    EXPECT_STREQ(global->worker.name, "KZGlobalAsyncThread");
    EXPECT_EQ(global->worker.priority, KZTHREAD_PRIORITY_BELOW_NORMAL);
    EXPECT_EQ(global->worker.affinity_mask, ~uint64_t{0});
    global->Flush();
}

}  // namespace
