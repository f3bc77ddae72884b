// The save system's entry points that the boot and the main loop call: the
// start-up, the reset of the save slots and queue, and the sign-in handling
// of the main menu stack.
#pragma once

#include <cstdint>

struct MENUKIT_MENU_STACK;

// The save manager's buffers (a cleared state block, the work buffer and
// the directory listing), then the save heap.
constexpr uint64_t SAVE_SYSTEM_STATE_BYTES = 176;
constexpr uint64_t SAVE_SYSTEM_WORK_BYTES = 12750;
constexpr uint64_t SAVE_SYSTEM_LISTING_BYTES = 75776;
constexpr uint64_t SAVE_SYSTEM_LISTING_ENTRY_BYTES = 288;
void SaveSystem_Init();
uint64_t SaveSystem_GetListingCapacity();
// Empties the 22 save slots and the save queue and clears the pending extra save.
void SaveSlots_Reset();
void Main_UpdateSignIns(MENUKIT_MENU_STACK* stack);

// Queues the save of a prepared request slot; 1 when queued. Refuses slot 21
// (no slot), entries with an unset word (-1) and entries without a file name.
int32_t SaveManager_Request(int32_t slot);
// How many requests were queued, and the last slot queued (-1 none).
int32_t SaveManager_GetQueuedCount();
int32_t SaveManager_GetLastQueuedSlot();
