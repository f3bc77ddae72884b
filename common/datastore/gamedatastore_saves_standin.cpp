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
GAMEDATASTORE_INGAME_AREA g_ingame_area;
int32_t g_load_game_mode_answer = 0;
int32_t g_resume_request = 0;
bool g_abort_flag_parked = false;
int32_t g_parked_abort_flag = 0;

bool SaveKindIsKnown(int32_t kind) { return kind >= 0 && kind < kSaveKindSlots; }
}  // namespace

GAMEMODESAVEMGR_DATA* GameDataStore_GetGameModeSaveMgrData() { return &g_gamemode_savemgr_data; }
ROSTERMGR_DATA* GameDataStore_GetRosterMgrData() { return &g_roster_mgr_data; }
GAMEDATASTORE_INGAME_AREA* GameDataStore_GetInGameArea() { return &g_ingame_area; }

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

// No game-mode file is read yet: a load answers what a test sets.
int32_t GameDataStore_LoadGameModeSlot(MENUKIT_MENU_STACK*, uint32_t, int32_t) {
    StandIn_NoteCall("GameDataStore_LoadGameModeSlot");
    return g_load_game_mode_answer;
}
void GameDataStore_SetLoadGameModeAnswer(int32_t answer) { g_load_game_mode_answer = answer; }
void GameDataStore_SetResumeRequest(int32_t request) { g_resume_request = request; }
int32_t GameDataStore_GetResumeRequest() { return g_resume_request; }
void GameDataStore_ReloadSaveKind(MENUKIT_MENU_STACK*, int32_t) { StandIn_NoteCall("GameDataStore_ReloadSaveKind"); }
void GameDataStore_ParkAbortFlag(int32_t flag) {
    g_abort_flag_parked = true;
    g_parked_abort_flag = flag;
}
bool GameDataStore_IsAbortFlagParked() { return g_abort_flag_parked; }
int32_t GameDataStore_GetParkedAbortFlag() { return g_parked_abort_flag; }
void GameDataStore_ClearParkedAbortFlag() {
    g_abort_flag_parked = false;
    g_parked_abort_flag = 0;
}
