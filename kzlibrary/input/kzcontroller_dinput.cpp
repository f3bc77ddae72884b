// Joysticks that are not pads: three ports, enumerated after device changes
// (at most once a second), read once per frame through the port mapping.
// Seven products are known by vendor and product id and get their own mapping.
#include <cstring>
#include <new>

#include "kzlibrary/input/kzcontroller_devices.h"
#include "kzlibrary/input/kzcontroller_dinput.h"
#include "platform/input/plat_input.h"

namespace {

constexpr int32_t kPorts = 3;
constexpr int32_t kKnownKind = 2;
constexpr int32_t kMaxEnumerated = 16;

struct KNOWN_DEVICE {
    uint16_t vendor, product;
};
constexpr KNOWN_DEVICE kKnownDevices[KZCONTROLLER_KNOWN_DEVICES] = {
    {0x045E, 0x028E}, {0x0E8F, 0x0003}, {0x054C, 0x0268}, {0x054C, 0x05C4},
    {0x046D, 0xC216}, {0x046D, 0xC218}, {0x046D, 0xC219},
};
constexpr int32_t kDefaultEntry = 4;
KZCONTROLLER_MAPPING g_known_mappings[KZCONTROLLER_KNOWN_DEVICES];

// Products found to be pads, oldest dropped first.
struct PAD_CACHE_ENTRY {
    uint8_t result;
    uint32_t vendor_product;
};
PAD_CACHE_ENTRY g_pad_cache[16];
int32_t g_pad_cache_count = 0;

KZCONTROLLER_HUB* g_hub = nullptr;

void IdentityOf(uint16_t vendor, uint16_t product, uint32_t out[5]) {
    // The product identity in its "PIDVID" form: vendor | product << 16, zero
    // bytes, then the letters P, I, D, V, I, D.
    static const uint8_t tail[8] = {0, 0, 'P', 'I', 'D', 'V', 'I', 'D'};
    out[0] = vendor | (static_cast<uint32_t>(product) << 16);
    out[1] = 0;
    std::memcpy(&out[2], tail, 8);
    out[4] = kKnownKind;
}

// Stores a UTF-8 name as UTF-16 (at most 260 units); invalid bytes become U+FFFD.
void WidenName(const char* in, kzwchar* out, size_t capacity) {
    size_t n = 0;
    const auto* s = reinterpret_cast<const unsigned char*>(in);
    while (*s && n + 1 < capacity) {
        uint32_t c = *s++;
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : -1;
        if (extra < 0) {
            out[n++] = 0xFFFD;
            while ((*s & 0xC0) == 0x80) ++s;
            continue;
        }
        if (extra) c &= 0x3F >> extra;
        for (int i = 0; i < extra && (*s & 0xC0) == 0x80; ++i) c = (c << 6) | (*s++ & 0x3F);
        out[n++] = static_cast<kzwchar>(c);
    }
    out[n] = 0;
}

}  // namespace

// ---------------------------------------------------------------- controller

KZCONTROLLER_DINPUT::KZCONTROLLER_DINPUT(const plat::JoystickInfo& info) : identity{}, name{}, state{}, instance_id(info.instance_id) {
    IdentityOf(info.vendor, info.product, identity);
    WidenName(info.name, name, 261);
    plat::JoystickCapabilities caps{};
    if (plat::Joystick_GetCapabilities(instance_id, &caps)) {
        for (int32_t b = 0; b < caps.buttons; ++b) KZController_SetCapability(digital_capabilities, KZELEMENT_DINPUT_BUTTON0 + b);
        for (int32_t h = 0; h < caps.hats; ++h)
            for (int32_t d = 0; d < 4; ++d) KZController_SetCapability(digital_capabilities, KZELEMENT_HAT0_UP + 4 * h + d);
        for (int32_t a = 0; a < caps.axes; ++a) KZController_SetCapability(analog_capabilities, KZController_DirectInputAxisSlot(a));
    }
}

int32_t KZController_DirectInputAxisSlot(int32_t axis) {
    if (axis < 6) return KZANALOG_DINPUT_X + axis;
    if (axis < 8) return KZANALOG_DINPUT_SLIDER0 + (axis - 6);
    return KZANALOG_DINPUT_EXTRA0 + (axis - 8);
}

