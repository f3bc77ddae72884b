#include "common/settings/settingsstash.h"

#include <cstring>

#include "basketball/arena/tunedata.h"
#include "common/datastore/settingscontainers.h"
#include "common/settings/audiomix.h"
#include "common/settings/settingsaccess.h"
#include "common/settings/settingsdata.h"
#include "common/settings/settingsref.h"
#include "common/settings/settingssave.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/system/kzsystem.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

bool g_stash_valid = false;

constexpr uint32_t kUserSlotBytes = sizeof(GAMEMODE_USER_SLOT_BLOCK);
constexpr uint32_t kRulesBytes = sizeof(GAME_SETUP_RULES);

// The stash the boot allocated, when it holds the whole layout.
uint8_t* Stash() {
    return Settings_GetStashSize() >= SettingsStash_GetLayout().bytes ? static_cast<uint8_t*>(Settings_GetStash())
                                                                       : nullptr;
}

bool OnlineRules() { return GameMode_GetSetup()->OnlineRulesFlag != 0; }

uint32_t SystemLanguage() { return KZSystem_Get()->GetLanguage(); }

void RestoreSlotPreferences(GAMEMODE_USER_SLOT* slot) {
    GAMEMODE_USER_SLOT_BLOCK& block = slot->Block;
    const int32_t locked_player = block.LockedPlayerId;
    block = {};
    block.LockedPlayerId = locked_player;
    GAMEMODE_CONTROLLER_PREFERENCES& preferences = block.Preferences;
    preferences.ControllerShotContest = 1;
    preferences.Preference6 = 1;
    preferences.Preference8 = 0.5f;
    preferences.ControllerPassingIcons = 1;
    preferences.ControllerDefensiveIcons = 1;
    preferences.Preference11 = 1;
    preferences.ControllerIconLeadPassing = 1;
    preferences.ControllerVibrate = 1;
    slot->Profile = slot->PreviousProfile = nullptr;
    slot->Controller = slot->PreviousController = 0;
}

}  // namespace

SETTINGS_STASH_LAYOUT SettingsStash_GetLayout() {
    const uint64_t sliders = TuneData_GetPackedSize();
    SETTINGS_STASH_LAYOUT layout;
    layout.secondSlidersAt = SETTINGS_SAVE_SLIDERS_AT + sliders;
    layout.rulesAt = layout.secondSlidersAt + sliders;
    layout.userSlotsAt = layout.rulesAt + kRulesBytes;
    layout.bytes = layout.userSlotsAt + GAMEMODE_USER_SLOTS * kUserSlotBytes;
    return layout;
}

void Settings_WriteUserSettings(uint8_t* out) {
    SettingsSave_WriteFront(out);
    TuneData_Pack(out + SettingsStash_GetLayout().secondSlidersAt);
}

void Settings_ReadUserSettings(const uint8_t* in) {
    SettingsSave_Apply(in);
    TuneData_Unpack(in + SettingsStash_GetLayout().secondSlidersAt);
}

void SaveBuffer_PackSettings() {
    uint8_t* stash = Stash();
    if (!stash) return;
    g_stash_valid = true;
    Settings_WriteUserSettings(stash);
    const SETTINGS_STASH_LAYOUT layout = SettingsStash_GetLayout();
    std::memcpy(stash + layout.rulesAt, &GameMode_GetSetup()->Rules, kRulesBytes);
    for (int slot = 0; slot < GAMEMODE_USER_SLOTS; ++slot)
        std::memcpy(stash + layout.userSlotsAt + slot * kUserSlotBytes, &GameMode_GetUserSlot(slot)->Block,
                    kUserSlotBytes);
}

void SaveBuffer_UnpackSettings() {
    uint8_t* stash = Stash();
    if (!stash || !g_stash_valid) {
        Settings_RestoreAllDefaults();
        return;
    }
    g_stash_valid = false;
    Settings_ReadUserSettings(stash);
    const SETTINGS_STASH_LAYOUT layout = SettingsStash_GetLayout();
    std::memcpy(&GameMode_GetSetup()->Rules, stash + layout.rulesAt, kRulesBytes);
    for (int slot = 0; slot < GAMEMODE_USER_SLOTS; ++slot)
        std::memcpy(&GameMode_GetUserSlot(slot)->Block, stash + layout.userSlotsAt + slot * kUserSlotBytes,
                    kUserSlotBytes);
    GameMode_SetDefaultTeams();
}

bool SaveBuffer_IsSettingsValid() { return g_stash_valid; }

void Settings_RestoreGameplayDefaults() {
    TuneData_SelectPreset(0);
    // Under online rules the session's rules decide the user options.
    if (OnlineRules()) return;
    GLOBAL_USER_DATA_RECORD* user = GameDataStore_GetUserSavedItems();
    user->AudioMixPreset = 0;
    AudioMix_ApplyPreset();
    user->MenuSpeechVolume = 1.0f;
    user->MenuMusicVolume = user->Volume09 = 0.7f;
    user->CommentaryLanguage = Settings_DefaultCommentaryLanguage(SystemLanguage());
    for (int slot = 0; slot < GAMEMODE_USER_SLOTS; ++slot) RestoreSlotPreferences(GameMode_GetUserSlot(slot));
}

void Settings_RestoreAllDefaults() { Settings_RestoreDefaults(); }

void GameSetup_RestoreDefaults() {
    GameMode_InitSetup();
    GlobalData_SetDefaults(GameDataStore_GetSavedItems());
    GlobalUserData_SetDefaults(GameDataStore_GetUserSavedItems());
    Settings_RestoreDefaults();
    // Teams 25 and 10 with their first uniforms and the home arena, and
    // every slot's controller -1.
    GameMode_ApplyStartupDefaults();
}
