// The joystick controller and the pieces of its decoding that tests reach.
#pragma once

#include "kzlibrary/input/kzcontroller.h"
#include "platform/input/plat_input.h"

constexpr int32_t KZCONTROLLER_KNOWN_DEVICES = 7;

// Directions of a decoded hat.
constexpr uint32_t KZHAT_UP = 0x1, KZHAT_DOWN = 0x2, KZHAT_RIGHT = 0x4, KZHAT_LEFT = 0x8;

class KZCONTROLLER_DINPUT final : public KZCONTROLLER_HARDWARE_HELD {
    KZ_CLASS("KZCONTROLLER_DINPUT", KZCONTROLLER_HARDWARE_HELD)

    explicit KZCONTROLLER_DINPUT(const plat::JoystickInfo& info);

    int32_t GetKind() override { return static_cast<int32_t>(identity[4]); }
    const kzwchar* GetName() override { return name; }

    // Feeds the last read state through the port mapping.
    void Feed();
    // Reads as idle while the window is in the background.
    void Suspend();

    uint32_t identity[5];  // product identity (16 bytes) and known-device kind
    kzwchar name[261];
    plat::JoystickState state;
    int32_t instance_id;
};

// Hundredths of degrees to directions: centred above 36000 or with the low 16
// bits 0xFFFF; else the sector (value + 2250) / 4500, 0 and 8 being up.
uint32_t KZController_DecodeHat(uint32_t value);
// A joystick value 0..65535 to about -1..1.
float KZController_NormaliseAxis(int32_t value);
// The analog element of joystick axis n (X..Z rotation, sliders, further values).
int32_t KZController_DirectInputAxisSlot(int32_t axis);
// Opens a device on a free port; 0 when the port is taken.
int KZController_AttachDirectInputDevice(KZCONTROLLER_PORT* port, const plat::JoystickInfo& info);