uint32_t KZController_DecodeHat(uint32_t value) {
    if (value > 36000 || (value & 0xFFFF) == 0xFFFF) return 0;
    static const uint32_t directions[9] = {
        KZHAT_UP, KZHAT_UP | KZHAT_RIGHT, KZHAT_RIGHT, KZHAT_DOWN | KZHAT_RIGHT, KZHAT_DOWN,
        KZHAT_DOWN | KZHAT_LEFT, KZHAT_LEFT, KZHAT_UP | KZHAT_LEFT, KZHAT_UP,
    };
    return directions[(value + 2250) / 4500];
}

float KZController_NormaliseAxis(int32_t value) {
    return static_cast<float>(static_cast<double>(value) * 65537.0 / 2147483648.0 - 1.0);
}

void KZCONTROLLER_DINPUT::Feed() {
    const KZCONTROLLER_MAPPING* m = &port->mapping;
    BeginFeed();
    for (int32_t b = 0; b < 32; ++b) KZController_SetRawElement(this, m, state.buttons[b], 7, KZELEMENT_DINPUT_BUTTON0 + b);
    for (int32_t h = 0; h < 2; ++h) {
        uint32_t directions = KZController_DecodeHat(state.hats[h]);
        for (int32_t d = 0; d < 4; ++d) KZController_SetRawElement(this, m, directions, d, KZELEMENT_HAT0_UP + 4 * h + d);
    }
    for (int32_t a = 0; a < 32; ++a)
        KZController_ApplyAnalogElement(this, m, KZController_NormaliseAxis(state.axes[a]), KZController_DirectInputAxisSlot(a));
    EndFeed();
}

void KZCONTROLLER_DINPUT::Suspend() {
    Idle();
    input_suspended = 1;
}

// ---------------------------------------------------------------- port and hub

namespace {

class KZCONTROLLER_DINPUT_HUB;

class KZCONTROLLER_DINPUT_PORT final : public KZCONTROLLER_PORT {
    KZ_CLASS("KZCONTROLLER_DINPUT_PORT", KZCONTROLLER_PORT)

    explicit KZCONTROLLER_DINPUT_PORT(KZCONTROLLER_HUB* owner) : KZCONTROLLER_PORT(owner), instance_id(-1) {}
    ~KZCONTROLLER_DINPUT_PORT() override { DetachController(); }

    int32_t GetKind() override { return KZCONTROLLER_PORT_DINPUT; }
    const kzwchar* GetShortName() override {
        static const kzwchar* names[] = {u"1", u"2", u"3"};
        return names[port_number % kPorts];
    }
    const kzwchar* GetDisplayName() override {
        static const kzwchar* names[] = {u"Controller 1", u"Controller 2", u"Controller 3"};
        return names[port_number % kPorts];
    }
    void OnAttach() override;
    void OnDetach() override;

    KZCONTROLLER_DINPUT* Joystick() { return static_cast<KZCONTROLLER_DINPUT*>(controller); }

    int32_t instance_id;  // of the last device opened here
    alignas(KZCONTROLLER_DINPUT) unsigned char storage[sizeof(KZCONTROLLER_DINPUT)];
};

class KZCONTROLLER_DINPUT_HUB final : public KZCONTROLLER_HUB {
    KZ_CLASS("KZCONTROLLER_DINPUT_HUB", KZCONTROLLER_HUB)

    explicit KZCONTROLLER_DINPUT_HUB(const KZCONTROLLER_MAPPING* default_mapping)
        : KZCONTROLLER_HUB(port_list, kPorts, 1),
          ports_inline{KZCONTROLLER_DINPUT_PORT(this), KZCONTROLLER_DINPUT_PORT(this), KZCONTROLLER_DINPUT_PORT(this)},
          last_enumeration(0), remove{}, seen{}, cooldown(false), request(true), counter_at_enumeration(0) {
        for (int32_t i = 0; i < kPorts; ++i) port_list[i] = &ports_inline[i];
        SetUpPorts(default_mapping);
    }
    ~KZCONTROLLER_DINPUT_HUB() override {
        for (int32_t i = kPorts - 1; i >= 0; --i) ports_inline[i].DetachController();
    }

    int Poll(uint64_t) override;
    void PollPort(KZCONTROLLER_DINPUT_PORT& port);
    // Returns false to stop the enumeration.
    bool OnEnumDevice(const plat::JoystickInfo& info, const plat::JoystickInfo* all, int count);
    void MarkStaleTwins(const uint32_t identity[5], const plat::JoystickInfo* all, int count);

