#include "common/settings/settingsaccess.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "basketball/arena/tunedata.h"
#include "common/datastore/settingscontainers.h"
#include "common/online/onlinerules.h"
#include "common/settings/audiomix.h"
#include "common/settings/settingsdata.h"
#include "common/settings/settingsref.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

class SettingsAccessTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override {
        Settings_ReleaseBuffers();
        ResetAll();
    }
    static void ResetAll() {
        GameMode_InitSetup();
        GameSetupRules_Reset(GameDataStore_GetSetupRules());
        OnlineRules_Reset();
        GlobalData_SetDefaults(GameDataStore_GetSavedItems());
        GlobalUserData_SetDefaults(GameDataStore_GetUserSavedItems());
        GameModeSettings_SetDefaults(GameDataStore_GetGameModeSettings());
        AudioMix_ResetCustomPreset();
        Settings_SetCustomAudioTracking(true);
    }
    static void GoOnline() { GameMode_GetSetup()->OnlineRulesFlag = 1; }
    static void GoOffline() { GameMode_GetSetup()->OnlineRulesFlag = 0; }
};

TEST_F(SettingsAccessTest, RecordsKeepTheirStoredOffsets) {
    EXPECT_EQ(offsetof(GLOBAL_DATA_RECORD, QuarterLength), 28u);
    EXPECT_EQ(offsetof(GLOBAL_DATA_RECORD, FoulOut), 168u);
    EXPECT_EQ(offsetof(GLOBAL_DATA_RECORD, Option324), 324u);
    EXPECT_EQ(offsetof(GLOBAL_USER_DATA_RECORD, Playlist), 144u);
    EXPECT_EQ(offsetof(GLOBAL_USER_DATA_RECORD, CareerProfileBlock), 2212u);
    EXPECT_EQ(offsetof(GLOBAL_USER_DATA_RECORD, AudioMixPreset), 2336u);
    EXPECT_EQ(offsetof(GLOBAL_USER_DATA_RECORD, MenuMusicVolume), 2372u);
    EXPECT_EQ(offsetof(GLOBAL_USER_DATA_RECORD, UserOption2480), 2480u);
    EXPECT_EQ(offsetof(GAMEMODE_SETTINGS_DATA, MaxYears), 92u);
    EXPECT_EQ(offsetof(GAMEMODE_SETTINGS_DATA, HardCapValue), 236u);
}

TEST_F(SettingsAccessTest, OnlineFlagKeepsLocalSettingsAndAnswersOnlineValues) {
    GoOnline();
    Settings_SetInjuries(0);
    EXPECT_EQ(Settings_GetInjuries(), 1u);
    EXPECT_EQ(GameDataStore_GetSavedItems()->Injuries, 1u);
    EXPECT_EQ(Settings_GetQuarterLength(), 5);  // the online rules' start value
    Settings_SetQuarterLength(8);
    EXPECT_EQ(Settings_GetQuarterLength(), 8);
    EXPECT_EQ(OnlineRules_GetQuarterLength(), 8);
    EXPECT_EQ(Settings_GetDifficulty(), 3);
    EXPECT_EQ(Settings_GetActionReplays(), 0);
    GoOffline();
    EXPECT_EQ(Settings_GetQuarterLength(), 6);
    Settings_SetInjuries(0);
    EXPECT_EQ(Settings_GetInjuries(), 0u);
}

