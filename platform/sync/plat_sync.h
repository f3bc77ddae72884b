// Threads and synchronisation over POSIX threads.
//
// Plain types only: the engine's own lock, event and thread records wrap these
// and turn their outcomes into result words.
#pragma once

#include <cstdint>

#include <pthread.h>

namespace plat {

// A lock that one thread may hold several times (recursive per thread).
// Windows' spin count has no meaning here and is not offered.
class RecursiveMutex {
public:
    RecursiveMutex();
    ~RecursiveMutex();
    RecursiveMutex(const RecursiveMutex&) = delete;
    RecursiveMutex& operator=(const RecursiveMutex&) = delete;

    void Lock();
    bool TryLock();
    void Unlock();

private:
    pthread_mutex_t mutex_;
};

// The kernel's id of the calling thread (gettid), stable for its life.
uint32_t CurrentThreadId();

}  // namespace plat
