// The loading thread: owns the context manager through which the game's
// package loads and unloads go, and adapts its completions.
#pragma once

#include "kzlibrary/resource/kzcontextmanager.h"

class KZSTATICCONTEXT;

class LOADING_THREAD {
public:
    LOADING_THREAD() = default;
    LOADING_THREAD(const LOADING_THREAD&) = delete;
    LOADING_THREAD& operator=(const LOADING_THREAD&) = delete;

    // Queues the load of the package file (a narrow path) into the context;
    // the completion hears (result, argument) on the main thread, 0 on
    // success. False when nothing could be queued.
    bool LoadContext(KZSTATICCONTEXT* context, string_crc name_hash, const char* file_name,
                     KZRESOURCEALLOCATOR_SENTINEL* allocators, KZCONTEXTMANAGER_COMPLETION completion,
                     void* argument, int32_t mip_drop_count, KZRESOURCEHANDLER_SENTINEL* handlers,
                     string_crc file_hash, int32_t line);
    // The adapter of every request: notes finished unloads, then calls the
    // user completion.
    static void RequestCallback(KZCONTEXTMANAGER_REQUEST* request, int32_t result);

    // The thread's work for one pass: reads every queued request, then
    // delivers the completions.
    void Pump();

    KZCONTEXTMANAGER manager;
    // Cleared by callers before an unload, set once an unload completed.
    int32_t unloaded = 0;
};

// The process's loading thread.
LOADING_THREAD* LoadingThread_Get();
