#include "common/settings/settingssave.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "basketball/arena/tunedata.h"
#include "common/camera/gamecamerasettings.h"
#include "common/datastore/settingscontainers.h"
#include "common/input/pcinputdevices.h"
#include "common/settings/settingsaccess.h"
#include "common/settings/settingsdata.h"
#include "common/settings/settingsref.h"
#include "common/settings/settingsstash.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

class SettingsSaveTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override {
        SettingsReference_Release();
        Settings_ReleaseBuffers();
        SettingsSave_SetAutoSavePass(false);
        Reset();
    }
    static void Reset() {
        GameMode_InitSetup();
        GlobalData_SetDefaults(GameDataStore_GetSavedItems());
        GlobalUserData_SetDefaults(GameDataStore_GetUserSavedItems());
        TuneData_SelectPreset(0);
        GameCameraSettings_Reset();
        ControllerProfiles_Clear();
    }
};

TEST_F(SettingsSaveTest, LayoutSizes) {
    EXPECT_EQ(SETTINGS_SAVE_SLIDERS_AT, 19432u);  // the profile block ends there
    EXPECT_EQ(SETTINGS_SAVE_PROFILE_BLOCK_BYTES, (32u + 50u * 3056u) / 8u);
    EXPECT_EQ(SettingsSave_GetSize(), 19432u + TuneData_GetPackedSize() + GameCameraSettings_GetPackedSize());
    EXPECT_EQ(SettingsSave_GetFrontSize(), 19432u + TuneData_GetPackedSize());
}

TEST_F(SettingsSaveTest, FirstPartsFillTheTemporaryBufferAndAnswerTheSliderSize) {
    Settings_SetDifficulty(3);
    TuneData_GetPackedBytes()[5] = 0x5A;
    const uint64_t sliders = TuneData_GetPackedSize();
    std::vector<uint8_t> temporary(19432u + sliders + 1, 0x77);
    EXPECT_EQ(SettingsSave_WriteFirstParts(temporary.data()), sliders);
    EXPECT_EQ(temporary[19432u + sliders], 0x77) << "nothing past 19,432 + T";
    std::vector<uint8_t> whole(SettingsSave_GetSize(), 0);
    SettingsSave_Write(whole.data());
    EXPECT_EQ(std::memcmp(temporary.data(), whole.data(), 19432u + sliders), 0);
    EXPECT_EQ(temporary[SETTINGS_SAVE_SLIDERS_AT + 5], 0x5A);
}

TEST_F(SettingsSaveTest, EveryPartRoundTripsIncludingFullSixteenBitValues) {
    Settings_SetDifficulty(4);
    CONTROLLER_PROFILE_TABLE* profiles = ControllerProfiles_Get();
    profiles->count = 0;  // stored as a full word even when zero
    for (uint16_t& value : profiles->profiles[49].secondary) value = 0xFFFF;
    profiles->profiles[0].words[11] = 0xFFFFFFFFu;
    TuneData_GetPackedBytes()[507] = 0xAB;
    GameCameraSettings_GetEntry(25)[31] = 0xCD;
    std::vector<uint8_t> file(SettingsSave_GetSize(), 0x77);
    EXPECT_EQ(SettingsSave_Write(file.data()), 1);
    EXPECT_EQ(file[SETTINGS_SAVE_PROFILES_AT], 0);

    Reset();
    SettingsSave_Apply(file.data());
    GameCameraSettings_Unpack(file.data() + SettingsSave_GetFrontSize());
    EXPECT_EQ(Settings_GetDifficulty(), 4);
    EXPECT_EQ(profiles->count, 0);
    for (uint16_t value : profiles->profiles[49].secondary) ASSERT_EQ(value, 0xFFFF);
    EXPECT_EQ(profiles->profiles[0].words[11], 0xFFFFFFFFu);
    EXPECT_EQ(TuneData_GetPackedBytes()[507], 0xAB);
    EXPECT_EQ(GameCameraSettings_GetEntry(25)[31], 0xCD);
}

TEST_F(SettingsSaveTest, AnAutomaticSaveWritesTheSettingsAsTheReferenceHoldsThem) {
    SettingsReference_Create();
    Settings_SetDifficulty(3);  // changed after the last refresh
    GameCameraSettings_GetEntry(0)[0] = 9;
    std::vector<uint8_t> file(SettingsSave_GetSize());
    SettingsSave_SetAutoSavePass(true);
    SettingsSave_Write(file.data());
    EXPECT_EQ(file[0], 1);  // the reference's difficulty
    EXPECT_EQ(file[SettingsSave_GetFrontSize() + 44], 9);  // the live cameras
    EXPECT_EQ(Settings_GetDifficulty(), 3);  // the live settings are back

    SettingsSave_SetAutoSavePass(false);
    SettingsSave_Write(file.data());
    EXPECT_EQ(file[0], 3);
}

TEST_F(SettingsSaveTest, TheStashAppliesOnceThenTheDefaults) {
    Settings_AllocateBuffers(TuneData_GetPackedSize());
    ASSERT_EQ(Settings_GetStashSize(), 2 * TuneData_GetPackedSize() + 20332);
    Settings_SetDifficulty(4);
    SaveBuffer_PackSettings();
    Settings_SetDifficulty(2);
    SaveBuffer_UnpackSettings();
    EXPECT_EQ(Settings_GetDifficulty(), 4);
    Settings_SetDifficulty(2);
    SaveBuffer_UnpackSettings();
    EXPECT_EQ(Settings_GetDifficulty(), 1);
}

}  // namespace
