// The keyboard and the mouse as one controller on the single port of their hub.
#include <cstring>
#include <new>

#include "kzlibrary/input/kzcontroller_devices.h"
#include "kzlibrary/input/kzkeyboard.h"
#include "kzlibrary/input/kzmouse.h"
#include "kzlibrary/kzonline/kzkeybinding.h"

namespace {

constexpr int32_t kKeySlots = 25;
constexpr uint8_t kPulseLength = 3;
int32_t g_mode = 1;

// Key slot to digital element: 1-20 the slot elements, 21-24 the arrow keys.
int32_t SlotElement(int32_t slot) {
    if (slot >= 1 && slot <= 20) return 38 + slot;
    switch (slot) {
        case 21: return 34;
        case 22: return 32;
        case 23: return 33;
        case 24: return 31;
        default: return KZCONTROLLER_NO_ELEMENT;
    }
}

class KZCONTROLLER_KEYBOARD_MOUSE final : public KZCONTROLLER_HARDWARE_HELD {
    KZ_CLASS("KZCONTROLLER_KEYBOARD_MOUSE", KZCONTROLLER_HARDWARE_HELD)

    KZCONTROLLER_KEYBOARD_MOUSE(KZKEYBOARD* kb, KZMOUSE* m)
        : keyboard(kb), mouse(m), wheel_consumed(0), last_motion_x(0), last_motion_y(0), last_pointer_x(0),
          last_pointer_y(0), pulses{}, mode(g_mode) {
        for (int32_t e = 31; e <= 34; ++e) KZController_SetCapability(digital_capabilities, e);
        for (int32_t e = 39; e <= 58; ++e) KZController_SetCapability(digital_capabilities, e);
        if (mouse) {
            for (int32_t i = 0; i < 8; ++i)
                if ((mouse->button_capabilities >> i) & 1u)
                    KZController_SetCapability(digital_capabilities, KZELEMENT_MOUSE_BUTTON0 + i);
            for (int32_t a = 48; a <= 51; ++a) KZController_SetCapability(analog_capabilities, a);
            if (mouse->has_wheel) KZController_SetCapability(analog_capabilities, KZANALOG_WHEEL);
            wheel_consumed = mouse->wheel_total;
            last_motion_x = mouse->motion_x_total;
            last_motion_y = mouse->motion_y_total;
        }
    }

    int32_t GetKind() override { return KZCONTROLLER_KIND_KEYBOARD_MOUSE; }
    const kzwchar* GetName() override { return u"Keyboard/Mouse"; }

    void PollDevices();

