#include "common/menus/dialog.h"

#include <cstring>
#include <vector>

namespace {
int32_t g_shown = 0;
uint32_t g_last_message = 0;
}  // namespace

// No dialog can be drawn yet: the message is counted and remembered.
void Dialog_ShowMessage(uint32_t text_id) {
    ++g_shown;
    g_last_message = text_id;
}

int32_t Dialog_GetShownCount() { return g_shown; }
uint32_t Dialog_GetLastMessage() { return g_last_message; }

void DialogParams_Clear(DIALOG_TEXT_PARAMETERS* parameters) {
    if (parameters) std::memset(parameters, 0, sizeof(*parameters));
}

void DialogParams_SetTextId(DIALOG_TEXT_PARAMETERS* parameters, uint32_t text_id, int32_t index) {
    if (!parameters || index < 0 || index > 7) return;
    parameters->values[DIALOG_TEXT_PARAMETERS::FIRST_TEXT_ID + index] = static_cast<int32_t>(text_id);
}

uint32_t DialogParams_GetTextId(const DIALOG_TEXT_PARAMETERS* parameters, int32_t index) {
    if (!parameters || index < 0 || index > 7) return 0;
    return static_cast<uint32_t>(parameters->values[DIALOG_TEXT_PARAMETERS::FIRST_TEXT_ID + index]);
}

namespace {
std::vector<DIALOG_SHOWN> g_standard_shown;
DIALOG_FRAME_HOOK g_frame_hook = nullptr;
void* g_frame_hook_argument = nullptr;
// A task that never closes its dialog would hang the caller; no drawn dialog
// exists to break out of, so the loop gives up after this many updates.
constexpr int32_t kMaxDialogUpdates = 100000;
// The button the next dialog answers with (a user's choice); 0 none queued.
int32_t g_queued_answer = 0;
}  // namespace

void Dialog_QueueAnswer(int32_t button) { g_queued_answer = button; }

int32_t Dialog_ShowStandard(DIALOG_CONTEXT* context, uint32_t text_id, const int32_t*, DIALOG_TASK_FUNCTION task,
                            void* task_argument, int32_t default_button, int32_t controller,
                            const DIALOG_TEXT_PARAMETERS* parameters) {
    DIALOG_SHOWN shown{text_id, controller, {}};
    if (parameters) shown.parameters = *parameters;
    g_standard_shown.push_back(shown);
    int32_t result = default_button;
    if (task) {
        result = -1;
        for (int32_t update = 0; update < kMaxDialogUpdates; ++update) {
            if (g_frame_hook) g_frame_hook(g_frame_hook_argument);
            if (task(task_argument) == 0) {
                result = default_button;
                break;
            }
        }
    }
    if (g_queued_answer) {
        result = g_queued_answer;
        g_queued_answer = 0;
    }
    if (context) context->result = result;
    return result;
}

int32_t Dialog_GetStandardShownCount() { return static_cast<int32_t>(g_standard_shown.size()); }

const DIALOG_SHOWN* Dialog_GetStandardShown(int32_t index) {
    if (index < 0 || index >= Dialog_GetStandardShownCount()) return nullptr;
    return &g_standard_shown[static_cast<size_t>(index)];
}

void Dialog_SetFrameHook(DIALOG_FRAME_HOOK hook, void* argument) {
    g_frame_hook = hook;
    g_frame_hook_argument = argument;
}

void Dialog_ResetStandard() {
    g_standard_shown.clear();
    g_queued_answer = 0;
    g_frame_hook = nullptr;
    g_frame_hook_argument = nullptr;
}
