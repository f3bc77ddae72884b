#include <string>

#include "kzlibrary/input/kzinput_testing.h"

namespace {

using kzinput_testing::InputBench;
using kzinput_testing::RumbleLog;

class Pads : public InputBench {
protected:
    void TearDown() override {
        KZController_SetVibrationScale(1.0f);
        InputBench::TearDown();
    }
    // Index of the first pad port (pads present at start come first).
    static constexpr int32_t kPad = 0;
};

TEST_F(Pads, SubTypesGiveTheKindAndName) {
    struct CASE {
        SDL_JoystickType type;
        int32_t kind;
        const char16_t* name;
    };
    const CASE cases[] = {
        {SDL_JOYSTICK_TYPE_GAMECONTROLLER, 4, u"Xbox 360 Controller"},
        {SDL_JOYSTICK_TYPE_WHEEL, 6, u"Xbox 360 Controller (Wheel)"},
        {SDL_JOYSTICK_TYPE_ARCADE_STICK, 5, u"Xbox 360 Controller (Arcade Stick)"},
        {SDL_JOYSTICK_TYPE_FLIGHT_STICK, 7, u"Xbox 360 Controller (Flight Stick)"},
        {SDL_JOYSTICK_TYPE_DANCE_PAD, 8, u"Xbox 360 Controller (Dance Pad)"},
        {SDL_JOYSTICK_TYPE_GUITAR, 9, u"Xbox 360 Controller (Guitar)"},
        {SDL_JOYSTICK_TYPE_DRUM_KIT, 10, u"Xbox 360 Controller (Drum Kit)"},
        {SDL_JOYSTICK_TYPE_THROTTLE, 4, u"Xbox 360 Controller"},
    };
    Start();
    Pass();
    for (const CASE& c : cases) {
        int pad = AttachPad(c.type);
        Pass();
        int32_t index = 4;  // pad port 0, reserved since start
        ASSERT_TRUE(KZController_IsPresent(index)) << c.type;
        EXPECT_EQ(KZController_GetKind(index), c.kind);
        EXPECT_EQ(std::u16string(KZController_GetName(index)), c.name);
        EXPECT_EQ(std::u16string(KZController_GetPort(index)->GetDisplayName()), u"Controller 1");
        DetachVirtual(pad);
        Pass();
        EXPECT_FALSE(KZController_IsPresent(index));
    }
}

TEST_F(Pads, APadOfAnotherSubTypeOnThePortIsANewControllerInOnePoll) {
    static std::vector<int32_t> events;
    events.clear();
    KZCONTROLLER_LISTENER node{};
    node.callback = [](int32_t event, int32_t, void*) { events.push_back(event); };
    int pad = AttachPad();
    Start();
    Pass();
    KZController_AddListener(&node);
    DetachVirtual(pad);
    AttachPad(SDL_JOYSTICK_TYPE_WHEEL);
    Pass();
    EXPECT_EQ(events, (std::vector<int32_t>{KZCONTROLLER_EVENT_DETACHING, KZCONTROLLER_EVENT_ATTACHED}));
    EXPECT_EQ(KZController_GetKind(kPad), 6);
    KZController_RemoveListener(&node);
}

TEST_F(Pads, ButtonsSticksAndTriggersReachTheLogicalWord) {
    AttachPad();
    Start();
    Pass();
    ASSERT_TRUE(KZController_IsPresent(kPad));
    SDL_Joystick* j = Joystick(0);
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed up
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    Pass();
    uint32_t buttons = KZController_GetButtons(kPad);
    EXPECT_EQ(buttons & KZBUTTON_A, KZBUTTON_A);
    EXPECT_EQ(buttons & (KZBUTTON_LEFT_STICK_UP | KZBUTTON_UP), KZBUTTON_LEFT_STICK_UP | KZBUTTON_UP);
    EXPECT_EQ(buttons & KZBUTTON_RIGHT_TRIGGER, KZBUTTON_RIGHT_TRIGGER);
    EXPECT_FLOAT_EQ(KZController_GetAnalogValue(kPad, 1), 1.0f);
    EXPECT_FLOAT_EQ(KZController_GetAnalogValue(kPad, 5), 1.0f);
    EXPECT_FLOAT_EQ(KZController_GetAnalogValue(kPad, 6), 1.0f);  // A pressure
    EXPECT_TRUE(KZController_HasDigitalElement(kPad, 89));
    EXPECT_TRUE(KZController_HasAnalogElement(kPad, 58));
    EXPECT_EQ(KZController_GetPortKind(kPad), KZCONTROLLER_PORT_XINPUT);
}

TEST_F(Pads, AButtonHeldWhenThePadArrivesIsIgnoredUntilReleased) {
    Start();
    Pass();
    AttachPad();
    plat::Input_UpdateDevices();
    SDL_JoystickSetVirtualButton(Joystick(0), SDL_CONTROLLER_BUTTON_B, 1);
    Pass();
    ASSERT_TRUE(KZController_IsPresent(4));
    EXPECT_EQ(KZController_GetButtons(4), 0u);
    SDL_JoystickSetVirtualButton(Joystick(0), SDL_CONTROLLER_BUTTON_B, 0);
    Pass();
    SDL_JoystickSetVirtualButton(Joystick(0), SDL_CONTROLLER_BUTTON_B, 1);
    Pass();
    EXPECT_EQ(KZController_GetPressed(4), KZBUTTON_B);
}

TEST_F(Pads, VibrationIsScaledClampedAndSentOnlyOnChange) {
    RumbleLog rumble;
    AttachPad(SDL_JOYSTICK_TYPE_GAMECONTROLLER, &rumble);
    Start();
    Pass();
    KZController_SetVibrationScale(3.0f);
    KZController_SetVibration(kPad, 0.5f, 0.1f);
    Pass();
    EXPECT_EQ(rumble.left, 65535);
    EXPECT_EQ(rumble.right, static_cast<Uint16>(0.1f * 3.0f * 65535.0f));
    int calls = rumble.calls;
    KZController_SetVibration(kPad, 0.5f, 0.1f);  // the stored levels: nothing changes
    EXPECT_EQ(KZController_GetPort(kPad)->controller->motors_dirty, 0);
    Pass();
    EXPECT_EQ(rumble.calls, calls);
    EXPECT_EQ(KZController_OnWindowEvent(3, nullptr), 0);  // the screen shuts down
    EXPECT_EQ(rumble.left, 0);
    EXPECT_EQ(rumble.right, 0);
}

TEST_F(Pads, WithoutTheFocusPadsReadIdleStopTheirMotorsAndPressOnReturn) {
    RumbleLog rumble;
    AttachPad(SDL_JOYSTICK_TYPE_GAMECONTROLLER, &rumble);
    Start();
    Pass();
    KZController_SetVibration(kPad, 1.0f, 1.0f);
    SDL_JoystickSetVirtualButton(Joystick(0), SDL_CONTROLLER_BUTTON_X, 1);
    SDL_JoystickSetVirtualAxis(Joystick(0), SDL_CONTROLLER_AXIS_LEFTX, 32767);
    Pass();
    ASSERT_EQ(KZController_GetButtons(kPad) & KZBUTTON_X, KZBUTTON_X);
    EXPECT_EQ(rumble.left, 65535);

    Focus(false);
    Pass();
    EXPECT_EQ(KZController_GetButtons(kPad), 0u);
    EXPECT_EQ(KZController_GetPressed(kPad), 0u);
    EXPECT_FLOAT_EQ(KZController_GetAnalogValue(kPad, 0), 0.0f);
    EXPECT_EQ(rumble.left, 0);
    EXPECT_EQ(rumble.right, 0);
    Pass();
    EXPECT_EQ(KZController_GetPressed(kPad), 0u);

    Focus(true);
    Pass();
    EXPECT_EQ(KZController_GetPressed(kPad) & KZBUTTON_X, KZBUTTON_X);
    EXPECT_EQ(rumble.left, 65535);
}

}  // namespace
