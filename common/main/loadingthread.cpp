#include "common/main/loadingthread.h"

#include <new>

#include "kzlibrary/resource/kzcontextset.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/thread/kzthread.h"

class LOADING_THREAD_WORKER : public KZTHREAD {
public:
    explicit LOADING_THREAD_WORKER(LOADING_THREAD* owner) : owner_(owner) {}
    ~LOADING_THREAD_WORKER() override { Close(); }

    int Run(int32_t, void*) override {
        for (;;) {
            KZEvent_Wait(&owner_->wake_, KZ_WAIT_FOREVER);
            if (owner_->stopping_) return 0;
            while (!owner_->stopping_ && owner_->manager.ExecuteNext()) {
            }
        }
    }

private:
    LOADING_THREAD* owner_;
};

LOADING_THREAD::~LOADING_THREAD() { Stop(); }

bool LOADING_THREAD::LoadContext(KZRESOURCECONTEXT* context, string_crc name_hash, const char* file_name,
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
    bool queued = manager.LoadPackage(context, name_hash, path, allocators, handlers, mip_drop_count,
                                      RequestCallback, completion, argument, file_hash, line) != nullptr;
    if (queued) Wake();
    return queued;
}

bool LOADING_THREAD::LoadIntoContextSet(KZCONTEXTSET* set, string_crc member_hash, KZRESOURCECONTEXT* member,
                                        KZCONTEXTMANAGER_COMPLETION completion, void* argument,
                                        string_crc file_hash, int32_t line) {
    bool queued = manager.LoadIntoContextSet(set, member_hash, member, RequestCallback, completion, argument,
                                             file_hash, line) != nullptr;
    if (queued) Wake();
    return queued;
}

void LOADING_THREAD::UnloadAndWait(KZRESOURCECONTEXT* context) {
    if (!context) return;
    unloaded = 0;
    const int answer = manager.UnloadContext(context, RequestCallback, nullptr, nullptr);
    // 3: the manager had nothing of this context pending.
    if (answer != 3 && !unloaded) manager.WaitForAll();
}

void LOADING_THREAD::RequestCallback(KZCONTEXTMANAGER_REQUEST* request, int32_t result) {
    // A completion with the load's own adapter that is not a finished load is
    // an unload's.
    if (request->state != KZCONTEXTMANAGER_REQUEST::DONE || request->unload_when_done) LoadingThread_Get()->unloaded = 1;
    if (request->completion) request->completion(result, request->argument);
}

void LOADING_THREAD::Pump() {
    if (!worker_) {
        while (manager.ExecuteNext()) {
        }
    }
    manager.Update();
}

bool LOADING_THREAD::Start() {
    if (worker_) return true;
    if (!KZEvent_Create(&wake_, 1)) return false;
    stopping_ = 0;
    worker_ = new (std::nothrow) LOADING_THREAD_WORKER(this);
    if (worker_ && KZThread_Start(worker_, "LoadingThread", 0, nullptr, KZTHREAD_PRIORITY_NORMAL, 0, 0, 0)) {
        // Requests queued before the start are read now.
        Wake();
        return true;
    }
    delete worker_;
    worker_ = nullptr;
    KZEvent_Close(&wake_);
    return false;
}

void LOADING_THREAD::Stop() {
    if (!worker_) return;
    stopping_ = 1;
    KZEvent_Signal(&wake_, 0);
    delete worker_;
    worker_ = nullptr;
    KZEvent_Close(&wake_);
}

void LOADING_THREAD::Wake() {
    if (worker_) KZEvent_Signal(&wake_, 0);
}

LOADING_THREAD* LoadingThread_Get() {
    static LOADING_THREAD thread;
    return &thread;
}
