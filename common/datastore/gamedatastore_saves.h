// What the save screens ask of the game data store: the two saved slot
// tables, whether save files exist, and saving a save kind while the caller
// waits.
#pragma once

#include <cstdint>

class GAMEDATASTORE;
struct MENUKIT_MENU_STACK;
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

// The in-game area: the buffer of a game saved in its middle starts 3 bytes
// in, with the store's checksum and control words behind it.
constexpr uint32_t GAMEDATASTORE_INGAME_BUFFER_BYTES = 0x1A0000u;
struct GAMEDATASTORE_INGAME_AREA {
    uint8_t lead[3];
    uint8_t buffer[GAMEDATASTORE_INGAME_BUFFER_BYTES];
    uint32_t checksum;
    uint32_t control;
};
GAMEDATASTORE_INGAME_AREA* GameDataStore_GetInGameArea();

// Loads a game-mode save of the kind from the slot behind a progress
// dialog: 1 loaded, 2 refused by the store (its reason 6), other values
// failures.
int32_t GameDataStore_LoadGameModeSlot(MENUKIT_MENU_STACK* stack, uint32_t kind, int32_t slot);
void GameDataStore_SetLoadGameModeAnswer(int32_t answer);  // tests (0 at start)
// Asks the game loader to resume the suspended game.
void GameDataStore_SetResumeRequest(int32_t request);
int32_t GameDataStore_GetResumeRequest();
// Reloads a save kind on the stack (the settings after a mode is left).
void GameDataStore_ReloadSaveKind(MENUKIT_MENU_STACK* stack, int32_t save_kind);
// The online-abort flag parked while an offline mode runs.
void GameDataStore_ParkAbortFlag(int32_t flag);
bool GameDataStore_IsAbortFlagParked();
int32_t GameDataStore_GetParkedAbortFlag();
void GameDataStore_ClearParkedAbortFlag();
