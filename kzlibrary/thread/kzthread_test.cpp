#include "kzlibrary/thread/kzthread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>

#include "kzlibrary/system/kzmain_services.h"
#include "kzlibrary/thread/kzticks.h"
#include "platform/sync/plat_sync.h"

namespace {

constexpr uint64_t kBoundedMicroseconds = 5000000;  // fails a broken test instead of hanging it

class LambdaThread : public KZTHREAD {
public:
    explicit LambdaThread(std::function<int(LambdaThread*)> body) : body_(std::move(body)) {}
    ~LambdaThread() override { Close(); }
    int Run(int32_t, void*) override { return body_(this); }

private:
    std::function<int(LambdaThread*)> body_;
};

struct ScopedEvent {
    explicit ScopedEvent(int auto_reset) { KZEvent_Create(&event, auto_reset); }
    ~ScopedEvent() { KZEvent_Close(&event); }
    KZEVENT event;
};

TEST(KzThread, ANeverStartedThreadHoldsNothing) {
    LambdaThread thread([](LambdaThread*) { return 0; });
    EXPECT_EQ(thread.handle, KZ_INVALID_HANDLE);
    EXPECT_EQ(thread.thread_id, KZTHREAD_NO_ID);
    EXPECT_EQ(thread.done, 0);
    EXPECT_EQ(thread.joined, 1);
    EXPECT_EQ(thread.Join(nullptr), 0);
    EXPECT_EQ(thread.Close(), 1);
    EXPECT_TRUE(thread.IsKindOf(KZStringCrcConst("KZTHREAD")));
}

TEST(KzThread, RunsWithItsArgumentsNameAndDefaultAffinityAndGivesItsExitCode) {
    int32_t seen_argument = 0;
    void* seen_user = nullptr;
    uint32_t seen_id = 0;
    char seen_name[32] = {};
    struct Body : KZTHREAD {
        int32_t* argument;
        void** user;
        uint32_t* id;
        char* name;
        ~Body() override { Close(); }
        int Run(int32_t a, void* u) override {
            *argument = a;
            *user = u;
            *id = KZThread_GetCurrentId();
            plat::GetCurrentThreadName(name, 32);
            return 77;
        }
    } thread;
    thread.argument = 0;
    thread.Body::argument = &seen_argument;
    thread.user = &seen_user;
    thread.id = &seen_id;
    thread.name = seen_name;
    int32_t threads_before = KZThread_GetLiveCount();
    int user_value = 0;
    ASSERT_EQ(KZThread_Start(&thread, "KZGlobalAsyncThread", 5, &user_value, KZTHREAD_PRIORITY_BELOW_NORMAL,
                             0x20000, 0, 0),
              1);
    EXPECT_EQ(KZThread_GetLiveCount(), threads_before + 1);
    EXPECT_EQ(thread.affinity_mask, Main_GetDefaultThreadAffinity());
    int code = 0;
    EXPECT_EQ(thread.Join(&code), 1);
    EXPECT_EQ(code, 77);
    EXPECT_EQ(thread.done, 1);
    EXPECT_EQ(thread.joined, 1);
    EXPECT_NE(thread.handle, KZ_INVALID_HANDLE) << "a joined thread keeps its handle until closed";
    EXPECT_EQ(seen_argument, 5);
    EXPECT_EQ(seen_user, &user_value);
    EXPECT_EQ(seen_id, thread.thread_id);
    EXPECT_STREQ(seen_name, "KZGlobalAsyncTh");
    // Closing an ended, joined thread only releases it.
    EXPECT_EQ(thread.Close(), 1);
    EXPECT_EQ(thread.handle, KZ_INVALID_HANDLE);
    EXPECT_EQ(KZThread_GetLiveCount(), threads_before);
}

TEST(KzThread, JoinFromInsideRunAnswersAtOnce) {
    int inner = -1;
    LambdaThread thread([&](LambdaThread* self) {
        inner = self->Join(nullptr);
        return 3;
    });
    ASSERT_EQ(KZThread_Start(&thread, "joiner", 0, nullptr, 0, 0, 1, 0), 1);
    int code = 0;
    EXPECT_EQ(thread.Join(&code), 1);
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(code, 3);
}

TEST(KzThread, StartingAgainWaitsForThePreviousThread) {
    ScopedEvent release(0);
    std::atomic<int> finished{0};
    int second_saw_finished = -1;
    int run = 0;
    LambdaThread thread([&](LambdaThread*) {
        if (run++ == 0) {
            KZEvent_Wait(&release.event, kBoundedMicroseconds);
            finished = 1;
        } else {
            second_saw_finished = finished.load();
        }
        return 0;
    });
    ASSERT_EQ(KZThread_Start(&thread, "first", 0, nullptr, 0, 0, 1, 0), 1);
    // A helper releases the first thread only after the restart began waiting.
    std::atomic<bool> restarting{false};
    struct Releaser : KZTHREAD {
        std::atomic<bool>* restarting;
        KZEVENT* release;
        ~Releaser() override { Close(); }
        int Run(int32_t, void*) override {
            while (!restarting->load()) KZThread_Yield();
            KZEvent_Signal(release, 0);
            return 0;
        }
    } releaser;
    releaser.restarting = &restarting;
    releaser.release = &release.event;
    ASSERT_EQ(KZThread_Start(&releaser, "releaser", 0, nullptr, 0, 0, 1, 0), 1);
    restarting = true;
    ASSERT_EQ(KZThread_Start(&thread, "second", 0, nullptr, 0, 0, 1, 0), 1);
    EXPECT_EQ(finished.load(), 1) << "the restart returned before the first thread ended";
    thread.Join(nullptr);
    EXPECT_EQ(second_saw_finished, 1);
}

TEST(KzThread, AThreadMayCloseItsOwnObject) {
    std::atomic<int> result{-1};
    int32_t live_before = KZThread_GetLiveCount();
    LambdaThread thread([&](LambdaThread* self) {
        result = self->Close();
        return 0;
    });
    ASSERT_EQ(KZThread_Start(&thread, "closer", 0, nullptr, 0, 0, 1, 0), 1);
    // The object is released by the thread itself; wait for that without a join.
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (result.load() == -1 && std::chrono::steady_clock::now() < give_up) KZThread_Yield();
    EXPECT_EQ(result.load(), 1);
    EXPECT_EQ(thread.handle, KZ_INVALID_HANDLE);
    EXPECT_EQ(thread.joined, 1);
    EXPECT_EQ(KZThread_GetLiveCount(), live_before);
}

TEST(KzThread, AffinityOverrideDrivesProcessorCountAndDefaultMask) {
    KZSystem_SetProcessAffinityOverride(0xFF);
    EXPECT_EQ(Main_GetProcessorCount(), 8u);
    EXPECT_EQ(Main_GetDefaultThreadAffinity(), uint64_t{1} << 7);
    KZSystem_SetProcessAffinityOverride(0x5);
    EXPECT_EQ(Main_GetProcessorCount(), 2u);
    EXPECT_EQ(Main_GetDefaultThreadAffinity(), uint64_t{1} << 1);
    KZSystem_SetProcessAffinityOverride(0);
    EXPECT_NE(KZSystem_GetProcessAffinity(), 0u);
    EXPECT_GE(Main_GetProcessorCount(), 1u);
}

TEST(KzEvent, AutoResetReleasesOneWaitManualStaysSignalledUntilReset) {
    ScopedEvent automatic(1), manual(0);
    int32_t live = KZEvent_GetLiveCount();
    EXPECT_EQ(automatic.event.auto_reset, 1);
    EXPECT_EQ(KZEvent_IsSignaled(&automatic.event), 0);
    EXPECT_EQ(KZEvent_Signal(&automatic.event, 0), 1);
    EXPECT_EQ(KZEvent_Wait(&automatic.event, 0), 1);
    EXPECT_EQ(KZEvent_Wait(&automatic.event, 0), 0) << "an auto-reset event resets itself after one release";
    EXPECT_EQ(KZEvent_Signal(&automatic.event, 0), 1);
    EXPECT_EQ(KZEvent_IsSignaled(&automatic.event), 1);
    EXPECT_EQ(KZEvent_IsSignaled(&automatic.event), 0) << "the zero-time test consumed it";

    EXPECT_EQ(KZEvent_Signal(&manual.event, 0), 1);
    EXPECT_EQ(KZEvent_Wait(&manual.event, 0), 1);
    EXPECT_EQ(KZEvent_IsSignaled(&manual.event), 1);
    EXPECT_EQ(KZEvent_IsSignaled(&manual.event), 1);
    EXPECT_EQ(KZEvent_Reset(&manual.event), 1);
    EXPECT_EQ(KZEvent_IsSignaled(&manual.event), 0);
    EXPECT_EQ(KZEvent_Signal(&manual.event, 1), 1) << "a pulse without waiters";
    EXPECT_EQ(KZEvent_IsSignaled(&manual.event), 0);
    EXPECT_EQ(KZEvent_GetLiveCount(), live);
}

TEST(KzEvent, OperationsOnAClosedEventAnswerZero) {
    KZEVENT event;
    ASSERT_EQ(KZEvent_Create(&event, 0), 1);
    int32_t live = KZEvent_GetLiveCount();
    EXPECT_EQ(KZEvent_Close(&event), 1);
    EXPECT_EQ(KZEvent_GetLiveCount(), live - 1);
    EXPECT_EQ(event.handle, KZ_INVALID_HANDLE);
    EXPECT_EQ(KZEvent_Close(&event), 0);
    EXPECT_EQ(KZEvent_Signal(&event, 0), 0);
    EXPECT_EQ(KZEvent_Reset(&event), 0);
    EXPECT_EQ(KZEvent_IsSignaled(&event), 0);
    EXPECT_EQ(KZEvent_Wait(&event, KZ_WAIT_FOREVER), 0);
    EXPECT_EQ(KZSEMAPHORE::Wait(0, KZ_WAIT_FOREVER), 0);
}

TEST(KzSemaphore, WaitsInWholeMillisecondsOfTheMicrosecondTimeOut) {
    struct Case {
        uint64_t microseconds;
        uint64_t milliseconds;
    };
    for (Case c : {Case{0, 0}, Case{999, 0}, Case{1000, 1}, Case{2500, 2}, Case{1999999, 1999}}) {
        EXPECT_EQ(KZSystem_SleepMilliseconds(c.microseconds), c.milliseconds) << c.microseconds;
    }
    KZSEMAPHORE semaphore;
    ASSERT_EQ(semaphore.Create(0), 1);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(semaphore.Wait(2500), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2));
    EXPECT_EQ(semaphore.Release(2), 1);
    EXPECT_EQ(semaphore.Wait(999), 1);
    EXPECT_EQ(semaphore.Wait(KZ_WAIT_FOREVER), 1);
    EXPECT_EQ(semaphore.Wait(0), 0);
    EXPECT_EQ(semaphore.Close(), 1);
    EXPECT_EQ(semaphore.Wait(KZ_WAIT_FOREVER), 0);
}

TEST(KzTicks, RiseAtTheFixedRate) {
    EXPECT_EQ(KZSystem_GetTicksPerSecond(), 1000000000u);
    EXPECT_EQ(KZSystem_GetSecondsPerTick(), static_cast<float>(1e-9));
    uint64_t before = KZSystem_GetTicks();
    KZSystem_SleepMicroseconds(2500);
    EXPECT_GE(KZSystem_GetTicks() - before, 2000000u);
}

}  // namespace
