#include "kzlibrary/thread/kzevent.h"

#include <atomic>
#include <new>

#include "kzlibrary/heap/kzheap.h"
#include "platform/sync/plat_sync.h"

namespace {

std::atomic<int32_t> g_live_events{0};

bool IsOpen(KZHANDLE handle) { return handle != KZ_INVALID_HANDLE && handle != 0; }

plat::Waitable* AsWaitable(KZHANDLE handle) { return reinterpret_cast<plat::Waitable*>(handle); }

plat::Event* AsEvent(KZHANDLE handle) { return static_cast<plat::Event*>(AsWaitable(handle)); }

template <class T, class... Args>
KZHANDLE MakeHandle(Args... args) {
    void* storage = KZHeap_Allocate(sizeof(T), KZ_FILE_HASH, __LINE__, alignof(T), 0);
    if (!storage) return KZ_INVALID_HANDLE;
    return reinterpret_cast<KZHANDLE>(static_cast<plat::Waitable*>(new (storage) T(args...)));
}

void DestroyHandle(KZHANDLE handle) {
    plat::Waitable* object = AsWaitable(handle);
    object->~Waitable();
    KZHeap_Free(object);
}

}  // namespace

int KZSEMAPHORE::Wait(KZHANDLE handle, uint64_t timeout_microseconds) {
    if (!IsOpen(handle)) return 0;
    uint64_t milliseconds = timeout_microseconds == KZ_WAIT_FOREVER ? plat::kWaitForever : timeout_microseconds / 1000;
    return AsWaitable(handle)->Wait(milliseconds) ? 1 : 0;
}

int KZSEMAPHORE::Create(uint32_t initial_count) {
    Close();
    handle = MakeHandle<plat::Semaphore>(initial_count);
    return IsOpen(handle) ? 1 : 0;
}

int KZSEMAPHORE::Release(uint32_t count) {
    if (!IsOpen(handle)) return 0;
    static_cast<plat::Semaphore*>(AsWaitable(handle))->Release(count);
    return 1;
}

int KZSEMAPHORE::Close() {
    if (!IsOpen(handle)) return 0;
    DestroyHandle(handle);
    handle = KZ_INVALID_HANDLE;
    return 1;
}

int KZEvent_Create(KZEVENT* event, int auto_reset) {
    event->auto_reset = auto_reset;
    event->handle = MakeHandle<plat::Event>(auto_reset != 0);
    if (!IsOpen(event->handle)) return 0;
    ++g_live_events;
    return 1;
}

int KZEvent_Close(KZEVENT* event) {
    if (!IsOpen(event->handle)) return 0;
    DestroyHandle(event->handle);
    event->handle = KZ_INVALID_HANDLE;
    --g_live_events;
    return 1;
}

int KZEvent_Signal(KZEVENT* event, int pulse) {
    if (!IsOpen(event->handle)) return 0;
    if (pulse) AsEvent(event->handle)->Pulse();
    else AsEvent(event->handle)->Set();
    return 1;
}

int KZEvent_Reset(KZEVENT* event) {
    if (!IsOpen(event->handle)) return 0;
    AsEvent(event->handle)->Reset();
    return 1;
}

int KZEvent_IsSignaled(KZEVENT* event) {
    if (!IsOpen(event->handle)) return 0;
    return AsEvent(event->handle)->Wait(0) ? 1 : 0;
}

int32_t KZEvent_GetLiveCount() { return g_live_events.load(); }
