#include "kzlibrary/jobgraph/kzjobgraph.h"

#include <bit>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <new>

#include "kzlibrary/core/kzring.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/system/kzmain_services.h"
#include "kzlibrary/thread/kzticks.h"

namespace {

// Process-wide settings, made before the workers start.
struct SETTINGS {
    int32_t thread_count = 0;
    int32_t priority = 0;
    uint64_t stack_size = 0x10000;
    int32_t first_core = 0;
    const uint64_t* affinity_masks = nullptr;
    const KZJOBGRAPH_THREAD_CONFIG* configurations = nullptr;
};
SETTINGS g_settings;
std::once_flag g_start_once;
std::atomic<KZJOBGRAPH*> g_default_graph{nullptr};
std::atomic<KZJOBGRAPH*> g_override_graph{nullptr};
std::atomic<int32_t> g_module_starts{0};

KZJOBGRAPH_JOB* First(KZJOBGRAPH_JOB* head) { return head->next == head ? nullptr : head->next; }

// Moves every job of one ring to the front or back of another.
void SpliceRing(KZJOBGRAPH_JOB* from, KZJOBGRAPH_JOB* to, bool at_back) {
    if (KZRing_IsEmpty(from)) return;
    KZJOBGRAPH_JOB* first = from->next;
    KZJOBGRAPH_JOB* last = from->previous;
    from->next = from->previous = from;
    KZJOBGRAPH_JOB* before = at_back ? to : to->next;
    KZJOBGRAPH_JOB* after = before->previous;
    after->next = first;
    first->previous = after;
    last->next = before;
    before->previous = last;
}

// Destroys a finished job and then tells its waiter.
void RetireJob(KZJOBGRAPH_JOB* job) {
    KZEVENT* done_event = job->done_event;
    job->Destroy(job->delete_when_done ? 1u : 0u);
    if (done_event) KZEvent_Signal(done_event, 0);
}

// Drops each successor's predecessor count; those reaching 0 go to the front of
// the ready ring, in array order. The number released.
int ReleaseInto(KZJOBGRAPH_JOB* job, KZJOBGRAPH_JOB* ready) {
    int released = 0;
    for (uint16_t i = 0; i < job->successor_count; ++i) {
        KZJOBGRAPH_JOB* successor = job->successors[i];
        if (--successor->predecessor_count == 0) {
            KZRing_Unlink(successor);
            KZRing_LinkAfter(successor, ready);
            ++released;
        }
    }
    RetireJob(job);
    return released;
}

uint64_t RotateLeft(uint64_t mask) { return (mask << 1) | (mask >> 63); }

}  // namespace

// ---------------------------------------------------------------- jobs

KZJOBGRAPH_JOB::KZJOBGRAPH_JOB()
    : previous(this),
      next(this),
      predecessor_count(0),
      successor_count(0),
      successor_capacity(0),
      exclusive(0),
      delete_when_done(0),
      taken(0),
      finished(0),
      batch(nullptr),
      successors(nullptr),
      function(nullptr),
      argument(nullptr),
      done_event(nullptr) {}

KZJOBGRAPH_JOB::~KZJOBGRAPH_JOB() { finished = 1; }

int KZJOBGRAPH_JOB::AddSuccessor(KZJOBGRAPH_JOB* successor) {
    if (!successor || successor_count >= successor_capacity) return 0;
    successors[successor_count++] = successor;
    ++successor->predecessor_count;
    KZRing_Unlink(successor);
    if (successor->batch) KZRing_LinkBefore(successor, &successor->batch->waiting);
    return 1;
}

KZJOBGRAPH_JOB* KZJobGraph_CreateJob(KZJOBGRAPH_BATCH* batch, KZJOBGRAPH_FUNCTION function, void* argument,
                                     KZEVENT* done_event, uint16_t successor_capacity, KZHEAPINTERFACE* heap) {
    const uint64_t size = sizeof(KZJOBGRAPH_JOB) + uint64_t{successor_capacity} * sizeof(KZJOBGRAPH_JOB*);
    void* storage = heap ? KZHeap_AllocateFrom(size, heap, 0, KZ_FILE_HASH, __LINE__, alignof(KZJOBGRAPH_JOB), 1)
                         : KZHeap_Allocate(size, KZ_FILE_HASH, __LINE__, alignof(KZJOBGRAPH_JOB), 1);
    if (!storage) return nullptr;
    auto* job = new (storage) KZJOBGRAPH_JOB();
    job->successor_capacity = successor_capacity;
    job->successors = reinterpret_cast<KZJOBGRAPH_JOB**>(job + 1);
    job->delete_when_done = 1;
    job->batch = batch;
    job->function = function;
    job->argument = argument;
    job->done_event = done_event;
    KZRing_LinkBefore(job, &batch->ready);
    return job;
}

