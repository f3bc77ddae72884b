#include "common/menus/menuaccessors.h"

#include "common/menus/menustack.h"

namespace {
int32_t g_entry_mark_flag = 0;
int32_t g_picker_mode = 0;
MENU_RIGHT_HANDLER g_right_handler = nullptr;
}  // namespace

void MenuStack_SetEntryMarkFlag(int32_t value) { g_entry_mark_flag = value; }
int32_t MenuStack_GetEntryMarkFlag() { return g_entry_mark_flag; }
int32_t MenuStack_GetHoldFlag() { return 0; }

int32_t MenuPicker_ExchangeMode(int32_t mode) {
    const int32_t old = g_picker_mode;
    g_picker_mode = mode;
    return old;
}

void MenuStack_SetRightHandler(MENU_RIGHT_HANDLER handler) { g_right_handler = handler; }
MENU_RIGHT_HANDLER MenuStack_GetRightHandler() { return g_right_handler; }

MENUKIT_ENTRY_STATE* MenuStack_GetEntryStateAt(MENUKIT_MENU_STACK* stack, int32_t offset) {
    return stack ? stack->GetEntryState(offset) : nullptr;
}

bool MenuLayout_IsPointerOnText(MENUKIT_MENU_STACK* stack) {
    if (!stack || stack->pointer_controller < 0 || stack->pointer_controller >= MENU_POINTER_RECORDS) return false;
    if (stack->IsCoveredByOverlay() || stack->IsBusy()) return false;
    const MENU_POINTER_RECORD& record = stack->pointers[stack->pointer_controller];
    return record.hit && record.node && record.x != 0.0f;
}
