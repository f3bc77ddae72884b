#include "kzlibrary/input/kzcontroller_dinput.h"

#include <cstring>
#include <string>

#include "kzlibrary/input/kzinput_testing.h"

namespace {

using kzinput_testing::InputBench;

TEST(JoystickHat, SectorsDecodeLikeTheExtendedState) {
    struct CASE {
        uint32_t value, directions;
    };
    const CASE cases[] = {
        {0, KZHAT_UP},           {2249, KZHAT_UP},        {2250, KZHAT_UP | KZHAT_RIGHT}, {4500, KZHAT_UP | KZHAT_RIGHT},
        {9000, KZHAT_RIGHT},     {13500, KZHAT_DOWN | KZHAT_RIGHT}, {18000, KZHAT_DOWN},   {22500, KZHAT_DOWN | KZHAT_LEFT},
        {27000, KZHAT_LEFT},     {31500, KZHAT_UP | KZHAT_LEFT},    {33750, KZHAT_UP},     {36000, KZHAT_UP},
        {36001, 0},              {0xFFFF, 0},             {0x1FFFF, 0},                   {0xFFFFFFFFu, 0},
    };
    for (const CASE& c : cases) EXPECT_EQ(KZController_DecodeHat(c.value), c.directions) << c.value;
}

TEST(JoystickAxis, ValuesNormaliseToAboutMinusOneToOne) {
    EXPECT_FLOAT_EQ(KZController_NormaliseAxis(0), -1.0f);
    EXPECT_NEAR(KZController_NormaliseAxis(32768), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(KZController_NormaliseAxis(65535), 1.0f);
    EXPECT_EQ(KZController_DirectInputAxisSlot(0), 16);
    EXPECT_EQ(KZController_DirectInputAxisSlot(5), 21);
    EXPECT_EQ(KZController_DirectInputAxisSlot(6), 46);
    EXPECT_EQ(KZController_DirectInputAxisSlot(8), 22);
    EXPECT_EQ(KZController_DirectInputAxisSlot(31), 45);
}

class Joysticks : public InputBench {
protected:
    int Attach(Uint16 vendor, Uint16 product, int axes = 6, int buttons = 12, int hats = 1) {
        return AttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, vendor, product, axes, buttons, hats);
    }
    static int PresentJoysticks() {
        int present = 0;
        for (int32_t index = 0; index < KZCONTROLLER_MAX; ++index)
            if (KZController_GetPortKind(index) == KZCONTROLLER_PORT_DINPUT && KZController_IsPresent(index)) ++present;
        return present;
    }
    // The index of the first joystick port (nothing else present at start).
    static constexpr int32_t kFirst = 0;
    // Analog records and masks of devices elements must equal the known entry's.
    static bool HasMapping(int32_t index, const KZCONTROLLER_MAPPING* expected) {
        const KZCONTROLLER_MAPPING* m = KZController_GetMapping(index);
        return m && std::memcmp(m->analog, expected->analog, sizeof m->analog) == 0 &&
               std::memcmp(&m->element_masks[30], &expected->element_masks[30], sizeof(int32_t) * 63) == 0;
    }
};

TEST_F(Joysticks, KnownAndUnknownProductsGetTheirMappings) {
    Attach(0x046D, 0xC216);
    Attach(0x1234, 0x5678);
    Attach(0x054C, 0x05C4);
    Start(false);
    Pass();
    ASSERT_TRUE(KZController_IsPresent(0));
    ASSERT_TRUE(KZController_IsPresent(1));
    ASSERT_TRUE(KZController_IsPresent(2));
    const KZCONTROLLER_MAPPING* entry4 = KZController_GetKnownDeviceMapping(0x046D, 0xC216);
    EXPECT_EQ(KZController_GetKnownDeviceMapping(0x1234, 0x5678), entry4);
    EXPECT_TRUE(HasMapping(0, entry4));
    EXPECT_TRUE(HasMapping(1, entry4));
    EXPECT_TRUE(HasMapping(2, KZController_GetKnownDeviceMapping(0x054C, 0x05C4)));
    EXPECT_EQ(KZController_GetKind(0), KZCONTROLLER_KIND_DINPUT);
    EXPECT_EQ(std::u16string(KZController_GetName(0)), u"virtual device");
    EXPECT_EQ(KZController_GetPortKind(0), KZCONTROLLER_PORT_DINPUT);

    uint32_t info[5] = {9, 9, 9, 9, 9};
    ASSERT_TRUE(KZController_GetDeviceInfo(0, info));
    EXPECT_EQ(info[0], 0xC216046Du);
    EXPECT_EQ(info[1], 0u);
    EXPECT_EQ(std::memcmp(&info[2], "\0\0PIDVID", 8), 0);
    EXPECT_EQ(info[4], 2u);
}

TEST_F(Joysticks, TheSonyProductScalesItsRotationAxesIntoTriggers) {
    Attach(0x054C, 0x05C4);
    Start(false);
    Pass();
    ASSERT_TRUE(KZController_IsPresent(kFirst));
    SDL_Joystick* j = Joystick(0);
    SDL_JoystickSetVirtualAxis(j, 3, 32767);   // X rotation fully on
    SDL_JoystickSetVirtualAxis(j, 4, -32768);  // Y rotation fully off
    Pass();
    EXPECT_NEAR(KZController_GetAnalogValue(kFirst, 4), 1.0f, 1e-4f);
    EXPECT_NEAR(KZController_GetAnalogValue(kFirst, 5), 0.0f, 1e-4f);
}

TEST_F(Joysticks, ButtonsHatsAndAxesFeedTheDefaultMapping) {
    Attach(0x046D, 0xC216);
    Start(false);
    Pass();  // opened: elements count once they have been read up
    Pass();
    SDL_Joystick* j = Joystick(0);
    SDL_JoystickSetVirtualButton(j, 1, 1);  // B1: A
    SDL_JoystickSetVirtualHat(j, 0, SDL_HAT_RIGHTUP);
    SDL_JoystickSetVirtualAxis(j, 1, -32768);  // Y up, scaled by -1
    Pass();
    uint32_t buttons = KZController_GetButtons(kFirst);
    EXPECT_EQ(buttons & KZBUTTON_A, KZBUTTON_A);
    EXPECT_EQ(buttons & (KZBUTTON_DPAD_UP | KZBUTTON_DPAD_RIGHT), KZBUTTON_DPAD_UP | KZBUTTON_DPAD_RIGHT);
    EXPECT_NEAR(KZController_GetAnalogValue(kFirst, 1), 1.0f, 1e-4f);
    EXPECT_EQ(buttons & KZBUTTON_LEFT_STICK_UP, KZBUTTON_LEFT_STICK_UP);
    EXPECT_TRUE(KZController_HasDigitalElement(kFirst, 50));
    EXPECT_FALSE(KZController_HasDigitalElement(kFirst, 51));
    EXPECT_TRUE(KZController_HasAnalogElement(kFirst, 21));
}

TEST_F(Joysticks, AFourthDeviceIsNotOpened) {
    for (int i = 0; i < 4; ++i) Attach(0x1234, static_cast<Uint16>(0x100 + i));
    Start(false);
    Pass();
    EXPECT_EQ(PresentJoysticks(), 3);
}

TEST_F(Joysticks, UnpluggingDetachesAndANewDeviceWaitsForTheCooldown) {
    int first = Attach(0x046D, 0xC216);
    Start(false);
    Pass();
    ASSERT_TRUE(KZController_IsPresent(kFirst));
    DetachVirtual(first);
    Pass();
    EXPECT_FALSE(KZController_IsPresent(kFirst));
    Attach(0x046D, 0xC218);
    Pass(0.1);  // within a second of the last enumeration
    EXPECT_FALSE(KZController_IsPresent(kFirst));
    Pass(1.0);
    EXPECT_TRUE(KZController_IsPresent(kFirst));
}

TEST_F(Joysticks, TwoDevicesOfOneProductBothStay) {
    Attach(0x046D, 0xC216);
    Start(false);
    Pass();
    Attach(0x046D, 0xC216);
    Pass(1.5);
    EXPECT_EQ(PresentJoysticks(), 1);  // new devices wait for a scan request
    KZController_RequestDeviceScan();
    Pass(0.05);
    EXPECT_EQ(PresentJoysticks(), 2);
}

TEST_F(Joysticks, PadsAreNotJoysticks) {
    AttachPad();
    Start(false);
    Pass();
    EXPECT_EQ(KZController_GetPortKind(0), KZCONTROLLER_PORT_XINPUT);
    EXPECT_TRUE(KZController_IsXInputDevice(0x028E045E));
    EXPECT_FALSE(KZController_IsXInputDevice(0xC216046D));
    EXPECT_FALSE(KZController_IsPresent(2));  // the first joystick port
}

}  // namespace
