#include "common/main/loadingthread.h"

#include "kzlibrary/resource/kzstaticcontext.h"

bool LOADING_THREAD::LoadContext(KZSTATICCONTEXT* context, string_crc name_hash, const char* file_name,
                                 KZRESOURCEALLOCATOR_SENTINEL* allocators, KZCONTEXTMANAGER_COMPLETION completion,
                                 void* argument, int32_t mip_drop_count, KZRESOURCEHANDLER_SENTINEL* handlers,
                                 string_crc file_hash, int32_t line) {
    if (!file_name) return false;
    // File names are plain ASCII paths; anything wider is refused rather
    // than mangled.
    kzwchar path[KZCONTEXTMANAGER_REQUEST::PathCapacity];
    size_t length = 0;
    for (; file_name[length]; ++length) {
        unsigned char c = static_cast<unsigned char>(file_name[length]);
        if (c > 0x7F || length + 1 >= KZCONTEXTMANAGER_REQUEST::PathCapacity) return false;
        path[length] = c;
    }
    path[length] = 0;
    return manager.LoadPackage(context, name_hash, path, allocators, handlers, mip_drop_count, RequestCallback,
                               completion, argument, file_hash, line) != nullptr;
}

void LOADING_THREAD::RequestCallback(KZCONTEXTMANAGER_REQUEST* request, int32_t result) {
    // A completion with the load's own adapter that is not a finished load is
    // an unload's.
    if (request->state != KZCONTEXTMANAGER_REQUEST::DONE || request->unload_when_done) LoadingThread_Get()->unloaded = 1;
    if (request->completion) request->completion(result, request->argument);
}

void LOADING_THREAD::Pump() {
    while (manager.ExecuteNext()) {
    }
    manager.Update();
}

LOADING_THREAD* LoadingThread_Get() {
    static LOADING_THREAD thread;
    return &thread;
}