int KZJobBatch_RunInline(KZJOBGRAPH_BATCH* batch) {
    int run = 0;
    while (KZJOBGRAPH_JOB* job = First(&batch->ready)) {
        KZRing_Unlink(job);
        job->taken = 1;
        if (job->function) job->function(job->argument);
        ReleaseInto(job, &batch->ready);
        ++run;
    }
    KZRing_Unlink(&batch->waiting);
    return run;
}

void KZJobBatch_Append(KZJOBGRAPH_BATCH* batch, KZJOBGRAPH_BATCH* other) {
    for (KZJOBGRAPH_JOB* head : {&other->ready, &other->waiting}) {
        for (KZJOBGRAPH_JOB* job = head->next; job != head; job = job->next) job->batch = batch;
    }
    SpliceRing(&other->ready, &batch->ready, true);
    SpliceRing(&other->waiting, &batch->waiting, true);
}

// ---------------------------------------------------------------- graph

KZJOBGRAPH::KZJOBGRAPH()
    : worker_count(0), workers(nullptr), pool_words{0, -1}, running_count(0), exclusive_running(0) {
    KZCriticalSection_Init(&lock);
}

KZJOBGRAPH::~KZJOBGRAPH() {
    StopThreads();
    KZEvent_Close(&wake_event);
    KZCriticalSection_Delete(&lock);
}

int KZJOBGRAPH::StartThreads(int32_t count, const KZJOBGRAPH_THREAD_CONFIG* configurations, const char* name_prefix) {
    if (workers || count < 0) return 0;
    worker_count = count;
    if (count > 0) {
        void* storage = KZHeap_Allocate(sizeof(KZJOBGRAPH_THREAD) * static_cast<uint64_t>(count), KZ_FILE_HASH,
                                        __LINE__, alignof(KZJOBGRAPH_THREAD), 1);
        if (!storage) {
            worker_count = 0;
            return 0;
        }
        workers = static_cast<KZJOBGRAPH_THREAD*>(storage);
        for (int32_t i = 0; i < count; ++i) new (&workers[i]) KZJOBGRAPH_THREAD();
    }
    KZEvent_Create(&wake_event, 0);
    KZCriticalSection_SetSpinCount(&lock, 256);

    uint64_t rotating_mask = 1;
    for (int32_t i = 0; i < count; ++i) {
        KZJOBGRAPH_THREAD_CONFIG config = {0, 1, 0x10000, 0};
        if (configurations) config = configurations[i];
        uint64_t mask = config.affinity_mask ? config.affinity_mask : rotating_mask;
        rotating_mask = RotateLeft(rotating_mask);
        // Named after its processor when bound to exactly one; the mask is
        // recorded with the thread, not applied.
        int number = (mask & (mask - 1)) == 0 ? __builtin_ctzll(mask) : i;
        KZJOBGRAPH_THREAD& worker = workers[i];
        std::snprintf(worker.worker_name, sizeof worker.worker_name, "%s%d", name_prefix ? name_prefix : "", number);
        KZThread_Start(&worker, worker.worker_name, 0, this, config.priority, config.stack_size, mask,
                       config.priority_boost);
    }
    return 1;
}

void KZJOBGRAPH::StopThreads() {
    if (!workers) return;
    {
        KZSCOPEDLOCK hold(&lock);
        for (int32_t i = 0; i < worker_count; ++i) workers[i].stop = 1;
        stopping_ = true;
        KZEvent_Signal(&wake_event, 0);
    }
    for (int32_t i = 0; i < worker_count; ++i) workers[i].Join(nullptr);
    for (int32_t i = 0; i < worker_count; ++i) workers[i].~KZJOBGRAPH_THREAD();
    KZHeap_Free(workers);
    workers = nullptr;
    worker_count = 0;
    stopping_ = false;
}