    KZCONTROLLER_DINPUT_PORT ports_inline[kPorts];
    KZCONTROLLER_PORT* port_list[kPorts];
    uint64_t last_enumeration;
    bool remove[kPorts];
    bool seen[kPorts];
    bool cooldown;
    bool request;
    uint32_t counter_at_enumeration;
};

bool SameIdentity(const uint32_t a[5], const uint32_t b[5]) { return std::memcmp(a, b, sizeof(uint32_t) * 5) == 0; }

bool IsEnumerated(int32_t instance_id, const plat::JoystickInfo* all, int count) {
    for (int i = 0; i < count; ++i)
        if (all[i].instance_id == instance_id) return true;
    return false;
}

void KZCONTROLLER_DINPUT_PORT::OnAttach() {
    const uint32_t* id = Joystick()->identity;
    KZController_InstallMapping(this, KZController_GetKnownDeviceMapping(static_cast<uint16_t>(id[0] & 0xFFFF),
                                                                         static_cast<uint16_t>(id[0] >> 16)));
}

void KZCONTROLLER_DINPUT_PORT::OnDetach() {
    auto* h = static_cast<KZCONTROLLER_DINPUT_HUB*>(hub);
    for (int32_t i = 0; i < kPorts; ++i) {
        KZCONTROLLER_DINPUT_PORT& other = h->ports_inline[i];
        if (other.controller && !h->seen[i] && SameIdentity(other.Joystick()->identity, Joystick()->identity))
            h->remove[i] = true;
    }
    h->request = true;
}

void KZCONTROLLER_DINPUT_HUB::PollPort(KZCONTROLLER_DINPUT_PORT& port) {
    KZCONTROLLER_DINPUT* joystick = port.Joystick();
    if (!joystick) return;
    switch (plat::Joystick_Read(joystick->instance_id, &joystick->state)) {
        case plat::JoystickStatus::Ok:
            joystick->input_suspended = 0;
            joystick->Feed();
            break;
        case plat::JoystickStatus::NotFocused: joystick->Suspend(); break;
        case plat::JoystickStatus::Unplugged:
            port.DetachController();
            request = true;
            break;
        case plat::JoystickStatus::Invalid: port.DetachController(); break;
    }
}

void KZCONTROLLER_DINPUT_HUB::MarkStaleTwins(const uint32_t identity[5], const plat::JoystickInfo* all, int count) {
    // Only a port whose device is no longer listed is stale: two devices of one
    // product both stay.
    for (int32_t i = 0; i < kPorts; ++i) {
        KZCONTROLLER_DINPUT* other = ports_inline[i].Joystick();
        if (other && !seen[i] && SameIdentity(other->identity, identity) && !IsEnumerated(other->instance_id, all, count))
            remove[i] = true;
    }
}

bool KZCONTROLLER_DINPUT_HUB::OnEnumDevice(const plat::JoystickInfo& info, const plat::JoystickInfo* all, int count) {
    if (KZController_IsXInputDevice(info.vendor | (static_cast<uint32_t>(info.product) << 16))) return true;
    int32_t chosen = -1;
    for (int32_t i = 0; i < kPorts; ++i) {
        KZCONTROLLER_DINPUT_PORT& port = ports_inline[i];
        if (port.controller && port.Joystick()->instance_id == info.instance_id) {
            plat::JoystickState probe;
            plat::JoystickStatus status = plat::Joystick_Read(info.instance_id, &probe);
            if (status == plat::JoystickStatus::Ok || status == plat::JoystickStatus::NotFocused) {
                seen[i] = true;
                return true;
            }
            port.DetachController();
        }
    }
    for (int32_t i = 0; i < kPorts && chosen < 0; ++i)
        if (!ports_inline[i].controller && ports_inline[i].instance_id == info.instance_id) chosen = i;
    for (int32_t i = 0; i < kPorts && chosen < 0; ++i)
        if (!ports_inline[i].controller) chosen = i;
    if (chosen < 0) return false;
    uint32_t identity[5];
    IdentityOf(info.vendor, info.product, identity);
    MarkStaleTwins(identity, all, count);
    if (KZController_AttachDirectInputDevice(&ports_inline[chosen], info)) {
        seen[chosen] = true;
        remove[chosen] = false;
    }
    return true;
}

int KZCONTROLLER_DINPUT_HUB::Poll(uint64_t) {
    for (KZCONTROLLER_DINPUT_PORT& port : ports_inline) PollPort(port);
    uint64_t now = KZInput_GetTicks();
    if (cooldown && now - last_enumeration >= KZInput_SecondsToTicks(1.0)) cooldown = false;
    uint32_t counter = KZController_GetDeviceChangeCounter();
    if (request && !cooldown && (counter_at_enumeration == 0 || counter_at_enumeration != counter)) {
        plat::JoystickInfo all[kMaxEnumerated];
        int count = plat::Joystick_Enumerate(all, kMaxEnumerated);
        for (int i = 0; i < count; ++i)
            if (!OnEnumDevice(all[i], all, count)) break;
        request = false;
        counter_at_enumeration = counter;
        std::memset(seen, 0, sizeof seen);
        cooldown = true;
        last_enumeration = now;
    }
    for (int32_t i = 0; i < kPorts; ++i) {
        if (remove[i] && ports_inline[i].controller) ports_inline[i].DetachController();
        remove[i] = false;
    }
    return 1;
}

// ---------------------------------------------------------------- known devices

void BuildKnownMapping(int32_t entry, KZCONTROLLER_MAPPING* m) {
    KZController_InitDefaultMapping(m);
    KZController_MapElement(m, 16, KZBUTTON_LEFT);
    KZController_MapElement(m, 17, KZBUTTON_RIGHT);
    KZController_MapElement(m, 18, KZBUTTON_UP);
    KZController_MapElement(m, 19, KZBUTTON_DOWN);
    for (int32_t b = 2; b <= 5; ++b) KZController_MapDigitalAxis(m, b, b + 4, 1.0f);
    KZController_MapStickThresholds(m);
    const uint32_t up = KZBUTTON_DPAD_UP | KZBUTTON_UP, down = KZBUTTON_DPAD_DOWN | KZBUTTON_DOWN,
                   right = KZBUTTON_DPAD_RIGHT | KZBUTTON_RIGHT, left = KZBUTTON_DPAD_LEFT | KZBUTTON_LEFT;
    if (entry != 2) {
        KZController_MapElement(m, 31, up);
        KZController_MapElement(m, 32, down);
        KZController_MapElement(m, 33, right);
        KZController_MapElement(m, 34, left);
    }
    const uint32_t A = KZBUTTON_A, B = KZBUTTON_B, X = KZBUTTON_X, Y = KZBUTTON_Y, LS = KZBUTTON_LEFT_SHOULDER,
                   RS = KZBUTTON_RIGHT_SHOULDER, LT = KZBUTTON_LEFT_TRIGGER, RT = KZBUTTON_RIGHT_TRIGGER,
                   BK = KZBUTTON_BACK, ST = KZBUTTON_START, L3 = KZBUTTON_LEFT_STICK, R3 = KZBUTTON_RIGHT_STICK;
    static const uint32_t none = 0;
    const uint32_t buttons[7][16] = {
        {A, B, X, Y, LS, RS, BK, ST, L3, R3, none, none, none, none, none, none},
        {Y, B, A, X, LT, RT, LS, RS, BK, ST, L3, R3, none, none, none, none},
        {BK, L3, R3, ST, up, right, down, left, LT, RT, LS, RS, Y, B, A, X},
        {X, A, B, Y, LS, RS, LT, RT, BK, ST, L3, R3, none, none, none, none},
        {X, A, B, Y, LS, RS, LT, RT, BK, ST, L3, R3, none, none, none, none},
        {X, A, B, Y, LT, RT, LS, RS, BK, ST, none, none, none, none, none, none},
        {X, A, B, Y, LT, RT, LS, RS, BK, ST, none, none, none, none, none, none},
    };
    for (int32_t b = 0; b < 16; ++b)
        if (buttons[entry][b]) KZController_MapElement(m, KZELEMENT_DINPUT_BUTTON0 + b, buttons[entry][b]);
    constexpr int32_t X_AXIS = 16, Y_AXIS = 17, Z_AXIS = 18, RX = 19, RY = 20, RZ = 21;
    KZController_MapAnalogAxis(m, X_AXIS, 0, -1.0f, 1.0f, 1.0f, 0.0f);
    KZController_MapAnalogAxis(m, Y_AXIS, 1, -1.0f, 1.0f, -1.0f, 0.0f);
    switch (entry) {
        case 0:
            KZController_MapAnalogAxis(m, Z_AXIS, 4, 0.0f, 1.0f, 1.0f, 0.0f);
            KZController_MapAnalogAxis(m, Z_AXIS, 5, -1.0f, 0.0f, -1.0f, 0.0f);
            KZController_MapAnalogAxis(m, RX, 2, -1.0f, 1.0f, 1.0f, 0.0f);
            KZController_MapAnalogAxis(m, RY, 3, -1.0f, 1.0f, -1.0f, 0.0f);
            break;
        case 1:
            KZController_MapAnalogAxis(m, Z_AXIS, 3, -1.0f, 1.0f, -1.0f, 0.0f);
            KZController_MapAnalogAxis(m, RZ, 2, -1.0f, 1.0f, 1.0f, 0.0f);
            break;
        case 2: break;
        case 3:
            KZController_MapAnalogAxis(m, Z_AXIS, 2, -1.0f, 1.0f, 1.0f, 0.0f);
            KZController_MapAnalogAxis(m, RX, 4, -1.0f, 1.0f, 0.5f, 0.5f);
            KZController_MapAnalogAxis(m, RY, 5, -1.0f, 1.0f, 0.5f, 0.5f);
            KZController_MapAnalogAxis(m, RZ, 3, -1.0f, 1.0f, -1.0f, 0.0f);
            break;
        default:
            KZController_MapAnalogAxis(m, Z_AXIS, 2, -1.0f, 1.0f, 1.0f, 0.0f);
            KZController_MapAnalogAxis(m, RZ, 3, -1.0f, 1.0f, -1.0f, 0.0f);
            break;
    }
    if (entry == 1 || entry == 2 || entry >= 4) {
        KZController_MapDigitalAxis(m, 8, 4, 1.0f);
        KZController_MapDigitalAxis(m, 9, 5, 1.0f);
    }
    if (entry == 0 || entry == 5 || entry == 6) {
        KZController_MapThreshold(m, 4, 8, KZCONTROLLER_NO_ELEMENT);
        KZController_MapThreshold(m, 5, 9, KZCONTROLLER_NO_ELEMENT);
    }
}

alignas(KZCONTROLLER_DINPUT_HUB) unsigned char g_hub_storage[sizeof(KZCONTROLLER_DINPUT_HUB)];

}  // namespace

