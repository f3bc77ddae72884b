// The UI data pages' per-frame pieces: the spreadsheets' click block-out,
// the now-playing and music notices, and the UI pointer driven by an input
// slot with a pointer device. The notices and the pointer are stand-ins that
// are only noted.
#pragma once

struct MENUKIT_MENU_STACK;

void Notices_Update(float dt);
void KZUI_UpdatePointer(MENUKIT_MENU_STACK* stack);

// After a dialog closes or a sheet is set up, the sheets ignore their row
// clicks for half a second, so the press that closed the dialog does not
// land on the screen below.
constexpr float SPREADSHEET_INPUT_BLOCK_OUT_SECONDS = 0.5f;
void Spreadsheet_ArmInputBlockOut();
// Seconds of the block-out still to run.
float Spreadsheet_GetInputBlockOut();
// A layout menu's update: the block-out runs down and the layout's sheets
// send their pending notices.
struct KZUIELEMENT;
void Spreadsheet_UpdateLayout(KZUIELEMENT* layout, float frame_time);
