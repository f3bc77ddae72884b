#include "common/menus/dialog.h"

#include <cstdio>
#include <cstring>

#include "common/loadsavebug/loadsavebug.h"
#include "common/main/loadingthread.h"
#include "common/menus/menukitmenu.h"
#include "common/menus/standarddialog.h"
#include "common/online/onlineactions.h"

// --- text parameters -----------------------------------------------------------

void DialogParams_Clear(DIALOG_TEXT_PARAMETERS* parameters) {
    if (parameters) std::memset(parameters, 0, sizeof(*parameters));
}

void DialogParams_InitTextIds(DIALOG_TEXT_PARAMETERS* parameters, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    if (!parameters) return;
    DialogParams_Clear(parameters);
    const uint32_t ids[4] = {a, b, c, d};
    for (int32_t i = 0; i < 4; ++i) DialogParams_SetTextId(parameters, ids[i], i);
}

void DialogParams_InitPlayers(DIALOG_TEXT_PARAMETERS* parameters, const void* a, const void* b, const void* c,
                              const void* d, const void* e, const void* f) {
    if (!parameters) return;
    DialogParams_Clear(parameters);
    const void* players[6] = {a, b, c, d, e, f};
    std::memcpy(parameters->players, players, sizeof players);
}

void DialogParams_InitTeams(DIALOG_TEXT_PARAMETERS* parameters, const void* a, const void* b, const void* c,
                            const void* d) {
    if (!parameters) return;
    DialogParams_Clear(parameters);
    const void* teams[4] = {a, b, c, d};
    std::memcpy(parameters->teams, teams, sizeof teams);
}

void DialogParams_InitPlayerAndTeam(DIALOG_TEXT_PARAMETERS* parameters, const void* player, const void* team) {
    if (!parameters) return;
    DialogParams_Clear(parameters);
    parameters->players[0] = player;
    parameters->teams[0] = team;
}

void DialogParams_InitUsers(DIALOG_TEXT_PARAMETERS* parameters, const void* a, const void* b, const void* c,
                            const void* d) {
    if (!parameters) return;
    DialogParams_Clear(parameters);
    const void* users[4] = {a, b, c, d};
    std::memcpy(parameters->users, users, sizeof users);
}

void DialogParams_InitRecords(DIALOG_TEXT_PARAMETERS* parameters, const void* a, const void* b, const void* c) {
    if (!parameters) return;
    DialogParams_Clear(parameters);
    const void* records[3] = {a, b, c};
    std::memcpy(parameters->records, records, sizeof records);
}

void DialogParams_InitObjects(DIALOG_TEXT_PARAMETERS* parameters, const void* a, const void* b, const void* c,
                              const void* d) {
    if (!parameters) return;
    DialogParams_Clear(parameters);
    const void* objects[4] = {a, b, c, d};
    std::memcpy(parameters->further_objects, objects, sizeof objects);
}

void DialogParams_InitItemList(DIALOG_TEXT_PARAMETERS* parameters, const void* list) {
    if (!parameters) return;
    DialogParams_Clear(parameters);
    parameters->item_lists[0] = list;
}

void DialogParams_InitNumbers(DIALOG_TEXT_PARAMETERS* parameters, int32_t first, int32_t second, int32_t third) {
    if (!parameters) return;
    DialogParams_Clear(parameters);
    parameters->values[0] = first;
    parameters->values[1] = second;
    parameters->values[2] = third;
}

void DialogParams_SetTextId(DIALOG_TEXT_PARAMETERS* parameters, uint32_t text_id, int32_t index) {
    if (!parameters || index < 0 || index > 7) return;
    parameters->values[DIALOG_TEXT_PARAMETERS::FIRST_TEXT_ID + index] = static_cast<int32_t>(text_id);
}

uint32_t DialogParams_GetTextId(const DIALOG_TEXT_PARAMETERS* parameters, int32_t index) {
    if (!parameters || index < 0 || index > 7) return 0;
    return static_cast<uint32_t>(parameters->values[DIALOG_TEXT_PARAMETERS::FIRST_TEXT_ID + index]);
}

// The slot setters below trust the caller's index, as their callers always
// pass a constant inside the group.
void DialogParams_SetPlayer(DIALOG_TEXT_PARAMETERS* parameters, const void* player, int32_t index) {
    if (parameters) parameters->players[index] = player;
}

void DialogParams_SetTeam(DIALOG_TEXT_PARAMETERS* parameters, const void* team, int32_t index) {
    if (parameters) parameters->teams[index] = team;
}

