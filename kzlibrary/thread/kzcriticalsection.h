// The engine's lock: recursive per thread, remembering its owner.
#pragma once

#include <new>

#include "kzlibrary/core/kztypes.h"
#include "platform/sync/plat_sync.h"

// A plain record, usable in static storage before any constructor ran: it is
// made ready by KZCriticalSection_Init and torn down by KZCriticalSection_Delete.
struct KZCRITICALSECTION {
    alignas(plat::RecursiveMutex) unsigned char os_lock[sizeof(plat::RecursiveMutex)];
    int32_t valid;
    // Informative only: set on every entry, -1 after every leave (so it reads -1
    // after an inner leave although an outer hold continues).
    int32_t owner_thread_id;
};

int KZCriticalSection_Init(KZCRITICALSECTION* lock);
int KZCriticalSection_Delete(KZCRITICALSECTION* lock);
int KZCriticalSection_TryEnter(KZCRITICALSECTION* lock);

// Enter and leave are inline: every heap operation takes its heap's lock.
inline plat::RecursiveMutex* KZCriticalSection_OsLock(KZCRITICALSECTION* lock) {
    return std::launder(reinterpret_cast<plat::RecursiveMutex*>(lock->os_lock));
}
inline int KZCriticalSection_Enter(KZCRITICALSECTION* lock) {
    KZCriticalSection_OsLock(lock)->Lock();
    lock->owner_thread_id = static_cast<int32_t>(plat::CurrentThreadToken());
    return 1;
}
inline int KZCriticalSection_Leave(KZCRITICALSECTION* lock) {
    lock->owner_thread_id = -1;
    KZCriticalSection_OsLock(lock)->Unlock();
    return 1;
}
// The lock spins a short fixed while before it sleeps: the count is accepted and ignored.
void KZCriticalSection_SetSpinCount(KZCRITICALSECTION* lock, uint32_t count);

// Holds a lock for a scope.
class KZSCOPEDLOCK {
public:
    explicit KZSCOPEDLOCK(KZCRITICALSECTION* lock) : lock_(lock) { KZCriticalSection_Enter(lock_); }
    ~KZSCOPEDLOCK() { KZCriticalSection_Leave(lock_); }
    KZSCOPEDLOCK(const KZSCOPEDLOCK&) = delete;
    KZSCOPEDLOCK& operator=(const KZSCOPEDLOCK&) = delete;

private:
    KZCRITICALSECTION* lock_;
};
