#include "common/settings/settingsdata.h"

#include <cstring>

#include "basketball/arena/tunedata.h"
#include "common/camera/gamecamerasettings.h"
#include "common/datastore/settingscontainers.h"
#include "common/main/regionalformats.h"
#include "common/settings/settingsaccess.h"
#include "common/settings/settingsref.h"
#include "common/settings/settingsstash.h"
#include "qbl/gamemodes/gamesetup.h"

#define SETTINGS_SET_DEFAULT(type, Name, def, kind, arg) record->Name = def;

void GlobalData_SetDefaults(GLOBAL_DATA_RECORD* record) { GLOBAL_DATA_FIELDS(SETTINGS_SET_DEFAULT) }

void GlobalUserData_SetDefaults(GLOBAL_USER_DATA_RECORD* record) {
    std::memset(record, 0, sizeof *record);
    GLOBAL_USER_DATA_FIELDS_A(SETTINGS_SET_DEFAULT)
    GLOBAL_USER_DATA_FIELDS_B(SETTINGS_SET_DEFAULT)
}

void GameModeSettings_SetDefaults(GAMEMODE_SETTINGS_DATA* record) { GAMEMODE_SETTINGS_FIELDS(SETTINGS_SET_DEFAULT) }

#undef SETTINGS_SET_DEFAULT

void GameSetupRules_Reset(GAME_SETUP_RULES* rules) {
    for (int word = 0; word < GAME_SETUP_RULE_COUNT; ++word) rules->Words[word] = GameSetupRules_GetResetValue(word);
}

int32_t Settings_DefaultCommentaryLanguage(uint32_t language_hash) {
    constexpr uint32_t kSpanish = 0xFBA5CCA8u;
    constexpr uint32_t kSecondCommentaryLanguage = 0xD32E0296u;
    return (language_hash == kSpanish || language_hash == kSecondCommentaryLanguage) ? 0 : 1;
}

// ---- backup around a practice game -------------------------------------------

namespace {

constexpr uint64_t kBackupUserAt = sizeof(GLOBAL_DATA_RECORD);
constexpr uint64_t kBackupTuningAt = kBackupUserAt + sizeof(GLOBAL_USER_DATA_RECORD);
bool g_backup_taken = false;

// The rules follow the packed tuning data, whose size the buffer was made for.
uint64_t BackupRulesAt() { return kBackupTuningAt + (Settings_GetBackupSize() - SETTINGS_BACKUP_EXTRA_BYTES); }
// The buffer was sized for the sliders the tuning code packs now.
bool BackupHoldsSliders() { return Settings_GetBackupSize() - SETTINGS_BACKUP_EXTRA_BYTES == TuneData_GetPackedSize(); }

}  // namespace

void Settings_Backup() {
    auto* buffer = static_cast<uint8_t*>(Settings_GetBackup());
    if (!buffer) return;
    g_backup_taken = true;
    std::memcpy(buffer, GameDataStore_GetSavedItems(), sizeof(GLOBAL_DATA_RECORD));
    std::memcpy(buffer + kBackupUserAt, GameDataStore_GetUserSavedItems(), sizeof(GLOBAL_USER_DATA_RECORD));
    if (BackupHoldsSliders()) TuneData_Pack(buffer + kBackupTuningAt);
    std::memcpy(buffer + BackupRulesAt(), GameDataStore_GetSetupRules(), sizeof(GAME_SETUP_RULES));
}

void Settings_Restore() {
    const auto* buffer = static_cast<const uint8_t*>(Settings_GetBackup());
    if (!buffer || !g_backup_taken) return;
    g_backup_taken = false;
    std::memcpy(GameDataStore_GetSavedItems(), buffer, sizeof(GLOBAL_DATA_RECORD));
    std::memcpy(GameDataStore_GetUserSavedItems(), buffer + kBackupUserAt, sizeof(GLOBAL_USER_DATA_RECORD));
    if (BackupHoldsSliders()) TuneData_Unpack(buffer + kBackupTuningAt);
    std::memcpy(GameDataStore_GetSetupRules(), buffer + BackupRulesAt(), sizeof(GAME_SETUP_RULES));
}

bool Settings_HasBackup() { return g_backup_taken; }

// ---- restore of defaults ---------------------------------------------------

namespace {

// The parts of the user's settings that a restore keeps: their music and
// career texts are not options.
struct KEPT_SETTINGS {
    SETTINGS_PLAYLIST playlist;
    SETTINGS_CAREER_PROFILE_BLOCK career;
    int32_t userOption112;
    uint32_t option316;
};

void WriteSetupRuleDefaults() {
    GameMode_SetSetupMode(1);
    GameMode_SetSetupSubMode(1);
    constexpr struct { int word; int32_t value; } kRestored[] = {
        {6, 21}, {7, 2}, {8, 0}, {9, 0}, {10, 1}, {15, 0}, {28, 0}, {30, 0}, {38, 1}};
    for (const auto& rule : kRestored) GameMode_SetSetupRule(rule.word, rule.value);
}

void ClearUserSlots() {
    GameMode_ResetUserSlots();
    for (int slot = 0; slot < GAMEMODE_USER_SLOTS; ++slot) {
        GAMEMODE_USER_SLOT* user_slot = GameMode_GetUserSlot(slot);
        user_slot->Controller = user_slot->PreviousController = 0;
    }
}

}  // namespace

void Settings_RestoreDefaults() {
    GLOBAL_DATA_RECORD* global = GameDataStore_GetSavedItems();
    GLOBAL_USER_DATA_RECORD* user = GameDataStore_GetUserSavedItems();
    const bool online = GameMode_GetOnlineRulesFlag() != 0;
    KEPT_SETTINGS kept;
    kept.playlist = user->Playlist;
    kept.career = user->CareerProfileBlock;
    kept.userOption112 = user->UserOption112;
    kept.option316 = global->Option316;

    const GLOBAL_DATA_RECORD global_before = *global;
    GlobalData_SetDefaults(global);
    GlobalUserData_SetDefaults(user);
    user->Playlist = kept.playlist;
    user->CareerProfileBlock = kept.career;
    user->UserOption112 = kept.userOption112;
    if (!online) global->Option316 = kept.option316;
    // The online game's period length lives in the online rules; the local
    // record keeps what the user chose.
    if (online) {
        global->QuarterLength = global_before.QuarterLength;
        Settings_SetQuarterLength(6);
    }

    Language_ApplyRegionalDefaults();
    ClearUserSlots();
    WriteSetupRuleDefaults();
    GameCameraSettings_Reset();
    GameModeSettings_SetDefaults(GameDataStore_GetGameModeSettings());
    // The sliders, audio mix, commentary language and slot preferences.
    Settings_RestoreGameplayDefaults();
    SettingsReference_Refresh();
}
