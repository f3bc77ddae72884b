// Pads: four ports, one per pad slot of the platform. Connection is asked again
// only after a device change; the pad is read once per frame and vibrates.
#include <algorithm>
#include <cstring>
#include <new>

#include "kzlibrary/input/kzcontroller_devices.h"
#include "kzlibrary/input/kzkeyboard.h"
#include "platform/input/plat_input.h"

namespace {

constexpr int32_t kXInputPorts = 4;
// The joystick cooperative setting: exclusive and foreground, no background flag.
constexpr int32_t kCooperativeLevel = 5;
constexpr int32_t kBackground = 0x8;

float g_vibration_scale = 1.0f;
bool g_vibration_sent = false;

struct SUB_KIND {
    uint8_t sub_type;
    int32_t sub_kind;
    int32_t kind;
    const kzwchar* name;
};
constexpr SUB_KIND kSubKinds[] = {
    {2, 2, 6, u"Xbox 360 Controller (Wheel)"},       {3, 1, 5, u"Xbox 360 Controller (Arcade Stick)"},
    {4, 3, 7, u"Xbox 360 Controller (Flight Stick)"}, {5, 4, 8, u"Xbox 360 Controller (Dance Pad)"},
    {6, 5, 9, u"Xbox 360 Controller (Guitar)"},      {8, 6, 10, u"Xbox 360 Controller (Drum Kit)"},
};
constexpr SUB_KIND kGamepad = {1, 0, 4, u"Xbox 360 Controller"};

const SUB_KIND& SubKindOfType(uint8_t sub_type) {
    for (const SUB_KIND& s : kSubKinds)
        if (s.sub_type == sub_type) return s;
    return kGamepad;
}
const SUB_KIND& SubKindOf(int32_t sub_kind) {
    for (const SUB_KIND& s : kSubKinds)
        if (s.sub_kind == sub_kind) return s;
    return kGamepad;
}

// Button bits of the pad state in element order 79-92.
constexpr uint16_t kButtonBits[] = {0x1,   0x2,   0x4,   0x8,    0x10,   0x20,   0x40,
                                    0x80,  0x100, 0x200, 0x1000, 0x2000, 0x4000, 0x8000};

class KZCONTROLLER_XINPUT final : public KZCONTROLLER_HARDWARE_HELD {
    KZ_CLASS("KZCONTROLLER_XINPUT", KZCONTROLLER_HARDWARE_HELD)

    KZCONTROLLER_XINPUT(int32_t kind_of_pad, const plat::PadCapabilities& caps)
        : capabilities(caps), state{}, sub_kind(kind_of_pad), last_left(0), last_right(0) {
        for (int32_t i = 0; i < 14; ++i)
            if (caps.buttons & kButtonBits[i]) KZController_SetCapability(digital_capabilities, KZELEMENT_XINPUT_DPAD_UP + i);
        const bool analogs[6] = {caps.left_trigger != 0, caps.right_trigger != 0, caps.thumb_lx != 0,
                                 caps.thumb_ly != 0,     caps.thumb_rx != 0,      caps.thumb_ry != 0};
        for (int32_t i = 0; i < 6; ++i)
            if (analogs[i]) KZController_SetCapability(analog_capabilities, KZANALOG_XINPUT_LEFT_TRIGGER + i);
    }

    int32_t GetKind() override { return SubKindOf(sub_kind).kind; }
    const kzwchar* GetName() override { return SubKindOf(sub_kind).name; }

    int ReadPad(int32_t user_index);
    void SendVibration(int32_t user_index, bool force);

