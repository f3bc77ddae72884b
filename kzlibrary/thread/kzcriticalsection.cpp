#include "kzlibrary/thread/kzcriticalsection.h"

namespace {

plat::RecursiveMutex* OsLock(KZCRITICALSECTION* lock) {
    return std::launder(reinterpret_cast<plat::RecursiveMutex*>(lock->os_lock));
}

// Asking the kernel for the thread id costs a system call; the lock is taken on
// every heap operation, so each thread asks once.
int32_t ThisThreadId() {
    thread_local const int32_t id = static_cast<int32_t>(plat::CurrentThreadId());
    return id;
}

}  // namespace

int KZCriticalSection_Init(KZCRITICALSECTION* lock) {
    new (lock->os_lock) plat::RecursiveMutex();
    lock->valid = 1;
    lock->owner_thread_id = -1;
    return 1;
}

int KZCriticalSection_Delete(KZCRITICALSECTION* lock) {
    if (!lock->valid) return 0;
    OsLock(lock)->~RecursiveMutex();
    lock->valid = 0;
    return 1;
}

int KZCriticalSection_Enter(KZCRITICALSECTION* lock) {
    OsLock(lock)->Lock();
    lock->owner_thread_id = ThisThreadId();
    return 1;
}

int KZCriticalSection_TryEnter(KZCRITICALSECTION* lock) {
    if (!OsLock(lock)->TryLock()) return 0;
    lock->owner_thread_id = ThisThreadId();
    return 1;
}

int KZCriticalSection_Leave(KZCRITICALSECTION* lock) {
    lock->owner_thread_id = -1;
    OsLock(lock)->Unlock();
    return 1;
}

void KZCriticalSection_SetSpinCount(KZCRITICALSECTION*, uint32_t) {}
