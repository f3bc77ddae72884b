#include "platform/sync/plat_sync.h"

#include <unistd.h>

namespace plat {

RecursiveMutex::RecursiveMutex() {
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&mutex_, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

RecursiveMutex::~RecursiveMutex() { pthread_mutex_destroy(&mutex_); }

void RecursiveMutex::Lock() { pthread_mutex_lock(&mutex_); }

bool RecursiveMutex::TryLock() { return pthread_mutex_trylock(&mutex_) == 0; }

void RecursiveMutex::Unlock() { pthread_mutex_unlock(&mutex_); }

uint32_t CurrentThreadId() { return static_cast<uint32_t>(gettid()); }

}  // namespace plat
