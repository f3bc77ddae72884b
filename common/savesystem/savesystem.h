// The save system's entry points that the boot and the main loop call: the
// start-up, the reset of the save slots and queue, and the sign-in handling
// of the main menu stack.
#pragma once

#include <cstdint>

struct MENUKIT_MENU_STACK;

void SaveSystem_Init();
// Empties the 22 save slots and the save queue and clears the pending extra save.
void SaveSlots_Reset();
void Main_UpdateSignIns(MENUKIT_MENU_STACK* stack);

// Queues the save of a prepared request slot; 1 when queued. Refuses slot 21
// (no slot), entries with an unset word (-1) and entries without a file name.
int32_t SaveManager_Request(int32_t slot);
// How many requests were queued, and the last slot queued (-1 none).
int32_t SaveManager_GetQueuedCount();
int32_t SaveManager_GetLastQueuedSlot();
