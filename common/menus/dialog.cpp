#include "common/menus/dialog.h"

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
