#include "common/settings/settingsstash.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/input/controllerprofilepack.h"
#include "common/input/pcinputdevices.h"
#include "common/main/regionalformats.h"
#include "basketball/arena/tunedata.h"
#include "common/datastore/settingscontainers.h"
#include "common/settings/audiomix.h"
#include "common/settings/settingsaccess.h"
#include "common/settings/settingsdata.h"
#include "common/settings/settingsref.h"
#include "common/settings/settingssteppers.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

constexpr uint32_t kRecordWords = sizeof(GLOBAL_DATA_RECORD) / 4;

// The general settings record as its stored words.
uint32_t* SavedWords() { return reinterpret_cast<uint32_t*>(GameDataStore_GetSavedItems()); }

class SettingsStash : public ::testing::Test {
protected:
    SettingsStash() {
        Settings_ReleaseBuffers();
        Settings_AllocateBuffers(TuneData_GetPackedSize());
        GameMode_InitSetup();
        ResetRecords();
        ControllerProfiles_Clear();
        SaveBuffer_UnpackSettings();  // leaves the stash invalid
    }
    ~SettingsStash() override {
        Settings_ReleaseBuffers();
        GameMode_InitSetup();
        ControllerProfiles_Clear();
        ResetRecords();
    }
    static void ResetRecords() {
        GlobalData_SetDefaults(GameDataStore_GetSavedItems());
        GlobalUserData_SetDefaults(GameDataStore_GetUserSavedItems());
        TuneData_SelectPreset(0);
    }
    const uint8_t* Stash() const { return static_cast<const uint8_t*>(Settings_GetStash()); }
    void FillRecords() {
        for (uint32_t i = 0; i < kRecordWords; ++i) SavedWords()[i] = 0x100 + i;
        for (uint32_t i = 0; i < TuneData_GetPackedSize(); ++i) TuneData_GetPackedBytes()[i] = static_cast<uint8_t>(i * 7);
        ControllerProfiles_Get()->count = 2;
        ControllerProfiles_Get()->profiles[1].secondary[74] = 0xBEEF;
        GameMode_GetSetup()->Rules.Words[64] = 0xC0FFEE;
        for (int slot = 0; slot < GAMEMODE_USER_SLOTS; ++slot) GameMode_GetUserSlot(slot)->Block.PositionSlot = 40 + slot;
    }
};

uint32_t WordAt(const uint8_t* bytes, uint64_t offset) {
    uint32_t word;
    std::memcpy(&word, bytes + offset, 4);
    return word;
}

TEST_F(SettingsStash, PackPlacesEachRecordAtItsOffset) {
    ASSERT_EQ(TuneData_GetPackedSize(), 508u);
    ASSERT_EQ(Settings_GetStashSize(), 2 * 508u + 20332);
    ASSERT_EQ(SettingsStash_GetLayout().bytes, Settings_GetStashSize());
    FillRecords();
    SaveBuffer_PackSettings();
    EXPECT_TRUE(SaveBuffer_IsSettingsValid());
    const uint8_t* stash = Stash();
    EXPECT_EQ(WordAt(stash, 0), 0x100u);
    EXPECT_EQ(WordAt(stash, 324), 0x100u + 81);
    EXPECT_EQ(WordAt(stash, 328), 2u);  // the profile count leads
    std::vector<uint8_t> profiles(CONTROLLER_PROFILES_PACKED_BYTES);
    ControllerProfiles_Pack(ControllerProfiles_Get(), profiles.data());
    EXPECT_EQ(std::memcmp(stash + 328, profiles.data(), profiles.size()), 0);
    EXPECT_EQ(stash[19432 + 3], 21);
    EXPECT_EQ(std::memcmp(stash + 19432, stash + 19940, 508), 0);
    EXPECT_EQ(WordAt(stash, 20448 + 64 * 4), 0xC0FFEEu);
    for (int slot = 0; slot < GAMEMODE_USER_SLOTS; ++slot)
        EXPECT_EQ(WordAt(stash, 20708 + 64 * slot), 40u + slot) << slot;
}

TEST_F(SettingsStash, UnpackRestoresOnceThenTheDefaults) {
    FillRecords();
    SaveBuffer_PackSettings();
    ResetRecords();
    ControllerProfiles_Clear();
    GameMode_InitSetup();

    SaveBuffer_UnpackSettings();
    EXPECT_FALSE(SaveBuffer_IsSettingsValid());
    EXPECT_EQ(SavedWords()[3], 0x103u);
    EXPECT_EQ(TuneData_GetPackedBytes()[3], 21);
    EXPECT_EQ(ControllerProfiles_Get()->count, 2);
    EXPECT_EQ(ControllerProfiles_Get()->profiles[1].secondary[74], 0xBEEF);
    EXPECT_EQ(GameMode_GetSetup()->Rules.Words[64], 0xC0FFEEu);
    EXPECT_EQ(GameMode_GetUserSlot(9)->Block.PositionSlot, 49);

    // The flag is clear now: the second unpack restores the defaults.
    SaveBuffer_UnpackSettings();
    EXPECT_EQ(SavedWords()[3], 0u);
    EXPECT_EQ(Settings_GetQuarterLength(), 6);
    EXPECT_EQ(TuneData_GetPackedBytes()[3], 0);
    EXPECT_EQ(GameMode_GetUserSlot(9)->Block.PositionSlot, 0);
}

TEST_F(SettingsStash, WithoutAStashOfTheWholeLayoutNothingIsPacked) {
    Settings_ReleaseBuffers();
    Settings_AllocateBuffers(100);
    FillRecords();
    SaveBuffer_PackSettings();
    EXPECT_FALSE(SaveBuffer_IsSettingsValid());
}

