#include "kzlibrary/core/kzlibrary_lists.h"

#include <gtest/gtest.h>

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
