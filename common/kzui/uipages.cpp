#include "common/kzui/uipages.h"

#include "common/module/standin.h"

void Notices_Update(float) { StandIn_NoteCall("Notices_Update"); }
void KZUI_UpdatePointer(MENUKIT_MENU_STACK*) { StandIn_NoteCall("KZUI_UpdatePointer"); }
