#include "kzlibrary/core/kzlibrary_lists.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// Nodes made in a test join the process's one init ring, so each test works on
// a fresh record and only looks at the order of its own nodes.
class RecordingInit : public KZLIBRARY::INIT_FUNCTION {
public:
    RecordingInit(std::vector<int>* log, int id) : log_(log), id_(id) {}
    void Init() override { log_->push_back(id_); }

private:
    std::vector<int>* log_;
    int id_;
};

TEST(KzLibraryInitList, RunsInDescendingPriorityEqualOnesInRegistrationOrderAndOnlyOnce) {
    std::vector<int> log;
    RecordingInit a(&log, 1), b(&log, 2), c(&log, 3), d(&log, 4);
    KZLIBRARY::RECORD record = {};
    KZLibrary_RegisterInitFunction(&record, &a, 5);
    KZLibrary_RegisterInitFunction(&record, &b, 10);
    KZLibrary_RegisterInitFunction(&record, &c, 5);
    KZLibrary_RegisterInitFunction(&record, &d, 0);

    // The ring also holds the layers' own nodes; run on a fresh record and keep ours.
    KZLibrary_RunInitFunctions(&record);
    EXPECT_EQ(log, (std::vector<int>{2, 1, 3, 4}));
    EXPECT_EQ(record.initialised, 1);
    KZLibrary_RunInitFunctions(&record);
    EXPECT_EQ(log.size(), 4u);
}

TEST(KzLibraryInitList, ANodeRegisteredBehindTheRunningOneRunsToo) {
    std::vector<int> log;
    RecordingInit late(&log, 2);
    struct Registering : KZLIBRARY::INIT_FUNCTION {
        std::vector<int>* log;
        KZLIBRARY::INIT_FUNCTION* late;
        KZLIBRARY::RECORD* record;
        void Init() override {
            log->push_back(1);
            KZLibrary_RegisterInitFunction(record, late, -1000000);
        }
    } first;
    KZLIBRARY::RECORD record = {};
    first.log = &log;
    first.late = &late;
    first.record = &record;
    KZLibrary_RegisterInitFunction(&record, &first, 1000000);
    KZLibrary_RunInitFunctions(&record);
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
}

}  // namespace

#include <functional>
#include <thread>

#include "kzlibrary/thread/kzcriticalsection.h"
#include "platform/clock/plat_clock.h"

