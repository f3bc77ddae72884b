// The one update pass over a dialog's tasks, shared by the context's own
// pass and the task dialogs'.
#pragma once

#include <cstdint>

class DIALOG_TASK;
class DIALOG_CONTEXT;

enum class DIALOG_TASK_PASS_KIND {
    // A finished task takes the state the context recorded for it (a task
    // left unchanged stays running and is updated again next frame).
    KEEP_CONTEXT_STATE,
    // A finished task is done.
    MARK_DONE,
};

// Updates every running task in array order; 1 when any kept the pass busy.
int DialogTasks_RunPass(DIALOG_TASK* const* tasks, int32_t count, DIALOG_CONTEXT* context, float frame_time,
                        DIALOG_TASK_PASS_KIND kind);
