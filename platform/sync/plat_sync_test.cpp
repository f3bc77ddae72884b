#include "platform/sync/plat_sync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

TEST(PlatRecursiveMutex, HeldThreeTimesThenRefusedToAnotherThread) {
    plat::RecursiveMutex mutex;
    mutex.Lock();
    EXPECT_TRUE(mutex.TryLock());
    EXPECT_TRUE(mutex.TryLock());
    bool other_got_it = true;
    std::thread other([&] { other_got_it = mutex.TryLock(); });
    other.join();
    EXPECT_FALSE(other_got_it);
    mutex.Unlock();
    mutex.Unlock();
    mutex.Unlock();
    std::thread after([&] {
        other_got_it = mutex.TryLock();
        if (other_got_it) mutex.Unlock();
    });
    after.join();
    EXPECT_TRUE(other_got_it);
}

// Threads take the lock (twice over) far more often than it can be free for
// all of them, so waiters spin and sleep; a plain counter guarded by it must end
// exact and the holder's depth must never leak into another thread's hold.
TEST(PlatRecursiveMutex, ContendedHoldsExcludeEachOther) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 20000;
    plat::RecursiveMutex mutex;
    uint64_t counter = 0;
    int inside = 0;
    bool overlapped = false;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int round = 0; round < kRounds; ++round) {
                mutex.Lock();
                if (++inside != 1) overlapped = true;
                if (round % 3 == 0) {
                    EXPECT_TRUE(mutex.TryLock());
                    ++counter;
                    mutex.Unlock();
                } else {
                    mutex.Lock();
                    ++counter;
                    mutex.Unlock();
                }
                --inside;
                mutex.Unlock();
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(counter, uint64_t{kThreads} * kRounds);
    EXPECT_FALSE(overlapped);
    EXPECT_TRUE(mutex.TryLock()) << "the last release left the lock free";
    mutex.Unlock();
}

TEST(PlatThreadId, DiffersBetweenThreads) {
    uint32_t mine = plat::CurrentThreadId();
    uint32_t theirs = 0;
    std::thread other([&] { theirs = plat::CurrentThreadId(); });
    other.join();
    EXPECT_NE(mine, theirs);
    EXPECT_EQ(mine, plat::CurrentThreadId());
}

}  // namespace

namespace {

using Clock = std::chrono::steady_clock;

// Polls (without sleeping) until the event has the given number of parked
// waiters; false after five seconds so that a fault fails instead of hanging.
template <class Ready>
bool PollUntil(Ready ready) {
    auto give_up = Clock::now() + std::chrono::seconds(5);
    while (!ready()) {
        if (Clock::now() > give_up) return false;
        std::this_thread::yield();
    }
    return true;
}

bool WaitForWaiters(plat::Event& event, uint32_t count) {
    return PollUntil([&] { return event.WaiterCount() == count; });
}

constexpr uint64_t kBounded = 5000;  // ms: long enough never to matter, short enough to fail

TEST(PlatEvent, PulseOnManualEventReleasesEveryWaiterAndLeavesItUnsignalled) {
    plat::Event event(false);
    std::atomic<int> released{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i) waiters.emplace_back([&] { released += event.Wait(kBounded) ? 1 : 0; });
    ASSERT_TRUE(WaitForWaiters(event, 3));
    event.Pulse();
    for (auto& t : waiters) t.join();
    EXPECT_EQ(released.load(), 3);
    EXPECT_FALSE(event.Wait(0));
}

TEST(PlatEvent, SetOnAutoEventReleasesExactlyOneWaiter) {
    plat::Event event(true);
    std::atomic<int> released{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 2; ++i) waiters.emplace_back([&] { released += event.Wait(kBounded) ? 1 : 0; });
    ASSERT_TRUE(WaitForWaiters(event, 2));
    event.Set();
    ASSERT_TRUE(PollUntil([&] { return released.load() == 1; }));
    EXPECT_EQ(event.WaiterCount(), 1u);
    EXPECT_FALSE(event.Wait(0)) << "the released waiter consumed the signal";
    event.Set();
    for (auto& t : waiters) t.join();
    EXPECT_EQ(released.load(), 2);
}

TEST(PlatEvent, PulseOnAutoEventReleasesOneOfTwoWaiters) {
    plat::Event event(true);
    std::atomic<int> released{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 2; ++i) waiters.emplace_back([&] { released += event.Wait(kBounded) ? 1 : 0; });
    ASSERT_TRUE(WaitForWaiters(event, 2));
    event.Pulse();
    ASSERT_TRUE(PollUntil([&] { return released.load() == 1; }));
    EXPECT_EQ(event.WaiterCount(), 1u);
    event.Pulse();
    for (auto& t : waiters) t.join();
    EXPECT_EQ(released.load(), 2);
    EXPECT_FALSE(event.Wait(0));
}

TEST(PlatEvent, PulseWithoutWaitersIsLost) {
    for (bool auto_reset : {false, true}) {
        plat::Event event(auto_reset);
        event.Pulse();
        EXPECT_FALSE(event.Wait(0)) << auto_reset;
    }
}

TEST(PlatEvent, ZeroTimeWaitConsumesAnAutoEventButNotAManualOne) {
    plat::Event automatic(true), manual(false);
    automatic.Set();
    manual.Set();
    EXPECT_TRUE(automatic.Wait(0));
    EXPECT_FALSE(automatic.Wait(0));
    EXPECT_TRUE(manual.Wait(0));
    EXPECT_TRUE(manual.Wait(0));
    manual.Reset();
    EXPECT_FALSE(manual.Wait(0));
}

TEST(PlatEvent, SetThenResetStillReleasesTheWaitersPresentAtTheSet) {
    plat::Event event(false);
    bool released = false;
    std::thread waiter([&] { released = event.Wait(kBounded); });
    ASSERT_TRUE(WaitForWaiters(event, 1));
    event.Set();
    event.Reset();
    waiter.join();
    EXPECT_TRUE(released);
}

TEST(PlatEvent, TimedWaitOnAnUnsignalledEventTimesOutAfterTheLimit) {
    plat::Event event(false);
    auto start = Clock::now();
    EXPECT_FALSE(event.Wait(20));
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(20));
}

