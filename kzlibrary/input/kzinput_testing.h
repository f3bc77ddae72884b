// A test bench for the input modules: injected ticks, the keyboard and mouse
// devices, the controller system and SDL virtual joysticks (no display needed).
#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "kzlibrary/input/kzcontroller.h"
#include "kzlibrary/input/kzcontroller_devices.h"
#include "kzlibrary/input/kzkeyboard.h"
#include "kzlibrary/input/kzmouse.h"
#include "kzlibrary/kzonline/kzkeybinding.h"
#include "platform/input/plat_input.h"
#include "platform/input/plat_input_testing.h"

namespace kzinput_testing {

inline uint64_t g_ticks = 0;
inline uint64_t FakeTicks() { return g_ticks; }

using plat_testing::RumbleLog;

class InputBench : public ::testing::Test {
protected:
    void SetUp() override {
        g_ticks = 1000 * KZInput_SecondsToTicks(1.0);
        KZInput_SetTickSource(&FakeTicks);
        plat::Input_ResetEvents();
        KZKeyBinding_Reset();
        ASSERT_TRUE(plat::Input_InitDevices()) << SDL_GetError();
    }
    void TearDown() override {
        KZController_ShutdownModule();
        for (int i = static_cast<int>(attached_.size()) - 1; i >= 0; --i) DetachVirtual(i);
        plat::Input_ShutdownDevices();
        KZKeyboard_SetLayout(nullptr);
        KZKeyboard_Shutdown();
        KZMouse_Shutdown();
        plat::Input_ResetEvents();
        KZInput_SetTickSource(nullptr);
    }

    // Starts the keyboard, the mouse and the controller system.
    void Start(bool with_keyboard_and_mouse = true) {
        if (with_keyboard_and_mouse) {
            KZKeyboard_Create();
            KZMouse_Create();
        }
        KZController_InitModule();
    }

    // One update pass after the given time: keyboard, mouse, controllers.
    void Pass(double seconds = 0.05) {
        g_ticks += KZInput_SecondsToTicks(seconds);
        if (KZKEYBOARD* kb = KZKeyboard_GetDevice()) KZKeyboard_Update(kb);
        if (KZMOUSE* m = KZMouse_GetDevice()) KZMouse_Update(m);
        KZController_Update();
    }

    void Key(uint32_t scan_code, bool down, uint32_t lock_keys = 0) {
        plat::InputEvent e;
        e.kind = down ? plat::InputEventKind::KeyDown : plat::InputEventKind::KeyUp;
        e.scan_code = scan_code;
        e.lock_keys = lock_keys;
        plat::Input_Submit(e);
    }

    void Focus(bool gained) {
        plat::InputEvent e;
        e.kind = gained ? plat::InputEventKind::FocusGained : plat::InputEventKind::FocusLost;
        plat::Input_Submit(e);
    }

    // Attaches an SDL virtual device; returns its position in attached_.
    int AttachVirtual(SDL_JoystickType type, Uint16 vendor, Uint16 product, int axes, int buttons, int hats,
                      RumbleLog* rumble = nullptr) {
        int index = plat_testing::AttachVirtualDevice(type, vendor, product, axes, buttons, hats, rumble);
        EXPECT_GE(index, 0) << SDL_GetError();
        attached_.push_back(SDL_JoystickGetDeviceInstanceID(index));
        return static_cast<int>(attached_.size()) - 1;
    }

    int AttachPad(SDL_JoystickType type = SDL_JOYSTICK_TYPE_GAMECONTROLLER, RumbleLog* rumble = nullptr) {
        return AttachVirtual(type, 0x045E, 0x028E, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0, rumble);
    }

    // The SDL joystick of an attached virtual device (opened by the platform layer).
    SDL_Joystick* Joystick(int which) { return SDL_JoystickFromInstanceID(attached_[which]); }

    void DetachVirtual(int which) {
        if (attached_[which] < 0) return;
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == attached_[which]) {
                SDL_JoystickDetachVirtual(i);
                break;
            }
        }
        attached_[which] = -1;
    }

    plat_testing::DummyVideoDriver video_driver_;
    std::vector<SDL_JoystickID> attached_;
};

}  // namespace kzinput_testing
