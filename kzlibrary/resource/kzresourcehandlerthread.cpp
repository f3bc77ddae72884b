#include "kzlibrary/resource/kzresourcehandlerthread.h"

#include <mutex>
#include <new>

#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/thread/kzasyncthread.h"
#include "kzlibrary/thread/kzthread.h"

KZASYNCTHREAD* KZResourceHandler_GetAsyncThread() {
    // Guarded: loaders on two threads asking first must not build two threads.
    static std::mutex guard;
    static KZASYNCTHREAD* thread = nullptr;
    std::lock_guard<std::mutex> hold(guard);
    if (!thread) {
        void* storage = KZHeap_Allocate(sizeof(KZASYNCTHREAD), KZ_FILE_HASH, __LINE__, 8, 1);
        if (storage) {
            thread = new (storage) KZASYNCTHREAD("KZResourceHandlerAsyncThread", KZTHREAD_PRIORITY_BELOW_NORMAL,
                                                 0x20000, ~uint64_t{0});
        }
    }
    return thread;
}

uint64_t KZResourceHandler_GetOwnTicks() {
    // Handlers do not time their own work yet: the whole thread's busy time
    // counts as loading.
    return 0;
}
