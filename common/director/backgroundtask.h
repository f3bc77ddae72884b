// Background tasks: work the director's workers run beside the main loop
// (the leader boards are built by one while a game loads).
#pragma once

#include <atomic>

#include "kzlibrary/core/kzbaseclass.h"

class BACKGROUND_TASK_WORKER;

class BACKGROUND_TASK : public KZBASECLASS {
    KZ_CLASS("BACKGROUND_TASK", KZBASECLASS)

    BACKGROUND_TASK();
    ~BACKGROUND_TASK() override;
    BACKGROUND_TASK(const BACKGROUND_TASK&) = delete;
    BACKGROUND_TASK& operator=(const BACKGROUND_TASK&) = delete;

    // The task's body, on the worker.
    virtual void Run() = 0;

    // Set when the body has returned (the task's event).
    std::atomic<int> ended{1};
    BACKGROUND_TASK_WORKER* worker = nullptr;
};

// Starts the task's body on a worker; a task still running is waited for first.
void BackgroundTask_Start(BACKGROUND_TASK* task);
bool BackgroundTask_HasEnded(const BACKGROUND_TASK* task);
// Waits until the body has returned.
void BackgroundTask_Wait(BACKGROUND_TASK* task);
