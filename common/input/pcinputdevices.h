// The PC's input devices as the game sees them (keyboard and mouse, three
// DirectInput-style pads, four XInput-style pads) and the controller
// profiles that bind their buttons.
#pragma once

#include <cstdint>

constexpr int32_t PCINPUT_DEVICE_COUNT = 8;
constexpr int32_t CONTROLLER_PROFILE_CAPACITY = 50;
// Seconds a held direction waits before it repeats, then between repeats.
constexpr float PCINPUT_REPEAT_DELAY = 0.25f;
constexpr float PCINPUT_REPEAT_INTERVAL = 0.1f;

struct PCINPUT_DEVICE {
    float repeatDelay;
    float repeatInterval;
    float heldSeconds;
    uint32_t buttons;
    uint32_t previousButtons;
    int32_t profile;  // -1 none
};

// One binding profile: twelve 32-bit words, then 17, 75 and 75 16-bit words.
struct CONTROLLER_PROFILE {
    uint32_t words[12];
    uint16_t buttons[17];
    uint16_t primary[75];
    uint16_t secondary[75];
};

// The packed form of the table: the count word and each profile's words
// without padding.
constexpr uint32_t CONTROLLER_PROFILE_PACKED_BYTES =
    sizeof(CONTROLLER_PROFILE::words) + sizeof(CONTROLLER_PROFILE::buttons) + sizeof(CONTROLLER_PROFILE::primary) +
    sizeof(CONTROLLER_PROFILE::secondary);
constexpr uint32_t CONTROLLER_PROFILES_PACKED_BYTES = 4 + CONTROLLER_PROFILE_CAPACITY * CONTROLLER_PROFILE_PACKED_BYTES;

struct CONTROLLER_PROFILE_TABLE {
    int32_t count;
    CONTROLLER_PROFILE profiles[CONTROLLER_PROFILE_CAPACITY];
};

// Start-up: every device reset with its repeat timings, the profiles cleared.
void PCInputDevices_Init();
PCINPUT_DEVICE* PCInputDevices_Get(int32_t index);

CONTROLLER_PROFILE_TABLE* ControllerProfiles_Get();
// Every profile zeroed, count 0.
void ControllerProfiles_Clear();
