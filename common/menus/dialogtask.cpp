#include "common/menus/dialogtask.h"

#include "common/menus/dialogtaskpass.h"

DIALOG_TASK::~DIALOG_TASK() {
    // Written back so a stale pointer to a dead task reads as an idle one.
    status_word = 0;
    time_left = 0.0f;
    timed = 0;
    minimum_time = 0.0f;
    time_limit = 0.0f;
    state = DIALOG_TASK_IDLE;
    word = 0;
    answer_id = -1;
    last_word = 0;
}

void DIALOG_TASK::Start(DIALOG_CONTEXT* context) {
    status_word = 0;
    state = DIALOG_TASK_RUNNING;
    Begin(context);
    if (timed) time_left = time_limit;
}

TIMER_DIALOG_TASK::TIMER_DIALOG_TASK(float seconds) {
    timed = 1;
    time_limit = seconds;
}

DUMMY_DIALOG_TASK* DUMMY_DIALOG_TASK_Create(DIALOG_TASK_FUNCTION function, void* user_data) {
    return new DUMMY_DIALOG_TASK(function, user_data);
}

int IS_DONE_DIALOG_TASK::Update(DIALOG_CONTEXT*, float) {
    if (uses_data) return with_data && !with_data(user_data);
    return simple && !simple();
}

int DialogTasks_RunPass(DIALOG_TASK* const* tasks, int32_t count, DIALOG_CONTEXT* context, float frame_time,
                        DIALOG_TASK_PASS_KIND kind) {
    int busy = 0;
    for (int32_t i = 0; i < count; ++i) {
        DIALOG_TASK* task = tasks[i];
        if (!task || task->state != DIALOG_TASK_RUNNING) continue;
        if (task->timed) {
            task->time_left -= frame_time;
            if (task->time_left <= 0.0f) {
                task->state = DIALOG_TASK_TIMED_OUT;
                continue;
            }
        }
        context->current_task = i;
        context->current_task_state = task->state;
        if (task->Update(context, frame_time)) {
            busy = 1;
            continue;
        }
        // A task that finished early keeps its dialog up for its minimum time.
        if (task->timed && task->Elapsed() < task->minimum_time) {
            busy = 1;
            continue;
        }
        task->state = kind == DIALOG_TASK_PASS_KIND::MARK_DONE ? DIALOG_TASK_DONE : context->current_task_state;
    }
    context->current_task = -1;
    return busy;
}

int DIALOG_CONTEXT::UpdateTasks(float frame_time) {
    if (task_count == 0) return 1;
    return DialogTasks_RunPass(tasks, task_count, this, frame_time, DIALOG_TASK_PASS_KIND::KEEP_CONTEXT_STATE);
}

int32_t DIALOG_CONTEXT::CountOfferedButtons() const {
    if (!buttons || button_delay > 0.0f) return 0;
    int32_t count = 0;
    while (buttons[count].text_id != 0) ++count;
    return count;
}

bool DIALOG_CONTEXT::HasSelectableButton() const { return !buttons_suppressed && buttons && indices[1] >= 0; }

namespace {
DIALOG_RESULT g_dialog_results[DIALOG_RESULT_RING];
int32_t g_dialog_result_next = 0;
}  // namespace

void DialogResult_InitPair(DIALOG_RESULT_PAIR* pair) {
    if (pair) *pair = {2, -1};
}

DIALOG_RESULT* Dialog_AllocResult() {
    DIALOG_RESULT* result = &g_dialog_results[g_dialog_result_next];
    g_dialog_result_next = (g_dialog_result_next + 1) % DIALOG_RESULT_RING;
    *result = DIALOG_RESULT{};
    for (DIALOG_RESULT_PAIR& pair : result->controllers) DialogResult_InitPair(&pair);
    return result;
}

DIALOG_RESULT* DialogResult_Next() { return Dialog_AllocResult(); }

int DialogResult_WasClosedByTasks(const DIALOG_RESULT* result) { return result ? result->closed_by_tasks : 1; }

bool DialogResult_IsChoice(const DIALOG_RESULT* result) {
    return result && !result->closed_by_tasks && result->had_buttons && result->chosen_index >= 0;
}
