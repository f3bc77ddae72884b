#include "kzlibrary/graphics/kzdisplaylistpool.h"

#include <algorithm>
#include <new>

#include "kzlibrary/core/kzdonothing.h"
#include "kzlibrary/graphics/kzgraphicsdevice.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/thread/kzthread.h"
#include "kzlibrary/thread/kzticks.h"
#include "platform/rhi/plat_rhi_gl_threads.h"

namespace {

std::atomic<KZDISPLAYLIST_POOL*> g_active_pool{nullptr};

KZDISPLAYLIST_POOL* Pool() { return g_active_pool.load(std::memory_order_acquire); }

void AdvanceCompleted(KZDISPLAYLIST_POOL* pool, int32_t stamp) {
    pool->completed_stamp.store(KZStamp_Max(pool->completed_stamp.load(), stamp));
}

bool IsPending(const KZDISPLAYLIST_POOL* pool, int32_t stamp) {
    const int32_t completed = pool->completed_stamp.load();
    return stamp != completed && !KZStamp_IsAfter(stamp, pool->issued_stamp.load()) &&
           KZStamp_IsAtOrAfter(stamp, completed);
}

bool IsRenderThread(const KZDISPLAYLIST_POOL* pool) {
    return pool->render_thread.load() == KZThread_GetCurrentId();
}

// The current list asked about by the thread recording it: it cannot finish
// before that thread submits it, so waiting for it would never end.
bool IsOwnCurrentList(const KZDISPLAYLIST_POOL* pool, const KZDISPLAYLIST* list) {
    return pool->current_list.load() == list && !IsRenderThread(pool);
}

}  // namespace

KZDISPLAYLIST_POOL::KZDISPLAYLIST_POOL()
    : rows{{0, nullptr, {}}, {0, nullptr, {}}},
      recording_thread(0),
      render_thread(0),
      current_list(nullptr),
      executing_list(nullptr),
      frame_counter(0),
      issued_stamp(0),
      submitted_stamp(0),
      completed_stamp(0),
      mode_words{-1, 0, -1},
      device_lock(nullptr) {
    KZCriticalSection_Init(&lock);
}

KZDISPLAYLIST_POOL::~KZDISPLAYLIST_POOL() {
    if (g_active_pool.load() == this) g_active_pool.store(nullptr);
    KZDisplayListPool_DestroyRows(this);
    KZCriticalSection_Delete(&lock);
}

void KZDisplayListPool_SetActive(KZDISPLAYLIST_POOL* pool) { g_active_pool.store(pool, std::memory_order_release); }
KZDISPLAYLIST_POOL* KZDisplayListPool_GetActive() { return Pool(); }

void KZDisplayListPool_Init(KZDISPLAYLIST_POOL* pool) {
    KZDisplayListPool_DestroyRows(pool);
    pool->recording_thread.store(0);
    pool->render_thread.store(0);
    pool->current_list.store(nullptr);
    pool->executing_list.store(nullptr);
    pool->frame_counter = 0;
    pool->issued_stamp.store(0);
    pool->submitted_stamp.store(0);
    pool->completed_stamp.store(0);
    pool->mode_words[0] = -1;
    pool->mode_words[1] = 0;
    pool->mode_words[2] = -1;
}

bool KZDisplayListPool_CreateRow(KZDISPLAYLIST_POOL* pool, int32_t row, int32_t count, uint64_t buffer_bytes) {
    if (row < 0 || row > 1 || count <= 0 || pool->rows[row].lists) return false;
    KZDISPLAYLIST_POOL_ROW& target = pool->rows[row];
    void* storage = KZHeap_AllocateTagged(sizeof(KZDISPLAYLIST) * static_cast<uint64_t>(count), KZHEAP_FLAG_ZERO,
                                          KZ_FILE_HASH, __LINE__, alignof(KZDISPLAYLIST), 0);
    if (!storage) return false;
    auto* lists = static_cast<KZDISPLAYLIST*>(storage);
    for (int32_t i = 0; i < count; ++i) new (&lists[i]) KZDISPLAYLIST();
    target.lists = lists;
    target.count = count;
    for (int32_t i = 0; i < count; ++i) {
        auto* buffer = static_cast<uint8_t*>(KZ_ALLOCATE_ALIGNED(buffer_bytes, 16));
        if (!buffer) {
            KZDisplayListPool_DestroyRows(pool);
            return false;
        }
        lists[i].SetBuffer(buffer, buffer_bytes);
        lists[i].row = row;
    }
    for (int32_t i = 0; i < count; ++i) target.free_queue.Push(&lists[i], 1);
    return true;
}

void KZDisplayListPool_DestroyRows(KZDISPLAYLIST_POOL* pool) {
    for (KZDISPLAYLIST_POOL_ROW& row : pool->rows) {
        if (!row.lists) continue;
        while (row.free_queue.Pop(0, 0.0f)) {
        }
        for (int32_t i = 0; i < row.count; ++i) {
            KZHeap_Free(row.lists[i].buffer_start);
            row.lists[i].~KZDISPLAYLIST();
        }
        KZHeap_Free(row.lists);
        row.lists = nullptr;
        row.count = 0;
    }
}

