// The loading thread: owns the context manager through which the game's
// package loads and unloads go, and adapts its completions.
//
// Once started, a thread of its own reads the queued requests as soon as they
// are queued; before that (and in tests) reads run when the owner pumps.
// Completions always reach the main thread through the manager's update.
#pragma once

#include <atomic>

#include "kzlibrary/core/kzlibrary_lists.h"
#include "kzlibrary/resource/kzcontextmanager.h"
#include "kzlibrary/thread/kzevent.h"

class KZSTATICCONTEXT;
class KZRESOURCECONTEXT;
class KZCONTEXTSET;
class KZASYNCCONTEXT;
class KZASYNCTHREAD;
class LOADING_THREAD_WORKER;

// The read buffer every package read of the loading thread shares.
constexpr uint64_t LOADING_THREAD_READ_BUFFER_SIZE = 0x100000;
// While the global heap uses fewer bytes than this, the asynchronous thread
// runs one request at a time; beyond it the throttle is lifted.
constexpr uint64_t LOADING_THREAD_THROTTLE_HEAP_BYTES = 536870912;

// The admission value for a given use of the global heap: 1 below the limit,
// the largest 32-bit signed integer at or above it.
int32_t LoadingThread_AdmissionValue(uint64_t global_heap_used);
// The asynchronous thread's admission hook: the value for the global heap's
// current use.
int32_t AsyncThread_ThrottleCallback(void* data);

// The effect-binding resources a package's contexts carry: the first of
// these names present is a context's main binding.
constexpr string_crc LOADING_THREAD_EFFECT_BINDING_TYPE = 0xE26C9B5Du;
constexpr string_crc LOADING_THREAD_MAIN_BINDING_NAMES[8] = {0x476d56ddu, 0x640af9dbu, 0xfc77f49au, 0xccdeb9ccu,
                                                             0x45bafe2au, 0x06743705u, 0xbfb73c34u, 0xcd8bc88bu};

// What the effect module does with the bindings of a loaded context: link the
// main binding into the live list, check and re-bind parameters, and for a
// context set unlink its members' main bindings again. Each gets the binding
// resource's data.
struct LOADING_THREAD_EFFECT_HOOKS {
    void (*link_and_rebind_main)(void* binding, void* user_data);
    void (*rebind)(void* binding, void* user_data);
    void (*unlink_main)(void* binding, void* user_data);
    void* user_data;
};

class LOADING_THREAD : public KZLIBRARY::INIT_FUNCTION {
    KZ_CLASS("LOADING_THREAD", KZLIBRARY::INIT_FUNCTION)

    LOADING_THREAD() = default;
    ~LOADING_THREAD() override;
    LOADING_THREAD(const LOADING_THREAD&) = delete;
    LOADING_THREAD& operator=(const LOADING_THREAD&) = delete;

    // Init-list start: the admission hook on the global asynchronous thread,
    // the read buffer, and the reading thread.
    void Init() override;

    // Queues the load of the file into the static context: into the parent
    // set when one is given, else into the directory (null: the global one).
    // The callback hears (result, user data) once the load completed. 0 when
    // not started or nothing could be queued, else 1.
    int LoadContext(KZSTATICCONTEXT* context, string_crc name_hash, const char* file_name, KZCONTEXTSET* parent_set,
                    KZCONTEXTMANAGER_COMPLETION callback, void* user_data, KZRESOURCEHANDLER_SENTINEL* directory);
    // The same for a streamed package: builds the asynchronous context in the
    // slot on first use (a later call only queues), gives it the stream slot
    // count and the thread its streams read on (null: the global
    // asynchronous thread), then queues its load.
    int LoadAsync(KZASYNCCONTEXT** context, string_crc name_hash, const char* file_name, int32_t stream_slot_count,
                  KZASYNCTHREAD* thread, KZCONTEXTMANAGER_COMPLETION callback, void* user_data,
                  KZRESOURCEHANDLER_SENTINEL* directory);
    // The same for a context set: the context in the slot (built when null)
    // is rebuilt as a KZCONTEXTSET, then its load is queued. A context that
    // holds a package or has a request pending is refused (0) and left as it
    // is, so no live package is dropped.
    int LoadContextSet(KZRESOURCECONTEXT** context, string_crc name_hash, const char* file_name,
                       KZCONTEXTMANAGER_COMPLETION callback, void* user_data, KZRESOURCEHANDLER_SENTINEL* directory);
    // Queues a request for a context that holds its package: it completes (with
    // the effect fix-up) after the requests queued before it. 0 for an empty
    // context, without a request.
    int QueueContextRequest(KZRESOURCECONTEXT* context, KZCONTEXTMANAGER_COMPLETION callback, void* user_data);
    // Queues the unload of the context, combining it with a pending load of
    // it. Without a callback, waits unless the unload completed at once;
    // returns the manager's answer, or 0 after a wait.
    int UnloadContext(KZRESOURCECONTEXT* context, KZCONTEXTMANAGER_COMPLETION callback, void* user_data);
    // Unloads the context that holds the resource: first found among the
    // set's loaded contexts (null: the global directory's), then among the
    // pending requests by context name. 0 when nothing holds it.
    int UnloadResource(string_crc resource_hash, KZCONTEXTSET* set, KZCONTEXTMANAGER_COMPLETION callback,
                       void* user_data);
    // Removes the context's pending request that has not started; true when
    // one was removed.
    bool CancelContextRequest(KZRESOURCECONTEXT* context);
    // No request pending.
    bool IsIdle();
    // Returns once no request is pending; while waiting, runs the update
    // list and the completions, sleeping 1 ms between passes. On an idle
    // manager it returns at once without an update pass.
    void WaitUntilDone();

    // The post-load fix-up of a loaded context's effect bindings (children
    // first; asynchronous contexts themselves are skipped).
    static void FixUpEffects(KZRESOURCECONTEXT* context);
    static void SetEffectHooks(const LOADING_THREAD_EFFECT_HOOKS* hooks);  // null: none

    bool IsStarted() const { return started_; }
    void* GetReadBuffer() const { return read_buffer_; }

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
    // Links the context into the global directory when it is the target, then
    // queues the load; 1 when queued.
    int QueueIntoDirectory(KZRESOURCECONTEXT* context, string_crc name_hash, const char* file_name,
                           KZCONTEXTMANAGER_COMPLETION callback, void* user_data,
                           KZRESOURCEHANDLER_SENTINEL* directory);
    void Wake();

    LOADING_THREAD_WORKER* worker_ = nullptr;
    bool started_ = false;
    void* read_buffer_ = nullptr;
    KZEVENT wake_;
    std::atomic<int32_t> stopping_{0};
};

// The process's loading thread.
LOADING_THREAD* LoadingThread_Get();