void KZJOBGRAPH::SubmitBatch(KZJOBGRAPH_BATCH* batch, int at_back) {
    // Waiting jobs stay linked among themselves until their predecessors release them.
    KZRing_Unlink(&batch->waiting);
    if (KZRing_IsEmpty(&batch->ready)) return;
    int32_t running, exclusive;
    {
        KZSCOPEDLOCK hold(&lock);
        running = running_count;
        exclusive = exclusive_running;
        SpliceRing(&batch->ready, &ready, at_back != 0);
    }
    if (running < worker_count && (!at_back || !exclusive)) KZEvent_Signal(&wake_event, 0);
}

int KZJOBGRAPH::RunJob(KZJOBGRAPH_FUNCTION function, void* argument, KZEVENT* done_event, int at_back,
                       KZHEAPINTERFACE* heap) {
    KZJOBGRAPH_BATCH batch;
    if (!KZJobGraph_CreateJob(&batch, function, argument, done_event, 0, heap)) return 0;
    SubmitBatch(&batch, at_back);
    return 1;
}

int KZJOBGRAPH::ReleaseSuccessors(KZJOBGRAPH_JOB* job) { return ReleaseInto(job, &ready); }

void KZJOBGRAPH::Flush() {
    // Without workers nothing queued will ever run: there is nothing to wait for.
    if (worker_count == 0) return;
    // The barrier is destroyed by the worker that runs it (not freed): it lives
    // in raw storage so that its destructor runs exactly once.
    alignas(KZJOBGRAPH_JOB) unsigned char storage[sizeof(KZJOBGRAPH_JOB)];
    auto* barrier = new (storage) KZJOBGRAPH_JOB();
    KZEVENT done;
    KZEvent_Create(&done, 0);
    barrier->exclusive = 1;
    barrier->done_event = &done;
    bool wake;
    {
        KZSCOPEDLOCK hold(&lock);
        KZRing_LinkBefore(barrier, &ready);
        wake = running_count < worker_count && !exclusive_running;
    }
    if (wake) KZEvent_Signal(&wake_event, 0);
    KZEvent_Wait(&done, KZ_WAIT_FOREVER);
    KZEvent_Close(&done);
}

// ---------------------------------------------------------------- workers

KZJOBGRAPH_THREAD::KZJOBGRAPH_THREAD()
    : stop(0),
      pause(0),
      after_job_hook(nullptr),
      busy_ticks(0),
      total_ticks(0),
      job_start_ticks(0),
      wait_ticks(0),
      interval_start(0),
      state(0),
      worker_name{} {}

namespace {

// now - start of a running interval, unless the worker is not counting.
uint64_t RunningPart(uint64_t start, uint32_t state) {
    if (start == 0 || std::has_single_bit(state)) return 0;
    uint64_t now = KZSystem_GetTicks();
    return now > start ? now - start : 0;
}

}  // namespace

uint64_t KZJOBGRAPH_THREAD::GetWaitTicks() const {
    return wait_ticks.load() + RunningPart(interval_start.load(), state.load());
}

uint64_t KZJOBGRAPH_THREAD::GetTotalTicks() const {
    return total_ticks.load() + RunningPart(interval_start.load(), state.load());
}

KZJOBGRAPH_THREAD::~KZJOBGRAPH_THREAD() { Close(); }

int KZJOBGRAPH_THREAD::Run(int32_t, void* user_data) {
    static_cast<KZJOBGRAPH*>(user_data)->WorkerLoop(this);
    return 0;
}

