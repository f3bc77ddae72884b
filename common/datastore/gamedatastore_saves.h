// What the save screens ask of the game data store: the two saved slot
// tables, whether save files exist, and saving a save kind while the caller
// waits.
#pragma once

#include <cstdint>

class GAMEDATASTORE;
struct GAMEMODESAVEMGR_DATA;
struct ROSTERMGR_DATA;

// Save kinds of the data store that the save screens ask for.
enum GAMEDATASTORE_SAVE_KIND : int32_t {
    GAMEDATASTORE_SAVE_USER_DATA = 0,
    GAMEDATASTORE_SAVE_SETTINGS = 1,
    GAMEDATASTORE_SAVE_GAME_MODE = 2,
    GAMEDATASTORE_SAVE_GAME_MODE_MANIFEST = 3,
    GAMEDATASTORE_SAVE_ROSTER_MANIFEST = 9,
};

// The data blocks of the saved containers "GDSS_GameModeSaveMgrData" and
// "GDSS_RosterMgrData".
GAMEMODESAVEMGR_DATA* GameDataStore_GetGameModeSaveMgrData();
ROSTERMGR_DATA* GameDataStore_GetRosterMgrData();

// A flag per file name: 1 unless opening the file for reading reports it
// missing (either of the file layer's two not-found results).
void GameDataStore_FilesExist(GAMEDATASTORE* manager, const char* const* names, int32_t* exists, int32_t count);
// The second not-found result a device may answer besides FILE_NOT_FOUND.
constexpr uint32_t GAMEDATASTORE_FILE_MISSING_RESULT = 0xEFD6BCEDu;

// Saves the data of the save kind and waits for it; 0 when it could not be
// started because a save of that kind was already running, else 1.
int32_t GameDataStore_SaveAndWait(int32_t save_kind);
// Waits until no save of any kind is running.
void GameDataStore_WaitForAllFileIo();

// Test hooks of the waiting save while the store cannot queue saves yet: the
// saves asked for per kind, and the kinds that answer "already running".
int32_t GameDataStore_GetSaveRequestCount(int32_t save_kind);
void GameDataStore_SetSaveRunning(int32_t save_kind, bool running);
void GameDataStore_ResetSaveRequests();

// True while a roster package is being loaded.
bool GameDataStore_IsRosterLoading();