int KZController_AttachDirectInputDevice(KZCONTROLLER_PORT* port_in, const plat::JoystickInfo& info) {
    auto* port = static_cast<KZCONTROLLER_DINPUT_PORT*>(port_in);
    if (!port || port->controller) return 0;
    port->instance_id = info.instance_id;
    auto* joystick = new (port->storage) KZCONTROLLER_DINPUT(info);
    port->AttachController(joystick);
    return 1;
}

const KZCONTROLLER_MAPPING* KZController_GetKnownDeviceMapping(uint16_t vendor, uint16_t product) {
    for (int32_t i = 0; i < KZCONTROLLER_KNOWN_DEVICES; ++i)
        if (kKnownDevices[i].vendor == vendor && kKnownDevices[i].product == product) return &g_known_mappings[i];
    return &g_known_mappings[kDefaultEntry];
}

KZCONTROLLER_HUB* KZController_CreateDirectInputHub() {
    for (int32_t i = 0; i < KZCONTROLLER_KNOWN_DEVICES; ++i) BuildKnownMapping(i, &g_known_mappings[i]);
    g_hub = new (g_hub_storage) KZCONTROLLER_DINPUT_HUB(&g_known_mappings[kDefaultEntry]);
    return g_hub;
}

void KZController_RequestDeviceScan() {
    if (g_hub) static_cast<KZCONTROLLER_DINPUT_HUB*>(g_hub)->request = true;
}

int KZController_IsXInputDevice(uint32_t vendor_product) {
    for (int32_t i = 0; i < g_pad_cache_count; ++i)
        if (g_pad_cache[i].vendor_product == vendor_product) return g_pad_cache[i].result;
    uint8_t result = plat::Joystick_IsPadProduct(static_cast<uint16_t>(vendor_product & 0xFFFF),
                                                 static_cast<uint16_t>(vendor_product >> 16))
                         ? 1
                         : 0;
    if (g_pad_cache_count == 16) {
        std::memmove(g_pad_cache, g_pad_cache + 1, sizeof(PAD_CACHE_ENTRY) * 15);
        --g_pad_cache_count;
    }
    g_pad_cache[g_pad_cache_count++] = {result, vendor_product};
    return result;
}

void KZController_GetDirectInputIdentity(KZCONTROLLER* controller, uint32_t out[5]) {
    if (auto* joystick = KZ_Cast<KZCONTROLLER_DINPUT>(controller)) std::memcpy(out, joystick->identity, sizeof(uint32_t) * 5);
}

void KZController_ResetDirectInputModule() {
    g_hub = nullptr;
    g_pad_cache_count = 0;
}
