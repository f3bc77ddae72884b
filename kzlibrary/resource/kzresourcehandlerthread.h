// The engine's second request thread, "KZResourceHandlerAsyncThread": package
// loads and asynchronous contexts queue their handler work on it.
#pragma once

#include <cstdint>

class KZASYNCTHREAD;

// Built on first use like the global asynchronous thread; null when it cannot
// be allocated (tried again on the next call).
KZASYNCTHREAD* KZResourceHandler_GetAsyncThread();

// Ticks spent inside resource handlers' own work on that thread (which the
// timing overlay leaves out of the thread's bar), a running call included.
uint64_t KZResourceHandler_GetOwnTicks();
