#include "kzlibrary/graphics/kzsemaphorequeue.h"

KZSEMAPHOREQUEUE::KZSEMAPHOREQUEUE() {
    semaphore.Create(0);
    KZCriticalSection_Init(&lock);
}

KZSEMAPHOREQUEUE::~KZSEMAPHOREQUEUE() {
    semaphore.Close();
    KZCriticalSection_Delete(&lock);
}

uint64_t KZSemaphoreQueue_TimeoutMicroseconds(float timeout_seconds) {
    if (!(timeout_seconds > 0.0f)) return 0;
    const double microseconds = static_cast<double>(timeout_seconds) * 1000000.0;
    if (microseconds >= 4294967296.0) return KZ_WAIT_FOREVER;
    return static_cast<uint64_t>(microseconds);
}

void KZSEMAPHOREQUEUE::Push(KZSEMAPHOREQUEUE_ENTRY* entry, int at_front) {
    {
        KZSCOPEDLOCK hold(&lock);
        if (entry->IsLinked()) return;
        KZSEMAPHOREQUEUE_ENTRY* before = at_front ? &sentinel : sentinel.previous;
        entry->previous = before;
        entry->next = before->next;
        before->next->previous = entry;
        before->next = entry;
    }
    // Counted only once linked, so a consumer woken by the count always finds it.
    semaphore.Release(1);
}

KZSEMAPHOREQUEUE_ENTRY* KZSEMAPHOREQUEUE::Pop(int from_front, float timeout_seconds) {
    if (!semaphore.Wait(KZSemaphoreQueue_TimeoutMicroseconds(timeout_seconds))) return nullptr;
    KZSCOPEDLOCK hold(&lock);
    KZSEMAPHOREQUEUE_ENTRY* entry = from_front ? sentinel.next : sentinel.previous;
    if (entry == &sentinel) return nullptr;
    entry->previous->next = entry->next;
    entry->next->previous = entry->previous;
    entry->next = entry;
    entry->previous = entry;
    return entry;
}
