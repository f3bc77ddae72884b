#include "common/datastore/settingscontainers.h"

#include "common/settings/settingsdata.h"
#include "qbl/gamemodes/gamesetup.h"

// The data store does not allocate its settings containers yet: the three
// records are process globals with their initialiser values until it does.
namespace {

struct SETTINGS_CONTAINERS {
    GLOBAL_DATA_RECORD savedItems;
    GLOBAL_USER_DATA_RECORD userSavedItems;
    GAMEMODE_SETTINGS_DATA gameModeSettings;
    SETTINGS_CONTAINERS() {
        GlobalData_SetDefaults(&savedItems);
        GlobalUserData_SetDefaults(&userSavedItems);
        GameModeSettings_SetDefaults(&gameModeSettings);
    }
};

SETTINGS_CONTAINERS& Containers() {
    static SETTINGS_CONTAINERS containers;
    return containers;
}

}  // namespace

GLOBAL_DATA_RECORD* GameDataStore_GetSavedItems() { return &Containers().savedItems; }
GLOBAL_USER_DATA_RECORD* GameDataStore_GetUserSavedItems() { return &Containers().userSavedItems; }
GAMEMODE_SETTINGS_DATA* GameDataStore_GetGameModeSettings() { return &Containers().gameModeSettings; }
GAME_SETUP_RULES* GameDataStore_GetSetupRules() { return &GameMode_GetSetup()->Rules; }
