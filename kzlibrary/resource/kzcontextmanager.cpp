#include "kzlibrary/resource/kzcontextmanager.h"

#include <cstring>

#include "kzlibrary/resource/kzresourcecontext.h"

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
    for (KZCONTEXTMANAGER_REQUEST& request : requests_) {
        if (request.state != KZCONTEXTMANAGER_REQUEST::FREE) continue;
        std::memset(static_cast<void*>(&request), 0, sizeof(request));
        request.context = context;
        request.name_hash = name_hash;
        std::memcpy(request.path, path, (length + 1) * sizeof(kzwchar));
        request.allocators = allocators;
        request.handlers = handlers;
        request.mip_drop_count = mip_drop_count;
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

bool KZCONTEXTMANAGER::Execute(KZCONTEXTMANAGER_REQUEST* request) {
    {
        KZSCOPEDLOCK hold(&lock_);
        if (!request || request->state != KZCONTEXTMANAGER_REQUEST::QUEUED) return false;
        request->state = KZCONTEXTMANAGER_REQUEST::RUNNING;
    }
    KZRESOURCECONTEXT* context = request->context;
    KZRESOURCE_GLOBAL* directory = KZResource_GetGlobal();
    int ok = context->Load(request->name_hash, request->path, request->allocators, &directory->allocators,
                           request->handlers, directory, nullptr, 0, request->mip_drop_count, request->file_hash, request->line, nullptr);
    KZSCOPEDLOCK hold(&lock_);
    request->result = ok ? KZCONTEXTMANAGER_RESULT_OK : KZCONTEXTMANAGER_RESULT_FAILED;
    request->finished_sequence = ++sequence_;
    request->state = KZCONTEXTMANAGER_REQUEST::DONE;
    return true;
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
        while (ExecuteNext()) {
        }
        Update();
    } while (CountRequests() > 0);
}

int32_t KZCONTEXTMANAGER::CountRequests() {
    KZSCOPEDLOCK hold(&lock_);
    int32_t count = 0;
    for (const KZCONTEXTMANAGER_REQUEST& request : requests_) count += request.state != KZCONTEXTMANAGER_REQUEST::FREE;
    return count;
}