KZDISPLAYLIST* KZDisplayListPool_Acquire(int32_t row, float timeout_seconds) {
    KZDISPLAYLIST_POOL* pool = Pool();
    if (!pool || row < 0 || row > 1) return nullptr;
    KZDISPLAYLIST_POOL_ROW& source = pool->rows[row];
    const uint64_t start = KZSystem_GetTicks();
    auto* list = static_cast<KZDISPLAYLIST*>(source.free_queue.Pop(0, timeout_seconds));
    if (!list) return nullptr;
    if (timeout_seconds < 1.0f) {
        const float elapsed = static_cast<float>(KZSystem_GetTicks() - start) * KZSystem_GetSecondsPerTick();
        timeout_seconds = std::max(0.0f, timeout_seconds - elapsed);
    }
    if (!KZDisplayListPool_WaitUntilReusable(list, timeout_seconds)) {
        source.free_queue.Push(list, 1);
        return nullptr;
    }
    KZCriticalSection_Enter(&pool->lock);  // held until submit
    pool->current_list.store(list);
    pool->recording_thread.store(KZThread_GetCurrentId());
    AdvanceCompleted(pool, list->stamp);
    list->state.store(KZDISPLAYLIST_STATE_RECORDING);
    KZEvent_Reset(&list->completion_event);
    const int32_t stamp = static_cast<int32_t>(static_cast<uint32_t>(pool->issued_stamp.load()) + 1u);
    pool->issued_stamp.store(stamp);
    if (row == 0) ++pool->frame_counter;
    list->frame_number = pool->frame_counter;
    std::copy(pool->mode_words, pool->mode_words + 3, list->mode_words);
    list->Begin(stamp);
    return list;
}

void KZDisplayListPool_Submit(KZDISPLAYLIST* list, int hold) {
    KZDISPLAYLIST_POOL* pool = Pool();
    if (!pool || !list) return;
    list->End();
    list->state.store(KZDISPLAYLIST_STATE_SUBMITTED);
    list->hold = hold ? 1 : 0;
    list->FinalizeJobs();
    // No longer the list being recorded: later recording calls must not reach it.
    if (pool->current_list.load() == list) {
        pool->current_list.store(nullptr);
        pool->recording_thread.store(0);
    }
    pool->render_queue.Push(list, 1);
    pool->submitted_stamp.store(KZStamp_Max(pool->submitted_stamp.load(), list->stamp));
    const bool wait = list->wait_on_submit != 0;
    list->wait_on_submit = 0;
    KZCriticalSection_Leave(&pool->lock);
    if (wait) list->WaitForCompletion(3.4028235e38f);
}

KZDISPLAYLIST* KZDisplayListPool_TakeNext() {
    KZDISPLAYLIST_POOL* pool = Pool();
    if (!pool) return nullptr;
    pool->render_thread.store(KZThread_GetCurrentId());
    for (;;) {
        KZSEMAPHOREQUEUE_ENTRY* entry = pool->render_queue.Pop(0, 3.4028235e38f);
        if (!entry) continue;
        if (auto* call = KZ_Cast<KZDISPLAYLIST_RENDER_THREAD_CALLBACK>(entry)) {
            const KZRENDERTHREAD_FUNCTION function = call->function;
            if (function) {
                if (pool->device_lock) KZCriticalSection_Enter(pool->device_lock);
                function(call->argument);
                if (pool->device_lock) KZCriticalSection_Leave(pool->device_lock);
            }
            call->Destroy(1);
            if (function == DoNothing) return nullptr;
            continue;
        }
        if (auto* list = KZ_Cast<KZDISPLAYLIST>(entry)) {
            list->state.store(KZDISPLAYLIST_STATE_EXECUTING);
            pool->executing_list.store(list);
            return list;
        }
    }
}

void KZDisplayListPool_Release(KZDISPLAYLIST* list) {
    KZDISPLAYLIST_POOL* pool = Pool();
    if (!pool || !list || list->hold) return;
    if (pool->executing_list.load() == list) pool->executing_list.store(nullptr);
    pool->rows[list->row].free_queue.Push(list, 1);
}

void KZDisplayListPool_PostRenderThreadCall(KZRENDERTHREAD_FUNCTION function, void* argument) {
    KZDISPLAYLIST_POOL* pool = Pool();
    if (!pool) return;
    void* storage = KZHeap_Allocate(sizeof(KZDISPLAYLIST_RENDER_THREAD_CALLBACK), KZ_FILE_HASH, __LINE__,
                                    alignof(KZDISPLAYLIST_RENDER_THREAD_CALLBACK), 1);
    if (!storage) return;
    auto* call = new (storage) KZDISPLAYLIST_RENDER_THREAD_CALLBACK();
    call->function = function;
    call->argument = argument;
    pool->render_queue.Push(call, 1);
}

