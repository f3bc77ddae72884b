#include "common/main/loadingthread.h"

#include <climits>
#include <new>

#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/heap/kzheapinterface.h"
#include "kzlibrary/resource/kzasynccontext.h"
#include "kzlibrary/resource/kzcontextset.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcepackage.h"
#include "kzlibrary/resource/kzstaticcontext.h"
#include "kzlibrary/thread/kzasyncthread.h"
#include "kzlibrary/thread/kzthread.h"
#include "kzlibrary/thread/kzticks.h"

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

LOADING_THREAD::~LOADING_THREAD() {
    Stop();
    if (read_buffer_) {
        manager.SetWorkBuffer(nullptr, 0);
        KZHeap_Free(read_buffer_);
    }
}

int32_t LoadingThread_AdmissionValue(uint64_t global_heap_used) {
    return global_heap_used < LOADING_THREAD_THROTTLE_HEAP_BYTES ? 1 : INT32_MAX;
}

int32_t AsyncThread_ThrottleCallback(void*) {
    KZHEAPINTERFACE* heap = KZHeap_GetGlobalHeap();
    return LoadingThread_AdmissionValue(heap ? heap->GetUsedBytes() : 0);
}

void LOADING_THREAD::Init() {
    if (started_) return;
    if (KZASYNCTHREAD* async = KZAsyncThread_GetGlobal()) async->SetThrottle(AsyncThread_ThrottleCallback, nullptr);
    if (!read_buffer_) {
        read_buffer_ = KZHeap_Allocate(LOADING_THREAD_READ_BUFFER_SIZE, KZFileHash(__FILE__), __LINE__, 64, 0);
        if (read_buffer_) manager.SetWorkBuffer(read_buffer_, LOADING_THREAD_READ_BUFFER_SIZE);
    }
    started_ = Start();
}

int LOADING_THREAD::LoadContext(KZSTATICCONTEXT* context, string_crc name_hash, const char* file_name,
                                KZCONTEXTSET* parent_set, KZCONTEXTMANAGER_COMPLETION callback, void* user_data,
                                KZRESOURCEHANDLER_SENTINEL* directory) {
    if (!started_ || !context) return 0;
    if (parent_set)
        return LoadIntoContextSet(parent_set, name_hash, context, callback, user_data, KZFileHash(__FILE__),
                                  __LINE__)
                   ? 1
                   : 0;
    return QueueIntoDirectory(context, name_hash, file_name, callback, user_data, directory);
}

int LOADING_THREAD::QueueIntoDirectory(KZRESOURCECONTEXT* context, string_crc name_hash, const char* file_name,
                                       KZCONTEXTMANAGER_COMPLETION callback, void* user_data,
                                       KZRESOURCEHANDLER_SENTINEL* directory) {
    // The directory's lookups find the context by its name once it holds
    // the package; an empty context answers nothing meanwhile.
    KZRESOURCE_GLOBAL* global = KZResource_GetGlobal();
    const bool into_global = !directory || directory == global;
    if (into_global) KZResource_LinkContextFront(&global->contexts, context);
    return LoadContext(context, name_hash, file_name, nullptr, callback, user_data, 0, into_global ? nullptr : directory,
                       KZFileHash(__FILE__), __LINE__)
               ? 1
               : 0;
}

int LOADING_THREAD::LoadAsync(KZASYNCCONTEXT** context, string_crc name_hash, const char* file_name,
                              int32_t stream_slot_count, KZASYNCTHREAD* thread, KZCONTEXTMANAGER_COMPLETION callback,
                              void* user_data, KZRESOURCEHANDLER_SENTINEL* directory) {
    if (!started_ || !context) return 0;
    if (!*context) *context = new (std::nothrow) KZASYNCCONTEXT();
    if (!*context) return 0;
    (*context)->stream_slot_count = stream_slot_count;
    (*context)->global_thread = thread ? thread : KZAsyncThread_GetGlobal();
    return QueueIntoDirectory(*context, name_hash, file_name, callback, user_data, directory);
}

int LOADING_THREAD::LoadContextSet(KZRESOURCECONTEXT** context, string_crc name_hash, const char* file_name,
                                   KZCONTEXTMANAGER_COMPLETION callback, void* user_data,
                                   KZRESOURCEHANDLER_SENTINEL* directory) {
    if (!started_ || !context) return 0;
    if (KZRESOURCECONTEXT* old = *context) {
        // Rebuilding drops whatever the context holds: only an idle, empty one may go.
        if (!old->IsEmpty() || old->HasChildren() || manager.FindRequestFor(old)) return 0;
        if (!KZ_Cast<KZCONTEXTSET>(old)) {
            delete old;
            *context = nullptr;
        }
    }
    if (!*context) *context = new (std::nothrow) KZCONTEXTSET();
    if (!*context) return 0;
    return QueueIntoDirectory(*context, name_hash, file_name, callback, user_data, directory);
}

int LOADING_THREAD::QueueContextRequest(KZRESOURCECONTEXT* context, KZCONTEXTMANAGER_COMPLETION callback,
                                        void* user_data) {
    if (!started_ || !context || !context->package) return 0;
    if (!manager.QueueContextRequest(context, RequestCallback, callback, user_data, KZFileHash(__FILE__), __LINE__))
        return 0;
    Wake();
    return 1;
}

int LOADING_THREAD::UnloadContext(KZRESOURCECONTEXT* context, KZCONTEXTMANAGER_COMPLETION callback,
                                  void* user_data) {
    if (!context) return 0;
    unloaded = 0;
    const int answer = manager.UnloadContext(context, RequestCallback, callback, user_data);
    if (callback || unloaded) return answer;
    WaitUntilDone();
    return 0;
}

