#include "kzlibrary/jobgraph/kzjobgraph.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "kzlibrary/system/kzmain_services.h"
#include "kzlibrary/thread/kzthread_test_helpers.h"

namespace {

using Log = kztest::SharedLog;
using Event = kztest::BoundedEvent;

// A job body that logs its name and may wait for or signal events.
struct Work {
    Log* log;
    std::string name;
    Event* started = nullptr;
    Event* release = nullptr;
    KZJOBGRAPH_JOB* watched = nullptr;  // logs this job's predecessor count
    std::atomic<int>* count_down_at_end = nullptr;
    static void Run(void* raw) {
        auto* work = static_cast<Work*>(raw);
        std::string entry = work->name;
        if (work->watched) entry += " sees " + std::to_string(work->watched->predecessor_count);
        work->log->Add(entry);
        if (work->started) work->started->Set();
        if (work->release) work->release->Wait();
        if (work->count_down_at_end) --*work->count_down_at_end;
    }
};

TEST(KzJobBatch, RunsInlineInDependencyOrderAndCountsPredecessorsDown) {
    Log log;
    KZJOBGRAPH_BATCH batch;
    Work a{&log, "A"}, b{&log, "B"}, c{&log, "C"};
    KZJOBGRAPH_JOB* job_c = KZJobGraph_CreateJob(&batch, Work::Run, &c, nullptr, 0, nullptr);
    KZJOBGRAPH_JOB* job_a = KZJobGraph_CreateJob(&batch, Work::Run, &a, nullptr, 1, nullptr);
    KZJOBGRAPH_JOB* job_b = KZJobGraph_CreateJob(&batch, Work::Run, &b, nullptr, 2, nullptr);
    ASSERT_TRUE(job_a && job_b && job_c);
    EXPECT_EQ(job_a->AddSuccessor(job_c), 1);
    EXPECT_EQ(job_a->AddSuccessor(job_b), 0) << "the array holds one";
    EXPECT_EQ(job_a->successor_count, 1);
    EXPECT_EQ(job_b->predecessor_count, 0);
    EXPECT_EQ(job_b->AddSuccessor(job_c), 1);
    EXPECT_EQ(job_c->predecessor_count, 2);
    a.watched = b.watched = c.watched = job_c;
    EXPECT_EQ(KZJobBatch_RunInline(&batch), 3);
    EXPECT_EQ(log.Entries(), (std::vector<std::string>{"A sees 2", "B sees 1", "C sees 0"}));
    EXPECT_EQ(batch.ready.next, &batch.ready);
    EXPECT_EQ(batch.waiting.next, &batch.waiting);
}

TEST(KzJobBatch, AppendMovesReadyAndWaitingJobs) {
    Log log;
    KZJOBGRAPH_BATCH first, second;
    Work a{&log, "A"}, b{&log, "B"}, c{&log, "C"};
    KZJobGraph_CreateJob(&first, Work::Run, &a, nullptr, 0, nullptr);
    KZJOBGRAPH_JOB* job_b = KZJobGraph_CreateJob(&second, Work::Run, &b, nullptr, 1, nullptr);
    KZJOBGRAPH_JOB* job_c = KZJobGraph_CreateJob(&second, Work::Run, &c, nullptr, 0, nullptr);
    job_b->AddSuccessor(job_c);
    KZJobBatch_Append(&first, &second);
    EXPECT_EQ(second.ready.next, &second.ready);
    EXPECT_EQ(second.waiting.next, &second.waiting);
    EXPECT_EQ(first.waiting.next, job_c);
    EXPECT_EQ(job_c->batch, &first);
    EXPECT_EQ(KZJobBatch_RunInline(&first), 3);
    EXPECT_EQ(log.Entries(), (std::vector<std::string>{"A", "B", "C"}));
}

// A graph of its own for one test, stopped at its end.
class KzJobGraph : public ::testing::Test {
protected:
    void Start(int32_t workers) { ASSERT_EQ(graph.StartThreads(workers, nullptr, "TestJob"), 1); }
    KZJOBGRAPH graph;
    Log log;
};

TEST_F(KzJobGraph, ASuccessorRunsOnlyAfterAllItsPredecessors) {
    Start(3);
    for (int round = 0; round < 50; ++round) {
        KZJOBGRAPH_BATCH batch;
        Event c_done;
        Log round_log;
        Work a{&round_log, "A"}, b{&round_log, "B"}, c{&round_log, "C"};
        KZJOBGRAPH_JOB* job_a = KZJobGraph_CreateJob(&batch, Work::Run, &a, nullptr, 1, nullptr);
        KZJOBGRAPH_JOB* job_b = KZJobGraph_CreateJob(&batch, Work::Run, &b, nullptr, 1, nullptr);
        KZJOBGRAPH_JOB* job_c = KZJobGraph_CreateJob(&batch, Work::Run, &c, &c_done.event, 0, nullptr);
        job_a->AddSuccessor(job_c);
        job_b->AddSuccessor(job_c);
        graph.SubmitBatch(&batch, 1);
        ASSERT_TRUE(c_done.Wait());
        std::vector<std::string> entries = round_log.Entries();
        ASSERT_EQ(entries.size(), 3u);
        EXPECT_EQ(entries[2], "C");
    }
}

TEST_F(KzJobGraph, FrontSubmissionOvertakesQueuedJobs) {
    Start(1);
    Event started, release;
    Work blocker{&log, "blocker", &started, &release};
    graph.RunJob(Work::Run, &blocker, nullptr, 1, nullptr);
    ASSERT_TRUE(started.Wait());
    Work back1{&log, "back1"}, back2{&log, "back2"}, front{&log, "front"};
    KZJOBGRAPH_BATCH queued, urgent;
    KZJobGraph_CreateJob(&queued, Work::Run, &back1, nullptr, 0, nullptr);
    KZJobGraph_CreateJob(&queued, Work::Run, &back2, nullptr, 0, nullptr);
    graph.SubmitBatch(&queued, 1);
    KZJobGraph_CreateJob(&urgent, Work::Run, &front, nullptr, 0, nullptr);
    graph.SubmitBatch(&urgent, 0);
    release.Set();
    graph.Flush();
    EXPECT_EQ(log.Entries(), (std::vector<std::string>{"blocker", "front", "back1", "back2"}));
}

TEST_F(KzJobGraph, FlushAndExclusiveJobsWaitForEveryEarlierJob) {
    Start(3);
    Event started1, started2, release1, release2;
    std::atomic<int> slow_running{2};
    Work slow1{&log, "slow1", &started1, &release1}, slow2{&log, "slow2", &started2, &release2};
    slow1.count_down_at_end = slow2.count_down_at_end = &slow_running;
    graph.RunJob(Work::Run, &slow1, nullptr, 1, nullptr);
    graph.RunJob(Work::Run, &slow2, nullptr, 1, nullptr);
    ASSERT_TRUE(started1.Wait());
    ASSERT_TRUE(started2.Wait());

    // The exclusive job notes how many slow jobs still run when it starts; a
    // job queued after it notes whether the exclusive one is still running.
    struct Shared {
        std::atomic<int>* slow_running;
        std::atomic<bool> exclusive_running{false};
        int slow_seen_by_exclusive = -1;
        std::atomic<bool> overlapped{false};
    } shared;
    shared.slow_running = &slow_running;
    KZJOBGRAPH_BATCH batch;
    KZJOBGRAPH_JOB* exclusive = KZJobGraph_CreateJob(
        &batch,
        [](void* raw) {
            auto* s = static_cast<Shared*>(raw);
            s->exclusive_running = true;
            s->slow_seen_by_exclusive = s->slow_running->load();
            for (int i = 0; i < 1000; ++i) KZThread_Yield();
            s->exclusive_running = false;
        },
        &shared, nullptr, 0, nullptr);
    exclusive->exclusive = 1;
    for (int i = 0; i < 4; ++i) {
        KZJobGraph_CreateJob(
            &batch, [](void* raw) {
                auto* s = static_cast<Shared*>(raw);
                if (s->exclusive_running) s->overlapped = true;
            },
            &shared, nullptr, 0, nullptr);
    }
    graph.SubmitBatch(&batch, 1);
    // Released from another thread while this one waits in the flush.
    std::thread releaser([&] {
        release1.Set();
        release2.Set();
    });
    graph.Flush();
    releaser.join();
    EXPECT_EQ(shared.slow_seen_by_exclusive, 0);
    EXPECT_FALSE(shared.overlapped);
    EXPECT_EQ(log.Entries().size(), 2u);
}

TEST_F(KzJobGraph, FlushReturnsOnceEarlierJobsFinished) {
    Start(2);
    std::atomic<int> finished{0};
    for (int i = 0; i < 20; ++i) {
        graph.RunJob(
            [](void* raw) {
                for (int k = 0; k < 100; ++k) KZThread_Yield();
                ++*static_cast<std::atomic<int>*>(raw);
            },
            &finished, nullptr, 1, nullptr);
    }
    graph.Flush();
    EXPECT_EQ(finished.load(), 20);
}

std::atomic<int> g_hook_calls{0};

TEST_F(KzJobGraph, TheAfterJobHookRunsOnceAfterEveryJob) {
    Start(2);
    g_hook_calls = 0;
    // Set before anything is submitted: the workers read it under the graph's lock.
    for (int i = 0; i < graph.worker_count; ++i) graph.workers[i].after_job_hook = [] { ++g_hook_calls; };
    std::atomic<int> ran{0};
    for (int i = 0; i < 10; ++i) {
        graph.RunJob([](void* raw) { ++*static_cast<std::atomic<int>*>(raw); }, &ran, nullptr, 1, nullptr);
    }
    graph.Flush();
    EXPECT_EQ(ran.load(), 10);
    // Ten jobs and the flush's barrier; the barrier's hook call may still be under way.
    EXPECT_GE(g_hook_calls.load(), 10);
    graph.StopThreads();
    EXPECT_EQ(g_hook_calls.load(), 11);
}

TEST_F(KzJobGraph, WorkersAreNamedAfterTheirSingleProcessor) {
    KZJOBGRAPH_THREAD_CONFIG configs[3] = {{0, 1, 0x10000, uint64_t{1} << 5}, {0, 1, 0x10000, 0x6}, {0, 0, 0, 0}};
    ASSERT_EQ(graph.StartThreads(3, configs, "Worker"), 1);
    EXPECT_STREQ(graph.workers[0].worker_name, "Worker5");
    EXPECT_STREQ(graph.workers[1].worker_name, "Worker1") << "two processors: numbered by position";
    EXPECT_STREQ(graph.workers[2].worker_name, "Worker2") << "mask 0: the rotating default 1 << 2";
    EXPECT_EQ(graph.workers[2].affinity_mask, uint64_t{1} << 2);
    graph.Flush();
}

TEST_F(KzJobGraph, AGraphWithoutWorkersFlushesAtOnce) {
    Start(0);
    EXPECT_EQ(graph.worker_count, 0);
    graph.Flush();
}

TEST(KzJobGraphDefault, StartsOnceWithProcessorsLessTwoWorkersNamedGfxJob) {
    KZSystem_SetProcessAffinityOverride(0xFF);
    EXPECT_EQ(KZJobGraph_GetGlobal(), nullptr);
    KZJobGraph_StartThreads();
    KZJOBGRAPH* graph = KZJobGraph_GetDefault();
    ASSERT_NE(graph, nullptr);
    KZJobGraph_StartThreads();
    EXPECT_EQ(KZJobGraph_GetDefault(), graph) << "the second call starts nothing";
    ASSERT_EQ(graph->worker_count, 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(graph->workers[i].worker_name, "GfxJob" + std::to_string(i));
        EXPECT_EQ(graph->workers[i].affinity_mask, uint64_t{1} << i);
    }
    EXPECT_EQ(KZJobGraph_GetGlobal(), graph);
    KZJOBGRAPH other;
    KZJobGraph_SetOverride(&other);
    EXPECT_EQ(KZJobGraph_GetGlobal(), &other);
    KZJobGraph_SetOverride(nullptr);
    EXPECT_EQ(KZJobGraph_GetGlobal(), graph);
    int32_t starts = KZJobGraph_GetModuleStartCount();
    KZJobGraph_NoteModuleStart();
    EXPECT_EQ(KZJobGraph_GetModuleStartCount(), starts + 1);
    graph->Flush();
    KZSystem_SetProcessAffinityOverride(0);
}

}  // namespace