TEST_F(SettingsAccessTest, MenuStepsRefuseOnlineExceptStoredFields) {
    GoOnline();
    EXPECT_EQ(Settings_NextDifficulty(), 0);
    EXPECT_EQ(Settings_ToggleInjuries(), 0);
    EXPECT_EQ(ModeSettings_NextSeasonLength(), 0);
    EXPECT_EQ(GameDataStore_GetSavedItems()->Difficulty, 1);
    EXPECT_EQ(GameDataStore_GetSavedItems()->Injuries, 1u);
    // Presentation choices that no peer shares stay the user's to change.
    EXPECT_EQ(Settings_ToggleFreeThrowHelp(), 1);
    EXPECT_EQ(Settings_GetFreeThrowHelp(), 0u);
    EXPECT_EQ(Settings_NextPlayerText(), 1);
    EXPECT_EQ(Settings_GetPlayerText(), 2);
    EXPECT_EQ(Settings_ToggleShotMeter(), 1);
    EXPECT_EQ(Settings_NextVolume09(), 1);
    EXPECT_EQ(Settings_IsListEntryEnabled(1), 0);
    GoOffline();
    EXPECT_EQ(Settings_IsListEntryEnabled(1), 1);
}

TEST_F(SettingsAccessTest, WrappingSteps) {
    GameDataStore_GetSavedItems()->Difficulty = 4;
    EXPECT_EQ(Settings_NextDifficulty(), 1);
    EXPECT_EQ(Settings_GetDifficulty(), 0);
    EXPECT_EQ(Settings_PrevDifficulty(), 1);
    EXPECT_EQ(Settings_GetDifficulty(), 4);
    Settings_SetQuarterLength(1);
    EXPECT_EQ(Settings_PrevQuarterLength(), 1);
    EXPECT_EQ(Settings_GetQuarterLength(), 12);
    EXPECT_EQ(Settings_NextQuarterLength(), 1);
    EXPECT_EQ(Settings_GetQuarterLength(), 1);
}

TEST_F(SettingsAccessTest, StoppingStepsRefuseAtTheEndAndPullBackOutOfRangeValues) {
    GAMEMODE_SETTINGS_DATA* mode = GameDataStore_GetGameModeSettings();
    EXPECT_EQ(ModeSettings_NextMaxYears(), 0);
    EXPECT_EQ(mode->MaxYears, 80);
    mode->MaxYears = 95;  // as an old save could hold
    EXPECT_EQ(ModeSettings_NextMaxYears(), 1);
    EXPECT_EQ(mode->MaxYears, 80);
    mode->HardCapValue = 84999999;
    EXPECT_EQ(ModeSettings_PrevHardCapValue(), 1);
    EXPECT_EQ(mode->HardCapValue, 80000000);
    EXPECT_EQ(ModeSettings_PrevHardCapValue(), 0);
    EXPECT_EQ(mode->HardCapValue, 80000000);
    mode->HardCapValue = 147000000;
    EXPECT_EQ(ModeSettings_NextHardCapValue(), 1);
    EXPECT_EQ(mode->HardCapValue, 150000000);
    mode->UserTradeDifficulty = 0;
    EXPECT_EQ(ModeSettings_PrevUserTradeDifficulty(), 0);
    EXPECT_EQ(ModeSettings_NextUserTradeDifficulty(), 1);
    EXPECT_EQ(mode->UserTradeDifficulty, 1);
}

TEST_F(SettingsAccessTest, FractionStepsLandOnTheEndsThenRefuse) {
    Settings_SetGameSpeed(0.995f);
    EXPECT_EQ(Settings_NextGameSpeed(), 1);
    EXPECT_EQ(Settings_GetGameSpeed(), 1.0f);
    EXPECT_EQ(Settings_NextGameSpeed(), 0);
    Settings_SetGameSpeed(0.004f);
    EXPECT_EQ(Settings_PrevGameSpeed(), 1);
    EXPECT_EQ(Settings_GetGameSpeed(), 0.0f);
    EXPECT_EQ(Settings_PrevGameSpeed(), 0);
}

TEST_F(SettingsAccessTest, OvertimeLengthFollowsThePeriodLength) {
    const struct { float period; float overtime; } cases[] = {
        {1.0f, 1.0f}, {2.99f, 1.0f}, {3.0f, 2.0f}, {5.0f, 3.0f}, {7.9f, 3.0f}, {8.0f, 4.0f}, {12.0f, 5.0f}, {60.0f, 5.0f}};
    for (const auto& c : cases) EXPECT_EQ(GameClock_GetOvertimeMinutes(c.period), c.overtime) << c.period;
}

