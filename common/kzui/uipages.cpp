#include "common/kzui/uipages.h"

#include <algorithm>

#include "common/kzui/spreadsheetregistry.h"
#include "common/module/standin.h"

void Notices_Update(float) { StandIn_NoteCall("Notices_Update"); }
void KZUI_UpdatePointer(MENUKIT_MENU_STACK*) { StandIn_NoteCall("KZUI_UpdatePointer"); }

namespace {
float g_spreadsheet_block_out = 0.0f;
}  // namespace

void Spreadsheet_ArmInputBlockOut() { g_spreadsheet_block_out = SPREADSHEET_INPUT_BLOCK_OUT_SECONDS; }

void Spreadsheet_UpdateLayout(KZUIELEMENT* layout, float frame_time) {
    g_spreadsheet_block_out = std::max(0.0f, g_spreadsheet_block_out - frame_time);
    // The layout's sheets tell it what changed since the last update.
    if (layout) Spreadsheet_SendNotifications(layout);
}

float Spreadsheet_GetInputBlockOut() { return g_spreadsheet_block_out; }