    plat::PadCapabilities capabilities;
    plat::PadState state;
    int32_t sub_kind;
    uint32_t last_left, last_right;
};

int KZCONTROLLER_XINPUT::ReadPad(int32_t user_index) {
    if (plat::Pad_GetState(user_index, &state) != 0) return 0;
    KZKEYBOARD* keyboard = KZKeyboard_GetDevice();
    bool suspended = keyboard && keyboard->not_acquired;
    if (suspended) {
        held = 0;
        std::memset(analog, 0, sizeof analog);
    }
    input_suspended = suspended ? 1 : 0;
    const KZCONTROLLER_MAPPING* m = &port->mapping;
    BeginFeed();
    if (!suspended || (kCooperativeLevel & kBackground)) {
        for (int32_t i = 0; i < 14; ++i)
            KZController_SetRawElement(this, m, (state.buttons & kButtonBits[i]) ? 1u : 0u, 0,
                                       KZELEMENT_XINPUT_DPAD_UP + i);
        KZController_ApplyAnalogElement(this, m, state.left_trigger / 255.0f, 53);
        KZController_ApplyAnalogElement(this, m, state.right_trigger / 255.0f, 54);
        const int16_t thumbs[4] = {state.thumb_lx, state.thumb_ly, state.thumb_rx, state.thumb_ry};
        for (int32_t i = 0; i < 4; ++i) KZController_ApplyAnalogElement(this, m, thumbs[i] * 3.0518509e-5f, 55 + i);
    }
    EndFeed();
    SendVibration(user_index, false);
    trigger_motors_dirty = 0;
    return 1;
}

uint32_t MotorSpeed(float level, float scale) {
    float speed = std::clamp(level * scale * 65535.0f, 0.0f, 65535.0f);
    return static_cast<uint32_t>(speed);
}

void KZCONTROLLER_XINPUT::SendVibration(int32_t user_index, bool force) {
    bool dirty = motors_dirty != 0;
    if (motor_count != 2) {
        motor_count = 2;
        vibration[0] = vibration[1] = 0.0f;
        dirty = false;
    }
    uint32_t left = 0, right = 0;
    if (!input_suspended) {
        left = MotorSpeed(vibration[0], g_vibration_scale);
        right = MotorSpeed(vibration[1], g_vibration_scale);
    }
    if (!force && !dirty && left == last_left && right == last_right) return;
    plat::Pad_SetState(user_index, static_cast<uint16_t>(left), static_cast<uint16_t>(right));
    last_left = left;
    last_right = right;
    motors_dirty = 0;
    if (left || right) g_vibration_sent = true;
}

class KZCONTROLLER_XINPUT_PORT final : public KZCONTROLLER_PORT {
    KZ_CLASS("KZCONTROLLER_XINPUT_PORT", KZCONTROLLER_PORT)

    explicit KZCONTROLLER_XINPUT_PORT(KZCONTROLLER_HUB* owner)
        : KZCONTROLLER_PORT(owner), cached{}, last_result(plat::kPadNotConnected), counter_at_query(0) {}
    ~KZCONTROLLER_XINPUT_PORT() override { DetachController(); }

    int32_t GetKind() override { return KZCONTROLLER_PORT_XINPUT; }
    const kzwchar* GetShortName() override {
        static const kzwchar* names[] = {u"1", u"2", u"3", u"4"};
        return names[port_number & 3];
    }
    const kzwchar* GetDisplayName() override {
        static const kzwchar* names[] = {u"Controller 1", u"Controller 2", u"Controller 3", u"Controller 4"};
        return names[port_number & 3];
    }

    int Poll() override {
        uint32_t counter = KZController_GetDeviceChangeCounter();
        if (counter_at_query == 0 || counter_at_query != counter) {
            last_result = plat::Pad_GetCapabilities(port_number, &cached);
            counter_at_query = counter;
        }
        if (last_result == 0) {
            int32_t sub_kind = SubKindOfType(cached.sub_type).sub_kind;
            auto* pad = static_cast<KZCONTROLLER_XINPUT*>(controller);
            if (pad && pad->sub_kind != sub_kind) {
                DetachController();
                pad = nullptr;
            }
            if (!pad) {
                pad = new (storage) KZCONTROLLER_XINPUT(sub_kind, cached);
                AttachController(pad);
                pad->SendVibration(port_number, true);
                if (pad->trigger_motor_count != 2) pad->vibration[2] = pad->vibration[3] = 0.0f;
                pad->trigger_motor_count = 2;
                pad->trigger_motors_dirty = 0;
            }
            if (!pad->ReadPad(port_number)) return 0;
        } else if (last_result == plat::kPadNotConnected) {
            DetachController();
        }
        return 1;
    }

    plat::PadCapabilities cached;
    int32_t last_result;
    uint32_t counter_at_query;
    alignas(KZCONTROLLER_XINPUT) unsigned char storage[sizeof(KZCONTROLLER_XINPUT)];
};

class KZCONTROLLER_XINPUT_HUB final : public KZCONTROLLER_HUB {
    KZ_CLASS("KZCONTROLLER_XINPUT_HUB", KZCONTROLLER_HUB)

