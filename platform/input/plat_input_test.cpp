#include "platform/input/plat_input.h"
#include "platform/input/plat_input_testing.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

class PlatInputEvents : public ::testing::Test {
protected:
    void SetUp() override { plat::Input_ResetEvents(); }
    void TearDown() override { plat::Input_ResetEvents(); }
};

struct ScanRow {
    SDL_Scancode sdl;
    uint32_t set1;
};

TEST_F(PlatInputEvents, ScanCodeTableMatchesTheSetOneNumbering) {
    const ScanRow rows[] = {
        {SDL_SCANCODE_ESCAPE, 1},   {SDL_SCANCODE_1, 2},          {SDL_SCANCODE_0, 11},
        {SDL_SCANCODE_BACKSPACE, 14}, {SDL_SCANCODE_TAB, 15},     {SDL_SCANCODE_Q, 16},
        {SDL_SCANCODE_W, 17},       {SDL_SCANCODE_E, 18},         {SDL_SCANCODE_R, 19},
        {SDL_SCANCODE_U, 22},       {SDL_SCANCODE_I, 23},         {SDL_SCANCODE_O, 24},
        {SDL_SCANCODE_P, 25},       {SDL_SCANCODE_RETURN, 28},    {SDL_SCANCODE_LCTRL, 29},
        {SDL_SCANCODE_A, 30},       {SDL_SCANCODE_S, 31},         {SDL_SCANCODE_D, 32},
        {SDL_SCANCODE_F, 33},       {SDL_SCANCODE_J, 36},         {SDL_SCANCODE_K, 37},
        {SDL_SCANCODE_L, 38},       {SDL_SCANCODE_SEMICOLON, 39}, {SDL_SCANCODE_LSHIFT, 42},
        {SDL_SCANCODE_Z, 44},       {SDL_SCANCODE_X, 45},         {SDL_SCANCODE_C, 46},
        {SDL_SCANCODE_M, 50},       {SDL_SCANCODE_COMMA, 51},     {SDL_SCANCODE_RSHIFT, 54},
        {SDL_SCANCODE_KP_MULTIPLY, 55}, {SDL_SCANCODE_LALT, 56},  {SDL_SCANCODE_SPACE, 57},
        {SDL_SCANCODE_CAPSLOCK, 58}, {SDL_SCANCODE_F1, 59},       {SDL_SCANCODE_F5, 63},
        {SDL_SCANCODE_F10, 68},     {SDL_SCANCODE_NUMLOCKCLEAR, 69}, {SDL_SCANCODE_KP_7, 71},
        {SDL_SCANCODE_KP_0, 82},    {SDL_SCANCODE_KP_PERIOD, 83}, {SDL_SCANCODE_F11, 87},
        {SDL_SCANCODE_F12, 88},     {SDL_SCANCODE_F13, 100},      {SDL_SCANCODE_KP_EQUALS, 141},
        {SDL_SCANCODE_KP_ENTER, 156}, {SDL_SCANCODE_RCTRL, 157},  {SDL_SCANCODE_KP_COMMA, 179},
        {SDL_SCANCODE_KP_DIVIDE, 181}, {SDL_SCANCODE_RALT, 184},  {SDL_SCANCODE_HOME, 199},
        {SDL_SCANCODE_UP, 200},     {SDL_SCANCODE_LEFT, 203},     {SDL_SCANCODE_RIGHT, 205},
        {SDL_SCANCODE_DOWN, 208},   {SDL_SCANCODE_DELETE, 211},   {SDL_SCANCODE_LGUI, 219},
        {SDL_SCANCODE_RGUI, 220},   {SDL_SCANCODE_APPLICATION, 221},
    };
    for (const ScanRow& row : rows) {
        EXPECT_EQ(plat::Input_ScanCodeFromSdl(row.sdl), row.set1) << SDL_GetScancodeName(row.sdl);
        EXPECT_EQ(plat::Input_SdlFromScanCode(row.set1), row.sdl) << row.set1;
    }
    EXPECT_EQ(plat::Input_ScanCodeFromSdl(SDL_SCANCODE_F24), 0u);
}

SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, Uint16 mod = 0, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

