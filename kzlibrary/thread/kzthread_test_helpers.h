// Helpers shared by the tests of threaded modules: a log written from several
// threads and an event whose waits are bounded, so that a broken test fails
// instead of hanging.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "kzlibrary/thread/kzevent.h"

namespace kztest {

constexpr uint64_t kBoundedWaitMicroseconds = 5000000;

class SharedLog {
public:
    void Add(const std::string& entry) {
        std::lock_guard<std::mutex> hold(mutex_);
        entries_.push_back(entry);
    }
    std::vector<std::string> Entries() {
        std::lock_guard<std::mutex> hold(mutex_);
        return entries_;
    }
    std::vector<std::string> Take() {
        std::lock_guard<std::mutex> hold(mutex_);
        return std::move(entries_);
    }

private:
    std::mutex mutex_;
    std::vector<std::string> entries_;
};

// A manual-reset event.
struct BoundedEvent {
    BoundedEvent() { KZEvent_Create(&event, 0); }
    ~BoundedEvent() { KZEvent_Close(&event); }
    BoundedEvent(const BoundedEvent&) = delete;
    BoundedEvent& operator=(const BoundedEvent&) = delete;
    void Set() { KZEvent_Signal(&event, 0); }
    bool Wait() { return KZEvent_Wait(&event, kBoundedWaitMicroseconds) == 1; }
    KZEVENT event;
};

}  // namespace kztest
