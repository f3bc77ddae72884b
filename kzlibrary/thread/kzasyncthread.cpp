#include "kzlibrary/thread/kzasyncthread.h"

#include <mutex>

#include "kzlibrary/boot/kzboot.h"
#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/core/kzring.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/thread/kzticks.h"

namespace {

// The worker ends once the process is to quit (the boot record's flag is 1).
bool IsProcessQuitting() { return KZBoot_GetGlobalModuleData()->quit == 1; }

KZASYNCTHREAD_REQUEST* First(KZASYNCTHREAD_REQUEST* head) { return head->next == head ? nullptr : head->next; }

}  // namespace

// ---------------------------------------------------------------- requests

KZASYNCTHREAD_REQUEST::KZASYNCTHREAD_REQUEST()
    : id(-1),
      delete_when_finished(0),
      keeps_slot(0),
      state(IDLE),
      at_back(0),
      queue_index(0),
      result(KZRESULT_SUCCESS),
      owner(nullptr),
      slot(nullptr),
      previous(this),
      next(this) {}

KZASYNCTHREAD_REQUEST::~KZASYNCTHREAD_REQUEST() {
    // An idle request is in no list; its owner may be gone already.
    if (owner && state != IDLE) owner->CancelRequest(this, 1);
}

void KZASYNCTHREAD_REQUEST::Complete() {
    if (owner) owner->CompleteRequest(this);
}

// ---------------------------------------------------------------- thread

int KZASYNCTHREAD::THREAD::Run(int32_t, void* user_data) {
    return static_cast<KZASYNCTHREAD*>(user_data)->RunWorker();
}

KZASYNCTHREAD::KZASYNCTHREAD(const char* name, int32_t priority, uint64_t stack_size, uint64_t affinity_mask)
    : free_slots(nullptr),
      next_id(0),
      queued_count(0),
      running_count(0),
      done_count(0),
      stop(0),
      started(0),
      busy_ticks(0),
      current_start(0),
      throttle(nullptr),
      throttle_data(nullptr) {
    for (KZASYNCTHREAD_SLOT& s : slots) s.next_free = nullptr;
    lock.valid = 0;
    Start(name, priority, stack_size, affinity_mask);
}

KZASYNCTHREAD::~KZASYNCTHREAD() {
    Shutdown();
    KZCriticalSection_Delete(&lock);
    // The worker is joined; the update node unlinks itself in the base.
}

int KZASYNCTHREAD::Start(const char* name, int32_t priority, uint64_t stack_size, uint64_t affinity_mask) {
    if (started) return 1;
    queued_count = running_count = done_count = 0;
    stop = 0;
    // The lock outlives a shutdown: callers may still queue, cancel or look up
    // requests and must find the thread stopped, not a destroyed lock.
    if (!lock.valid) KZCriticalSection_Init(&lock);
    KZEvent_Create(&wake_event, 1);
    KZEvent_Create(&idle_event, 0);
    KZEvent_Signal(&idle_event, 0);
    free_slots = nullptr;
    for (int i = SLOT_COUNT - 1; i >= 0; --i) {
        KZEvent_Create(&slots[i].event, 0);
        KZEvent_Signal(&slots[i].event, 0);
        slots[i].next_free = free_slots;
        free_slots = &slots[i];
    }
    KZLibrary_RegisterUpdateFunction(KZLibrary_GetRecord(), this, 0);
    {
        // Started before the worker exists, so that requests queued from now on
        // are accepted; the worker picks them up once it runs.
        KZSCOPEDLOCK hold(&lock);
        started = 1;
    }
    if (KZThread_Start(&worker, name, 0, this, priority, stack_size, affinity_mask, 0)) return 1;
    // Without a worker nothing queued would ever run (and a flush would wait
    // for ever): the thread stays stopped and says so.
    ReleaseResources();
    return 0;
}

void KZASYNCTHREAD::ReleaseResources() {
    KZLibrary_UnlinkUpdateFunction(this);
    KZEvent_Close(&wake_event);
    KZEvent_Close(&idle_event);
    for (KZASYNCTHREAD_SLOT& s : slots) KZEvent_Close(&s.event);
    KZSCOPEDLOCK hold(&lock);
    free_slots = nullptr;
    started = 0;
}

