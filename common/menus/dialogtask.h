// Dialog tasks: units of work (a load, a save, an online request, a wait) a
// modal dialog runs while it is open. The dialog starts each task it was
// given, updates it once per frame with the frame time and closes once no
// task is busy any more. The context record carries what tasks and their
// dialog share; results of finished dialogs are kept in a small ring.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kzbaseclass.h"

struct MENUKIT_MENU_STACK;
class DIALOG_CONTEXT;

// Task states.
constexpr int32_t DIALOG_TASK_RUNNING = 0;
constexpr int32_t DIALOG_TASK_TIMED_OUT = 1;
constexpr int32_t DIALOG_TASK_IDLE = 2;
constexpr int32_t DIALOG_TASK_DONE = 3;

class DIALOG_TASK : public KZBASECLASS {
    KZ_CLASS("DIALOG_TASK", KZBASECLASS)

    DIALOG_TASK() = default;
    ~DIALOG_TASK() override;
    DIALOG_TASK(const DIALOG_TASK&) = delete;
    DIALOG_TASK& operator=(const DIALOG_TASK&) = delete;

    virtual void Begin(DIALOG_CONTEXT* context) = 0;
    virtual int End() = 0;
    // Nonzero while the task is still busy.
    virtual int Update(DIALOG_CONTEXT* context, float frame_time) = 0;
    virtual void Cancel() {}
    // Whether the task may run now (online actions need the services).
    virtual bool IsAvailable() { return true; }

    // Status word 0, running, time left = time limit when timed.
    void Start(DIALOG_CONTEXT* context);
    // Time shown so far of a timed task.
    float Elapsed() const { return time_limit - time_left; }

    int32_t status_word = 0;
    float time_left = 0.0f;
    int32_t timed = 0;
    float minimum_time = 0.0f;
    float time_limit = 0.0f;
    int32_t state = DIALOG_TASK_IDLE;
    int32_t word = 0;
    int32_t answer_id = -1;
    int32_t last_word = 0;
};

// Always busy: only its time limit ends it.
class TIMER_DIALOG_TASK final : public DIALOG_TASK {
    KZ_CLASS("TIMER_DIALOG_TASK", DIALOG_TASK)
    explicit TIMER_DIALOG_TASK(float seconds = 0.0f);
    void Begin(DIALOG_CONTEXT*) override {}
    int End() override { return 0; }
    int Update(DIALOG_CONTEXT*, float) override { return 1; }
};

// Calls a plain function each update: nonzero keeps the task busy.
using DIALOG_TASK_FUNCTION = int32_t (*)(float frame_time, void* user_data);
class DUMMY_DIALOG_TASK final : public DIALOG_TASK {
    KZ_CLASS("DUMMY_DIALOG_TASK", DIALOG_TASK)
    DUMMY_DIALOG_TASK(DIALOG_TASK_FUNCTION task_function, void* user) : function(task_function), user_data(user) {}
    void Begin(DIALOG_CONTEXT*) override {}
    int End() override { return 0; }
    int Update(DIALOG_CONTEXT*, float frame_time) override { return function ? function(frame_time, user_data) : 0; }

    DIALOG_TASK_FUNCTION function;
    void* user_data;
    int32_t second_word = 0;
};
// A new dummy task (not timed, idle); the caller deletes it.
DUMMY_DIALOG_TASK* DUMMY_DIALOG_TASK_Create(DIALOG_TASK_FUNCTION function, void* user_data = nullptr);

// Polls a done-function: busy until it reports done.
using DIALOG_DONE_FUNCTION = int (*)();
using DIALOG_DONE_WITH_DATA_FUNCTION = int (*)(void* user_data);
class IS_DONE_DIALOG_TASK final : public DIALOG_TASK {
    KZ_CLASS("IS_DONE_DIALOG_TASK", DIALOG_TASK)
    explicit IS_DONE_DIALOG_TASK(DIALOG_DONE_FUNCTION done) : simple(done) {}
    IS_DONE_DIALOG_TASK(DIALOG_DONE_WITH_DATA_FUNCTION done, void* user) : with_data(done), user_data(user), uses_data(1) {}
    void Begin(DIALOG_CONTEXT*) override { started = 1; }
    int End() override {
        started = 0;
        return 0;
    }
    int Update(DIALOG_CONTEXT*, float) override;

    int32_t started = 0;
    int32_t created = 1;
    DIALOG_DONE_FUNCTION simple = nullptr;
    DIALOG_DONE_WITH_DATA_FUNCTION with_data = nullptr;
    void* user_data = nullptr;
    int32_t uses_data = 0;
};

// The run-time record of an open dialog, built on the stack by whoever runs
// the dialog and handed to every task's Begin and Update.
constexpr int32_t DIALOG_CONTEXT_TASK_SLOTS = 10;
constexpr int32_t DIALOG_CONTEXT_RUNNING = 1;
constexpr int32_t DIALOG_CONTEXT_FINISHED = 2;
struct DIALOG_BUTTON {
    uint32_t text_id;
    int32_t id;
};
class DIALOG_CONTEXT {
public:
    DIALOG_CONTEXT() = default;
    ~DIALOG_CONTEXT() = default;
    DIALOG_CONTEXT(const DIALOG_CONTEXT&) = delete;
    DIALOG_CONTEXT& operator=(const DIALOG_CONTEXT&) = delete;

    // One pass over the tasks in state 0; 1 while any is busy (1 without tasks).
    int UpdateTasks(float frame_time);
    // Entries of the button list once the button delay ran out.
    int32_t CountOfferedButtons() const;
    bool HasSelectableButton() const;

    uint64_t first_word = 0;
    int32_t dialog_state = DIALOG_CONTEXT_RUNNING;
    int32_t words[2] = {2, 6};
    // Ends at the entry whose text id is 0.
    const DIALOG_BUTTON* buttons = nullptr;
    DIALOG_TASK* tasks[DIALOG_CONTEXT_TASK_SLOTS] = {};
    int32_t current_task = -1;
    int32_t current_task_state = 0;
    int32_t task_count = 0;
    int32_t buttons_suppressed = 0;
    int32_t indices[2] = {-1, -1};  // the second is the selected button
    float button_delay = 0.0f;
    MENUKIT_MENU_STACK* owner = nullptr;
    // Set by a task that ends its dialog on its own.
    int32_t finish = 0;
    int32_t release_slot = -1;
};

// The result of one finished dialog, valid until five more are taken.
constexpr int32_t DIALOG_RESULT_RING = 5;
struct DIALOG_RESULT_PAIR {
    int32_t state;
    int32_t value;
};
struct DIALOG_RESULT {
    int32_t chosen_id = -1;
    int32_t chosen_index = -1;
    int32_t closed_by_tasks = 0;
    int32_t had_buttons = 0;
    DIALOG_RESULT_PAIR controllers[10];
};
void DialogResult_InitPair(DIALOG_RESULT_PAIR* pair);
// The next record of the ring, reset.
DIALOG_RESULT* Dialog_AllocResult();
DIALOG_RESULT* DialogResult_Next();
// 1 for a null result.
int DialogResult_WasClosedByTasks(const DIALOG_RESULT* result);
bool DialogResult_IsChoice(const DIALOG_RESULT* result);