TEST_F(PlatInputEvents, KeyEventsReachTheRingAndTheKeyState) {
    SDL_Event down = KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_S, KMOD_NUM);
    SDL_Event again = KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_S, KMOD_NUM, 1);
    ASSERT_TRUE(plat::Input_HandleSdlEvent(&down));
    ASSERT_TRUE(plat::Input_HandleSdlEvent(&again));  // system repeats are dropped
    uint8_t keys[256];
    plat::Input_GetKeyState(keys);
    EXPECT_EQ(keys[31], 1);
    EXPECT_EQ(plat::Input_GetLockKeys(), plat::kLockNum);

    SDL_Event up = KeyEvent(SDL_KEYUP, SDL_SCANCODE_S);
    plat::Input_HandleSdlEvent(&up);
    plat::KeyEvent events[4];
    bool overflowed = true;
    ASSERT_EQ(plat::Input_ReadKeyEvents(events, 4, &overflowed), 2u);
    EXPECT_FALSE(overflowed);
    EXPECT_EQ(events[0].scan_code, 31u);
    EXPECT_TRUE(events[0].down);
    EXPECT_FALSE(events[1].down);
    plat::Input_GetKeyState(keys);
    EXPECT_EQ(keys[31], 0);
}

TEST_F(PlatInputEvents, AFullKeyRingDropsNewEventsAndReportsTheOverflowOnce) {
    plat::InputEvent e;
    e.kind = plat::InputEventKind::KeyDown;
    e.scan_code = 30;
    for (size_t i = 0; i < plat::kKeyRingCapacity + 5; ++i) plat::Input_Submit(e);
    std::vector<plat::KeyEvent> events(plat::kKeyRingCapacity + 5);
    bool overflowed = false;
    EXPECT_EQ(plat::Input_ReadKeyEvents(events.data(), events.size(), &overflowed), plat::kKeyRingCapacity);
    EXPECT_TRUE(overflowed);
    plat::Input_ReadKeyEvents(events.data(), events.size(), &overflowed);
    EXPECT_FALSE(overflowed);
}

TEST_F(PlatInputEvents, MouseEventsUseTheGameButtonOrderAndWheelUnits) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    plat::Input_HandleSdlEvent(&e);
    e.button.button = SDL_BUTTON_MIDDLE;
    plat::Input_HandleSdlEvent(&e);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -2;
    plat::Input_HandleSdlEvent(&wheel);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.xrel = 5;
    motion.motion.yrel = -3;
    motion.motion.x = 100;
    motion.motion.y = 50;
    plat::Input_HandleSdlEvent(&motion);

    plat::MouseEvent events[8];
    ASSERT_EQ(plat::Input_ReadMouseEvents(events, 8, nullptr), 4u);
    EXPECT_EQ(events[0].button, 1);
    EXPECT_EQ(events[1].button, 2);
    EXPECT_EQ(events[2].wheel, -240);
    EXPECT_EQ(events[3].dx, 5);
    EXPECT_EQ(events[3].dy, -3);
    plat::MouseState state = plat::Input_GetMouseState();
    EXPECT_EQ(state.buttons, 0x6u);
    EXPECT_EQ(state.pointer_x, 100);
}

TEST_F(PlatInputEvents, FocusLossReleasesEveryKeyAndCountsDeviceChanges) {
    SDL_Event down = KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A);
    plat::Input_HandleSdlEvent(&down);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    plat::Input_HandleSdlEvent(&focus);
    EXPECT_FALSE(plat::Input_HasFocus());
    uint8_t keys[256];
    plat::Input_GetKeyState(keys);
    EXPECT_EQ(keys[30], 0);

    uint32_t before = plat::Input_DeviceChangeCount();
    SDL_Event added{};
    added.type = SDL_JOYDEVICEADDED;
    plat::Input_HandleSdlEvent(&added);
    EXPECT_EQ(plat::Input_DeviceChangeCount(), before + 1);

    SDL_Event other{};
    other.type = SDL_QUIT;
    EXPECT_FALSE(plat::Input_HandleSdlEvent(&other));
}

TEST_F(PlatInputEvents, TypedTextIsSplitIntoCodePoints) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "a\xC3\xA9\xE2\x82\xAC");
    plat::Input_HandleSdlEvent(&e);
    uint32_t text[8];
    ASSERT_EQ(plat::Input_ReadText(text, 8), 3u);
    EXPECT_EQ(text[0], 0x61u);
    EXPECT_EQ(text[1], 0xE9u);
    EXPECT_EQ(text[2], 0x20ACu);
}

TEST(PlatInputHats, HatBitsBecomeHundredthsOfDegrees) {
    EXPECT_EQ(plat::Joystick_HatToDegrees(SDL_HAT_UP), 0u);
    EXPECT_EQ(plat::Joystick_HatToDegrees(SDL_HAT_RIGHTUP), 4500u);
    EXPECT_EQ(plat::Joystick_HatToDegrees(SDL_HAT_LEFT), 27000u);
    EXPECT_EQ(plat::Joystick_HatToDegrees(SDL_HAT_LEFTUP), 31500u);
    EXPECT_EQ(plat::Joystick_HatToDegrees(SDL_HAT_CENTERED), 0xFFFFFFFFu);
}