int32_t* KZASYNCTHREAD::CountOf(int32_t state) {
    switch (state) {
        case KZASYNCTHREAD_REQUEST::QUEUED: return &queued_count;
        case KZASYNCTHREAD_REQUEST::RUNNING: return &running_count;
        case KZASYNCTHREAD_REQUEST::DONE: return &done_count;
        default: return nullptr;
    }
}

int32_t KZASYNCTHREAD::StateOf(const KZASYNCTHREAD_REQUEST* request) {
    KZSCOPEDLOCK hold(&lock);
    return request->state;
}

template <class Match>
KZASYNCTHREAD_REQUEST* KZASYNCTHREAD::FindLocked(Match match) {
    for (KZASYNCTHREAD_REQUEST* head : {static_cast<KZASYNCTHREAD_REQUEST*>(&high_queue),
                                        static_cast<KZASYNCTHREAD_REQUEST*>(&low_queue),
                                        static_cast<KZASYNCTHREAD_REQUEST*>(&in_flight)}) {
        for (KZASYNCTHREAD_REQUEST* r = head->next; r != head; r = r->next) {
            if (match(r)) return r;
        }
    }
    return nullptr;
}

bool KZASYNCTHREAD::IsListedLocked(const KZASYNCTHREAD_REQUEST* request) {
    return FindLocked([request](const KZASYNCTHREAD_REQUEST* r) { return r == request; }) != nullptr;
}

int64_t KZASYNCTHREAD::QueueRequest(KZASYNCTHREAD_REQUEST* request, int at_back, int32_t queue_index) {
    if (!request || (queue_index != QUEUE_HIGH && queue_index != QUEUE_LOW)) return -1;
    KZSCOPEDLOCK hold(&lock);
    if (!started || request->state == KZASYNCTHREAD_REQUEST::QUEUED) return -1;
    // A request still in another thread's lists cannot be moved under this lock.
    if (request->state != KZASYNCTHREAD_REQUEST::IDLE && request->owner != this) return -1;
    if (int32_t* count = CountOf(request->state)) {
        --*count;
        KZRing_Unlink(request);
    }
    request->id = next_id;
    next_id = next_id + 1 == -1 ? 0 : next_id + 1;
    request->state = KZASYNCTHREAD_REQUEST::QUEUED;
    request->result = KZRESULT_SUCCESS;
    request->owner = this;
    request->queue_index = queue_index;
    request->at_back = at_back ? 1 : 0;
    KZASYNCTHREAD_REQUEST* queue = queue_index == QUEUE_HIGH ? &high_queue : &low_queue;
    if (at_back) KZRing_LinkBefore(request, static_cast<KZASYNCTHREAD_REQUEST*>(queue));
    else KZRing_LinkAfter(request, static_cast<KZASYNCTHREAD_REQUEST*>(queue));
    ++queued_count;
    KZEvent_Signal(&wake_event, 0);
    return request->id;
}

bool KZASYNCTHREAD::RemoveLocked(KZASYNCTHREAD_REQUEST* request) {
    --*CountOf(request->state);
    request->state = KZASYNCTHREAD_REQUEST::IDLE;
    KZRing_Unlink(request);
    if (request->result == KZRESULT_SUCCESS) request->result = KZRESULT_REQUEST_CANCELLED;
    return request->delete_when_finished != 0;
}

int KZASYNCTHREAD::CancelRequest(KZASYNCTHREAD_REQUEST* request, int wait) {
    if (!request || !lock.valid) return 0;
    for (;;) {
        KZASYNCTHREAD_SLOT* held_slot = nullptr;
        bool removed = false, delete_it = false;
        {
            KZSCOPEDLOCK hold(&lock);
            if (request->owner != this) return 0;
            switch (request->state) {
                case KZASYNCTHREAD_REQUEST::QUEUED:
                case KZASYNCTHREAD_REQUEST::DONE:
                    removed = true;
                    delete_it = RemoveLocked(request);
                    break;
                case KZASYNCTHREAD_REQUEST::RUNNING:
                    if (!wait) return 0;
                    held_slot = request->slot;
                    break;
                default:
                    return 0;
            }
        }
        if (removed) {
            // Deleted outside the lock; it is idle now, so its destructor has nothing to cancel.
            if (delete_it) request->Destroy(1);
            return 1;
        }
        KZEvent_Wait(&idle_event, KZ_WAIT_FOREVER);
        if (held_slot) KZEvent_Wait(&held_slot->event, KZ_WAIT_FOREVER);
    }
}