int LOADING_THREAD::UnloadResource(string_crc resource_hash, KZCONTEXTSET* set, KZCONTEXTMANAGER_COMPLETION callback,
                                   void* user_data) {
    if (!resource_hash) return 0;
    KZRESOURCECONTEXT* holder = nullptr;
    if (set) {
        set->FindResourceSimple(resource_hash, 0, &holder);
    } else {
        KZRESOURCECONTEXT_SENTINEL* list = &KZResource_GetGlobal()->contexts;
        for (KZRESOURCECONTEXT_SENTINEL* link = list->next; link != list && !holder; link = link->next)
            KZRESOURCECONTEXT::FromLink(link)->FindResourceSimple(resource_hash, 0, &holder);
    }
    if (!holder) {
        KZCONTEXTMANAGER_REQUEST* pending = manager.FindRequest(resource_hash);
        holder = pending ? pending->context : nullptr;
    }
    return holder ? UnloadContext(holder, callback, user_data) : 0;
}

bool LOADING_THREAD::CancelContextRequest(KZRESOURCECONTEXT* context) {
    KZCONTEXTMANAGER_REQUEST* request = context ? manager.FindRequestFor(context) : nullptr;
    return request && manager.CancelRequest(request);
}

bool LOADING_THREAD::IsIdle() { return manager.CountRequests() == 0; }

void LOADING_THREAD::WaitUntilDone() {
    while (!IsIdle()) {
        KZLibrary_RunUpdateFunctions(KZLibrary_GetRecord());
        Pump();
        if (!IsIdle()) KZSystem_SleepMicroseconds(1000);
    }
}

namespace {

LOADING_THREAD_EFFECT_HOOKS g_effect_hooks{};

bool IsAsynchronous(KZRESOURCECONTEXT* context) { return context->IsKindOf(KZASYNCCONTEXT::ClassId) != nullptr; }

// The data of the context's main binding: the first of the listed names its
// own package holds.
void* FindMainBinding(KZRESOURCECONTEXT* context, string_crc* out_name) {
    KZSTATICCONTEXT_FILE* package = context->package;
    if (!package) return nullptr;
    for (string_crc name : LOADING_THREAD_MAIN_BINDING_NAMES) {
        const int32_t index = package->FindResourceIndex(name, LOADING_THREAD_EFFECT_BINDING_TYPE);
        if (index < 0) continue;
        KZSTATICCONTEXT_RESOURCE* record = package->GetResource(index);
        if (!record || record->name_hash != name) continue;
        if (void* data = package->FindSectionData(record, KZRESOURCE_SECTION::DRAM)) {
            *out_name = name;
            return data;
        }
    }
    return nullptr;
}

template <typename VISIT>
void ForEachChild(KZRESOURCECONTEXT* context, VISIT visit) {
    for (KZRESOURCECONTEXT_SENTINEL* link = context->children.next; link != &context->children; link = link->next)
        visit(KZRESOURCECONTEXT::FromLink(link));
}

void UnlinkMainBindings(KZRESOURCECONTEXT* context) {
    ForEachChild(context, UnlinkMainBindings);
    if (IsAsynchronous(context) || !g_effect_hooks.unlink_main) return;
    string_crc name = 0;
    if (void* main = FindMainBinding(context, &name)) g_effect_hooks.unlink_main(main, g_effect_hooks.user_data);
}

}  // namespace

void LOADING_THREAD::SetEffectHooks(const LOADING_THREAD_EFFECT_HOOKS* hooks) {
    g_effect_hooks = hooks ? *hooks : LOADING_THREAD_EFFECT_HOOKS{};
}

void LOADING_THREAD::FixUpEffects(KZRESOURCECONTEXT* context) {
    if (!context) return;
    ForEachChild(context, FixUpEffects);
    // An asynchronous context's own bindings are its children's.
    if (IsAsynchronous(context)) return;
    string_crc main_name = 0;
    void* main = FindMainBinding(context, &main_name);
    if (main && g_effect_hooks.link_and_rebind_main) g_effect_hooks.link_and_rebind_main(main, g_effect_hooks.user_data);
    if (KZSTATICCONTEXT_FILE* package = context->package) {
        for (int32_t i = package->FindNextResourceIndex(-1, 0, LOADING_THREAD_EFFECT_BINDING_TYPE); i >= 0;
             i = package->FindNextResourceIndex(i, 0, LOADING_THREAD_EFFECT_BINDING_TYPE)) {
            KZSTATICCONTEXT_RESOURCE* record = package->GetResource(i);
            void* data = record ? package->FindSectionData(record, KZRESOURCE_SECTION::DRAM) : nullptr;
            if (!data || data == main || !g_effect_hooks.rebind) continue;
            g_effect_hooks.rebind(data, g_effect_hooks.user_data);
        }
    }
    // A set's members share the set's lifetime: their main bindings leave
    // the live list again.
    if (context->IsKindOf(KZCONTEXTSET::ClassId)) UnlinkMainBindings(context);
}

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
    const bool is_unload = request->state != KZCONTEXTMANAGER_REQUEST::DONE || request->unload_when_done;
    if (is_unload) {
        LoadingThread_Get()->unloaded = 1;
    } else if (result == KZCONTEXTMANAGER_RESULT_OK && request->context) {
        FixUpEffects(request->context);
    }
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

namespace {
// The instance joins the init list at priority 0 while this unit's statics
// are built, so it starts after the main start-up (priority 1).
const bool g_registered = (KZLibrary_RegisterInitFunction(KZLibrary_GetRecord(), LoadingThread_Get(), 0), true);
}  // namespace
