#include "platform/sync/plat_sync.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include <linux/futex.h>
#include <sched.h>
#include <sys/syscall.h>
#include <sys/resource.h>
#include <unistd.h>

namespace plat {

namespace {

void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

long Futex(std::atomic<uint32_t>* word, int operation, uint32_t value) {
    return syscall(SYS_futex, reinterpret_cast<uint32_t*>(word), operation | FUTEX_PRIVATE_FLAG, value, nullptr,
                   nullptr, 0);
}

}  // namespace

uint32_t detail::FetchThreadToken() {
    thread_token = CurrentThreadId();
    return thread_token;
}

bool RecursiveMutex::SpinForRelease() {
    for (int attempt = 0; attempt < 64; ++attempt) {
        uint32_t expected = 0;
        if (state_.load(std::memory_order_relaxed) == 0 &&
            state_.compare_exchange_weak(expected, 1, std::memory_order_acquire, std::memory_order_relaxed))
            return true;
        CpuRelax();
    }
    return false;
}

void RecursiveMutex::WaitAndTake(uint32_t me) {
    // Holds are short (a heap operation): a brief spin usually avoids the sleep.
    if (!SpinForRelease()) {
        // Marking the word 2 makes the releasing thread wake a sleeper; a thread
        // woken this way keeps the mark, as others may still sleep.
        while (state_.exchange(2, std::memory_order_acquire) != 0) Futex(&state_, FUTEX_WAIT, 2);
    }
    owner_.store(me, std::memory_order_relaxed);
    depth_ = 1;
}

void RecursiveMutex::WakeOne() { Futex(&state_, FUTEX_WAKE, 1); }

Waitable::~Waitable() = default;

MonotonicCondition::MonotonicCondition() {
    pthread_mutex_init(&mutex_, nullptr);
    pthread_condattr_t attributes;
    pthread_condattr_init(&attributes);
    pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
    pthread_cond_init(&cond_, &attributes);
    pthread_condattr_destroy(&attributes);
}

MonotonicCondition::~MonotonicCondition() {
    pthread_cond_destroy(&cond_);
    pthread_mutex_destroy(&mutex_);
}

timespec MonotonicCondition::Deadline(uint64_t timeout_ms) {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (timeout_ms == kWaitForever) return now;
    // Far-future limits saturate instead of wrapping into the past.
    constexpr uint64_t kMaxSeconds = uint64_t{1} << 40;
    uint64_t seconds = timeout_ms / 1000;
    if (seconds > kMaxSeconds) seconds = kMaxSeconds;
    now.tv_sec += static_cast<time_t>(seconds);
    now.tv_nsec += static_cast<long>((timeout_ms % 1000) * 1000000);
    if (now.tv_nsec >= 1000000000) {
        now.tv_nsec -= 1000000000;
        ++now.tv_sec;
    }
    return now;
}

bool MonotonicCondition::Sleep(const timespec* deadline) {
    if (!deadline) {
        pthread_cond_wait(&cond_, &mutex_);
        return true;
    }
    return pthread_cond_timedwait(&cond_, &mutex_, deadline) != ETIMEDOUT;
}

Event::Event(bool auto_reset) : auto_reset_(auto_reset) {}

Event::~Event() = default;

void Event::Set() {
    condition_.Lock();
    signalled_ = true;
    ++generation_;
    condition_.WakeAll();
    condition_.Unlock();
}

void Event::Pulse() {
    condition_.Lock();
    if (auto_reset_) {
        if (waiters_ > pulse_releases_) ++pulse_releases_;
    } else {
        ++generation_;
    }
    signalled_ = false;
    condition_.WakeAll();
    condition_.Unlock();
}

void Event::Reset() {
    condition_.Lock();
    signalled_ = false;
    condition_.Unlock();
}

bool Event::Wait(uint64_t timeout_ms) {
    condition_.Lock();
    bool released;
    ++waiters_;
    if (auto_reset_) {
        released = condition_.WaitUntil(timeout_ms, [this] {
            if (pulse_releases_ > 0) {
                --pulse_releases_;
                return true;
            }
            if (!signalled_) return false;
            signalled_ = false;
            return true;
        });
    } else {
        const uint64_t seen = generation_;
        released = condition_.WaitUntil(timeout_ms, [this, seen] { return signalled_ || generation_ != seen; });
    }
    --waiters_;
    // A pulse meant for a waiter that timed out meanwhile is not kept for later ones.
    if (pulse_releases_ > waiters_) pulse_releases_ = waiters_;
    condition_.Unlock();
    return released;
}

uint32_t Event::WaiterCount() {
    condition_.Lock();
    uint32_t count = waiters_;
    condition_.Unlock();
    return count;
}

Semaphore::Semaphore(uint32_t initial_count) : count_(initial_count) {}

Semaphore::~Semaphore() = default;

void Semaphore::Release(uint32_t count) {
    condition_.Lock();
    count_ += count;
    condition_.WakeAll();
    condition_.Unlock();
}

bool Semaphore::Wait(uint64_t timeout_ms) {
    condition_.Lock();
    bool taken = condition_.WaitUntil(timeout_ms, [this] {
        if (count_ == 0) return false;
        --count_;
        return true;
    });
    condition_.Unlock();
    return taken;
}

namespace {

// Handed to the new thread; lives on the starter's stack until the new thread
// has published its id.
struct StartBlock {
    Thread* owner;
    Thread::Function function;
    void* argument;
    uint32_t* id_out;
    Semaphore started{0};
};

// The thread object running on this thread: written by the thread itself, so
// that IsCurrent needs nothing the starter writes after the start.
thread_local const Thread* t_current_thread = nullptr;

}  // namespace

void* Thread::Entry(void* raw) {
    auto* block = static_cast<StartBlock*>(raw);
    t_current_thread = block->owner;
    Function function = block->function;
    void* argument = block->argument;
    block->owner->thread_ = pthread_self();
    block->owner->id_ = CurrentThreadId();
    if (block->id_out) *block->id_out = block->owner->id_;
    block->started.Release(1);
    // The exit code travels as the thread's return value.
    return reinterpret_cast<void*>(static_cast<intptr_t>(function(argument)));
}

Thread::~Thread() {
    if (running_ && !joined_) Join(nullptr);
}

bool Thread::Start(Function function, void* argument, uint64_t stack_reserve, uint32_t* id_out) {
    if (running_) return false;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    if (stack_reserve) {
        const uint64_t minimum = static_cast<uint64_t>(PTHREAD_STACK_MIN);
        uint64_t size = stack_reserve < minimum ? minimum : stack_reserve;
        // Sanitizers and the C library need room of their own on top of the
        // caller's reservation; glibc commits stack pages lazily anyway.
        size += 0x40000;
        pthread_attr_setstacksize(&attributes, static_cast<size_t>(size));
    }
    // Everything the new thread may read is in place before it exists: its body
    // may even close its own object before this function returns.
    running_ = true;
    joined_ = false;
    StartBlock block{this, function, argument, id_out};
    // The new thread stores its own handle: this object may be gone by the time
    // pthread_create returns.
    pthread_t unused;
    int error = pthread_create(&unused, &attributes, Entry, &block);
    pthread_attr_destroy(&attributes);
    if (error != 0) {
        running_ = false;
        return false;
    }
    block.started.Wait(kWaitForever);
    return true;
}

bool Thread::Join(int* exit_code) {
    if (!running_) return false;
    if (!joined_) {
        void* result = nullptr;
        pthread_join(thread_, &result);
        exit_code_ = static_cast<int>(reinterpret_cast<intptr_t>(result));
        joined_ = true;
    }
    if (exit_code) *exit_code = exit_code_;
    return true;
}

void Thread::Detach() {
    const bool current = t_current_thread == this;
    // The thread itself uses its own id: the starter may still be storing thread_.
    if (running_ && !joined_) pthread_detach(current ? pthread_self() : thread_);
    if (current) t_current_thread = nullptr;
    running_ = false;
}

bool Thread::IsCurrent() const { return t_current_thread == this; }

TlsSlot::TlsSlot(void (*destructor)(void*)) { valid_ = pthread_key_create(&key_, destructor) == 0; }

TlsSlot::~TlsSlot() {
    if (valid_) pthread_key_delete(key_);
}

void* TlsSlot::Get() const { return valid_ ? pthread_getspecific(key_) : nullptr; }

void TlsSlot::Set(void* value) {
    if (valid_) pthread_setspecific(key_, value);
}

uint32_t CurrentThreadId() { return static_cast<uint32_t>(gettid()); }

void SetCurrentThreadName(const char* name) {
    if (!name) return;
    char cut[16];
    std::strncpy(cut, name, sizeof cut - 1);
    cut[sizeof cut - 1] = 0;
    pthread_setname_np(pthread_self(), cut);
}

void GetCurrentThreadName(char* out, uint32_t capacity) {
    if (!out || capacity == 0) return;
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    std::strncpy(out, name, capacity - 1);
    out[capacity - 1] = 0;
}

void SetCurrentThreadPriority(int priority) {
    if (priority < -2) priority = -2;
    if (priority > 2) priority = 2;
    // Thread priorities are relative to the process's own, as its nice value
    // is: a program started under `nice` keeps that offset on every thread.
    // Failure (no privilege to raise) leaves the thread as it was.
    errno = 0;
    int base = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
    if (base == -1 && errno != 0) base = 0;
    int nice = base - 2 * priority;
    if (nice < -20) nice = -20;
    if (nice > 19) nice = 19;
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), nice);
}

uint64_t ProcessAffinityMask() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
    uint64_t mask = 0;
    for (int cpu = 0; cpu < 64; ++cpu) {
        if (CPU_ISSET(cpu, &set)) mask |= uint64_t{1} << cpu;
    }
    return mask;
}

uint64_t SystemAffinityMask() {
    long count = sysconf(_SC_NPROCESSORS_CONF);
    if (count < 1) count = 1;
    return count >= 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1;
}

void SleepMilliseconds(uint64_t milliseconds) {
    timespec span{static_cast<time_t>(milliseconds / 1000), static_cast<long>((milliseconds % 1000) * 1000000)};
    while (nanosleep(&span, &span) != 0 && errno == EINTR) {
    }
}

void YieldProcessor() { sched_yield(); }

}  // namespace plat