void KZASYNCTHREAD::CompleteRequest(KZASYNCTHREAD_REQUEST* request) {
    KZSCOPEDLOCK hold(&lock);
    // Only a running request can finish: a second Complete changes nothing.
    if (request->state != KZASYNCTHREAD_REQUEST::RUNNING) return;
    KZASYNCTHREAD_SLOT* held_slot = request->slot;
    request->slot = nullptr;
    --running_count;
    ++done_count;
    request->state = KZASYNCTHREAD_REQUEST::DONE;
    if (held_slot) {
        KZEvent_Signal(&held_slot->event, 0);
        held_slot->next_free = free_slots;
        free_slots = held_slot;
        if (KZThread_GetCurrentId() != worker.thread_id) KZEvent_Signal(&wake_event, 0);
    }
}

void KZASYNCTHREAD::Update() {
    for (;;) {
        KZASYNCTHREAD_REQUEST* request;
        {
            KZSCOPEDLOCK hold(&lock);
            request = First(&in_flight);
            if (!request || request->state != KZASYNCTHREAD_REQUEST::DONE) return;
            --done_count;
            request->state = KZASYNCTHREAD_REQUEST::IDLE;
            KZRing_Unlink(request);
        }
        request->OnComplete();
        // OnComplete may have queued it again: then it lives on.
        if (request->delete_when_finished && StateOf(request) == KZASYNCTHREAD_REQUEST::IDLE) request->Destroy(1);
    }
}

int KZASYNCTHREAD::WaitForRequest(KZASYNCTHREAD_REQUEST* request) {
    if (!request || !lock.valid) return 0;
    int32_t state = StateOf(request);
    if (state == KZASYNCTHREAD_REQUEST::IDLE) return 0;
    while (state == KZASYNCTHREAD_REQUEST::QUEUED || state == KZASYNCTHREAD_REQUEST::RUNNING) {
        KZEvent_Wait(&idle_event, KZ_WAIT_FOREVER);
        KZASYNCTHREAD_SLOT* held_slot;
        {
            KZSCOPEDLOCK hold(&lock);
            held_slot = request->slot;
        }
        if (held_slot) KZEvent_Wait(&held_slot->event, KZ_WAIT_FOREVER);
        state = StateOf(request);
        // The worker is busy with others or not yet awake: let it run.
        if (state == KZASYNCTHREAD_REQUEST::QUEUED) KZThread_Yield();
    }
    for (;;) {
        {
            KZSCOPEDLOCK hold(&lock);
            // Delivery may delete the request: look for it in the lists before
            // reading it again.
            if (!IsListedLocked(request) || request->state != KZASYNCTHREAD_REQUEST::DONE) return 1;
        }
        Update();
        {
            KZSCOPEDLOCK hold(&lock);
            if (!IsListedLocked(request) || request->state != KZASYNCTHREAD_REQUEST::DONE) return 1;
        }
        KZSystem_SleepMicroseconds(1000);
    }
}

void KZASYNCTHREAD::Flush() {
    KZASYNCTHREAD_DUMMY_REQUEST barrier;
    QueueRequest(&barrier, 1, QUEUE_LOW);
    WaitForRequest(&barrier);
    if (StateOf(&barrier) != KZASYNCTHREAD_REQUEST::IDLE) CancelRequest(&barrier, 1);
}

KZASYNCTHREAD_REQUEST* KZASYNCTHREAD::FindRequest(int64_t request_id) {
    KZSCOPEDLOCK hold(&lock);
    if (!started) return nullptr;
    return FindLocked([request_id](const KZASYNCTHREAD_REQUEST* r) { return r->id == request_id; });
}

int KZASYNCTHREAD::IsBusy() {
    if (!lock.valid) return 0;
    KZSCOPEDLOCK hold(&lock);
    return First(&high_queue) || First(&low_queue) || First(&in_flight) ? 1 : 0;
}

uint64_t KZASYNCTHREAD::GetBusyTime() {
    if (!lock.valid) return busy_ticks;
    KZSCOPEDLOCK hold(&lock);
    return busy_ticks + (current_start ? KZSystem_GetTicks() - current_start : 0);
}

