// The save system's entry points that the boot and the main loop call: the
// start-up, the reset of the save slots and queue, and the sign-in handling
// of the main menu stack.
#pragma once

struct MENUKIT_MENU_STACK;

void SaveSystem_Init();
// Empties the 22 save slots and the save queue and clears the pending extra save.
void SaveSlots_Reset();
void Main_UpdateSignIns(MENUKIT_MENU_STACK* stack);
