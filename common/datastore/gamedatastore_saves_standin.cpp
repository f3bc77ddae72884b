#include <cstdint>

#include "common/datastore/gamedatastore_saves.h"
#include "common/frontendscreens/saveslots.h"
#include "common/module/standin.h"

// The data store does not own the slot tables' containers nor queue saves
// yet: the tables are process blocks, and a waiting save only counts the
// request (no file is written).
namespace {
constexpr int32_t kSaveKindSlots = 16;
GAMEMODESAVEMGR_DATA g_gamemode_savemgr_data;
ROSTERMGR_DATA g_roster_mgr_data;
int32_t g_save_requests[kSaveKindSlots];
bool g_save_running[kSaveKindSlots];

bool SaveKindIsKnown(int32_t kind) { return kind >= 0 && kind < kSaveKindSlots; }
}  // namespace

GAMEMODESAVEMGR_DATA* GameDataStore_GetGameModeSaveMgrData() { return &g_gamemode_savemgr_data; }
ROSTERMGR_DATA* GameDataStore_GetRosterMgrData() { return &g_roster_mgr_data; }

int32_t GameDataStore_SaveAndWait(int32_t save_kind) {
    StandIn_NoteCall("GameDataStore_SaveAndWait");
    if (!SaveKindIsKnown(save_kind)) return 1;
    if (g_save_running[save_kind]) return 0;
    ++g_save_requests[save_kind];
    return 1;
}

void GameDataStore_WaitForAllFileIo() { StandIn_NoteCall("GameDataStore_WaitForAllFileIo"); }

int32_t GameDataStore_GetSaveRequestCount(int32_t save_kind) {
    return SaveKindIsKnown(save_kind) ? g_save_requests[save_kind] : 0;
}

void GameDataStore_SetSaveRunning(int32_t save_kind, bool running) {
    if (SaveKindIsKnown(save_kind)) g_save_running[save_kind] = running;
}

void GameDataStore_ResetSaveRequests() {
    for (int32_t kind = 0; kind < kSaveKindSlots; ++kind) {
        g_save_requests[kind] = 0;
        g_save_running[kind] = false;
    }
}