int32_t KZDisplayListPool_RunOnRenderThread(KZRENDERTHREAD_FUNCTION function, void* argument) {
    KZDISPLAYLIST_POOL* pool = Pool();
    if (!pool) return 0;
    KZSCOPEDLOCK hold(&pool->lock);
    if (KZDISPLAYLIST* current = pool->current_list.load()) {
        current->AddCall(function, argument, KZDL_CALL_TAG_RENDER_THREAD);
        return current->stamp;
    }
    KZDISPLAYLIST* list = KZDisplayListPool_Acquire(1, 3.4028235e38f);
    if (!list) return 0;
    list->AddCall(function, argument, KZDL_CALL_TAG_RENDER_THREAD);
    const int32_t stamp = list->stamp;
    KZDisplayListPool_Submit(list, 0);
    return stamp;
}

void KZDisplayListPool_RunOnRenderThreadAndWait(KZRENDERTHREAD_FUNCTION function, void* argument) {
    KZDISPLAYLIST_POOL* pool = Pool();
    const uint32_t self = KZThread_GetCurrentId();
    const uint32_t render_thread = pool ? pool->render_thread.load() : 0;
    // A call in the list this thread is recording would run only after the
    // wait: the thread would wait on itself.
    const bool recording = pool && pool->current_list.load() && pool->recording_thread.load() == self;
    const int32_t stamp = render_thread && render_thread != self && !recording
                              ? KZDisplayListPool_RunOnRenderThread(function, argument)
                              : 0;
    // Not queued (no render thread, this is it, or no list to carry the call).
    if (!stamp) {
        function(argument);
        return;
    }
    KZDisplayListPool_WaitForFence(stamp, 3.4028235e38f);
}

void KZDisplayListPool_RunDeviceWork(KZRENDERTHREAD_FUNCTION function, void* argument) {
    if (plat::rhi::GlCreatesOnThisThread(KZGraphics_GetDevice())) {
        function(argument);
        return;
    }
    KZDisplayListPool_RunOnRenderThreadAndWait(function, argument);
}

bool KZDisplayListPool_IsFencePending(int32_t stamp) {
    KZDISPLAYLIST_POOL* pool = Pool();
    return pool && IsPending(pool, stamp);
}

bool KZDisplayListPool_WaitUntilReusable(KZDISPLAYLIST* list, float timeout_seconds) {
    KZDISPLAYLIST_POOL* pool = Pool();
    if (!pool || !IsPending(pool, list->stamp)) return true;
    if (IsOwnCurrentList(pool, list)) return true;
    if (IsRenderThread(pool)) {
        const int32_t state = list->state.load();
        if (state >= KZDISPLAYLIST_STATE_RECORDING && state <= KZDISPLAYLIST_STATE_EXECUTING) return true;
    }
    return list->WaitForCompletion(timeout_seconds);
}

bool KZDisplayListPool_WaitForFence(int32_t stamp, float timeout_seconds) {
    KZDISPLAYLIST_POOL* pool = Pool();
    if (!pool || !IsPending(pool, stamp)) return true;
    KZSCOPEDLOCK hold(&pool->lock);
    for (KZDISPLAYLIST_POOL_ROW& row : pool->rows) {
        for (int32_t i = 0; i < row.count; ++i) {
            KZDISPLAYLIST* list = &row.lists[i];
            if (KZStamp_IsAfter(list->stamp, stamp)) continue;
            // The caller's own list is not done: answering keeps the caller from
            // waiting on itself, but its stamp must stay pending.
            if (IsOwnCurrentList(pool, list)) continue;
            if (!KZDisplayListPool_WaitUntilReusable(list, timeout_seconds)) return false;
            AdvanceCompleted(pool, list->stamp);
        }
    }
    return true;
}

void KZDisplayList_SetCurrent(KZDISPLAYLIST* list) {
    KZDISPLAYLIST_POOL* pool = Pool();
    if (!pool || !list) return;
    KZCriticalSection_Enter(&pool->lock);  // held once more until the list is submitted
    pool->current_list.store(list);
    list->wait_on_submit = 1;
    pool->recording_thread.store(KZThread_GetCurrentId());
}

KZDISPLAYLIST* KZDisplayList_TakeCurrent() {
    KZDISPLAYLIST_POOL* pool = Pool();
    if (!pool) return nullptr;
    KZSCOPEDLOCK hold(&pool->lock);
    KZDISPLAYLIST* list = pool->current_list.exchange(nullptr);
    pool->recording_thread.store(0);
    if (list) KZCriticalSection_Leave(&pool->lock);
    return list;
}

KZHEAPINTERFACE* KZDisplayList_GetHeap() { return KZHeap_GetGlobalHeap(); }
