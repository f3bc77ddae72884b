#include "common/kzui/uipages.h"

#include "common/module/standin.h"

void Spreadsheets_Update(MENUKIT_MENU_STACK*) { StandIn_NoteCall("Spreadsheets_Update"); }
void Notices_Update(float) { StandIn_NoteCall("Notices_Update"); }
void KZUI_UpdatePointer(MENUKIT_MENU_STACK*) { StandIn_NoteCall("KZUI_UpdatePointer"); }

namespace {
float g_spreadsheet_block_out = 0.0f;
}  // namespace

void Spreadsheet_ArmInputBlockOut() { g_spreadsheet_block_out = SPREADSHEET_INPUT_BLOCK_OUT_SECONDS; }
float Spreadsheet_GetInputBlockOut() { return g_spreadsheet_block_out; }