    KZKEYBOARD* keyboard;
    KZMOUSE* mouse;
    int32_t wheel_consumed;
    int32_t last_motion_x, last_motion_y;
    float last_pointer_x, last_pointer_y;
    uint8_t pulses[kKeySlots];
    int32_t mode;

private:
    void FeedKeysHeld(const KZCONTROLLER_MAPPING* m);
    void FeedKeysTyped(const KZCONTROLLER_MAPPING* m);
    void FeedMouseHeld(const KZCONTROLLER_MAPPING* m);
    void FeedMouseTyped(const KZCONTROLLER_MAPPING* m);
};

void KZCONTROLLER_KEYBOARD_MOUSE::PollDevices() {
    bool lost = (mouse && mouse->input_lost) || (keyboard && keyboard->not_acquired);
    if (lost) {
        Idle();
        input_suspended = 1;
        return;
    }
    input_suspended = 0;
    const KZCONTROLLER_MAPPING* m = &port->mapping;
    BeginFeed();
    if (mode != g_mode) {
        mode = g_mode;
        std::memset(pulses, 0, sizeof pulses);
        KZKeyboard_ClearEvents(keyboard);
        KZMouse_ClearEvents(mouse);
    }
    if (keyboard && keyboard->present) {
        if (mode == 1) FeedKeysHeld(m);
        else FeedKeysTyped(m);
    }
    if (mouse && mouse->present) {
        if (mode == 1) FeedMouseHeld(m);
        else FeedMouseTyped(m);
    }
    EndFeed();
}

void KZCONTROLLER_KEYBOARD_MOUSE::FeedKeysHeld(const KZCONTROLLER_MAPPING* m) {
    const int32_t* set = KZKeyBinding_GetCurrentSet();
    // Keys of one slot share its raw bit, so each adds the slot's axis record
    // while any of them is down (X and C together drive the stick twice).
    for (int32_t scan = 0; scan < 256; ++scan) {
        int32_t element = SlotElement(set[scan]);
        if (element == KZCONTROLLER_NO_ELEMENT) continue;
        KZController_SetRawElement(this, m, keyboard->key_down[scan], 0, element);
    }
}

void KZCONTROLLER_KEYBOARD_MOUSE::FeedKeysTyped(const KZCONTROLLER_MAPPING* m) {
    const int32_t* set = KZKeyBinding_GetCurrentSet();
    kzwchar character = 0;
    uint8_t scan = 0, flags = 0;
    if (KZKeyboard_PeekEvent(keyboard, &character, &scan, &flags)) {
        int32_t slot = set[scan];
        if (SlotElement(slot) != KZCONTROLLER_NO_ELEMENT) {
            if (pulses[slot] == 0) {
                pulses[slot] = kPulseLength;
                KZController_SetRawElement(this, m, 1, 0, SlotElement(slot));
                KZKeyboard_ReadEvent(keyboard, nullptr, nullptr, nullptr, 0);
            }
        } else {
            KZKeyboard_ReadEvent(keyboard, nullptr, nullptr, nullptr, 0);
        }
    }
    for (int32_t slot = 0; slot < kKeySlots; ++slot) {
        if (pulses[slot] == 0) continue;
        if (--pulses[slot] == 0 && slot != 0) {
            int32_t element = SlotElement(slot);
            KZController_ApplyDigitalElement(this, m, 0, element % 32, element);
        }
    }
}

void KZCONTROLLER_KEYBOARD_MOUSE::FeedMouseHeld(const KZCONTROLLER_MAPPING* m) {
    for (int32_t i = 0; i < 8; ++i) KZController_SetRawElement(this, m, mouse->buttons, i, KZELEMENT_MOUSE_BUTTON0 + i);
    KZController_ApplyAnalogElement(this, m, static_cast<float>(KZMouse_TakeWheelNotches(mouse->wheel_total, &wheel_consumed)),
                                    KZANALOG_WHEEL);
    KZController_ApplyAnalogElement(this, m, static_cast<float>(mouse->motion_x_total - last_motion_x) / 1024.0f,
                                    KZANALOG_MOTION_X);
    KZController_ApplyAnalogElement(this, m, static_cast<float>(mouse->motion_y_total - last_motion_y) / 1024.0f,
                                    KZANALOG_MOTION_X + 1);
    last_motion_x = mouse->motion_x_total;
    last_motion_y = mouse->motion_y_total;
    KZController_ApplyAnalogElement(this, m, mouse->pointer_x, KZANALOG_POINTER_X);
    KZController_ApplyAnalogElement(this, m, mouse->pointer_y, KZANALOG_POINTER_X + 1);
}

void KZCONTROLLER_KEYBOARD_MOUSE::FeedMouseTyped(const KZCONTROLLER_MAPPING* m) {
    for (int32_t i = 0; i < 8; ++i) KZController_SetRawElement(this, m, 0, 0, KZELEMENT_MOUSE_BUTTON0 + i);
    float px = 0, py = 0, mx = 0, my = 0;
    int32_t wheel = 0;
    uint32_t button = 0;
    if (KZMouse_ReadEvent(mouse, &px, &py, &mx, &my, &wheel, &button, 0)) {
        wheel_consumed += wheel;
        KZController_ApplyAnalogElement(this, m, static_cast<float>(wheel), KZANALOG_WHEEL);
        KZController_ApplyAnalogElement(this, m, mx, KZANALOG_MOTION_X);
        KZController_ApplyAnalogElement(this, m, my, KZANALOG_MOTION_X + 1);
        last_pointer_x = px;
        last_pointer_y = py;
        for (int32_t i = 0; i < 8; ++i)
            if (button == (1u << i)) KZController_SetRawElement(this, m, 1, 0, KZELEMENT_MOUSE_BUTTON0 + i);
    } else {
        KZController_ApplyAnalogElement(this, m, 0.0f, KZANALOG_WHEEL);
        KZController_ApplyAnalogElement(this, m, 0.0f, KZANALOG_MOTION_X);
        KZController_ApplyAnalogElement(this, m, 0.0f, KZANALOG_MOTION_X + 1);
    }
    KZController_ApplyAnalogElement(this, m, last_pointer_x, KZANALOG_POINTER_X);
    KZController_ApplyAnalogElement(this, m, last_pointer_y, KZANALOG_POINTER_X + 1);
}

class KZCONTROLLER_KEYBOARD_MOUSE_PORT final : public KZCONTROLLER_PORT {
    KZ_CLASS("KZCONTROLLER_KEYBOARD_MOUSE_PORT", KZCONTROLLER_PORT)
    using KZCONTROLLER_PORT::KZCONTROLLER_PORT;
    ~KZCONTROLLER_KEYBOARD_MOUSE_PORT() override { DetachController(); }

