// The four records of the user's options that live for the whole process
// and are saved with the game data: the general game settings, the per-user
// settings (presentation, formats, audio mix, playlist, preferences), the
// settings of the current game mode and the local game rules of the game
// set-up. Every field is a 32-bit word; the byte offsets are stored formats.
#pragma once

#include <cstdint>

#include "common/settings/settingsrecords_fields.h"

#define SETTINGS_DECLARE_FIELD(type, Name, def, kind, arg) type Name;

struct GLOBAL_DATA_RECORD {
    GLOBAL_DATA_FIELDS(SETTINGS_DECLARE_FIELD)
};
static_assert(sizeof(GLOBAL_DATA_RECORD) == 328);

constexpr int SETTINGS_PLAYLIST_TRACKS = 256;
struct SETTINGS_PLAYLIST_TRACK {
    uint32_t TrackId;
    uint32_t Value;
};
struct SETTINGS_PLAYLIST {
    uint32_t Enabled;
    uint32_t Mode;  // the low byte is the playlist mode
    uint32_t PairA;
    uint32_t PairB;
    SETTINGS_PLAYLIST_TRACK Tracks[SETTINGS_PLAYLIST_TRACKS];
};
static_assert(sizeof(SETTINGS_PLAYLIST) == 2064);

struct SETTINGS_CAREER_PROFILE_BLOCK {
    char ShortText[17];
    char LongText[40];
    uint8_t Pad[3];
    uint32_t Flag;
    uint32_t Value;
};
static_assert(sizeof(SETTINGS_CAREER_PROFILE_BLOCK) == 68);

struct GLOBAL_USER_DATA_RECORD {
    GLOBAL_USER_DATA_FIELDS_A(SETTINGS_DECLARE_FIELD)
    SETTINGS_PLAYLIST Playlist;
    int32_t UserOption2208;
    SETTINGS_CAREER_PROFILE_BLOCK CareerProfileBlock;
    GLOBAL_USER_DATA_FIELDS_B(SETTINGS_DECLARE_FIELD)
};
static_assert(sizeof(GLOBAL_USER_DATA_RECORD) == 2484);

struct GAMEMODE_SETTINGS_DATA {
    GAMEMODE_SETTINGS_FIELDS(SETTINGS_DECLARE_FIELD)
};
static_assert(sizeof(GAMEMODE_SETTINGS_DATA) == 284);

#undef SETTINGS_DECLARE_FIELD

struct GAME_SETUP_RULES;

// The initialiser values of each record (the Default values of the fields;
// the playlist and career block cleared).
void GlobalData_SetDefaults(GLOBAL_DATA_RECORD* record);
void GlobalUserData_SetDefaults(GLOBAL_USER_DATA_RECORD* record);
void GameModeSettings_SetDefaults(GAMEMODE_SETTINGS_DATA* record);
// The values a fresh game set-up starts from.
void GameSetupRules_Reset(GAME_SETUP_RULES* rules);

// Commentary language from the system language: 0 for the two languages
// with their own commentary, 1 otherwise.
int32_t Settings_DefaultCommentaryLanguage(uint32_t language_hash);

// Backup taken right before a practice game and restored (once) when the
// game menu is left; nothing without the backup buffer.
void Settings_Backup();
void Settings_Restore();
bool Settings_HasBackup();
