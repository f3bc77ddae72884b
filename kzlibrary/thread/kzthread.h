// The engine's threads: every worker of the system is a KZTHREAD whose body is
// its Run operation.
#pragma once

#include "kzlibrary/core/kzbaseclass.h"
#include "kzlibrary/thread/kzevent.h"

// Operating-system relative priorities.
constexpr int32_t KZTHREAD_PRIORITY_LOWEST = -2;
constexpr int32_t KZTHREAD_PRIORITY_BELOW_NORMAL = -1;
constexpr int32_t KZTHREAD_PRIORITY_NORMAL = 0;
constexpr int32_t KZTHREAD_PRIORITY_ABOVE_NORMAL = 1;
constexpr int32_t KZTHREAD_PRIORITY_HIGHEST = 2;

constexpr uint32_t KZTHREAD_NO_ID = 0xFFFFFFFFu;

class KZTHREAD : public KZBASECLASS {
    KZ_CLASS("KZTHREAD", KZBASECLASS)

    KZTHREAD();
    // Closes the thread, waiting for it. A subclass whose Run uses its own
    // fields must close in its own destructor, before those fields go.
    ~KZTHREAD() override;
    KZTHREAD(const KZTHREAD&) = delete;
    KZTHREAD& operator=(const KZTHREAD&) = delete;

    // The thread's body; its result is the exit code.
    virtual int Run(int32_t argument, void* user_data) = 0;

    // 0 when no thread is held; 1 at once when called from the thread itself;
    // otherwise waits for the end, gives the exit code and returns 1.
    int Join(int* exit_code);
    // Waits for the thread (unless joined or called from itself) and releases it.
    int Close();

    KZHANDLE handle;
    uint32_t thread_id;  // KZTHREAD_NO_ID when none
    const char* name;  // not owned: must outlive the thread
    int32_t done;
    KZTHREAD* self;
    // Recorded only: threads are not bound to processors.
    uint64_t affinity_mask;
    void* user_data;
    int32_t argument;
    int32_t priority;
    int32_t joined;
    int32_t priority_boost;
};

// Starts the thread object (closing any thread it still holds); 1 when the
// thread was created. An affinity mask of 0 takes Main_GetDefaultThreadAffinity.
int KZThread_Start(KZTHREAD* thread, const char* name, int32_t argument, void* user_data, int32_t priority,
                   uint64_t stack_size, uint64_t affinity_mask, int priority_boost);

uint32_t KZThread_GetCurrentId();
void KZThread_SetCurrentPriority(int32_t priority);
void KZThread_Yield();
// Names the calling thread for debuggers and process listings (15 characters kept).
void KZThread_SetDebuggerName(const char* name);

// The process's processors as a mask, or the system's when the process's reads 0.
uint64_t KZSystem_GetProcessAffinity();
// Replaces the processors reported above (0 restores the real mask); lets tests
// describe machines other than the one they run on.
void KZSystem_SetProcessAffinityOverride(uint64_t mask);

// Threads started and not yet closed in the process (statistics).
int32_t KZThread_GetLiveCount();
