#include "common/savesystem/savesystem.h"


#include "common/module/standin.h"

// No save device is mounted yet: there are no slots, no queue and no sign-in
// to follow (stand-ins until the save system is built).
void SaveSystem_Init() { StandIn_NoteCall("SaveSystem_Init"); }
void SaveSlots_Reset() { StandIn_NoteCall("SaveSlots_Reset"); }
void Main_UpdateSignIns(MENUKIT_MENU_STACK*) { StandIn_NoteCall("Main_UpdateSignIns"); }