void KZJOBGRAPH::WorkerLoop(KZJOBGRAPH_THREAD* worker) {
    // A hook call longer than this many ticks is not counted as worker time.
    const uint64_t long_hook = static_cast<uint64_t>(static_cast<double>(KZSystem_GetTicksPerSecond()) * 1.6666667e-5);
    KZJOBGRAPH_JOB* job = nullptr;
    uint64_t last = KZSystem_GetTicks();
    for (;;) {
        uint64_t now = KZSystem_GetTicks();
        worker->total_ticks += now - last;
        last = now;
        if (job) {
            worker->job_start_ticks = KZSystem_GetTicks();
            if (job->function) job->function(job->argument);
            worker->busy_ticks += KZSystem_GetTicks() - worker->job_start_ticks;
        } else {
            const uint64_t wait_start = KZSystem_GetTicks();
            worker->interval_start = wait_start;
            KZEvent_Wait(&wake_event, KZ_WAIT_FOREVER);
            worker->wait_ticks += KZSystem_GetTicks() - wait_start;
            worker->interval_start = 0;
        }

        KZCriticalSection_Enter(&lock);
        // Reset under the lock: a stop, set under the lock, is never reset away.
        if (!job && !stopping_) KZEvent_Reset(&wake_event);
        if (job) {
            ReleaseSuccessors(job);
            if (worker->after_job_hook) {
                KZCriticalSection_Leave(&lock);
                uint64_t before = KZSystem_GetTicks();
                worker->after_job_hook();
                uint64_t after = KZSystem_GetTicks();
                if (after - before > long_hook) {
                    worker->total_ticks -= before - last;
                    last = after;
                }
                KZCriticalSection_Enter(&lock);
            }
        }
        int32_t running = running_count;
        int32_t exclusive = exclusive_running;
        if (job) {
            exclusive_running = exclusive = 0;
        } else {
            running_count = ++running;
        }
        if (worker->stop) {
            running_count = running - 1;
            KZCriticalSection_Leave(&lock);
            break;
        }
        KZJOBGRAPH_JOB* candidate = worker->pause ? nullptr : First(&ready);
        if (exclusive || !candidate || (running > 1 && candidate->exclusive)) {
            running_count = running - 1;
            job = nullptr;
        } else {
            KZRing_Unlink(candidate);
            candidate->taken = 1;
            exclusive_running = candidate->exclusive;
            job = candidate;
            // Ramp up one worker at a time while work is left.
            if (running < worker_count && !KZRing_IsEmpty(&ready)) KZEvent_Signal(&wake_event, 0);
        }
        KZCriticalSection_Leave(&lock);
    }
    worker->stop = 0;
}

// ---------------------------------------------------------------- process-wide

void KZJobGraph_SetThreadCount(int32_t count) { g_settings.thread_count = count; }

void KZJobGraph_SetThreadConfigs(const KZJOBGRAPH_THREAD_CONFIG* configurations) {
    g_settings.configurations = configurations;
}

void KZJobGraph_StartThreads() {
    std::call_once(g_start_once, [] {
        int32_t count = g_settings.thread_count;
        void* storage = KZHeap_Allocate(sizeof(KZJOBGRAPH), KZ_FILE_HASH, __LINE__, alignof(KZJOBGRAPH), 1);
        if (!storage) return;
        auto* graph = new (storage) KZJOBGRAPH();
        if (g_settings.configurations) {
            graph->StartThreads(count, g_settings.configurations, "GfxJob");
        } else {
            if (count == 0) count = static_cast<int32_t>(Main_GetProcessorCount()) - 2;
            if (count < 1) count = 1;
            KZJOBGRAPH_THREAD_CONFIG configs[64];
            if (count > 64) count = 64;
            for (int32_t i = 0; i < count; ++i) {
                uint64_t mask = g_settings.affinity_masks ? g_settings.affinity_masks[i]
                                                          : uint64_t{1} << ((g_settings.first_core + i) & 63);
                configs[i] = {g_settings.priority, 1, g_settings.stack_size, mask};
            }
            graph->StartThreads(count, configs, "GfxJob");
        }
        g_default_graph.store(graph);
    });
}

KZJOBGRAPH* KZJobGraph_GetDefault() { return g_default_graph.load(); }

void KZJobGraph_SetOverride(KZJOBGRAPH* graph) { g_override_graph.store(graph); }

KZJOBGRAPH* KZJobGraph_GetGlobal() {
    KZJOBGRAPH* graph = g_override_graph.load();
    return graph ? graph : g_default_graph.load();
}

void KZJobGraph_NoteModuleStart() { ++g_module_starts; }

int32_t KZJobGraph_GetModuleStartCount() { return g_module_starts.load(); }
