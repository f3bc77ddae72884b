// Threads and synchronisation over POSIX threads.
//
// Plain types only: the engine's own lock, event and thread records wrap these
// and turn their outcomes into result words.
#pragma once

#include <atomic>
#include <cstdint>

#include <pthread.h>
#include <sys/single_threaded.h>

namespace plat {

// A wait without a time limit.
constexpr uint64_t kWaitForever = UINT64_MAX;

// A nonzero token for the calling thread, unique among the live threads: the
// kernel's thread id (as CurrentThreadId gives it), asked for once per thread.
namespace detail {
inline constinit thread_local uint32_t thread_token = 0;
uint32_t FetchThreadToken();
}  // namespace detail
inline uint32_t CurrentThreadToken() {
    uint32_t token = detail::thread_token;
    return token ? token : detail::FetchThreadToken();
}

// A lock that one thread may hold several times (recursive per thread).
// Windows' spin count has no meaning here and is not offered.
//
// Taken on every heap operation, so the path without competition is inline and
// costs one atomic instruction each way; a thread sleeps in the kernel only
// while another holds the lock.
class RecursiveMutex {
public:
    RecursiveMutex() = default;
    ~RecursiveMutex() = default;
    RecursiveMutex(const RecursiveMutex&) = delete;
    RecursiveMutex& operator=(const RecursiveMutex&) = delete;

    void Lock() {
        uint32_t me = CurrentThreadToken();
        if (owner_.load(std::memory_order_relaxed) == me) {
            ++depth_;
            return;
        }
        if (!TakeFree(me)) WaitAndTake(me);
    }
    bool TryLock() {
        uint32_t me = CurrentThreadToken();
        if (owner_.load(std::memory_order_relaxed) == me) {
            ++depth_;
            return true;
        }
        return TakeFree(me);
    }
    void Unlock() {
        if (--depth_ != 0) return;
        owner_.store(0, std::memory_order_relaxed);
        if (OnlyThread()) {
            // No other thread exists, so none sleeps on the word.
            state_.store(0, std::memory_order_release);
            return;
        }
        if (state_.exchange(0, std::memory_order_release) == 2) WakeOne();
    }

private:
    // While the process has a single thread (the C library's own flag, which it
    // clears before a second thread starts) nobody can compete for the lock, so
    // it is taken and given back with plain stores, as the C library does for
    // its own allocator. The thread start orders these stores before anything
    // the new thread does.
    static bool OnlyThread() { return __libc_single_threaded != 0; }
    // Takes the lock when nobody holds it; false when another thread does.
    bool TakeFree(uint32_t me) {
        uint32_t expected = 0;
        if (OnlyThread() && state_.load(std::memory_order_relaxed) == 0)
            state_.store(1, std::memory_order_relaxed);
        else if (!state_.compare_exchange_strong(expected, 1, std::memory_order_acquire,
                                                 std::memory_order_relaxed))
            return false;
        owner_.store(me, std::memory_order_relaxed);
        depth_ = 1;
        return true;
    }
    // True when a short spin took the lock.
    bool SpinForRelease();
    void WaitAndTake(uint32_t me);
    void WakeOne();

    // 0 free, 1 held, 2 held with (possibly) sleeping waiters.
    std::atomic<uint32_t> state_{0};
    // The holder's token (0: nobody); only the holder writes its own token, so a
    // thread that reads its own token here holds the lock.
    std::atomic<uint32_t> owner_{0};
    // Touched only by the holder.
    uint32_t depth_ = 0;
};

// Something a thread can wait for with a time limit.
class Waitable {
public:
    virtual ~Waitable();
    // True when the object was signalled within timeout_ms milliseconds
    // (kWaitForever: no limit; 0: only looks, and takes what it finds).
    virtual bool Wait(uint64_t timeout_ms) = 0;
};

// A mutex and a condition variable whose timed waits run on CLOCK_MONOTONIC, so
// that changes of the wall clock never stretch or cut a wait.
class MonotonicCondition {
public:
    MonotonicCondition();
    ~MonotonicCondition();
    MonotonicCondition(const MonotonicCondition&) = delete;
    MonotonicCondition& operator=(const MonotonicCondition&) = delete;