namespace {

// An update node that logs its id and runs an optional action inside Update.
class LoggingUpdate : public KZLIBRARY::UPDATE_FUNCTION {
public:
    LoggingUpdate(std::vector<int>* log, int id) : log_(log), id_(id) {}
    void Update() override {
        log_->push_back(id_);
        if (action) action();
    }
    std::function<void()> action;

private:
    std::vector<int>* log_;
    int id_;
};

// Runs one pass and returns the ids logged by it.
std::vector<int> Pass(KZLIBRARY::RECORD* record, std::vector<int>* log) {
    log->clear();
    KZLibrary_RunUpdateFunctions(record);
    return *log;
}

// Ticks that advance by 100 at every read, so that every timed span is known.
uint64_t g_fake_ticks = 0;
uint64_t FakeTicks() { return g_fake_ticks += 100; }

class KzLibraryUpdateList : public ::testing::Test {
protected:
    void SetUp() override { plat::SetTickSourceForTesting(FakeTicks); }
    void TearDown() override { plat::SetTickSourceForTesting(nullptr); }
    KZLIBRARY::RECORD record = {};
    std::vector<int> log;
};

TEST_F(KzLibraryUpdateList, RunsInDescendingPriorityEqualOnesInRegistrationOrder) {
    LoggingUpdate a(&log, 1), b(&log, 2), c(&log, 3), d(&log, 4);
    EXPECT_EQ(a.priority, KZLIBRARY::UPDATE_MARKER_PRIORITY) << "unregistered";
    EXPECT_EQ(a.next, &a);
    EXPECT_EQ(KZLibrary_RegisterUpdateFunction(&record, &a, 5), 1);
    KZLibrary_RegisterUpdateFunction(&record, &b, 10);
    KZLibrary_RegisterUpdateFunction(&record, &c, 5);
    KZLibrary_RegisterUpdateFunction(&record, &d, 0);
    EXPECT_EQ(Pass(&record, &log), (std::vector<int>{2, 1, 3, 4}));
    // Registering again moves the node.
    KZLibrary_RegisterUpdateFunction(&record, &d, 20);
    EXPECT_EQ(Pass(&record, &log), (std::vector<int>{4, 2, 1, 3}));
    KZLibrary_RemoveUpdateFunction(&record, &b);
    KZLibrary_RemoveUpdateFunction(&record, &b);
    EXPECT_EQ(b.next, &b);
    EXPECT_EQ(Pass(&record, &log), (std::vector<int>{4, 1, 3}));
}

TEST_F(KzLibraryUpdateList, ANodeUnregisteringItselfRunsOnceAndGetsNoTimeForThatPass) {
    LoggingUpdate stays(&log, 1), leaves(&log, 2);
    leaves.action = [&] { KZLibrary_UnlinkUpdateFunction(&leaves); };
    KZLibrary_RegisterUpdateFunction(&record, &stays, 1);
    KZLibrary_RegisterUpdateFunction(&record, &leaves, 0);
    EXPECT_EQ(Pass(&record, &log), (std::vector<int>{1, 2}));
    EXPECT_EQ(Pass(&record, &log), (std::vector<int>{1}));
    EXPECT_EQ(leaves.accumulated_ticks, 0);
    // Two reads around each Update, each 100 ticks apart.
    EXPECT_EQ(stays.accumulated_ticks, 200);
    EXPECT_GT(record.total_update_ticks, 0);
}

TEST_F(KzLibraryUpdateList, ANodeUnregisteringItsFollowerStopsItRunningThisPass) {
    LoggingUpdate first(&log, 1), follower(&log, 2), last(&log, 3);
    first.action = [&] { KZLibrary_RemoveUpdateFunction(&record, &follower); };
    KZLibrary_RegisterUpdateFunction(&record, &first, 3);
    KZLibrary_RegisterUpdateFunction(&record, &follower, 2);
    KZLibrary_RegisterUpdateFunction(&record, &last, 1);
    EXPECT_EQ(Pass(&record, &log), (std::vector<int>{1, 3}));
}

TEST_F(KzLibraryUpdateList, ANodeDestroyingItselfOrItsFollowerIsSafe) {
    LoggingUpdate first(&log, 1), last(&log, 4);
    auto* self_destroying = new LoggingUpdate(&log, 2);
    auto* victim = new LoggingUpdate(&log, 3);
    self_destroying->action = [&] {
        delete victim;
        delete self_destroying;
    };
    KZLibrary_RegisterUpdateFunction(&record, &first, 4);
    KZLibrary_RegisterUpdateFunction(&record, self_destroying, 3);
    KZLibrary_RegisterUpdateFunction(&record, victim, 2);
    KZLibrary_RegisterUpdateFunction(&record, &last, 1);
    EXPECT_EQ(Pass(&record, &log), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(Pass(&record, &log), (std::vector<int>{1, 4}));
}

TEST_F(KzLibraryUpdateList, ANodeRegisteredDuringThePassWaitsForTheNextPass) {
    struct Case {
        const char* what;
        int registering_id;
        int32_t new_priority;
        std::vector<int> next_pass;
    };
    // Ring 10, 8, 2: a 5 registered while 8 runs lands between 10 and 8 (before
    // the cursor, behind the running node's place); a 100 lands at the front.
    const Case cases[] = {
        {"5 from 8", 8, 5, {10, 5, 8, 2}},
        {"100 from 10", 10, 100, {100, 10, 8, 2}},
        {"100 from 8", 8, 100, {100, 10, 8, 2}},
        {"1 from 10", 10, 1, {1, 10, 8, 2}},
    };
    for (const Case& c : cases) {
        std::vector<int> own_log;
        LoggingUpdate ten(&own_log, 10), eight(&own_log, 8), two(&own_log, 2), added(&own_log, c.new_priority);
        LoggingUpdate* registering = c.registering_id == 10 ? &ten : &eight;
        bool done = false;
        registering->action = [&] {
            if (done) return;
            done = true;
            KZLibrary_RegisterUpdateFunction(&record, &added, c.new_priority);
        };
        KZLibrary_RegisterUpdateFunction(&record, &ten, 10);
        KZLibrary_RegisterUpdateFunction(&record, &eight, 8);
        KZLibrary_RegisterUpdateFunction(&record, &two, 2);
        EXPECT_EQ(Pass(&record, &own_log), (std::vector<int>{10, 8, 2})) << c.what;
        EXPECT_EQ(Pass(&record, &own_log), c.next_pass) << c.what;
        EXPECT_EQ(Pass(&record, &own_log), c.next_pass) << c.what << ": later passes keep the order";
    }
}

TEST_F(KzLibraryUpdateList, ANodeMayMoveItselfDuringItsUpdate) {
    LoggingUpdate a(&log, 1), b(&log, 2), c(&log, 3);
    a.action = [&] { KZLibrary_RegisterUpdateFunction(&record, &a, 0); };
    KZLibrary_RegisterUpdateFunction(&record, &a, 3);
    KZLibrary_RegisterUpdateFunction(&record, &b, 2);
    KZLibrary_RegisterUpdateFunction(&record, &c, 1);
    // The cursor ranks below every registered priority, so the moved node lands
    // before it and never runs twice in a pass; it then keeps that place ahead of
    // the nodes still pending, although their priorities are higher.
    EXPECT_EQ(Pass(&record, &log), (std::vector<int>{1, 2, 3}));
    a.action = nullptr;
    EXPECT_EQ(Pass(&record, &log), (std::vector<int>{1, 2, 3}));
    KZLibrary_RegisterUpdateFunction(&record, &a, 0);
    EXPECT_EQ(Pass(&record, &log), (std::vector<int>{2, 3, 1})) << "registered outside a pass it sorts in";
}

TEST_F(KzLibraryUpdateList, AnotherThreadMayRegisterWhileAnUpdateRuns) {
    LoggingUpdate runner(&log, 1), late(&log, 2);
    runner.action = [&] {
        std::thread other([&] { KZLibrary_RegisterUpdateFunction(&record, &late, 5); });
        other.join();
    };
    KZLibrary_RegisterUpdateFunction(&record, &runner, 10);
    EXPECT_EQ(Pass(&record, &log), (std::vector<int>{1}));
    runner.action = nullptr;
    // Placed before the cursor, that is ahead of the running node's place.
    EXPECT_EQ(Pass(&record, &log), (std::vector<int>{2, 1}));
}

TEST_F(KzLibraryUpdateList, IterationVisitsTheRingInOrderAndReleasesTheLockAtTheEnd) {
    LoggingUpdate a(&log, 1), b(&log, 2);
    KZLibrary_RegisterUpdateFunction(&record, &a, 1000002);
    KZLibrary_RegisterUpdateFunction(&record, &b, 1000001);
    a.accumulated_ticks = 7;
    std::vector<KZLIBRARY::UPDATE_FUNCTION*> seen;
    for (auto* node = KZLibrary_BeginUpdateIteration(&record); node;
         node = KZLibrary_NextUpdateIteration(&record, node)) {
        seen.push_back(node);
        node->accumulated_ticks = 0;
    }
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0], &a);
    EXPECT_EQ(seen[1], &b);
    EXPECT_EQ(a.accumulated_ticks, 0);
    // The lock is free again: another thread can register.
    LoggingUpdate c(&log, 3);
    std::thread other([&] { KZLibrary_RegisterUpdateFunction(&record, &c, 0); });
    other.join();
    EXPECT_EQ(c.priority, 0);
}

TEST_F(KzLibraryUpdateList, UnlinkAllEmptiesBothRingsOfAnInitialisedRecord) {
    // Runs in a child process: it empties the process's rings.
    EXPECT_EXIT(
        {
            LoggingUpdate a(&log, 1);
            KZLibrary_RegisterUpdateFunction(&record, &a, 0);
            KZLibrary_UnlinkAll(&record);
            bool kept = a.next != &a;
            record.initialised = 1;
            KZLibrary_UnlinkAll(&record);
            bool update_empty = KZLibrary_BeginUpdateIteration(&record) == nullptr;
            bool init_empty = KZLibrary_FirstInitFunction() == nullptr;
            std::exit(kept && a.next == &a && update_empty && init_empty && record.initialised == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
