#include "common/savesystem/savesystem.h"

#include "common/module/standin.h"
#include "common/savesystem/saverequests.h"

// No save device is mounted yet: there are no slots, no queue and no sign-in
// to follow (stand-ins until the save system is built).
void SaveSystem_Init() { StandIn_NoteCall("SaveSystem_Init"); }
void SaveSlots_Reset() { StandIn_NoteCall("SaveSlots_Reset"); }
void Main_UpdateSignIns(MENUKIT_MENU_STACK*) { StandIn_NoteCall("Main_UpdateSignIns"); }

namespace {
int32_t g_queued_count = 0;
int32_t g_last_queued_slot = -1;
}  // namespace

// No save device writes yet: a valid request is counted as queued and
// remembered, so callers and tests see what would be saved.
int32_t SaveManager_Request(int32_t slot) {
    const SAVE_REQUEST_ENTRY* entry = SaveRequest_GetEntry(slot);
    if (!entry || slot == SAVE_REQUEST_NO_SLOT) return 0;
    if (entry->first_word == -1 || entry->second_word == -1 || entry->file_name[0] == 0) return 0;
    ++g_queued_count;
    g_last_queued_slot = slot;
    return 1;
}

int32_t SaveManager_GetQueuedCount() { return g_queued_count; }
int32_t SaveManager_GetLastQueuedSlot() { return g_last_queued_slot; }
