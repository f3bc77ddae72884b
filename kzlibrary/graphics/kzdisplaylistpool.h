// The display-list pool: two rows of pre-built lists (row 0 for frames, row 1
// for work outside a frame), each with its free queue, and the render queue
// that carries submitted lists and render-thread calls in order. Lists are
// numbered with stamps, 32-bit counters that wrap and compare by their signed
// difference; a stamp tells callers when the render thread is done with a list.
#pragma once

#include <atomic>

#include "kzlibrary/graphics/kzdisplaylist.h"

using KZRENDERTHREAD_FUNCTION = void (*)(void* argument);

// A call posted to the render thread; deleted there after the call.
class KZDISPLAYLIST_RENDER_THREAD_CALLBACK : public KZSEMAPHOREQUEUE_ENTRY {
    KZ_CLASS("KZDISPLAYLIST_RENDER_THREAD_CALLBACK", KZSEMAPHOREQUEUE_ENTRY)

    KZRENDERTHREAD_FUNCTION function = nullptr;
    void* argument = nullptr;
};

struct KZDISPLAYLIST_POOL_ROW {
    int32_t count;
    KZDISPLAYLIST* lists;
    KZSEMAPHOREQUEUE free_queue;
};

struct KZDISPLAYLIST_POOL {
    KZDISPLAYLIST_POOL();
    ~KZDISPLAYLIST_POOL();
    KZDISPLAYLIST_POOL(const KZDISPLAYLIST_POOL&) = delete;
    KZDISPLAYLIST_POOL& operator=(const KZDISPLAYLIST_POOL&) = delete;

    KZDISPLAYLIST_POOL_ROW rows[2];
    KZSEMAPHOREQUEUE render_queue;
    // Held by the recording thread from acquire to submit; recursive.
    KZCRITICALSECTION lock;
    std::atomic<uint32_t> recording_thread;
    std::atomic<uint32_t> render_thread;
    std::atomic<KZDISPLAYLIST*> current_list;
    std::atomic<KZDISPLAYLIST*> executing_list;
    int32_t frame_counter;
    // Read by waiters on other threads, so kept atomic.
    std::atomic<int32_t> issued_stamp;
    std::atomic<int32_t> submitted_stamp;
    std::atomic<int32_t> completed_stamp;
    int32_t mode_words[3];
    // The render thread's device lock, held around render-thread calls (none: no lock).
    KZCRITICALSECTION* device_lock;
};

// True when stamp a is at or after stamp b in wrapping order.
inline bool KZStamp_IsAtOrAfter(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)) >= 0;
}
inline bool KZStamp_IsAfter(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)) > 0;
}
inline int32_t KZStamp_Max(int32_t a, int32_t b) { return KZStamp_IsAtOrAfter(a, b) ? a : b; }

// Makes the pool the one the pool operations use (the screen's pool); null
// detaches it.
void KZDisplayListPool_SetActive(KZDISPLAYLIST_POOL* pool);
KZDISPLAYLIST_POOL* KZDisplayListPool_GetActive();

// Resets a pool to two empty rows, ids, pointers and stamps 0, mode words -1, 0, -1.
void KZDisplayListPool_Init(KZDISPLAYLIST_POOL* pool);
// Builds count lists with buffers of the given size into the row; false when
// the memory could not be had (the row then stays empty) or the row is taken.
bool KZDisplayListPool_CreateRow(KZDISPLAYLIST_POOL* pool, int32_t row, int32_t count, uint64_t buffer_bytes);
// Frees the rows' lists and buffers; nothing may use them any more.
void KZDisplayListPool_DestroyRows(KZDISPLAYLIST_POOL* pool);

KZDISPLAYLIST* KZDisplayListPool_Acquire(int32_t row, float timeout_seconds);
void KZDisplayListPool_Submit(KZDISPLAYLIST* list, int hold);
// Render thread: the next submitted list, running queued calls on the way;
// null when the stop marker (a call of DoNothing) arrives.
KZDISPLAYLIST* KZDisplayListPool_TakeNext();
void KZDisplayListPool_Release(KZDISPLAYLIST* list);
void KZDisplayListPool_PostRenderThreadCall(KZRENDERTHREAD_FUNCTION function, void* argument);
int32_t KZDisplayListPool_RunOnRenderThread(KZRENDERTHREAD_FUNCTION function, void* argument);
// Runs the function on the render thread and waits until it has run; runs it
// here when no render thread has taken a list yet or this is the render
// thread. For device work that only the render thread's context can do.
void KZDisplayListPool_RunOnRenderThreadAndWait(KZRENDERTHREAD_FUNCTION function, void* argument);
// Runs device creation or release work: here when the device does that on
// any thread (all but an OpenGL device that cannot share its context with this
// thread), else as KZDisplayListPool_RunOnRenderThreadAndWait.
void KZDisplayListPool_RunDeviceWork(KZRENDERTHREAD_FUNCTION function, void* argument);
bool KZDisplayListPool_IsFencePending(int32_t stamp);
bool KZDisplayListPool_WaitForFence(int32_t stamp, float timeout_seconds);
bool KZDisplayListPool_WaitUntilReusable(KZDISPLAYLIST* list, float timeout_seconds);

void KZDisplayList_SetCurrent(KZDISPLAYLIST* list);
KZDISPLAYLIST* KZDisplayList_TakeCurrent();
KZHEAPINTERFACE* KZDisplayList_GetHeap();
