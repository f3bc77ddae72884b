// The context manager: a queue of package loads into resource contexts.
//
// Requests are queued by the main thread, read by the loading thread (one
// Execute at a time) and completed on the main thread by Update, in the order
// their reads finished. An unload cancels what has not started yet; a read
// already running cannot be stopped, so its context is unloaded as soon as the
// read is over and its load completion is never delivered.
#pragma once

#include "kzlibrary/core/kztypes.h"
#include "kzlibrary/thread/kzcriticalsection.h"

class KZRESOURCECONTEXT;
class KZCONTEXTSET;
struct KZRESOURCEALLOCATOR_SENTINEL;
struct KZRESOURCEHANDLER_SENTINEL;
struct KZCONTEXTMANAGER_REQUEST;

// (result, argument): 0 success, 2 cancelled; a load's failure word otherwise.
using KZCONTEXTMANAGER_COMPLETION = void (*)(int32_t result, void* argument);
// Runs between the manager and the user completion.
using KZCONTEXTMANAGER_ADAPTER = void (*)(KZCONTEXTMANAGER_REQUEST* request, int32_t result);

constexpr int32_t KZCONTEXTMANAGER_RESULT_OK = 0;
constexpr int32_t KZCONTEXTMANAGER_RESULT_FAILED = 1;
constexpr int32_t KZCONTEXTMANAGER_RESULT_CANCELLED = 2;

struct KZCONTEXTMANAGER_REQUEST {
    enum STATE : int32_t { FREE = 0, QUEUED, RUNNING, DONE };
    static constexpr int PathCapacity = 260;

    int32_t state;
    int32_t result;
    KZRESOURCECONTEXT* context;
    // Set for a member load: the member named by member_hash is loaded from
    // the set into context instead of a package file.
    KZCONTEXTSET* set;
    string_crc member_hash;
    string_crc name_hash;
    kzwchar path[PathCapacity];
    KZRESOURCEALLOCATOR_SENTINEL* allocators;
    KZRESOURCEHANDLER_SENTINEL* handlers;
    int32_t mip_drop_count;
    string_crc file_hash;
    int32_t line;
    KZCONTEXTMANAGER_ADAPTER adapter;
    KZCONTEXTMANAGER_COMPLETION completion;
    void* argument;
    // Queue and finish order: the oldest queued read runs first, the earliest
    // finished read completes first.
    uint64_t queued_sequence;
    uint64_t finished_sequence;
    // A request about a context that already holds its package: nothing is
    // read, and the completion follows those of the requests queued before.
    bool holds_package;
    // Set by an unload that came while the read ran: the context is unloaded
    // when the read is over and this completion hears of it instead.
    bool unload_when_done;
    KZCONTEXTMANAGER_ADAPTER unload_adapter;
    KZCONTEXTMANAGER_COMPLETION unload_completion;
    void* unload_argument;
};

class KZCONTEXTMANAGER {
public:
    static constexpr int RequestCapacity = 256;

    KZCONTEXTMANAGER();
    ~KZCONTEXTMANAGER();
    KZCONTEXTMANAGER(const KZCONTEXTMANAGER&) = delete;
    KZCONTEXTMANAGER& operator=(const KZCONTEXTMANAGER&) = delete;

    // Queues a load of the package file into the context; null when no
    // request is free, the context or path is missing or the path is too long.
    KZCONTEXTMANAGER_REQUEST* LoadPackage(KZRESOURCECONTEXT* context, string_crc name_hash, const kzwchar* path,
                                          KZRESOURCEALLOCATOR_SENTINEL* allocators,
                                          KZRESOURCEHANDLER_SENTINEL* handlers, int32_t mip_drop_count,
                                          KZCONTEXTMANAGER_ADAPTER adapter, KZCONTEXTMANAGER_COMPLETION completion,
                                          void* argument, string_crc file_hash, int32_t line);
    // Queues the load of the set's member into the member context (linked
    // below the set once loaded); null when no request is free or a context
    // is missing.
    KZCONTEXTMANAGER_REQUEST* LoadIntoContextSet(KZCONTEXTSET* set, string_crc member_hash,
                                                 KZRESOURCECONTEXT* member, KZCONTEXTMANAGER_ADAPTER adapter,
                                                 KZCONTEXTMANAGER_COMPLETION completion, void* argument,
                                                 string_crc file_hash, int32_t line);
    // Queues a request for a context that already holds its package (the
    // third kind, beside loads and unloads): it reads nothing and completes
    // in queue order. Null when no request is free or the context is missing.
    KZCONTEXTMANAGER_REQUEST* QueueContextRequest(KZRESOURCECONTEXT* context, KZCONTEXTMANAGER_ADAPTER adapter,
                                                  KZCONTEXTMANAGER_COMPLETION completion, void* argument,
                                                  string_crc file_hash, int32_t line);
    // Drops a request whose read has not started; no completion follows.
    // False for a request that is unknown, running or finished.
    bool CancelRequest(KZCONTEXTMANAGER_REQUEST* request);
    // Cancels the context's requests that have not started (completion 2, at
    // once) or unloads the context at once (completion 0). Returns 1, or 2
    // when a running read could not be cancelled: then the completion follows
    // from Update once the read is over.
    int UnloadContext(KZRESOURCECONTEXT* context, KZCONTEXTMANAGER_ADAPTER adapter,
                      KZCONTEXTMANAGER_COMPLETION completion, void* argument);
    // The pending request (queued, running or finished) for the name.
    KZCONTEXTMANAGER_REQUEST* FindRequest(string_crc name_hash);
    // The pending request (queued, running or finished) for the context.
    KZCONTEXTMANAGER_REQUEST* FindRequestFor(const KZRESOURCECONTEXT* context);
    // The block package reads use for their headers (null: each read takes
    // its own); reads run one at a time, so one block serves them all.
    void SetWorkBuffer(void* buffer, uint64_t size);

    // The loading thread's work: reads one queued request. False when it is
    // not queued.
    bool Execute(KZCONTEXTMANAGER_REQUEST* request);
    // Reads the oldest queued request; false when none is queued.
    bool ExecuteNext();
    // Main thread: completes every finished request, earliest first.
    void Update();
    // Reads and completes everything; returns when no request is left.
    void WaitForAll();
    int32_t CountRequests();

private:
    // A cleared free request marked queued, or null; called under the lock.
    KZCONTEXTMANAGER_REQUEST* TakeFreeRequest(KZRESOURCECONTEXT* context, KZCONTEXTMANAGER_ADAPTER adapter,
                                              KZCONTEXTMANAGER_COMPLETION completion, void* argument,
                                              string_crc file_hash, int32_t line);
    int Read(KZCONTEXTMANAGER_REQUEST* request);
    KZCONTEXTMANAGER_REQUEST* TakeEarliestFinished();
    static void Deliver(KZCONTEXTMANAGER_REQUEST* request, int32_t result);

    KZCRITICALSECTION lock_;
    uint64_t sequence_;
    void* work_buffer_ = nullptr;
    uint64_t work_size_ = 0;
    KZCONTEXTMANAGER_REQUEST requests_[RequestCapacity];
};
