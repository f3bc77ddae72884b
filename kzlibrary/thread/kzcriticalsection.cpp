#include "kzlibrary/thread/kzcriticalsection.h"

int KZCriticalSection_Init(KZCRITICALSECTION* lock) {
    new (lock->os_lock) plat::RecursiveMutex();
    lock->valid = 1;
    lock->owner_thread_id = -1;
    return 1;
}

int KZCriticalSection_Delete(KZCRITICALSECTION* lock) {
    if (!lock->valid) return 0;
    KZCriticalSection_OsLock(lock)->~RecursiveMutex();
    lock->valid = 0;
    return 1;
}

int KZCriticalSection_TryEnter(KZCRITICALSECTION* lock) {
    if (!KZCriticalSection_OsLock(lock)->TryLock()) return 0;
    lock->owner_thread_id = static_cast<int32_t>(plat::CurrentThreadToken());
    return 1;
}

void KZCriticalSection_SetSpinCount(KZCRITICALSECTION*, uint32_t) {}