    explicit KZCONTROLLER_XINPUT_HUB(const KZCONTROLLER_MAPPING* default_mapping)
        : KZCONTROLLER_HUB(port_list, kXInputPorts, 4), ports_inline{KZCONTROLLER_XINPUT_PORT(this), KZCONTROLLER_XINPUT_PORT(this),
                                                             KZCONTROLLER_XINPUT_PORT(this), KZCONTROLLER_XINPUT_PORT(this)} {
        for (int32_t i = 0; i < kXInputPorts; ++i) port_list[i] = &ports_inline[i];
        SetUpPorts(default_mapping);
    }
    ~KZCONTROLLER_XINPUT_HUB() override {
        // Ports go in reverse order, each detaching its pad.
        for (int32_t i = kXInputPorts - 1; i >= 0; --i) ports_inline[i].DetachController();
    }

    int Poll(uint64_t) override {
        int result = 1;
        for (KZCONTROLLER_XINPUT_PORT& port : ports_inline)
            if (!port.Poll()) result = 0;
        return result;
    }

    KZCONTROLLER_XINPUT_PORT ports_inline[kXInputPorts];
    KZCONTROLLER_PORT* port_list[kXInputPorts];
};

void BuildXInputDefaultMapping(KZCONTROLLER_MAPPING* m) {
    KZController_InitDefaultMapping(m);
    const uint32_t masks[14] = {
        KZBUTTON_DPAD_UP | KZBUTTON_UP,       KZBUTTON_DPAD_DOWN | KZBUTTON_DOWN,
        KZBUTTON_DPAD_LEFT | KZBUTTON_LEFT,   KZBUTTON_DPAD_RIGHT | KZBUTTON_RIGHT,
        KZBUTTON_START,                       KZBUTTON_BACK,
        KZBUTTON_LEFT_STICK,                  KZBUTTON_RIGHT_STICK,
        KZBUTTON_LEFT_SHOULDER,               KZBUTTON_RIGHT_SHOULDER,
        KZBUTTON_A,                           KZBUTTON_B,
        KZBUTTON_X,                           KZBUTTON_Y,
    };
    for (int32_t i = 0; i < 14; ++i) KZController_MapElement(m, KZELEMENT_XINPUT_DPAD_UP + i, masks[i]);
    KZController_MapElement(m, 16, KZBUTTON_LEFT);
    KZController_MapElement(m, 17, KZBUTTON_RIGHT);
    KZController_MapElement(m, 18, KZBUTTON_UP);
    KZController_MapElement(m, 19, KZBUTTON_DOWN);
    for (int32_t i = 0; i < 4; ++i) KZController_MapDigitalAxis(m, 89 + i, 6 + i, 1.0f);
    const int32_t analog_axes[6] = {4, 5, 0, 1, 2, 3};
    for (int32_t i = 0; i < 6; ++i) KZController_MapAnalogAxis(m, 53 + i, analog_axes[i], -1.0f, 1.0f, 1.0f, 0.0f);
    KZController_MapStickThresholds(m);
    KZController_MapThreshold(m, 4, 8, KZCONTROLLER_NO_ELEMENT);
    KZController_MapThreshold(m, 5, 9, KZCONTROLLER_NO_ELEMENT);
}

alignas(KZCONTROLLER_XINPUT_HUB) unsigned char g_xinput_hub_storage[sizeof(KZCONTROLLER_XINPUT_HUB)];
KZCONTROLLER_MAPPING g_xinput_default_mapping;

}  // namespace

KZCONTROLLER_HUB* KZController_CreateXInputHub() {
    BuildXInputDefaultMapping(&g_xinput_default_mapping);
    return new (g_xinput_hub_storage) KZCONTROLLER_XINPUT_HUB(&g_xinput_default_mapping);
}

void KZController_StopAllVibration() {
    if (!g_vibration_sent) return;
    for (int32_t i = 0; i < kXInputPorts; ++i) plat::Pad_SetState(i, 0, 0);
}

void KZController_SetVibrationScale(float scale) { g_vibration_scale = std::clamp(scale, 0.0f, 3.0f); }

void KZController_ResetXInputModule() {
    g_vibration_scale = 1.0f;
    g_vibration_sent = false;
}
