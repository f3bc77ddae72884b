// The game data store's containers of the settings records. The record of
// the local game rules lives inside the game set-up (null while it does not
// exist).
#pragma once

struct GLOBAL_DATA_RECORD;
struct GLOBAL_USER_DATA_RECORD;
struct GAMEMODE_SETTINGS_DATA;
struct GAME_SETUP_RULES;

GLOBAL_DATA_RECORD* GameDataStore_GetSavedItems();
GLOBAL_USER_DATA_RECORD* GameDataStore_GetUserSavedItems();
GAMEMODE_SETTINGS_DATA* GameDataStore_GetGameModeSettings();
GAME_SETUP_RULES* GameDataStore_GetSetupRules();