TEST_F(SettingsStash, GameplayDefaultsSetTheSlotPreferencesAndVolumes) {
    GAMEMODE_USER_SLOT* slot = GameMode_GetUserSlot(3);
    slot->Block.LockedPlayerId = 77;
    slot->Block.Preferences.Preference3 = 9;
    slot->Controller = 2;
    Settings_RestoreGameplayDefaults();
    const GAMEMODE_USER_SLOT_BLOCK& block = slot->Block;
    int32_t words[16];
    std::memcpy(words, &block, sizeof words);
    const int32_t expected_ints[16] = {0, 77, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 0, 1};
    for (int i = 0; i < 16; ++i) {
        if (i == 8 || i == 9) continue;  // the two floats, checked below
        EXPECT_EQ(words[i], expected_ints[i]) << "word " << i;
    }
    EXPECT_EQ(block.Preferences.ControllerDefensiveAssist, 0.0f);
    EXPECT_EQ(block.Preferences.Preference8, 0.5f);
    EXPECT_EQ(slot->Controller, 0);
    EXPECT_EQ(Settings_GetAudioMixPreset(), 0);
    EXPECT_EQ(Settings_GetVolume15(), 1.0f);
    EXPECT_EQ(Settings_GetVolume08(), 0.7f);
    EXPECT_EQ(Settings_GetVolume00(), 0.85f);

    // Under online rules the user's options stay as they are.
    slot->Block.Preferences.Preference3 = 9;
    GameMode_SetOnlineRulesFlag(1);
    Settings_RestoreGameplayDefaults();
    EXPECT_EQ(slot->Block.Preferences.Preference3, 9);
    GameMode_SetOnlineRulesFlag(0);
}

TEST_F(SettingsStash, AllDefaultsKeepTheUserSettingsList) {
    GLOBAL_USER_DATA_RECORD* user = GameDataStore_GetUserSavedItems();
    user->Playlist.Tracks[12].Value = 0x5A;
    user->HeightFormat = 3;
    Settings_RestoreAllDefaults();
    EXPECT_EQ(user->Playlist.Tracks[12].Value, 0x5Au);
    EXPECT_EQ(user->HeightFormat, 0);
    EXPECT_EQ(GameMode_GetSetupMode(), 1);
}

TEST(SettingsSteppers, VolumesStepByAHundredthTwentyAndStopAtTheEnds) {
    GLOBAL_USER_DATA_RECORD* user = GameDataStore_GetUserSavedItems();
    GlobalUserData_SetDefaults(user);
    user->CommentatorVolume = 0.97f;
    EXPECT_TRUE(Settings_VolumeUp(0));
    EXPECT_EQ(user->CommentatorVolume, 1.0f);
    EXPECT_FALSE(Settings_VolumeUp(0));
    user->PAVolume = 0.03f;
    EXPECT_TRUE(Settings_VolumeDown(1));
    EXPECT_EQ(user->PAVolume, 0.0f);
    EXPECT_FALSE(Settings_VolumeDown(1));
    user->Volume14 = 0.5f;
    EXPECT_TRUE(Settings_VolumeUp(14));
    EXPECT_NEAR(user->Volume14, 0.55f, 1e-6f);
    // A change makes the preset the custom one and applies it, keeping the
    // volumes as the user left them.
    EXPECT_EQ(user->AudioMixPreset, AUDIO_MIX_PRESET_CUSTOM);
    EXPECT_EQ(user->CommentatorVolume, 1.0f);
    EXPECT_EQ(user->PAVolume, 0.0f);
    // Volumes without a stepper are left alone.
    user->PAMusicVolume = 0.5f;
    EXPECT_FALSE(Settings_VolumeUp(2));
    EXPECT_EQ(user->PAMusicVolume, 0.5f);
    GlobalUserData_SetDefaults(user);
    AudioMix_ResetCustomPreset();
}

TEST(SettingsSteppers, OptionsAndPresetsWrapAtTheirEnds) {
    GLOBAL_USER_DATA_RECORD* items = GameDataStore_GetUserSavedItems();
    GlobalUserData_SetDefaults(items);
    struct CASE {
        SETTINGS_OPTION option;
        int32_t* word;
        int32_t last;
    };
    const CASE cases[] = {{SETTINGS_OPTION_DISPLAY_A, &items->HeightFormat, 3},
                          {SETTINGS_OPTION_DISPLAY_B, &items->WeightFormat, 2},
                          {SETTINGS_OPTION_DATE_ORDER, &items->DateFormat, 1},
                          {SETTINGS_OPTION_CLOCK, &items->TimeFormat, 1},
                          {SETTINGS_OPTION_DISPLAY_C, &items->NumberFormat, 1}};
    for (const CASE& c : cases) {
        *c.word = 0;
        const int64_t applies = Settings_GetDisplayApplyCount();
        EXPECT_TRUE(Settings_OptionDown(c.option));
        EXPECT_EQ(*c.word, c.last) << c.option;
        EXPECT_EQ(Settings_GetDisplayApplyCount(), applies + 2);
        EXPECT_TRUE(Settings_OptionUp(c.option));
        EXPECT_EQ(*c.word, 0) << c.option;
        EXPECT_TRUE(Settings_OptionUp(c.option));
        EXPECT_EQ(*c.word, 1) << c.option;
    }
    items->AudioMixPreset = 6;
    Settings_NextVolumePreset();
    EXPECT_EQ(items->AudioMixPreset, 0);
    Settings_PrevVolumePreset();
    EXPECT_EQ(items->AudioMixPreset, 6);
    EXPECT_EQ(items->PAMusicVolume, 1.0f);  // preset 6 applied
    GlobalUserData_SetDefaults(items);
    DateTime_ApplyFormats();  // the formatter back to the default choices
}

}  // namespace
