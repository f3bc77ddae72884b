#include "kzlibrary/resource/kzcontextmanager.h"

#include <cstring>

#include "kzlibrary/resource/kzcontextset.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/thread/kzthread.h"

KZCONTEXTMANAGER::KZCONTEXTMANAGER() : sequence_(0) {
    KZCriticalSection_Init(&lock_);
    std::memset(static_cast<void*>(requests_), 0, sizeof(requests_));
}

KZCONTEXTMANAGER::~KZCONTEXTMANAGER() { KZCriticalSection_Delete(&lock_); }

KZCONTEXTMANAGER_REQUEST* KZCONTEXTMANAGER::LoadPackage(
    KZRESOURCECONTEXT* context, string_crc name_hash, const kzwchar* path, KZRESOURCEALLOCATOR_SENTINEL* allocators,
    KZRESOURCEHANDLER_SENTINEL* handlers, int32_t mip_drop_count, KZCONTEXTMANAGER_ADAPTER adapter,
    KZCONTEXTMANAGER_COMPLETION completion, void* argument, string_crc file_hash, int32_t line) {
    if (!context || !path) return nullptr;
    size_t length = 0;
    while (path[length]) {
        if (++length >= KZCONTEXTMANAGER_REQUEST::PathCapacity) return nullptr;
    }
    KZSCOPEDLOCK hold(&lock_);
    KZCONTEXTMANAGER_REQUEST* request = TakeFreeRequest(context, adapter, completion, argument, file_hash, line);
    if (!request) return nullptr;
    request->name_hash = name_hash;
    std::memcpy(request->path, path, (length + 1) * sizeof(kzwchar));
    request->allocators = allocators;
    request->handlers = handlers;
    request->mip_drop_count = mip_drop_count;
    return request;
}

KZCONTEXTMANAGER_REQUEST* KZCONTEXTMANAGER::LoadIntoContextSet(KZCONTEXTSET* set, string_crc member_hash,
                                                               KZRESOURCECONTEXT* member,
                                                               KZCONTEXTMANAGER_ADAPTER adapter,
                                                               KZCONTEXTMANAGER_COMPLETION completion, void* argument,
                                                               string_crc file_hash, int32_t line) {
    if (!set || !member) return nullptr;
    KZSCOPEDLOCK hold(&lock_);
    KZCONTEXTMANAGER_REQUEST* request = TakeFreeRequest(member, adapter, completion, argument, file_hash, line);
    if (!request) return nullptr;
    request->set = set;
    request->member_hash = member_hash;
    request->name_hash = member_hash;
    return request;
}

KZCONTEXTMANAGER_REQUEST* KZCONTEXTMANAGER::QueueContextRequest(KZRESOURCECONTEXT* context,
                                                                KZCONTEXTMANAGER_ADAPTER adapter,
                                                                KZCONTEXTMANAGER_COMPLETION completion,
                                                                void* argument, string_crc file_hash, int32_t line) {
    if (!context) return nullptr;
    KZSCOPEDLOCK hold(&lock_);
    KZCONTEXTMANAGER_REQUEST* request = TakeFreeRequest(context, adapter, completion, argument, file_hash, line);
    if (!request) return nullptr;
    request->name_hash = context->name_hash;
    request->holds_package = true;
    return request;
}

KZCONTEXTMANAGER_REQUEST* KZCONTEXTMANAGER::TakeFreeRequest(KZRESOURCECONTEXT* context,
                                                            KZCONTEXTMANAGER_ADAPTER adapter,
                                                            KZCONTEXTMANAGER_COMPLETION completion, void* argument,
                                                            string_crc file_hash, int32_t line) {
    for (KZCONTEXTMANAGER_REQUEST& request : requests_) {
        if (request.state != KZCONTEXTMANAGER_REQUEST::FREE) continue;
        std::memset(static_cast<void*>(&request), 0, sizeof(request));
        request.context = context;
        request.file_hash = file_hash;
        request.line = line;
        request.adapter = adapter;
        request.completion = completion;
        request.argument = argument;
        request.queued_sequence = ++sequence_;
        request.state = KZCONTEXTMANAGER_REQUEST::QUEUED;
        return &request;
    }
    return nullptr;
}

bool KZCONTEXTMANAGER::CancelRequest(KZCONTEXTMANAGER_REQUEST* request) {
    KZSCOPEDLOCK hold(&lock_);
    for (KZCONTEXTMANAGER_REQUEST& entry : requests_) {
        if (&entry != request || entry.state != KZCONTEXTMANAGER_REQUEST::QUEUED) continue;
        entry.state = KZCONTEXTMANAGER_REQUEST::FREE;
        return true;
    }
    return false;
}

void KZCONTEXTMANAGER::Deliver(KZCONTEXTMANAGER_REQUEST* request, int32_t result) {
    if (request->adapter)
        request->adapter(request, result);
    else if (request->completion)
        request->completion(result, request->argument);
}

