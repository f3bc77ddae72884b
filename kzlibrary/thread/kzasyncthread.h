// Asynchronous request threads: a worker takes requests from two priority
// queues and runs their Execute; their completions are handed back to the
// thread that runs the update pass (the main thread), strictly in the order the
// requests were started.
#pragma once

#include "kzlibrary/core/kzlibrary_lists.h"
#include "kzlibrary/thread/kzcriticalsection.h"
#include "kzlibrary/thread/kzevent.h"
#include "kzlibrary/thread/kzthread.h"

class KZASYNCTHREAD;
struct KZASYNCTHREAD_SLOT;

class KZASYNCTHREAD_REQUEST : public KZBASECLASS {
    KZ_CLASS("KZASYNCTHREAD_REQUEST", KZBASECLASS)

    enum STATE : int32_t { QUEUED = 0, RUNNING = 1, DONE = 2, IDLE = 3 };

    KZASYNCTHREAD_REQUEST();
    // A request that is not idle is cancelled on its owner first, waiting for
    // it when it runs.
    ~KZASYNCTHREAD_REQUEST() override;
    KZASYNCTHREAD_REQUEST(const KZASYNCTHREAD_REQUEST&) = delete;
    KZASYNCTHREAD_REQUEST& operator=(const KZASYNCTHREAD_REQUEST&) = delete;

    // Runs on the worker thread.
    virtual void Execute() = 0;
    // Runs on the thread that runs the update pass, in start order.
    virtual void OnComplete() {}

    // Tells the owner that a slot-keeping request finished (from any thread).
    void Complete();

    int64_t id;
    // The owner deletes the request (Destroy with the free bit) after delivering
    // or cancelling it: such requests must come from the engine's heaps.
    uint8_t delete_when_finished;
    // The request completes itself later and holds a request slot meanwhile.
    uint8_t keeps_slot;
    int32_t state;
    int32_t at_back;
    int32_t queue_index;
    KZRESULT result;
    KZASYNCTHREAD* owner;
    KZASYNCTHREAD_SLOT* slot;
    KZASYNCTHREAD_REQUEST* previous;
    KZASYNCTHREAD_REQUEST* next;
};

// Heads every list of an asynchronous thread.
class KZASYNCTHREAD_REQUEST_SENTINEL final : public KZASYNCTHREAD_REQUEST {
    KZ_CLASS("KZASYNCTHREAD_REQUEST_SENTINEL", KZASYNCTHREAD_REQUEST)
    void Execute() override {}
};

// The barrier request of KZASYNCTHREAD::Flush.
class KZASYNCTHREAD_DUMMY_REQUEST final : public KZASYNCTHREAD_REQUEST {
    KZ_CLASS("KZASYNCTHREAD_DUMMY_REQUEST", KZASYNCTHREAD_REQUEST)
    void Execute() override {}
};

// One of the request slots: its event is signalled while the slot is free and
// reset while a request holds it.
struct KZASYNCTHREAD_SLOT {
    KZEVENT event;
    KZASYNCTHREAD_SLOT* next_free;
};

class KZASYNCTHREAD : public KZLIBRARY::UPDATE_FUNCTION {
    KZ_CLASS("KZASYNCTHREAD", KZLIBRARY::UPDATE_FUNCTION)

    static constexpr int SLOT_COUNT = 16;
    static constexpr int32_t QUEUE_HIGH = 0;
    static constexpr int32_t QUEUE_LOW = 1;

    class THREAD final : public KZTHREAD {
        KZ_CLASS("KZASYNCTHREAD::THREAD", KZTHREAD)
        int Run(int32_t argument, void* user_data) override;
    };

    // Builds the thread and starts it.
    KZASYNCTHREAD(const char* name, int32_t priority, uint64_t stack_size, uint64_t affinity_mask);
    ~KZASYNCTHREAD() override;

    // 1 (also when already started); 0 when the worker thread cannot be made.
    int Start(const char* name, int32_t priority, uint64_t stack_size, uint64_t affinity_mask);
    // Queues at the back (flag 1) or front (0) of queue 0 (high) or 1 (low);
    // the request's new id, or -1 when the thread is not started, the request is
    // already queued, belongs to another thread's lists or the queue is unknown.
    int64_t QueueRequest(KZASYNCTHREAD_REQUEST* request, int at_back, int32_t queue_index);
    // 1 when a queued or done request was removed (its OnComplete never runs);
    // a running one answers 0 unless waiting is asked for.
    int CancelRequest(KZASYNCTHREAD_REQUEST* request, int wait);
    void CompleteRequest(KZASYNCTHREAD_REQUEST* request);
    // Delivers finished requests in start order (the update node's pass).
    void Update() override;
    // Waits until the request ran and was delivered; 0 for null or idle.
    int WaitForRequest(KZASYNCTHREAD_REQUEST* request);
    // Returns when every request queued before it has run and been delivered.
    void Flush();
    KZASYNCTHREAD_REQUEST* FindRequest(int64_t request_id);
    int IsBusy();
    uint64_t GetBusyTime();
    // The same: busy ticks, a running request included.
    uint64_t GetBusyTicks() { return GetBusyTime(); }
    int Shutdown();
    // Holds the worker back while more slot-keeping requests run than the
    // callback's answer (at least 1).
    void SetThrottle(int32_t (*callback)(void* data), void* data);

    KZASYNCTHREAD_REQUEST_SENTINEL high_queue;
    KZASYNCTHREAD_REQUEST_SENTINEL low_queue;
    KZASYNCTHREAD_REQUEST_SENTINEL in_flight;
    KZEVENT wake_event;
    KZEVENT idle_event;
    KZASYNCTHREAD_SLOT slots[SLOT_COUNT];
    KZASYNCTHREAD_SLOT* free_slots;
    THREAD worker;
    KZCRITICALSECTION lock;
    int64_t next_id;
    int32_t queued_count, running_count, done_count;
    uint8_t stop, started;
    uint64_t busy_ticks;
    uint64_t current_start;
    int32_t (*throttle)(void* data);
    void* throttle_data;

private:
    int RunWorker();
    KZASYNCTHREAD_REQUEST* ChooseLocked();
    void TakeLocked(KZASYNCTHREAD_REQUEST* request);
    // Removes a queued or done request; answers whether to delete it.
    bool RemoveLocked(KZASYNCTHREAD_REQUEST* request);
    int32_t* CountOf(int32_t state);
    bool IsListedLocked(const KZASYNCTHREAD_REQUEST* request);
    template <class Match>
    KZASYNCTHREAD_REQUEST* FindLocked(Match match);
    void ReleaseResources();
    int32_t StateOf(const KZASYNCTHREAD_REQUEST* request);
};

// The process's general-purpose asynchronous thread, "KZGlobalAsyncThread",
// built on first use; null when it cannot be allocated (tried again next call).
KZASYNCTHREAD* KZAsyncThread_GetGlobal();