void DialogParams_SetItemList(DIALOG_TEXT_PARAMETERS* parameters, const void* list, int32_t index) {
    if (parameters) parameters->item_lists[index] = list;
}

void DialogParams_SetNumber(DIALOG_TEXT_PARAMETERS* parameters, int32_t value, int32_t index) {
    if (parameters) parameters->values[index] = value;
}

void DialogParams_SetValue(DIALOG_TEXT_PARAMETERS* parameters, int32_t value, int32_t index) {
    if (parameters && index >= 0 && index < 8) parameters->eight_values[index] = value;
}

void DialogParams_SetWideValue(DIALOG_TEXT_PARAMETERS* parameters, uint64_t value, int32_t index) {
    if (parameters && index >= 0 && index < 2) parameters->table.wide[index] = value;
}

void DialogParams_SetTableObject(DIALOG_TEXT_PARAMETERS* parameters, const void* object, int32_t index) {
    if (parameters && index >= 0 && index < 10) parameters->table.objects[index] = object;
}

void DialogParams_SetTableEntry1(DIALOG_TEXT_PARAMETERS* parameters, const void* object, int32_t index) {
    if (parameters) parameters->table.runs[0][index] = object;
}
void DialogParams_SetTableEntry2(DIALOG_TEXT_PARAMETERS* parameters, const void* object, int32_t index) {
    if (parameters) parameters->table.runs[1][index] = object;
}
void DialogParams_SetTableEntry3(DIALOG_TEXT_PARAMETERS* parameters, const void* object, int32_t index) {
    if (parameters) parameters->table.runs[2][index] = object;
}
void DialogParams_SetTableEntry4(DIALOG_TEXT_PARAMETERS* parameters, const void* object, int32_t index) {
    if (parameters) parameters->table.runs[3][index] = object;
}

// --- dialog functions ----------------------------------------------------------

const DIALOG_BUTTON DIALOG_BUTTONS_ACKNOWLEDGE[2] = {{0xa9320107u, 0}, {0, 0}};
const DIALOG_BUTTON DIALOG_BUTTONS_ALTERNATIVE[2] = {{0x5a4fab40u, 1}, {0, 0}};
const DIALOG_BUTTON DIALOG_BUTTONS_TWO_ACKNOWLEDGE[3] = {{0x5a4fab40u, 1}, {0xa9320107u, 0}, {0, 0}};
const DIALOG_BUTTON DIALOG_BUTTONS_QUESTION[3] = {{0xfb2c0645u, 3}, {0xa7249b30u, DIALOG_ANSWER_YES}, {0, 0}};

namespace {

// Where the busy blocker's deferred call says it was queued (the transition log).
constexpr uint32_t kDialogSourceFile = 0x3b15b0cau;
constexpr int32_t kDialogBusyBlockerLine = 1428;

struct DIALOG_FUNCTIONS_STATE {
    int32_t shown = 0;
    uint32_t last_message = 0;
    int32_t hidden = 0;
    uint32_t message_text_id = 0;
    char error_code_text[32] = {};
    // The busy blocker.
    int32_t busy_count = 0;
    int32_t busy_showing = 0;
    int32_t busy_running = 0;
    float busy_clock = 0.0f;
    int32_t busy_runs = 0;
};
DIALOG_FUNCTIONS_STATE g_dialog_functions;

int32_t CountButtons(const DIALOG_BUTTON* buttons) {
    int32_t count = 0;
    while (buttons && buttons[count].text_id != 0) ++count;
    return count;
}

uint32_t MaskOf(int32_t option_b) { return option_b == -1 ? 0xffffffffu : static_cast<uint32_t>(option_b); }

// Shows a standard dialog over the zero-ended list with the caller's tasks.
int32_t ShowOver(uint32_t text_id, const DIALOG_BUTTON* buttons, const DIALOG_TEXT_PARAMETERS* parameters,
                 int32_t back_allowed, int32_t selected_index, DIALOG_TASK** tasks, int32_t task_count, int32_t option_a,
                 int32_t option_b, STANDARDDIALOG* dialog) {
    return STANDARDDIALOG::Show(dialog, text_id, buttons, CountButtons(buttons), parameters, back_allowed,
                                selected_index, tasks, task_count, option_a, MaskOf(option_b));
}

// Calls the busy message's done function with its task, context and time.
class BUSY_MESSAGE_DIALOG_TASK final : public DIALOG_TASK {
    KZ_CLASS("BUSY_MESSAGE_DIALOG_TASK", DIALOG_TASK)
    explicit BUSY_MESSAGE_DIALOG_TASK(DIALOG_BUSY_DONE_FUNCTION function) : done(function) {}
    void Begin(DIALOG_CONTEXT*) override {}
    int End() override { return 0; }
    int Update(DIALOG_CONTEXT* context, float frame_time) override { return !done(this, context, frame_time); }
    DIALOG_BUSY_DONE_FUNCTION done;
};

int32_t BusyBlockerTask(float frame_time, void*) {
    if (Online_IsConnectionInterrupted()) {
        g_dialog_functions.busy_showing = 0;
        return 0;
    }
    g_dialog_functions.busy_clock += frame_time;
    return g_dialog_functions.busy_showing;
}

int LoadingThreadIsIdle() {
    LoadSaveBug_SetMinimumTime(1.5f);
    LOADING_THREAD* thread = LoadingThread_Get();
    return !thread || thread->IsIdle();
}

}  // namespace

