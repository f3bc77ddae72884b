// Queues that carry display lists and render-thread calls between threads: a
// locked doubly linked ring whose length is mirrored by a semaphore, so that a
// consumer can sleep until an entry arrives or its time-out passes.
#pragma once

#include "kzlibrary/core/kzbaseclass.h"
#include "kzlibrary/thread/kzcriticalsection.h"
#include "kzlibrary/thread/kzevent.h"

class KZSEMAPHOREQUEUE_ENTRY : public KZBASECLASS {
    KZ_CLASS("KZSEMAPHOREQUEUE_ENTRY", KZBASECLASS)

    KZSEMAPHOREQUEUE_ENTRY() : next(this), previous(this) {}
    KZSEMAPHOREQUEUE_ENTRY(const KZSEMAPHOREQUEUE_ENTRY&) = delete;
    KZSEMAPHOREQUEUE_ENTRY& operator=(const KZSEMAPHOREQUEUE_ENTRY&) = delete;

    // An unlinked entry links to itself.
    bool IsLinked() const { return next != this; }

    KZSEMAPHOREQUEUE_ENTRY* next;
    KZSEMAPHOREQUEUE_ENTRY* previous;
};

class KZSEMAPHOREQUEUE : public KZBASECLASS {
    KZ_CLASS("KZSEMAPHOREQUEUE", KZBASECLASS)

    KZSEMAPHOREQUEUE();
    ~KZSEMAPHOREQUEUE() override;
    KZSEMAPHOREQUEUE(const KZSEMAPHOREQUEUE&) = delete;
    KZSEMAPHOREQUEUE& operator=(const KZSEMAPHOREQUEUE&) = delete;

    // Links the entry after the sentinel (at front) or before it, then counts it
    // on the semaphore; an entry already linked anywhere is left alone.
    void Push(KZSEMAPHOREQUEUE_ENTRY* entry, int at_front);
    // Waits up to the time-out (seconds) for an entry and unlinks the first (from
    // front) or the last one; null when none arrived in time.
    KZSEMAPHOREQUEUE_ENTRY* Pop(int from_front, float timeout_seconds);

    KZSEMAPHORE semaphore;
    KZCRITICALSECTION lock;
    KZSEMAPHOREQUEUE_ENTRY sentinel;
};

// A time-out in seconds as the waits take it: 0 when not positive, no limit when
// it reaches 2^32 microseconds.
uint64_t KZSemaphoreQueue_TimeoutMicroseconds(float timeout_seconds);
