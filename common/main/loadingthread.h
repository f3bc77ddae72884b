// The loading thread: owns the context manager through which the game's
// package loads and unloads go, and adapts its completions.
//
// Once started, a thread of its own reads the queued requests as soon as they
// are queued; before that (and in tests) reads run when the owner pumps.
// Completions always reach the main thread through the manager's update.
#pragma once

#include <atomic>

#include "kzlibrary/resource/kzcontextmanager.h"
#include "kzlibrary/thread/kzevent.h"

class KZSTATICCONTEXT;
class KZRESOURCECONTEXT;
class KZCONTEXTSET;
class LOADING_THREAD_WORKER;

class LOADING_THREAD {
public:
    LOADING_THREAD() = default;
    ~LOADING_THREAD();
    LOADING_THREAD(const LOADING_THREAD&) = delete;
    LOADING_THREAD& operator=(const LOADING_THREAD&) = delete;

    // Queues the load of the package file (a narrow path) into the context;
    // the completion hears (result, argument) on the main thread, 0 on
    // success. False when nothing could be queued.
    bool LoadContext(KZRESOURCECONTEXT* context, string_crc name_hash, const char* file_name,
                     KZRESOURCEALLOCATOR_SENTINEL* allocators, KZCONTEXTMANAGER_COMPLETION completion,
                     void* argument, int32_t mip_drop_count, KZRESOURCEHANDLER_SENTINEL* handlers,
                     string_crc file_hash, int32_t line);
    // Queues the load of a member of a loaded set into the member context.
    bool LoadIntoContextSet(KZCONTEXTSET* set, string_crc member_hash, KZRESOURCECONTEXT* member,
                            KZCONTEXTMANAGER_COMPLETION completion, void* argument, string_crc file_hash,
                            int32_t line);
    // Unloads the context (cancelling what is queued for it) and returns once
    // the unload has been delivered.
    void UnloadAndWait(KZRESOURCECONTEXT* context);
    // The adapter of every request: notes finished unloads, then calls the
    // user completion.
    static void RequestCallback(KZCONTEXTMANAGER_REQUEST* request, int32_t result);

    // Main thread, once per pass: reads what is queued when no thread of its
    // own runs, then delivers the completions.
    void Pump();

    // Starts the reading thread; true when it runs (also when it already ran).
    bool Start();
    // Stops the reading thread after the read in progress; queued reads stay
    // queued for the next pump.
    void Stop();
    bool IsRunning() const { return worker_ != nullptr; }

    KZCONTEXTMANAGER manager;
    // Cleared by callers before an unload, set once an unload completed.
    int32_t unloaded = 0;

private:
    friend class LOADING_THREAD_WORKER;
    void Wake();

    LOADING_THREAD_WORKER* worker_ = nullptr;
    KZEVENT wake_;
    std::atomic<int32_t> stopping_{0};
};

// The process's loading thread.
LOADING_THREAD* LoadingThread_Get();
