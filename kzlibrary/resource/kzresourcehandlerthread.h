// The engine's second request thread, "KZResourceHandlerAsyncThread": package
// loads and asynchronous contexts queue their handler work on it.
#pragma once

class KZASYNCTHREAD;

// Built on first use like the global asynchronous thread; null when it cannot
// be allocated (tried again on the next call).
KZASYNCTHREAD* KZResourceHandler_GetAsyncThread();
