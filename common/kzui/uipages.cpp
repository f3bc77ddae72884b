#include "common/kzui/uipages.h"

#include <algorithm>

#include "common/kzui/spreadsheetregistry.h"
#include "common/menus/menustack.h"
#include "common/module/standin.h"

void Notices_Update(float) { StandIn_NoteCall("Notices_Update"); }
void KZUI_UpdatePointer(MENUKIT_MENU_STACK*) { StandIn_NoteCall("KZUI_UpdatePointer"); }

namespace {
float g_spreadsheet_block_out = 0.0f;
}  // namespace

void Spreadsheet_ArmInputBlockOut() { g_spreadsheet_block_out = SPREADSHEET_INPUT_BLOCK_OUT_SECONDS; }

void Spreadsheets_Update(MENUKIT_MENU_STACK* stack) {
    StandIn_NoteCall("Spreadsheets_Update");
    if (!stack) return;
    g_spreadsheet_block_out = std::max(0.0f, g_spreadsheet_block_out - stack->frame_time);
    // The sheets of the menu on top tell their layout what changed.
    const MENUKIT_MENU* top = stack->GetTopMenu();
    if (top && top->layout_element) Spreadsheet_SendNotifications(top->layout_element);
}
float Spreadsheet_GetInputBlockOut() { return g_spreadsheet_block_out; }