TEST_F(SettingsAccessTest, MovingAMixVolumeMakesTheMixCustom) {
    Settings_SetVolume11(0.33f);
    EXPECT_EQ(Settings_GetAudioMixPreset(), AUDIO_MIX_PRESET_CUSTOM);
    EXPECT_FLOAT_EQ(Settings_GetVolume11(), 0.33f);
    EXPECT_FLOAT_EQ(AudioMix_GetPresetLevel(AUDIO_MIX_PRESET_CUSTOM, 4), 0.33f);
    EXPECT_FLOAT_EQ(Settings_GetVolume00(), 0.85f);  // the other gains kept
    // The menu music volume is not part of the mix.
    GameDataStore_GetUserSavedItems()->AudioMixPreset = 0;
    Settings_SetVolume08(0.2f);
    EXPECT_EQ(Settings_GetAudioMixPreset(), 0);
}

TEST_F(SettingsAccessTest, ApplyingAPresetWritesItsNineGains) {
    Settings_SetAudioMixPreset(4);
    AudioMix_ApplyPreset();
    EXPECT_EQ(Settings_GetVolume00(), 0.0f);
    EXPECT_EQ(Settings_GetVolume01(), 0.0f);
    EXPECT_EQ(Settings_GetVolume10(), 1.0f);
    EXPECT_EQ(Settings_GetAudioMixPreset(), 4);  // applying is not a user move
    Settings_SetAudioMixPreset(AUDIO_MIX_PRESET_CUSTOM);
    AudioMix_ApplyPreset();
    for (int volume : {0, 1, 2, 3, 10, 11, 12, 13, 14}) EXPECT_EQ(Settings_GetVolume(volume), 0.0f) << volume;
}

TEST_F(SettingsAccessTest, SetupRulesFollowTheOnlineRules) {
    GameMode_SetSetupMode(3);
    GameMode_SetSetupRule(20, 0);
    GoOnline();
    EXPECT_EQ(GameMode_GetSetupMode(), 1);
    EXPECT_EQ(GameMode_GetSetupRule(6), 21);
    EXPECT_EQ(GameMode_GetSetupRule(20), 1);
    GameMode_SetSetupRule(20, 5);  // ignored online
    GameMode_SetSetupRule(11, 7);  // always stored
    GameMode_SetSetupMode(9);      // to the online rules
    EXPECT_EQ(GameMode_GetSetupRule(11), 7);
    EXPECT_EQ(GameMode_ToggleSetupRule(20), 0);
    GoOffline();
    EXPECT_EQ(GameMode_GetSetupMode(), 3);
    EXPECT_EQ(GameMode_GetSetupRule(20), 0);
    EXPECT_EQ(OnlineRules_GetSetupMode(), 9);
}

TEST_F(SettingsAccessTest, UserSlotPreferencesRefuseSlotsOutsideTheTable) {
    GameMode_SetUserSlotPreference(9, 14, 3);
    EXPECT_EQ(GameMode_GetUserSlotPreference(9, 14), 3);
    EXPECT_EQ(GameMode_GetSetup()->Slots[9].Block.Preferences.ControllerVibrate, 3);
    GameMode_SetUserSlotPreference(10, 1, 5);
    GameMode_SetUserSlotPreference(-1, 1, 5);
    EXPECT_EQ(GameMode_GetUserSlotPreference(10, 1), 0);
    EXPECT_EQ(GameMode_GetSetup()->SavedSlots[0].Block.Preferences.Preference1, 0);
}