int KZCONTEXTMANAGER::UnloadContext(KZRESOURCECONTEXT* context, KZCONTEXTMANAGER_ADAPTER adapter,
                                    KZCONTEXTMANAGER_COMPLETION completion, void* argument) {
    KZCONTEXTMANAGER_REQUEST answer{};
    answer.context = context;
    answer.adapter = adapter;
    answer.completion = completion;
    answer.argument = argument;
    bool cancelled = false;
    {
        KZSCOPEDLOCK hold(&lock_);
        for (KZCONTEXTMANAGER_REQUEST& request : requests_) {
            if (request.context != context || request.state == KZCONTEXTMANAGER_REQUEST::FREE) continue;
            if (request.state == KZCONTEXTMANAGER_REQUEST::RUNNING) {
                request.unload_when_done = true;
                request.unload_adapter = adapter;
                request.unload_completion = completion;
                request.unload_argument = argument;
                return 2;
            }
            // A read not started is dropped; a finished one not yet delivered
            // is dropped too, and its context is unloaded below.
            cancelled |= request.state == KZCONTEXTMANAGER_REQUEST::QUEUED;
            request.state = KZCONTEXTMANAGER_REQUEST::FREE;
        }
    }
    if (cancelled) {
        Deliver(&answer, KZCONTEXTMANAGER_RESULT_CANCELLED);
        return 1;
    }
    int unloaded = context ? context->Unload() : 0;
    Deliver(&answer, unloaded ? KZCONTEXTMANAGER_RESULT_OK : KZCONTEXTMANAGER_RESULT_FAILED);
    return 1;
}

KZCONTEXTMANAGER_REQUEST* KZCONTEXTMANAGER::FindRequest(string_crc name_hash) {
    KZSCOPEDLOCK hold(&lock_);
    for (KZCONTEXTMANAGER_REQUEST& request : requests_)
        if (request.state != KZCONTEXTMANAGER_REQUEST::FREE && request.name_hash == name_hash) return &request;
    return nullptr;
}

KZCONTEXTMANAGER_REQUEST* KZCONTEXTMANAGER::FindRequestFor(const KZRESOURCECONTEXT* context) {
    KZSCOPEDLOCK hold(&lock_);
    for (KZCONTEXTMANAGER_REQUEST& request : requests_)
        if (request.state != KZCONTEXTMANAGER_REQUEST::FREE && request.context == context) return &request;
    return nullptr;
}

void KZCONTEXTMANAGER::SetWorkBuffer(void* buffer, uint64_t size) {
    KZSCOPEDLOCK hold(&lock_);
    work_buffer_ = buffer;
    work_size_ = buffer ? size : 0;
}

bool KZCONTEXTMANAGER::Execute(KZCONTEXTMANAGER_REQUEST* request) {
    {
        KZSCOPEDLOCK hold(&lock_);
        if (!request || request->state != KZCONTEXTMANAGER_REQUEST::QUEUED) return false;
        request->state = KZCONTEXTMANAGER_REQUEST::RUNNING;
    }
    int ok = Read(request);
    KZSCOPEDLOCK hold(&lock_);
    request->result = ok ? KZCONTEXTMANAGER_RESULT_OK : KZCONTEXTMANAGER_RESULT_FAILED;
    request->finished_sequence = ++sequence_;
    request->state = KZCONTEXTMANAGER_REQUEST::DONE;
    return true;
}

int KZCONTEXTMANAGER::Read(KZCONTEXTMANAGER_REQUEST* request) {
    if (request->holds_package) return 1;
    if (request->set) return request->set->LoadMember(request->member_hash, request->context, 1) == 1;
    KZRESOURCE_GLOBAL* directory = KZResource_GetGlobal();
    return request->context->Load(request->name_hash, request->path, request->allocators, &directory->allocators,
                                  request->handlers, directory, work_buffer_, work_size_, request->mip_drop_count,
                                  request->file_hash, request->line, nullptr);
}

bool KZCONTEXTMANAGER::ExecuteNext() {
    KZCONTEXTMANAGER_REQUEST* oldest = nullptr;
    {
        KZSCOPEDLOCK hold(&lock_);
        for (KZCONTEXTMANAGER_REQUEST& request : requests_)
            if (request.state == KZCONTEXTMANAGER_REQUEST::QUEUED &&
                (!oldest || request.queued_sequence < oldest->queued_sequence))
                oldest = &request;
    }
    return oldest && Execute(oldest);
}

KZCONTEXTMANAGER_REQUEST* KZCONTEXTMANAGER::TakeEarliestFinished() {
    KZSCOPEDLOCK hold(&lock_);
    KZCONTEXTMANAGER_REQUEST* earliest = nullptr;
    for (KZCONTEXTMANAGER_REQUEST& request : requests_)
        if (request.state == KZCONTEXTMANAGER_REQUEST::DONE &&
            (!earliest || request.finished_sequence < earliest->finished_sequence))
            earliest = &request;
    return earliest;
}

void KZCONTEXTMANAGER::Update() {
    while (KZCONTEXTMANAGER_REQUEST* request = TakeEarliestFinished()) {
        // Completions may queue or unload again: work on a copy of a freed entry.
        KZCONTEXTMANAGER_REQUEST finished = *request;
        {
            KZSCOPEDLOCK hold(&lock_);
            request->state = KZCONTEXTMANAGER_REQUEST::FREE;
        }
        if (!finished.unload_when_done) {
            Deliver(&finished, finished.result);
            continue;
        }
        int unloaded = finished.context->Unload();
        finished.adapter = finished.unload_adapter;
        finished.completion = finished.unload_completion;
        finished.argument = finished.unload_argument;
        Deliver(&finished, unloaded ? KZCONTEXTMANAGER_RESULT_OK : KZCONTEXTMANAGER_RESULT_FAILED);
    }
}

void KZCONTEXTMANAGER::WaitForAll() {
    do {
        bool read_any = false;
        while (ExecuteNext()) read_any = true;
        Update();
        // A read running on the loading thread finishes there.
        if (!read_any) KZThread_Yield();
    } while (CountRequests() > 0);
}

int32_t KZCONTEXTMANAGER::CountRequests() {
    KZSCOPEDLOCK hold(&lock_);
    int32_t count = 0;
    for (const KZCONTEXTMANAGER_REQUEST& request : requests_) count += request.state != KZCONTEXTMANAGER_REQUEST::FREE;
    return count;
}