    int32_t GetKind() override { return KZCONTROLLER_PORT_KEYBOARD_MOUSE; }
    const kzwchar* GetShortName() override { return u"Keyboard/Mouse"; }
    const kzwchar* GetDisplayName() override { return u"Keyboard/Mouse"; }

    alignas(KZCONTROLLER_KEYBOARD_MOUSE) unsigned char storage[sizeof(KZCONTROLLER_KEYBOARD_MOUSE)];
};

class KZCONTROLLER_KEYBOARD_MOUSE_HUB final : public KZCONTROLLER_HUB {
    KZ_CLASS("KZCONTROLLER_KEYBOARD_MOUSE_HUB", KZCONTROLLER_HUB)

    explicit KZCONTROLLER_KEYBOARD_MOUSE_HUB(const KZCONTROLLER_MAPPING* default_mapping)
        : KZCONTROLLER_HUB(port_list, 1, 0), port(this), port_list{&port} {
        SetUpPorts(default_mapping);
    }

    int Poll(uint64_t) override {
        KZKEYBOARD* keyboard = KZKeyboard_GetDevice();
        KZMOUSE* mouse = KZMouse_GetDevice();
        bool any = (keyboard && keyboard->present) || (mouse && mouse->present);
        if (!port.controller && any) {
            auto* controller = new (port.storage) KZCONTROLLER_KEYBOARD_MOUSE(keyboard, mouse);
            port.AttachController(controller);
            controller->Reset();
            KZController_InstallMapping(&port, &port.mapping);
        } else if (port.controller && !any) {
            port.DetachController();
        }
        if (port.controller) static_cast<KZCONTROLLER_KEYBOARD_MOUSE*>(port.controller)->PollDevices();
        return 1;
    }