TEST_F(SettingsAccessTest, BackupIsRestoredOnce) {
    Settings_Restore();  // nothing taken: nothing happens
    EXPECT_EQ(Settings_GetDifficulty(), 1);
    Settings_AllocateBuffers(TuneData_GetPackedSize());
    TuneData_SelectPreset(0);
    Settings_Backup();
    Settings_SetDifficulty(4);
    GameMode_SetSetupRule(40, 9);
    TuneData_GetPackedBytes()[0] = 0x42;
    Settings_Restore();
    EXPECT_EQ(Settings_GetDifficulty(), 1);
    EXPECT_EQ(GameMode_GetSetupRule(40), 0);
    EXPECT_EQ(TuneData_GetPackedBytes()[0], 0);
    Settings_SetDifficulty(4);
    Settings_Restore();
    EXPECT_EQ(Settings_GetDifficulty(), 4);
}

TEST_F(SettingsAccessTest, RestoreOfDefaultsKeepsPlaylistCareerAndOption316) {
    GLOBAL_USER_DATA_RECORD* user = GameDataStore_GetUserSavedItems();
    Playlist_SetTrack(3, 7, 9);
    user->CareerProfileBlock.Value = 12;
    GameDataStore_GetSavedItems()->Option316 = 40;
    Settings_SetDifficulty(4);
    user->AutoSave = 0;
    Settings_RestoreDefaults();
    EXPECT_EQ(Playlist_CountTracks(), 1);
    EXPECT_EQ(user->CareerProfileBlock.Value, 12u);
    EXPECT_EQ(GameDataStore_GetSavedItems()->Option316, 40u);
    EXPECT_EQ(Settings_GetDifficulty(), 1);
    EXPECT_EQ(Settings_GetAutoSave(), 1u);
    EXPECT_EQ(GameMode_GetSetupRule(6), 21);
    EXPECT_EQ(GameMode_GetSetupRule(7), 2);
    EXPECT_EQ(GameMode_GetSetupMode(), 1);
}

TEST_F(SettingsAccessTest, PlaylistCountsOnlyEntriesWithBothWords) {
    Playlist_SetTrack(0, 5, 0);
    Playlist_SetTrack(1, 0, 5);
    Playlist_SetTrack(2, 5, 5);
    EXPECT_EQ(Playlist_CountTracks(), 1);
    Playlist_SetMode(0x1FF);
    EXPECT_EQ(Playlist_GetMode(), 0xFF);
}

TEST_F(SettingsAccessTest, LoginTextsAreCutTerminatedAndWiped) {
    const std::string long_name(100, 'n');
    Login_SetStoredName(long_name.c_str());
    EXPECT_EQ(std::string(Login_GetStoredName()), std::string(63, 'n'));
    Login_SetStoredPassword("secret");
    Login_WipeStored();
    for (int i = 0; i < LOGIN_TEXT_BYTES; ++i) ASSERT_EQ(Login_GetStoredPassword()[i], 0);
}

TEST_F(SettingsAccessTest, CareerBlockTextsCarryNothingAfterTheirEnd) {
    SETTINGS_CAREER_PROFILE_BLOCK block;
    std::memset(&block, 'x', sizeof block);
    std::memcpy(block.ShortText, "Ann\0stale", 10);
    block.Value = 7;
    SavedItems_SetCareerBlock(&block);
    SETTINGS_CAREER_PROFILE_BLOCK stored;
    SavedItems_GetCareerBlock(&stored);
    EXPECT_STREQ(stored.ShortText, "Ann");
    for (size_t i = 3; i < sizeof stored.ShortText; ++i) ASSERT_EQ(stored.ShortText[i], 0) << i;
    EXPECT_EQ(stored.LongText[sizeof stored.LongText - 1], 0);  // an unterminated text is cut
    EXPECT_EQ(std::strlen(stored.LongText), sizeof stored.LongText - 1);
    EXPECT_EQ(stored.Value, 7u);
}

TEST(SettingsDefaultsTest, CommentaryLanguageByTheSystemLanguage) {
    EXPECT_EQ(Settings_DefaultCommentaryLanguage(0xFBA5CCA8u), 0);
    EXPECT_EQ(Settings_DefaultCommentaryLanguage(0xD32E0296u), 0);
    EXPECT_EQ(Settings_DefaultCommentaryLanguage(0x12345678u), 1);
}

}  // namespace