void Dialog_ShowMessage(uint32_t text_id, const DIALOG_TEXT_PARAMETERS* parameters, int32_t option_a,
                        int32_t option_b) {
    ++g_dialog_functions.shown;
    g_dialog_functions.last_message = text_id;
    STANDARDDIALOG dialog;
    ShowOver(text_id, DIALOG_BUTTONS_ACKNOWLEDGE, parameters, 1, 0, nullptr, 0, option_a, option_b, &dialog);
}

int32_t Dialog_GetShownCount() { return g_dialog_functions.shown; }
uint32_t Dialog_GetLastMessage() { return g_dialog_functions.last_message; }

bool Dialog_ShowConfirm(uint32_t text_id, const DIALOG_TEXT_PARAMETERS* parameters, int32_t option_a, int32_t option_b,
                        int32_t selected_index) {
    STANDARDDIALOG dialog;
    return ShowOver(text_id, DIALOG_BUTTONS_QUESTION, parameters, 0, selected_index, nullptr, 0, option_a, option_b,
                    &dialog) == DIALOG_ANSWER_YES;
}

int32_t Dialog_ShowStandard(void*, uint32_t text_id, const DIALOG_BUTTON* buttons, DIALOG_TASK_FUNCTION task, void*,
                            int32_t dialog_word, int32_t option_a, const DIALOG_TEXT_PARAMETERS* parameters,
                            DIALOG_TASK** tasks, int32_t task_count, int32_t, int32_t, int32_t option_b, int32_t,
                            int32_t selected_index, int32_t, int32_t) {
    DUMMY_DIALOG_TASK dummy(task, nullptr);
    DIALOG_TASK* only[1] = {&dummy};
    if (task) {
        tasks = only;
        task_count = 1;
    }
    STANDARDDIALOG dialog;
    return ShowOver(text_id, buttons, parameters, dialog_word, selected_index, tasks, task_count, option_a, option_b,
                    &dialog);
}

DIALOG_RESULT* Dialog_ShowWithResult(uint32_t text_id, const DIALOG_BUTTON* buttons, DIALOG_TASK_FUNCTION task,
                                     const DIALOG_TEXT_PARAMETERS* parameters, DIALOG_TASK** tasks, int32_t task_count,
                                     int32_t selected_index) {
    STANDARDDIALOG dialog;
    return STANDARDDIALOG::ShowWithResult(&dialog, text_id, buttons, CountButtons(buttons), task, parameters, 1, tasks,
                                          task_count, selected_index, -1);
}

bool Dialog_ShowTimedMessage(DIALOG_CONTEXT*, uint32_t text_id, float seconds,
                             const DIALOG_TEXT_PARAMETERS* parameters) {
    TIMER_DIALOG_TASK timer(seconds);
    DIALOG_TASK* tasks[1] = {&timer};
    STANDARDDIALOG dialog;
    const int32_t chosen = ShowOver(text_id, DIALOG_BUTTONS_ACKNOWLEDGE, parameters, 1, 0, tasks, 1, -1, -1, &dialog);
    return chosen == DIALOG_BUTTONS_ACKNOWLEDGE[0].id && timer.state != DIALOG_TASK_TIMED_OUT;
}

bool Dialog_ShowTimedConfirm(DIALOG_CONTEXT*, uint32_t text_id, float seconds, DIALOG_TEXT_PARAMETERS* parameters) {
    TIMER_DIALOG_TASK timer(seconds);
    DIALOG_TASK* tasks[1] = {&timer};
    if (parameters) parameters->table.timer = &timer;
    STANDARDDIALOG dialog;
    const int32_t chosen = ShowOver(text_id, DIALOG_BUTTONS_QUESTION, parameters, 0, 0, tasks, 1, -1, -1, &dialog);
    if (parameters) parameters->table.timer = nullptr;
    return chosen == DIALOG_ANSWER_YES;
}