    KZCONTROLLER_KEYBOARD_MOUSE_PORT port;
    KZCONTROLLER_PORT* port_list[1];
};

void BuildDefaultMapping(KZCONTROLLER_MAPPING* m) {
    KZController_InitDefaultMapping(m);
    struct ELEMENT_MASK {
        int32_t element;
        uint32_t mask;
    };
    const ELEMENT_MASK masks[] = {
        {31, KZBUTTON_DPAD_UP | KZBUTTON_UP},       {32, KZBUTTON_DPAD_DOWN | KZBUTTON_DOWN},
        {33, KZBUTTON_DPAD_RIGHT | KZBUTTON_RIGHT}, {34, KZBUTTON_DPAD_LEFT | KZBUTTON_LEFT},
        {39, KZBUTTON_LEFT_STICK_LEFT | KZBUTTON_LEFT}, {40, KZBUTTON_LEFT_STICK_DOWN | KZBUTTON_DOWN},
        {41, KZBUTTON_LEFT_STICK_RIGHT | KZBUTTON_RIGHT}, {42, KZBUTTON_LEFT_STICK_UP | KZBUTTON_UP},
        {43, KZBUTTON_LEFT_STICK},  {44, KZBUTTON_RIGHT_STICK_LEFT}, {45, KZBUTTON_RIGHT_STICK_DOWN},
        {46, KZBUTTON_RIGHT_STICK_RIGHT}, {47, KZBUTTON_RIGHT_STICK_UP}, {48, KZBUTTON_RIGHT_STICK},
        {49, KZBUTTON_LEFT_SHOULDER}, {50, KZBUTTON_RIGHT_SHOULDER}, {51, KZBUTTON_LEFT_TRIGGER},
        {52, KZBUTTON_RIGHT_TRIGGER}, {53, KZBUTTON_START}, {54, KZBUTTON_BACK}, {55, KZBUTTON_A},
        {56, KZBUTTON_B}, {57, KZBUTTON_X}, {58, KZBUTTON_Y},
        {71, KZBUTTON_POINTER_PRIMARY}, {72, KZBUTTON_POINTER_SECONDARY},
    };
    for (const ELEMENT_MASK& e : masks) KZController_MapElement(m, e.element, e.mask);
    KZController_MapDigitalAxis(m, 39, 0, -1.0f);
    KZController_MapDigitalAxis(m, 41, 0, 1.0f);
    KZController_MapDigitalAxis(m, 40, 1, -1.0f);
    KZController_MapDigitalAxis(m, 42, 1, 1.0f);
    for (int32_t b = 2; b <= 5; ++b) KZController_MapDigitalAxis(m, b, b + 4, 1.0f);
    KZController_MapDigitalAxis(m, 8, 4, 1.0f);
    KZController_MapDigitalAxis(m, 9, 5, 1.0f);
    KZController_MapDigitalAxis(m, 20, 2, -1.0f);
    KZController_MapDigitalAxis(m, 21, 2, 1.0f);
    KZController_MapDigitalAxis(m, 22, 3, 1.0f);
    KZController_MapDigitalAxis(m, 23, 3, -1.0f);
    KZController_MapAnalogAxis(m, 48, 10, 0.0f, 1.0f, 1.0f, 0.0f);
    KZController_MapAnalogAxis(m, 49, 11, 0.0f, 1.0f, 1.0f, 0.0f);
    KZController_MapAnalogAxis(m, 50, 12, -1.0f, 1.0f, 1.0f, 0.0f);
    KZController_MapAnalogAxis(m, 51, 13, -1.0f, 1.0f, 1.0f, 0.0f);
    KZController_MapAnalogAxis(m, 52, 14, -1.0f, 1.0f, 1.0f, 0.0f);
    KZController_MapStickThresholds(m);
}

alignas(KZCONTROLLER_KEYBOARD_MOUSE_HUB) unsigned char g_keyboardmouse_hub_storage[sizeof(KZCONTROLLER_KEYBOARD_MOUSE_HUB)];
KZCONTROLLER_MAPPING g_default_mapping;

}  // namespace

KZCONTROLLER_HUB* KZController_CreateKeyboardMouseHub() {
    BuildDefaultMapping(&g_default_mapping);
    return new (g_keyboardmouse_hub_storage) KZCONTROLLER_KEYBOARD_MOUSE_HUB(&g_default_mapping);
}

void KZController_SetKeyboardMouseMode(int32_t mode) { g_mode = mode; }

void KZController_ResetDeviceModules() {
    g_mode = 1;
    KZController_ResetXInputModule();
    KZController_ResetDirectInputModule();
}