TEST(PlatSemaphore, CountsReleasesNotYetTaken) {
    plat::Semaphore semaphore(0);
    semaphore.Release(2);
    EXPECT_TRUE(semaphore.Wait(0));
    EXPECT_TRUE(semaphore.Wait(0));
    EXPECT_FALSE(semaphore.Wait(0));
    bool taken = false;
    std::thread waiter([&] { taken = semaphore.Wait(kBounded); });
    semaphore.Release(1);
    waiter.join();
    EXPECT_TRUE(taken);
}

TEST(PlatThread, GivesTheExitCodeAndItsIdBeforeItRuns) {
    struct Shared {
        uint32_t seen_id = 0;
        bool was_current = false;
        plat::Thread* thread = nullptr;
        plat::Event go{false};
    } shared;
    plat::Thread thread;
    shared.thread = &thread;
    ASSERT_TRUE(thread.Start(
        [](void* raw) {
            auto* s = static_cast<Shared*>(raw);
            s->go.Wait(plat::kWaitForever);
            s->seen_id = plat::CurrentThreadId();
            s->was_current = s->thread->IsCurrent();
            return 42;
        },
        &shared, 0x10000));
    uint32_t id_at_start = thread.Id();
    EXPECT_NE(id_at_start, 0u);
    EXPECT_FALSE(thread.IsCurrent());
    shared.go.Set();
    int code = 0;
    ASSERT_TRUE(thread.Join(&code));
    EXPECT_EQ(code, 42);
    EXPECT_EQ(shared.seen_id, id_at_start);
    EXPECT_TRUE(shared.was_current);
    code = 0;
    EXPECT_TRUE(thread.Join(&code)) << "a second join answers at once";
    EXPECT_EQ(code, 42);
}

TEST(PlatThread, NameIsCutToFifteenCharacters) {
    char name[32] = {};
    plat::Thread thread;
    ASSERT_TRUE(thread.Start(
        [](void* raw) {
            plat::SetCurrentThreadName("KZResourceHandlerAsyncThread");
            plat::GetCurrentThreadName(static_cast<char*>(raw), 32);
            return 0;
        },
        name, 0));
    thread.Join(nullptr);
    EXPECT_STREQ(name, "KZResourceHandl");
}

TEST(PlatTls, ValuesArePerThreadAndTheDestructorRunsAtThreadExit) {
    static std::atomic<int> destroyed{0};
    plat::TlsSlot slot([](void* value) { destroyed += *static_cast<int*>(value); });
    ASSERT_TRUE(slot.IsValid());
    int mine = 1, theirs = 7;
    slot.Set(&mine);
    std::thread other([&] {
        EXPECT_EQ(slot.Get(), nullptr);
        slot.Set(&theirs);
    });
    other.join();
    EXPECT_EQ(destroyed.load(), 7);
    EXPECT_EQ(slot.Get(), &mine);
    slot.Set(nullptr);
}

TEST(PlatAffinity, HoldsTheCallingProcessor) {
    uint64_t mask = plat::ProcessAffinityMask();
    EXPECT_NE(mask, 0u);
    EXPECT_EQ(mask & ~plat::SystemAffinityMask(), 0u) << "the process's processors are the system's";
    int cpu = sched_getcpu();
    if (cpu >= 0 && cpu < 64) {
        EXPECT_NE(mask & (uint64_t{1} << cpu), 0u);
    }
}

}  // namespace

namespace {

TEST(PlatPriority, LoweringMapsOntoTheThreadsNiceValue) {
    errno = 0;
    const int base = getpriority(PRIO_PROCESS, 0);
    int seen = 0;
    std::thread other([&] {
        plat::SetCurrentThreadPriority(-2);  // lowest: the process's nice + 4 (lowering needs no privilege)
        seen = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    });
    other.join();
    EXPECT_EQ(seen, base + 4 > 19 ? 19 : base + 4);
    EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())), base) << "only the calling thread changes";
}

}  // namespace
