// Events and waits with the system's usual semantics: auto-reset events release
// one waiter and turn themselves off, manual-reset events stay signalled until
// reset, and a pulse releases only the threads waiting at that moment.
#pragma once

#include "kzlibrary/core/kztypes.h"

// A handle of the operating system layer; -1 (and 0) hold nothing.
using KZHANDLE = intptr_t;
constexpr KZHANDLE KZ_INVALID_HANDLE = -1;

// A time-out with no limit, for waits in microseconds.
constexpr uint64_t KZ_WAIT_FOREVER = UINT64_MAX;

// A counting semaphore. Its Wait serves every record whose first field is a
// handle, events included.
struct KZSEMAPHORE {
    KZHANDLE handle = KZ_INVALID_HANDLE;

    // 1 when the handle is signalled within the time-out (microseconds, passed on
    // in whole milliseconds, KZ_WAIT_FOREVER for no limit), else 0; a handle of
    // -1 or 0 answers 0 at once.
    static int Wait(KZHANDLE handle, uint64_t timeout_microseconds);
    int Wait(uint64_t timeout_microseconds) const { return Wait(handle, timeout_microseconds); }

    int Create(uint32_t initial_count);
    int Release(uint32_t count);
    int Close();
};

// A plain record: usable in static storage and inside other records.
struct KZEVENT {
    KZHANDLE handle = KZ_INVALID_HANDLE;
    int32_t auto_reset = 0;
};

// Creates an unsignalled event (auto-reset when the flag is nonzero); 1 on success.
int KZEvent_Create(KZEVENT* event, int auto_reset);
int KZEvent_Close(KZEVENT* event);
// Sets the event, or pulses it when the flag is set.
int KZEvent_Signal(KZEVENT* event, int pulse);
int KZEvent_Reset(KZEVENT* event);
// 1 when a zero-time wait finds the event signalled (consuming an auto-reset one).
int KZEvent_IsSignaled(KZEVENT* event);
inline int KZEvent_Wait(const KZEVENT* event, uint64_t timeout_microseconds) {
    return KZSEMAPHORE::Wait(event->handle, timeout_microseconds);
}

// Events created and not yet closed in the process (statistics).
int32_t KZEvent_GetLiveCount();
