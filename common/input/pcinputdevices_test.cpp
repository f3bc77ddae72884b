#include "common/input/pcinputdevices.h"

#include <gtest/gtest.h>

TEST(PCInputDevices, StartUpResetsEveryDeviceAndClearsTheProfiles) {
    PCInputDevices_Get(3)->buttons = 0xFF;
    ControllerProfiles_Get()->count = 7;
    ControllerProfiles_Get()->profiles[49].secondary[74] = 0xBEEF;
    PCInputDevices_Init();
    for (int32_t i = 0; i < PCINPUT_DEVICE_COUNT; ++i) {
        const PCINPUT_DEVICE* device = PCInputDevices_Get(i);
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(device->repeatDelay, 0.25f);
        EXPECT_EQ(device->repeatInterval, 0.1f);
        EXPECT_EQ(device->buttons, 0u);
        EXPECT_EQ(device->profile, -1);
    }
    EXPECT_EQ(PCInputDevices_Get(-1), nullptr);
    EXPECT_EQ(PCInputDevices_Get(PCINPUT_DEVICE_COUNT), nullptr);
    EXPECT_EQ(ControllerProfiles_Get()->count, 0);
    EXPECT_EQ(ControllerProfiles_Get()->profiles[49].secondary[74], 0);
}

TEST(PCInputDevices, ProfilesHaveTheirPackedWordCounts) {
    // 12 x 32 + (17 + 75 + 75) x 16 bits per profile; the saved block of all
    // fifty with their count is 19,104 bytes.
    EXPECT_EQ(CONTROLLER_PROFILE_PACKED_BYTES, 382u);
    EXPECT_EQ(CONTROLLER_PROFILES_PACKED_BYTES, 19104u);
    ControllerProfiles_Get()->count = 2;
    ControllerProfiles_Get()->profiles[0].words[0] = 1;
    ControllerProfiles_Clear();
    EXPECT_EQ(ControllerProfiles_Get()->count, 0);
    EXPECT_EQ(ControllerProfiles_Get()->profiles[0].words[0], 0u);
}
