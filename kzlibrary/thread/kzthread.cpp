#include "kzlibrary/thread/kzthread.h"

#include <atomic>
#include <new>

#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/system/kzmain_services.h"
#include "platform/sync/plat_sync.h"

namespace {

std::atomic<int32_t> g_live_threads{0};
std::atomic<uint64_t> g_affinity_override{0};

bool HoldsThread(const KZTHREAD* thread) { return thread->handle != KZ_INVALID_HANDLE && thread->handle != 0; }

plat::Thread* OsThread(const KZTHREAD* thread) { return reinterpret_cast<plat::Thread*>(thread->handle); }

// Runs on the new thread: its priority and name first, then the body.
int KZThread_StartRoutine(void* raw) {
    auto* thread = static_cast<KZTHREAD*>(raw);
    KZThread_SetCurrentPriority(thread->priority);
    KZThread_SetDebuggerName(thread->name);
    return thread->Run(thread->argument, thread->user_data);
}

void ReleaseHandle(KZTHREAD* thread) {
    plat::Thread* os = OsThread(thread);
    os->~Thread();
    KZHeap_Free(os);
    thread->handle = KZ_INVALID_HANDLE;
}

}  // namespace

KZTHREAD::KZTHREAD()
    : handle(KZ_INVALID_HANDLE),
      thread_id(KZTHREAD_NO_ID),
      name(nullptr),
      done(0),
      self(this),
      affinity_mask(0),
      user_data(nullptr),
      argument(0),
      priority(0),
      joined(1),
      priority_boost(0) {}

KZTHREAD::~KZTHREAD() { Close(); }

int KZTHREAD::Join(int* exit_code) {
    if (!HoldsThread(this)) return 0;
    plat::Thread* os = OsThread(this);
    if (os->IsCurrent()) return 1;
    int code = 0;
    os->Join(&code);
    if (exit_code) *exit_code = code;
    done = 1;
    joined = 1;
    return 1;
}

int KZTHREAD::Close() {
    if (!HoldsThread(this)) return 1;
    plat::Thread* os = OsThread(this);
    if (os->IsCurrent()) {
        // A thread closing its own object cannot wait for itself: it ends unjoined.
        os->Detach();
    } else if (!joined) {
        os->Join(nullptr);
    }
    ReleaseHandle(this);
    --g_live_threads;
    done = 1;
    joined = 1;
    return 1;
}

int KZThread_Start(KZTHREAD* thread, const char* name, int32_t argument, void* user_data, int32_t priority,
                   uint64_t stack_size, uint64_t affinity_mask, int priority_boost) {
    thread->Close();
    thread->name = name;
    thread->affinity_mask = affinity_mask ? affinity_mask : Main_GetDefaultThreadAffinity();
    thread->priority = priority;
    thread->self = thread;
    thread->argument = argument;
    thread->user_data = user_data;
    thread->done = 0;
    thread->joined = 0;
    // Linux has no dynamic priority boost to switch: the flag is only recorded.
    thread->priority_boost = priority_boost;

    void* storage = KZHeap_Allocate(sizeof(plat::Thread), KZ_FILE_HASH, __LINE__, alignof(plat::Thread), 0);
    if (!storage) {
        thread->done = thread->joined = 1;
        return 0;
    }
    auto* os = new (storage) plat::Thread();
    thread->handle = reinterpret_cast<KZHANDLE>(os);
    // Counted first: the thread may close itself before the start returns.
    ++g_live_threads;
    if (!os->Start(KZThread_StartRoutine, thread, stack_size, &thread->thread_id)) {
        --g_live_threads;
        ReleaseHandle(thread);
        thread->done = thread->joined = 1;
        return 0;
    }
    return 1;
}

uint32_t KZThread_GetCurrentId() { return plat::CurrentThreadId(); }

void KZThread_SetCurrentPriority(int32_t priority) { plat::SetCurrentThreadPriority(priority); }

void KZThread_Yield() { plat::YieldProcessor(); }

void KZThread_SetDebuggerName(const char* name) { plat::SetCurrentThreadName(name); }

uint64_t KZSystem_GetProcessAffinity() {
    uint64_t forced = g_affinity_override.load();
    if (forced) return forced;
    uint64_t mask = plat::ProcessAffinityMask();
    return mask ? mask : plat::SystemAffinityMask();
}

void KZSystem_SetProcessAffinityOverride(uint64_t mask) { g_affinity_override.store(mask); }

int32_t KZThread_GetLiveCount() { return g_live_threads.load(); }
