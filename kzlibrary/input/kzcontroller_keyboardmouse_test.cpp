#include "kzlibrary/input/kzinput_testing.h"

namespace {

using kzinput_testing::InputBench;

constexpr uint32_t kS = 31, kF = 33, kX = 45, kC = 46, kSpace = 57, kEscape = 1;

class KeyboardMouseController : public InputBench {
protected:
    void SetUp() override {
        InputBench::SetUp();
        Start();
        Pass();
        ASSERT_EQ(KZController_GetKind(0), KZCONTROLLER_KIND_KEYBOARD_MOUSE);
    }
    void Mouse(plat::InputEventKind kind, int32_t button = 0, int32_t x = 0, int32_t y = 0) {
        plat::InputEvent e;
        e.kind = kind;
        e.button = button;
        e.x = x;
        e.y = y;
        plat::Input_Submit(e);
    }
};

TEST_F(KeyboardMouseController, BuiltInKeysDriveTheLeftStick) {
    struct CASE {
        std::vector<uint32_t> keys;
        int32_t axis;
        float value;
        uint32_t buttons;
    };
    const uint32_t left = KZBUTTON_LEFT_STICK_LEFT | KZBUTTON_LEFT, right = KZBUTTON_LEFT_STICK_RIGHT | KZBUTTON_RIGHT;
    const CASE cases[] = {
        {{kS}, 0, -1.0f, left},
        {{kF}, 0, 1.0f, right},
        {{kS, kF}, 0, 0.0f, left | right},  // each contribution meets the threshold on its own
        {{kX}, 1, -2.0f, KZBUTTON_LEFT_STICK_DOWN | KZBUTTON_DOWN},  // C shares X's slot and adds again
        {{kC}, 1, -1.0f, KZBUTTON_LEFT_STICK_DOWN | KZBUTTON_DOWN},
    };
    for (const CASE& c : cases) {
        for (uint32_t k : c.keys) Key(k, true);
        Pass();
        EXPECT_FLOAT_EQ(KZController_GetAnalogValue(0, c.axis), c.value) << c.keys[0];
        EXPECT_EQ(KZController_GetButtons(0), c.buttons) << c.keys[0];
        for (uint32_t k : c.keys) Key(k, false);
        Pass();
        EXPECT_EQ(KZController_GetButtons(0), 0u);
    }
}

TEST_F(KeyboardMouseController, ButtonKeysAlsoDriveTheirPressureAxes) {
    Key(kSpace, true);
    Pass();
    EXPECT_EQ(KZController_GetButtons(0), KZBUTTON_A);
    EXPECT_FLOAT_EQ(KZController_GetAnalogValue(0, 6), 1.0f);
}

TEST_F(KeyboardMouseController, TheWheelGivesOneNotchPerPollAtMost) {
    Mouse(plat::InputEventKind::MouseEnter);
    Mouse(plat::InputEventKind::MouseWheel, 0, 0, 120);
    Pass();
    EXPECT_FLOAT_EQ(KZController_GetAnalogValue(0, 14), 1.0f);
    Pass();
    EXPECT_FLOAT_EQ(KZController_GetAnalogValue(0, 14), 0.0f);
    Mouse(plat::InputEventKind::MouseWheel, 0, 0, 360);
    Pass();
    EXPECT_FLOAT_EQ(KZController_GetAnalogValue(0, 14), 1.0f);  // clamped by the mapping
    Mouse(plat::InputEventKind::MouseMotion, 0, 512, -1024);
    Pass();
    EXPECT_FLOAT_EQ(KZController_GetAnalogValue(0, 12), 0.5f);
    EXPECT_FLOAT_EQ(KZController_GetAnalogValue(0, 13), -1.0f);
}

TEST_F(KeyboardMouseController, MouseButtonsSetPointerButtonsAndRawElements) {
    Mouse(plat::InputEventKind::MouseEnter);
    Pass();
    Mouse(plat::InputEventKind::MouseButtonDown, 0);
    Mouse(plat::InputEventKind::MouseButtonDown, 2);
    Pass();
    EXPECT_EQ(KZController_GetButtons(0), KZBUTTON_POINTER_PRIMARY);
    EXPECT_TRUE(KZController_IsRawElementDown(0, 73));  // the third button has no logical button
    EXPECT_TRUE(KZController_HasDigitalElement(0, 71));
    EXPECT_TRUE(KZController_HasAnalogElement(0, 52));
    EXPECT_FALSE(KZController_HasDigitalElement(0, 79));
}

TEST_F(KeyboardMouseController, FocusLossReadsIdleWithoutDetaching) {
    Key(kEscape, true);
    Pass();
    ASSERT_EQ(KZController_GetButtons(0), KZBUTTON_START);
    Focus(false);
    Pass();
    EXPECT_TRUE(KZController_IsPresent(0));
    EXPECT_EQ(KZController_GetButtons(0), 0u);
    EXPECT_EQ(KZController_GetPort(0)->controller->input_suspended, 1);
}

TEST_F(KeyboardMouseController, TypedKeysPressForOnePollAndTheSameSlotWaitsThreePolls) {
    KZController_SetKeyboardMouseMode(0);
    Pass();  // the mode change empties the queues
    for (int i = 0; i < 2; ++i) {
        Key(kEscape, true);
        Key(kEscape, false);
        KZKeyboard_Update(KZKeyboard_GetDevice());  // two typed characters wait in the queue
    }
    Pass();
    std::string pattern;
    for (int i = 0; i < 6; ++i) {
        pattern += (KZController_GetPressed(0) & KZBUTTON_START) ? 'P' : '.';
        Pass();
    }
    EXPECT_EQ(pattern, "P..P..");
    KZController_SetKeyboardMouseMode(1);
}

}  // namespace
