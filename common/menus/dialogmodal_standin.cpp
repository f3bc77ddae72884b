#include "common/menus/dialog.h"

namespace {
// No open-dialog list exists yet: a modal dialog is open while this is set.
bool g_dialog_modal_open = false;
}  // namespace

bool Dialog_IsModalOpen() { return g_dialog_modal_open; }
void Dialog_SetModalOpen(bool open) { g_dialog_modal_open = open; }
