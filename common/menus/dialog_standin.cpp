// The older caller form of the standard dialog (see dialog.h): recorded, not
// drawn, so the controller watch and the content upload can be followed.
#include <vector>

#include "common/menus/dialog.h"

namespace {
std::vector<DIALOG_SHOWN> g_recorded_shown;
DIALOG_FRAME_HOOK g_recorded_frame_hook = nullptr;
void* g_recorded_frame_hook_argument = nullptr;
// A poll that never ends would hang the caller; no drawn dialog exists to
// break out of, so the loop gives up after this many updates.
constexpr int32_t kRecordedMaxUpdates = 100000;
// The button the next dialog answers with (a user's choice); 0 none queued.
int32_t g_recorded_answer = 0;
}  // namespace

void Dialog_QueueAnswer(int32_t button) { g_recorded_answer = button; }

int32_t Dialog_ShowStandard(DIALOG_CONTEXT*, uint32_t text_id, const int32_t*, DIALOG_POLL_FUNCTION poll,
                            void* poll_argument, int32_t default_button, int32_t controller,
                            const DIALOG_TEXT_PARAMETERS* parameters) {
    DIALOG_SHOWN shown{text_id, controller, {}};
    if (parameters) shown.parameters = *parameters;
    g_recorded_shown.push_back(shown);
    int32_t result = default_button;
    if (poll) {
        result = -1;
        for (int32_t update = 0; update < kRecordedMaxUpdates; ++update) {
            if (g_recorded_frame_hook) g_recorded_frame_hook(g_recorded_frame_hook_argument);
            if (poll(poll_argument) == 0) {
                result = default_button;
                break;
            }
        }
    }
    if (g_recorded_answer) {
        result = g_recorded_answer;
        g_recorded_answer = 0;
    }
    return result;
}

int32_t Dialog_GetStandardShownCount() { return static_cast<int32_t>(g_recorded_shown.size()); }

const DIALOG_SHOWN* Dialog_GetStandardShown(int32_t index) {
    if (index < 0 || index >= Dialog_GetStandardShownCount()) return nullptr;
    return &g_recorded_shown[static_cast<size_t>(index)];
}

void Dialog_SetFrameHook(DIALOG_FRAME_HOOK hook, void* argument) {
    g_recorded_frame_hook = hook;
    g_recorded_frame_hook_argument = argument;
}

void Dialog_ResetStandard() {
    g_recorded_shown.clear();
    g_recorded_answer = 0;
    g_recorded_frame_hook = nullptr;
    g_recorded_frame_hook_argument = nullptr;
}