void Dialog_WaitUntil(DIALOG_CONTEXT*, DIALOG_DONE_FUNCTION done) {
    if (!done) return;
    TASK_BLOCKER blocker;
    TASKDIALOG::RunUntilDoneSimple(&blocker, 0, done);
}

void Dialog_WaitForLoadingThread(DIALOG_CONTEXT* context) { Dialog_WaitUntil(context, LoadingThreadIsIdle); }

void Dialog_ShowBusyMessage(uint32_t text_id, DIALOG_BUSY_DONE_FUNCTION done, int32_t mode,
                            const DIALOG_TEXT_PARAMETERS* parameters) {
    if (!done) return;
    BUSY_MESSAGE_DIALOG_TASK task(done);
    DIALOG_TASK* tasks[1] = {&task};
    STANDARDDIALOG dialog;
    ShowOver(text_id, nullptr, parameters, 0, 0, tasks, 1, -1, mode == 7 ? 0 : -1, &dialog);
}

void Dialog_ShowErrorCode(uint32_t code) { Dialog_ShowTimedErrorCode(code, 0.0f); }

void Dialog_ShowTimedErrorCode(uint32_t code, float seconds) {
    std::snprintf(g_dialog_functions.error_code_text, sizeof g_dialog_functions.error_code_text, "%08x", code);
    DIALOG_TEXT_PARAMETERS parameters;
    DialogParams_Clear(&parameters);
    parameters.table.objects[0] = g_dialog_functions.error_code_text;
    if (seconds > 0.0f)
        Dialog_ShowTimedMessage(nullptr, DIALOG_ERROR_CODE_TEXT, seconds, &parameters);
    else
        Dialog_ShowMessage(DIALOG_ERROR_CODE_TEXT, &parameters);
}

const char* Dialog_GetLastErrorCodeText() { return g_dialog_functions.error_code_text; }

void Dialog_BeginBusyBlocker(int32_t flag) {
    if (g_dialog_functions.busy_count == 0)
        Menu_QueueDeferredCall(
            Menu_GetInterface(),
            [](MENUKIT_MENU_STACK*, uint64_t argument) { Dialog_ShowBusyBlocker(static_cast<int32_t>(argument)); },
            static_cast<uint64_t>(static_cast<uint32_t>(flag)), kDialogSourceFile, kDialogBusyBlockerLine);
    ++g_dialog_functions.busy_count;
}

void Dialog_EndBusyBlocker() {
    --g_dialog_functions.busy_count;
    if (!g_dialog_functions.busy_showing) return;
    if (g_dialog_functions.busy_count <= 0) {
        g_dialog_functions.busy_count = 0;
        g_dialog_functions.busy_showing = 0;
    }
}

void Dialog_CloseBusyBlocker() { g_dialog_functions.busy_showing = 0; }
int32_t Dialog_GetBusyBlockerCount() { return g_dialog_functions.busy_count; }
int32_t Dialog_GetBusyBlockerRuns() { return g_dialog_functions.busy_runs; }

void Dialog_ShowBusyBlocker(int32_t flag) {
    if (g_dialog_functions.busy_count <= 0 || g_dialog_functions.busy_showing) return;
    g_dialog_functions.busy_showing = 1;
    g_dialog_functions.busy_clock = 0.0f;
    if (g_dialog_functions.busy_running && flag == 0) return;
    const int32_t outer_running = g_dialog_functions.busy_running;
    g_dialog_functions.busy_running = 1;
    ++g_dialog_functions.busy_runs;
    TASK_BLOCKER blocker;
    TASK_BLOCKER::RunTask(&blocker, 0, BusyBlockerTask);
    g_dialog_functions.busy_running = outer_running;
}

void Dialog_SetHidden(int32_t hidden) { g_dialog_functions.hidden = hidden; }
int32_t Dialog_IsHidden() { return g_dialog_functions.hidden; }
void Dialog_SetMessageTextId(uint32_t text_id) { g_dialog_functions.message_text_id = text_id; }
uint32_t Dialog_GetMessageTextId() { return g_dialog_functions.message_text_id; }
int32_t Dialog_IsAutoAnswer() { return 0; }

void Dialog_ResetFunctions() { g_dialog_functions = DIALOG_FUNCTIONS_STATE{}; }
