#include "common/savesystem/savesystem.h"

// No save device is mounted yet: there are no slots, no queue and no sign-in to follow.
void SaveSystem_Init() {}
void SaveSlots_Reset() {}
void Main_UpdateSignIns(MENUKIT_MENU_STACK*) {}