void KZASYNCTHREAD::SetThrottle(int32_t (*callback)(void* data), void* data) {
    KZSCOPEDLOCK hold(&lock);
    throttle = callback;
    throttle_data = data;
}

int KZASYNCTHREAD::Shutdown() {
    if (!started) return 0;
    for (KZASYNCTHREAD_REQUEST* queue : {static_cast<KZASYNCTHREAD_REQUEST*>(&high_queue),
                                         static_cast<KZASYNCTHREAD_REQUEST*>(&low_queue)}) {
        while (KZASYNCTHREAD_REQUEST* request = [&] {
            KZSCOPEDLOCK hold(&lock);
            return First(queue);
        }()) {
            CancelRequest(request, 1);
        }
    }
    Flush();
    {
        KZSCOPEDLOCK hold(&lock);
        stop = 1;
    }
    KZEvent_Signal(&wake_event, 0);
    worker.Join(nullptr);
    worker.Close();
    ReleaseResources();
    return 1;
}

// ---------------------------------------------------------------- worker

KZASYNCTHREAD_REQUEST* KZASYNCTHREAD::ChooseLocked() {
    if (throttle) {
        int32_t wanted = throttle(throttle_data);
        if (running_count > (wanted > 1 ? wanted : 1)) return nullptr;
    }
    KZASYNCTHREAD_REQUEST* request = First(&high_queue);
    if (!request) request = First(&low_queue);
    // Without a free slot nothing starts, even a request that needs none, so
    // that slot-keepers cannot be overtaken.
    if (!free_slots) {
        if (request) KZEvent_Reset(&idle_event);
        return nullptr;
    }
    return request;
}

void KZASYNCTHREAD::TakeLocked(KZASYNCTHREAD_REQUEST* request) {
    KZRing_Unlink(request);
    current_start = KZSystem_GetTicks();
    KZEvent_Reset(&idle_event);
    KZRing_LinkBefore(request, static_cast<KZASYNCTHREAD_REQUEST*>(&in_flight));
    --queued_count;
    ++running_count;
    request->state = KZASYNCTHREAD_REQUEST::RUNNING;
    if (request->keeps_slot) {
        KZASYNCTHREAD_SLOT* slot = free_slots;
        free_slots = slot->next_free;
        slot->next_free = nullptr;
        KZEvent_Reset(&slot->event);
        request->slot = slot;
    }
}

int KZASYNCTHREAD::RunWorker() {
    KZCriticalSection_Enter(&lock);
    for (;;) {
        KZASYNCTHREAD_REQUEST* request = ChooseLocked();
        if (!request) {
            KZCriticalSection_Leave(&lock);
            KZEvent_Wait(&wake_event, KZ_WAIT_FOREVER);
            KZCriticalSection_Enter(&lock);
            if (stop || IsProcessQuitting()) break;
            continue;
        }
        if (stop || IsProcessQuitting()) break;
        TakeLocked(request);
        // Read before Execute: a slot-keeper may be delivered and deleted by the
        // main thread as soon as it completes itself.
        const bool keeps_slot = request->keeps_slot != 0;
        KZCriticalSection_Leave(&lock);

        request->Execute();

        KZCriticalSection_Enter(&lock);
        if (!keeps_slot && request->state == KZASYNCTHREAD_REQUEST::RUNNING) CompleteRequest(request);
        busy_ticks += KZSystem_GetTicks() - current_start;
        current_start = 0;
        KZEvent_Signal(&idle_event, 0);
    }
    KZEvent_Signal(&idle_event, 0);
    KZCriticalSection_Leave(&lock);
    return 0;
}

// ---------------------------------------------------------------- global

KZASYNCTHREAD* KZAsyncThread_GetGlobal() {
    // Guarded: two threads asking first must not build two.
    static std::mutex guard;
    static KZASYNCTHREAD* global = nullptr;
    std::lock_guard<std::mutex> hold(guard);
    if (!global) {
        void* storage = KZHeap_Allocate(sizeof(KZASYNCTHREAD), KZ_FILE_HASH, __LINE__, 8, 1);
        if (storage) {
            global = new (storage) KZASYNCTHREAD("KZGlobalAsyncThread", KZTHREAD_PRIORITY_BELOW_NORMAL, 0x20000,
                                                 ~uint64_t{0});
        }
    }
    return global;
}