// ---------------------------------------------------------------- virtual devices

using plat_testing::RumbleLog;

class PlatInputDevices : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(plat::Input_InitDevices()) << SDL_GetError(); }
    void TearDown() override {
        for (int index : attached_) SDL_JoystickDetachVirtual(index);
        plat::Input_UpdateDevices();
        plat::Input_ShutdownDevices();
        plat::Input_ResetEvents();
    }
    // Attaches a virtual device; returns its SDL device index.
    int Attach(SDL_JoystickType type, Uint16 vendor, Uint16 product, int axes, int buttons, int hats,
               RumbleLog* rumble = nullptr) {
        int index = plat_testing::AttachVirtualDevice(type, vendor, product, axes, buttons, hats, rumble);
        EXPECT_GE(index, 0) << SDL_GetError();
        attached_.push_back(index);
        return index;
    }
    plat_testing::DummyVideoDriver video_driver_;
    std::vector<int> attached_;
};

TEST_F(PlatInputDevices, AnXboxKindGameControllerIsAPadWithUpPositiveThumbs) {
    RumbleLog rumble;
    Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 0x045E, 0x028E, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0,
           &rumble);
    EXPECT_EQ(plat::Pad_GetCapabilities(0, nullptr), plat::kPadNotConnected);
    plat::Input_UpdateDevices();
    plat::PadCapabilities caps{};
    ASSERT_EQ(plat::Pad_GetCapabilities(0, &caps), 0);
    EXPECT_EQ(caps.sub_type, 1);
    EXPECT_EQ(caps.buttons & 0xF3FF, 0xF3FF);
    EXPECT_TRUE(plat::Joystick_IsPadProduct(0x045E, 0x028E));

    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(attached_[0]));
    ASSERT_NE(joystick, nullptr);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    plat::Input_UpdateDevices();
    plat::PadState state{};
    ASSERT_EQ(plat::Pad_GetState(0, &state), 0);
    EXPECT_EQ(state.buttons, 0x1000);
    EXPECT_EQ(state.thumb_ly, 32767);
    EXPECT_EQ(state.left_trigger, 255);

    EXPECT_EQ(plat::Pad_SetState(0, 65535, 100), 0);
    EXPECT_EQ(rumble.left, 65535);
    EXPECT_EQ(rumble.right, 100);
    EXPECT_EQ(plat::Joystick_Enumerate(nullptr, 0), 0);
}

TEST_F(PlatInputDevices, AnUnknownJoystickIsListedAndReadInTheExtendedLayout) {
    Attach(SDL_JOYSTICK_TYPE_UNKNOWN, 0x046D, 0xC216, 4, 12, 1);
    plat::Input_UpdateDevices();
    EXPECT_EQ(plat::Pad_GetCapabilities(0, nullptr), plat::kPadNotConnected);
    plat::JoystickInfo info[4];
    ASSERT_EQ(plat::Joystick_Enumerate(info, 4), 1);
    EXPECT_EQ(info[0].vendor, 0x046D);
    EXPECT_EQ(info[0].product, 0xC216);

    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(info[0].instance_id);
    SDL_JoystickSetVirtualButton(joystick, 3, 1);
    SDL_JoystickSetVirtualHat(joystick, 0, SDL_HAT_RIGHTDOWN);
    SDL_JoystickSetVirtualAxis(joystick, 1, -32768);
    plat::Input_UpdateDevices();
    plat::JoystickState state{};
    ASSERT_EQ(plat::Joystick_Read(info[0].instance_id, &state), plat::JoystickStatus::Ok);
    EXPECT_EQ(state.buttons[3], 0x80);
    EXPECT_EQ(state.hats[0], 13500u);
    EXPECT_EQ(state.hats[1], 0xFFFFFFFFu);
    EXPECT_EQ(state.axes[1], 0);
    EXPECT_EQ(state.axes[5], 32768);  // the device has no Z rotation

    SDL_JoystickDetachVirtual(attached_[0]);
    attached_.clear();
    EXPECT_EQ(plat::Joystick_Read(info[0].instance_id, &state), plat::JoystickStatus::Unplugged);
    plat::Input_UpdateDevices();
    EXPECT_EQ(plat::Joystick_Enumerate(info, 4), 0);
}

}  // namespace
