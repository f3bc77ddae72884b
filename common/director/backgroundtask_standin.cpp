#include "common/director/backgroundtask.h"

#include "kzlibrary/thread/kzthread.h"

// There is no job graph yet: every task runs on a thread of its own.
class BACKGROUND_TASK_WORKER : public KZTHREAD {
    KZ_CLASS("BACKGROUND_TASK_WORKER", KZTHREAD)

    explicit BACKGROUND_TASK_WORKER(BACKGROUND_TASK* task) : m_Task(task) {}
    ~BACKGROUND_TASK_WORKER() override { Close(); }

    int Run(int32_t, void*) override {
        m_Task->Run();
        m_Task->ended.store(1);
        return 0;
    }

private:
    BACKGROUND_TASK* m_Task;
};

BACKGROUND_TASK::BACKGROUND_TASK() = default;

BACKGROUND_TASK::~BACKGROUND_TASK() { delete worker; }

void BackgroundTask_Start(BACKGROUND_TASK* task) {
    if (!task) return;
    BackgroundTask_Wait(task);
    task->ended.store(0);
    if (!task->worker) task->worker = new BACKGROUND_TASK_WORKER(task);
    if (!KZThread_Start(task->worker, "BackgroundTask", 0, nullptr, 0, 0, 0, 0)) {
        // No thread could be had: run the body here rather than never.
        task->Run();
        task->ended.store(1);
    }
}

bool BackgroundTask_HasEnded(const BACKGROUND_TASK* task) { return !task || task->ended.load() != 0; }

void BackgroundTask_Wait(BACKGROUND_TASK* task) {
    if (task && task->worker) task->worker->Close();
}
