#include "common/savesystem/savesystem.h"

#include <cstring>

#include "common/module/standin.h"
#include "common/savesystem/savemanager.h"
#include "common/savesystem/saverequests.h"
#include "common/savesystem/savetypes.h"

namespace {
// The save manager's own state, work and listing buffers live for the
// process; the listing holds entries of a 32-byte directory record and a
// 256-byte file name.
uint8_t g_state_block[SAVE_SYSTEM_STATE_BYTES];
uint8_t g_work_buffer[SAVE_SYSTEM_WORK_BYTES];
uint8_t g_listing[SAVE_SYSTEM_LISTING_BYTES];
uint8_t* g_listing_pointer = nullptr;
int32_t g_listing_count = 0;
}  // namespace

void SaveSystem_Init() {
    std::memset(g_state_block, 0, sizeof g_state_block);
    std::memset(g_work_buffer, 0, sizeof g_work_buffer);
    std::memset(g_listing, 0, sizeof g_listing);
    MemoryCard_AllocateSaveHeap();
    g_listing_pointer = nullptr;
    g_listing_count = 0;
}

uint64_t SaveSystem_GetListingCapacity() { return sizeof g_listing; }

void SaveSlots_Reset() {
    for (int32_t slot = 0; slot < SAVE_REQUEST_SLOT_COUNT; ++slot) SaveSlots_Clear(slot);
    SaveSlots_ResetPending();
}

// Profiles do not load on sign-in yet; the queued saves are written every frame.
void Main_UpdateSignIns(MENUKIT_MENU_STACK* stack) {
    StandIn_NoteCall("Main_UpdateSignIns");
    SaveManager_ProcessQueue(stack);
}

namespace {
int32_t g_queued_count = 0;
int32_t g_last_queued_slot = -1;
}  // namespace

// A valid request joins the save queue, written by the next queue pass.
int32_t SaveManager_Request(int32_t slot) {
    const SAVE_REQUEST_ENTRY* entry = SaveRequest_GetEntry(slot);
    if (!entry || slot == SAVE_REQUEST_NO_SLOT) return 0;
    if (entry->first_word == -1 || entry->second_word == -1 || entry->file_name[0] == 0) return 0;
    if (!SaveSlots_Enqueue(slot)) return 0;
    ++g_queued_count;
    g_last_queued_slot = slot;
    return 1;
}

int32_t SaveManager_GetQueuedCount() { return g_queued_count; }
int32_t SaveManager_GetLastQueuedSlot() { return g_last_queued_slot; }
