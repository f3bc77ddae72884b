#include "common/kzui/uipages.h"

#include "common/module/standin.h"

void Spreadsheets_Update(MENUKIT_MENU_STACK*) { StandIn_NoteCall("Spreadsheets_Update"); }
void Notices_Update(float) { StandIn_NoteCall("Notices_Update"); }
void KZUI_UpdatePointer(MENUKIT_MENU_STACK*) { StandIn_NoteCall("KZUI_UpdatePointer"); }