    void Lock() { pthread_mutex_lock(&mutex_); }
    void Unlock() { pthread_mutex_unlock(&mutex_); }
    void WakeAll() { pthread_cond_broadcast(&cond_); }
    void WakeOne() { pthread_cond_signal(&cond_); }
    // Called with the mutex held; waits until ready() or the deadline.
    template <class Ready>
    bool WaitUntil(uint64_t timeout_ms, Ready ready) {
        if (ready()) return true;
        if (timeout_ms == 0) return false;
        timespec deadline = Deadline(timeout_ms);
        while (!ready()) {
            if (!Sleep(timeout_ms == kWaitForever ? nullptr : &deadline)) return ready();
        }
        return true;
    }

private:
    static timespec Deadline(uint64_t timeout_ms);
    // False once the deadline passed.
    bool Sleep(const timespec* deadline);

    pthread_mutex_t mutex_;
    pthread_cond_t cond_;
};

// An event with Windows semantics. A manual-reset event stays signalled until
// reset and releases every waiter; an auto-reset event releases one waiter and
// turns itself off, and a zero-time wait that finds it signalled consumes it.
// Pulse releases the threads waiting at that moment (all of them, or one for an
// auto-reset event) and leaves the event unsignalled.
class Event final : public Waitable {
public:
    explicit Event(bool auto_reset);
    ~Event() override;

    void Set();
    void Pulse();
    void Reset();
    bool Wait(uint64_t timeout_ms) override;
    bool IsAutoReset() const { return auto_reset_; }
    // Threads inside Wait now (for tests that must know a waiter is parked).
    uint32_t WaiterCount();

private:
    MonotonicCondition condition_;
    const bool auto_reset_;
    bool signalled_ = false;
    // Raised by every Set and Pulse of a manual-reset event: a waiter that saw it
    // change was released, even when a reset followed before it woke.
    uint64_t generation_ = 0;
    // Releases of an auto-reset pulse not taken yet, and the waiters present.
    uint32_t pulse_releases_ = 0;
    uint32_t waiters_ = 0;
};

// A counting semaphore: each Release adds to the count, each successful wait
// takes one.
class Semaphore final : public Waitable {
public:
    explicit Semaphore(uint32_t initial_count);
    ~Semaphore() override;

    void Release(uint32_t count);
    bool Wait(uint64_t timeout_ms) override;

private:
    MonotonicCondition condition_;
    uint64_t count_;
};

// A thread running function(argument); its exit code is the function's result.
class Thread {
public:
    using Function = int (*)(void* argument);

    Thread() = default;
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts the thread with at least stack_reserve bytes of stack (0: the
    // system's default) and returns once its kernel id is known. The new thread
    // stores its id into *id_out (when given) before the function runs.
    bool Start(Function function, void* argument, uint64_t stack_reserve, uint32_t* id_out = nullptr);
    // Waits for the end and gives the exit code; a second call answers at once.
    bool Join(int* exit_code);
    // Lets the thread end on its own without a join (used when a thread closes
    // its own object).
    void Detach();
    bool IsCurrent() const;
    uint32_t Id() const { return id_; }

private:
    static void* Entry(void* start_block);

    pthread_t thread_{};
    uint32_t id_ = 0;
    bool running_ = false;
    bool joined_ = false;
    int exit_code_ = 0;
};

// A per-thread pointer slot; the destructor, when given, runs at thread exit
// for every non-null value.
class TlsSlot {
public:
    explicit TlsSlot(void (*destructor)(void*) = nullptr);
    ~TlsSlot();
    TlsSlot(const TlsSlot&) = delete;
    TlsSlot& operator=(const TlsSlot&) = delete;

    void* Get() const;
    void Set(void* value);
    bool IsValid() const { return valid_; }

private:
    pthread_key_t key_{};
    bool valid_ = false;
};

// The kernel's id of the calling thread (gettid), stable for its life.
uint32_t CurrentThreadId();

// Names the calling thread for debuggers and process listings; the kernel keeps
// 15 characters, so longer names are cut.
void SetCurrentThreadName(const char* name);
// The name the kernel holds for the calling thread (at most 15 characters).
void GetCurrentThreadName(char* out, uint32_t capacity);

// Maps a Windows-style relative priority (-2 lowest .. +2 highest) onto the
// thread's nice value (+4 .. -4). Raising needs a privilege most users lack;
// then the thread keeps its priority.
void SetCurrentThreadPriority(int priority);

// The processors the process may run on (the first 64), as a bit mask; 0 when
// the system does not answer.
uint64_t ProcessAffinityMask();
// Every processor the system has (the first 64), as a bit mask, at least one.
uint64_t SystemAffinityMask();

void SleepMilliseconds(uint64_t milliseconds);
void YieldProcessor();

}  // namespace plat
