// The job graph: small units of work run on a pool of worker threads (the
// graphics job workers "GfxJob0", ...). A job becomes runnable once all its
// predecessors finished, so callers build a batch with its dependencies and
// submit it at once.
#pragma once

#include <atomic>

#include "kzlibrary/core/kzbaseclass.h"
#include "kzlibrary/thread/kzcriticalsection.h"
#include "kzlibrary/thread/kzevent.h"
#include "kzlibrary/thread/kzthread.h"

class KZHEAPINTERFACE;
class KZJOBGRAPH;
struct KZJOBGRAPH_BATCH;

using KZJOBGRAPH_FUNCTION = void (*)(void* argument);

// Allocated as one block holding the job and then its successor array.
class KZJOBGRAPH_JOB : public KZBASECLASS {
    KZ_CLASS("KZJOBGRAPH_JOB", KZBASECLASS)

    KZJOBGRAPH_JOB();
    ~KZJOBGRAPH_JOB() override;
    KZJOBGRAPH_JOB(const KZJOBGRAPH_JOB&) = delete;
    KZJOBGRAPH_JOB& operator=(const KZJOBGRAPH_JOB&) = delete;

    // 1, or 0 when the successor array is full (then nothing changes). The
    // successor waits in its own batch until this job has finished.
    int AddSuccessor(KZJOBGRAPH_JOB* successor);

    KZJOBGRAPH_JOB* previous;
    KZJOBGRAPH_JOB* next;
    int32_t predecessor_count;
    uint16_t successor_count;
    uint16_t successor_capacity;
    // Runs only while no other job runs, and no job starts while it runs.
    uint8_t exclusive;
    uint8_t delete_when_done;
    uint8_t taken;
    uint8_t finished;
    KZJOBGRAPH_BATCH* batch;
    KZJOBGRAPH_JOB** successors;
    KZJOBGRAPH_FUNCTION function;
    void* argument;
    KZEVENT* done_event;
};

// Jobs being put together: the ready ones and those waiting for predecessors.
struct KZJOBGRAPH_BATCH {
    KZJOBGRAPH_BATCH() = default;
    KZJOBGRAPH_BATCH(const KZJOBGRAPH_BATCH&) = delete;
    KZJOBGRAPH_BATCH& operator=(const KZJOBGRAPH_BATCH&) = delete;

    KZJOBGRAPH_JOB ready;
    KZJOBGRAPH_JOB waiting;
};

struct KZJOBGRAPH_THREAD_CONFIG {
    int32_t priority;
    int32_t priority_boost;
    uint64_t stack_size;
    uint64_t affinity_mask;  // 0: the default
};

constexpr uint32_t KZJOBGRAPH_THREAD_STOPPING = 0x1;
constexpr uint32_t KZJOBGRAPH_THREAD_PAUSED = 0x2;

class KZJOBGRAPH_THREAD final : public KZTHREAD {
    KZ_CLASS("KZJOBGRAPH_THREAD", KZTHREAD)

    KZJOBGRAPH_THREAD();
    ~KZJOBGRAPH_THREAD() override;
    int Run(int32_t argument, void* user_data) override;

    // Accumulated waiting ticks (between jobs) and total ticks (since start),
    // each with the running part of an interval that has not ended: the
    // timing overlay reads them from another thread while the worker runs.
    uint64_t GetWaitTicks() const;
    uint64_t GetTotalTicks() const;

    uint8_t stop;
    uint8_t pause;
    void (*after_job_hook)();
    // Written by the worker, read by the timing overlay on the main thread.
    std::atomic<uint64_t> busy_ticks;
    std::atomic<uint64_t> total_ticks;
    std::atomic<uint64_t> job_start_ticks;
    std::atomic<uint64_t> wait_ticks;
    // Start of the wait the worker is in; 0 outside one.
    std::atomic<uint64_t> interval_start;
    // The worker's state bits (KZJOBGRAPH_THREAD_STOPPING, _PAUSED). A worker
    // in exactly one of those states is not counting: its running interval is
    // left out of the totals.
    std::atomic<uint32_t> state;
    char worker_name[16];
};

class KZJOBGRAPH {
public:
    KZJOBGRAPH();
    // Stops and joins the workers (the process's default graph is never destroyed).
    ~KZJOBGRAPH();
    KZJOBGRAPH(const KZJOBGRAPH&) = delete;
    KZJOBGRAPH& operator=(const KZJOBGRAPH&) = delete;

    // Starts count workers named prefix + number; configurations may be null.
    int StartThreads(int32_t count, const KZJOBGRAPH_THREAD_CONFIG* configurations, const char* name_prefix);
    // Moves the batch's ready jobs to the back (flag 1) or front of the ready ring.
    void SubmitBatch(KZJOBGRAPH_BATCH* batch, int at_back);
    // One job in a batch of its own, submitted; 1 when the job was made.
    int RunJob(KZJOBGRAPH_FUNCTION function, void* argument, KZEVENT* done_event, int at_back,
               KZHEAPINTERFACE* heap);
    // Returns when every job queued before it has finished.
    void Flush();
    // Under the lock: releases the job's successors to the front of the ready
    // ring, destroys the job and signals its done event; the number released.
    int ReleaseSuccessors(KZJOBGRAPH_JOB* job);
    void StopThreads();

    int32_t worker_count;
    KZJOBGRAPH_THREAD* workers;
    KZEVENT wake_event;
    KZCRITICALSECTION lock;
    int32_t pool_words[2];
    int32_t running_count;
    int32_t exclusive_running;
    KZJOBGRAPH_JOB ready;

private:
    friend class KZJOBGRAPH_THREAD;
    // Set while the workers are being stopped: the wake event then stays
    // signalled, so that no worker can sleep through its stop.
    std::atomic<bool> stopping_{false};
    void WorkerLoop(KZJOBGRAPH_THREAD* worker);
};

void KZJobGraph_SetThreadCount(int32_t count);
void KZJobGraph_SetThreadConfigs(const KZJOBGRAPH_THREAD_CONFIG* configurations);
// Only the first call acts: builds the default graph and starts its workers.
void KZJobGraph_StartThreads();
KZJOBGRAPH* KZJobGraph_GetDefault();
void KZJobGraph_SetOverride(KZJOBGRAPH* graph);
KZJOBGRAPH* KZJobGraph_GetGlobal();
void KZJobGraph_NoteModuleStart();
int32_t KZJobGraph_GetModuleStartCount();

// A job in the batch's ready ring, from the heap (the global heap when null);
// null when it cannot be allocated.
KZJOBGRAPH_JOB* KZJobGraph_CreateJob(KZJOBGRAPH_BATCH* batch, KZJOBGRAPH_FUNCTION function, void* argument,
                                     KZEVENT* done_event, uint16_t successor_capacity, KZHEAPINTERFACE* heap);
// Runs the batch on the calling thread in dependency order; the number run.
int KZJobBatch_RunInline(KZJOBGRAPH_BATCH* batch);
// Moves every job of the other batch into the first (ready to ready, waiting to waiting).
void KZJobBatch_Append(KZJOBGRAPH_BATCH* batch, KZJOBGRAPH_BATCH* other);
