#include "kzlibrary/input/kzcontroller.h"

#include <atomic>
#include <cmath>
#include <cstring>

#include "kzlibrary/core/kzlibrary_lists.h"
#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/input/kzcontroller_devices.h"
#include "kzlibrary/thread/kzticks.h"
#include "platform/input/plat_input.h"

namespace {

constexpr kzwchar kUnknownDevice[] = u"Unknown Device";

struct MODULE_STATE {
    int32_t start_count = 0;
    uint64_t last_pass_ticks = 0;
    KZCONTROLLER_HUB* dinput_hub = nullptr;
    KZCONTROLLER_HUB* xinput_hub = nullptr;
    KZCONTROLLER_HUB* keyboard_mouse_hub = nullptr;
    int32_t index_to_code[KZCONTROLLER_MAX] = {};
    int32_t code_to_index[KZCONTROLLER_MAX] = {};
    bool map_built = false;
    uint32_t platform_changes_seen = 0;
};

MODULE_STATE g_module;
// Written by the window thread, read by the main thread.
std::atomic<uint32_t> g_device_change_counter{1};

uint64_t (*g_tick_source)() = nullptr;
uint32_t (*g_frame_source)() = nullptr;

// The listener list's sentinel.
KZCONTROLLER_LISTENER g_listeners = {nullptr, nullptr, &g_listeners, &g_listeners};

class KZCONTROLLER_UPDATEMODULE : public KZLIBRARY::UPDATE_FUNCTION {
    KZ_CLASS("KZCONTROLLER_UPDATEMODULE", KZLIBRARY::UPDATE_FUNCTION)
    void Update() override { KZController_Update(); }
};
KZCONTROLLER_UPDATEMODULE g_update_module;

KZCONTROLLER_HUB* HubOfCode(int32_t code) {
    if (code == 0) return g_module.keyboard_mouse_hub;
    if (code >= 1 && code <= 3) return g_module.dinput_hub;
    if (code >= 4 && code <= 7) return g_module.xinput_hub;
    return nullptr;
}

KZCONTROLLER_PORT* PortOfCode(int32_t code) {
    KZCONTROLLER_HUB* hub = HubOfCode(code);
    if (!hub) return nullptr;
    int32_t number = code - hub->code_base;
    return number < hub->port_count ? hub->ports[number] : nullptr;
}

void AddCode(int32_t code, int32_t* k) {
    if (!PortOfCode(code)) return;
    g_module.index_to_code[*k] = code;
    g_module.code_to_index[code] = *k;
    ++*k;
}

// Devices present when the map is first needed take the lowest indices, pads
// first; the indices of empty ports stay reserved for them.
void BuildIndexMap() {
    if (g_module.map_built) return;
    for (int32_t i = 0; i < KZCONTROLLER_MAX; ++i) g_module.index_to_code[i] = g_module.code_to_index[i] = -1;
    int32_t k = 0;
    auto has_controller = [](int32_t code) {
        KZCONTROLLER_PORT* port = PortOfCode(code);
        return port && port->controller;
    };
    for (int32_t code = 4; code <= 7; ++code)
        if (has_controller(code)) AddCode(code, &k);
    for (int32_t code = 1; code <= 3; ++code)
        if (has_controller(code)) AddCode(code, &k);
    AddCode(0, &k);
    for (int32_t code = 1; code <= 3; ++code)
        if (!has_controller(code)) AddCode(code, &k);
    for (int32_t code = 4; code <= 7; ++code)
        if (!has_controller(code)) AddCode(code, &k);
    g_module.map_built = true;
}

KZCONTROLLER* ControllerOf(int32_t index) {
    KZCONTROLLER_PORT* port = KZController_GetPort(index);
    return port ? port->controller : nullptr;
}

void DestroyHub(KZCONTROLLER_HUB*& hub) {
    if (hub) hub->~KZCONTROLLER_HUB();
    hub = nullptr;
}

}  // namespace

// ---------------------------------------------------------------- time

uint64_t KZInput_GetTicks() { return g_tick_source ? g_tick_source() : KZSystem_GetTicks(); }

void KZInput_SetTickSource(uint64_t (*source)()) { g_tick_source = source; }

void KZController_SetFrameSource(uint32_t (*source)()) { g_frame_source = source; }

uint64_t KZInput_SecondsToTicks(double seconds) {
    return static_cast<uint64_t>(std::llround(seconds * static_cast<double>(KZSystem_GetTicksPerSecond())));
}

// ---------------------------------------------------------------- controller

KZCONTROLLER::KZCONTROLLER()
    : repeat_timers{},
      port(nullptr),
      pressed(0),
      released(0),
      held(0),
      previous(0),
      repeat(0),
      repeat_suppressed(0),
      vibration{},
      motor_count(0),
      trigger_motor_count(0),
      motors_dirty(1),
      trigger_motors_dirty(1),
      input_suspended(0),
      analog{},
      digital_capabilities{},
      analog_capabilities{} {}

int KZCONTROLLER::Attach(KZCONTROLLER_PORT* new_port) {
    port = new_port;
    pressed = released = held = previous = repeat = repeat_suppressed = 0;
    std::memset(analog, 0, sizeof(float) * KZCONTROLLER_LOGICAL_AXES);
    for (uint64_t& timer : repeat_timers) timer = new_port->mapping.initial_delay;
    return 1;
}

int KZCONTROLLER::Detach(KZCONTROLLER_PORT*) {
    port = nullptr;
    return 1;
}

void KZCONTROLLER::Reset() {
    held = 0;
    std::memset(analog, 0, sizeof analog);
}

int KZCONTROLLER::Poll() { return 1; }

int KZCONTROLLER::Latch(uint64_t elapsed) {
    uint32_t prev = previous, cur = held;
    previous = cur;
    pressed = cur & ~prev;
    released = prev & ~cur;
    repeat = pressed;
    repeat_suppressed &= ~pressed;
    const KZCONTROLLER_MAPPING* mapping = port ? &port->mapping : nullptr;
    for (int32_t b = 0; b < KZCONTROLLER_LOGICAL_BUTTONS; ++b) {
        uint64_t& timer = repeat_timers[b];
        if ((cur >> b) & 1u) {
            if (timer > elapsed) {
                timer -= elapsed;
            } else {
                repeat |= 1u << b;
                timer = mapping ? mapping->repeat_interval : 0;
            }
        } else {
            timer = mapping ? mapping->initial_delay : 0;
        }
    }
    repeat &= ~repeat_suppressed;
    return 1;
}

int KZCONTROLLER::IsRawElementDown(int32_t) { return 0; }

// ---------------------------------------------------------------- port

KZCONTROLLER_PORT::KZCONTROLLER_PORT(KZCONTROLLER_HUB* owner)
    : hub(owner), controller(nullptr), mapping{}, controller_index(-1), tag(0), port_number(0) {}

KZCONTROLLER_PORT::~KZCONTROLLER_PORT() = default;

void KZCONTROLLER_PORT::SetNumber(int32_t number) { port_number = number; }

int KZCONTROLLER_PORT::Poll() { return controller ? controller->Poll() : 1; }

int KZCONTROLLER_PORT::Update(uint64_t elapsed) { return controller ? controller->Latch(elapsed) : 1; }

void KZCONTROLLER_PORT::AttachController(KZCONTROLLER* new_controller) {
    if (new_controller == controller) return;
    if (controller) {
        KZController_NotifyListeners(KZCONTROLLER_EVENT_DETACHING, GetIndex());
        OnDetach();
        controller->Detach(this);
    }
    controller = new_controller;
    if (controller) {
        controller->Attach(this);
        OnAttach();
        KZController_NotifyListeners(KZCONTROLLER_EVENT_ATTACHED, GetIndex());
    }
}

void KZCONTROLLER_PORT::DetachController() {
    if (!controller) return;
    KZController_NotifyListeners(KZCONTROLLER_EVENT_DETACHING, GetIndex());
    OnDetach();
    controller->Detach(this);
    KZCONTROLLER* old = controller;
    controller = nullptr;
    // Built in place in the port's storage: destroyed without freeing.
    old->~KZCONTROLLER();
}

int32_t KZCONTROLLER_PORT::GetIndex() const {
    int32_t code = port_number + (hub ? hub->code_base : 0);
    if (g_module.map_built && code >= 0 && code < KZCONTROLLER_MAX) return g_module.code_to_index[code];
    return code;
}

// ---------------------------------------------------------------- hub

KZCONTROLLER_HUB::KZCONTROLLER_HUB(KZCONTROLLER_PORT** port_array, int32_t count, int32_t base)
    : ports(port_array), port_count(count), last_poll_frame(0), code_base(base) {}

void KZCONTROLLER_HUB::SetUpPorts(const KZCONTROLLER_MAPPING* default_mapping) {
    for (int32_t i = 0; i < port_count; ++i) {
        ports[i]->SetNumber(i);
        KZController_InstallMapping(ports[i], default_mapping);
    }
}

int KZCONTROLLER_HUB::Update(uint64_t elapsed) {
    uint32_t frame = g_frame_source ? g_frame_source() : 0;
    if (frame - last_poll_frame >= GetPollInterval() || frame == 0) {
        last_poll_frame = frame;
        Poll(elapsed);
    }
    int result = 1;
    for (int32_t i = 0; i < port_count; ++i)
        if (!ports[i]->Update(elapsed)) result = 0;
    return result;
}

// ---------------------------------------------------------------- module

void KZController_InitModule() {
    if (g_module.start_count++ > 0) return;
    g_module.last_pass_ticks = KZInput_GetTicks() - KZSystem_GetTicksPerSecond();
    g_device_change_counter.store(1, std::memory_order_relaxed);
    plat::Input_InitDevices();
    g_module.platform_changes_seen = plat::Input_DeviceChangeCount();
    g_module.dinput_hub = KZController_CreateDirectInputHub();
    g_module.xinput_hub = KZController_CreateXInputHub();
    g_module.keyboard_mouse_hub = KZController_CreateKeyboardMouseHub();
    KZLibrary_RegisterUpdateFunction(KZLibrary_GetRecord(), &g_update_module, 0);
}

int KZController_IsStarted() { return g_module.start_count > 0; }

void KZController_ShutdownModule() {
    if (g_module.start_count == 0) return;
    KZLibrary_RemoveUpdateFunction(KZLibrary_GetRecord(), &g_update_module);
    DestroyHub(g_module.keyboard_mouse_hub);
    DestroyHub(g_module.xinput_hub);
    DestroyHub(g_module.dinput_hub);
    KZController_ResetDeviceModules();
    plat::Input_ShutdownDevices();
    g_module = MODULE_STATE{};
    g_listeners.next = g_listeners.previous = &g_listeners;
}

void KZController_Update() {
    if (g_module.start_count == 0) return;
    uint64_t now = KZInput_GetTicks();
    uint64_t elapsed = now - g_module.last_pass_ticks;
    plat::Input_UpdateDevices();
    uint32_t platform_changes = plat::Input_DeviceChangeCount();
    if (platform_changes != g_module.platform_changes_seen) {
        g_module.platform_changes_seen = platform_changes;
        KZController_NoteDeviceChange();
    }
    if (g_module.dinput_hub) g_module.dinput_hub->Update(elapsed);
    if (g_module.xinput_hub) g_module.xinput_hub->Update(elapsed);
    if (g_module.keyboard_mouse_hub) g_module.keyboard_mouse_hub->Update(elapsed);
    for (int32_t i = 0; i < KZCONTROLLER_MAX; ++i) {
        BuildIndexMap();
        KZCONTROLLER_PORT* port = PortOfCode(g_module.index_to_code[i]);
        if (port) port->controller_index = i;
    }
    g_module.last_pass_ticks = now;
}

uint32_t KZController_GetDeviceChangeCounter() { return g_device_change_counter.load(std::memory_order_relaxed); }

void KZController_NoteDeviceChange() {
    uint32_t c = g_device_change_counter.load(std::memory_order_relaxed);
    while (!g_device_change_counter.compare_exchange_weak(c, (c + 1) | 1u, std::memory_order_relaxed)) {
    }
}

int KZController_OnWindowEvent(int32_t event, const KZCONTROLLER_WINDOW_EVENT_ARGS* args) {
    if (event == 0) {
        if (!args) return 1;
        switch (args->event_code) {
            // Configuration queries and cancellations, query-remove and its
            // failure, type-specific, custom and user-defined events.
            case 0x17: case 0x19: case 0x8001: case 0x8002: case 0x8005: case 0x8006: case 0xFFFF: break;
            default: KZController_NoteDeviceChange(); break;
        }
        return 0;
    }
    if (event == 3) KZController_StopAllVibration();
    return 0;
}

// ---------------------------------------------------------------- readers

KZCONTROLLER_PORT* KZController_GetPort(int32_t index) {
    if (index < 0 || index >= KZCONTROLLER_MAX || g_module.start_count == 0) return nullptr;
    BuildIndexMap();
    return PortOfCode(g_module.index_to_code[index]);
}

int KZController_IsPresent(int32_t index) { return ControllerOf(index) ? 1 : 0; }

uint32_t KZController_GetButtons(int32_t index) {
    KZCONTROLLER* c = ControllerOf(index);
    return c ? c->held : 0;
}

uint32_t KZController_GetPressed(int32_t index) {
    KZCONTROLLER* c = ControllerOf(index);
    return c ? c->pressed : 0;
}

uint32_t KZController_GetReleased(int32_t index) {
    KZCONTROLLER* c = ControllerOf(index);
    return c ? c->released : 0;
}

uint32_t KZController_GetRepeated(int32_t index) {
    KZCONTROLLER* c = ControllerOf(index);
    return c ? c->repeat : 0;
}

void KZController_ClearPressed(int32_t index, uint32_t mask) {
    if (KZCONTROLLER* c = ControllerOf(index)) c->pressed &= ~mask;
}

void KZController_ClearReleased(int32_t index, uint32_t mask) {
    if (KZCONTROLLER* c = ControllerOf(index)) c->released &= ~mask;
}

void KZController_ConsumeRepeat(int32_t index, uint32_t mask) {
    if (KZCONTROLLER* c = ControllerOf(index)) {
        c->repeat &= ~mask;
        c->repeat_suppressed |= mask;
    }
}

float KZController_GetAnalogValue(int32_t index, int32_t slot) {
    KZCONTROLLER* c = ControllerOf(index);
    if (!c || slot < 0 || slot >= KZCONTROLLER_ANALOG_SLOTS) return 0.0f;
    return c->analog[slot];
}

namespace {
int HasBit(const uint32_t set[3], int32_t element) {
    if (element < 0 || element >= 96) return 0;
    return (set[element / 32] >> (element % 32)) & 1u;
}
}  // namespace

int KZController_HasDigitalElement(int32_t index, int32_t element) {
    KZCONTROLLER* c = ControllerOf(index);
    return c ? HasBit(c->digital_capabilities, element) : 0;
}

int KZController_HasAnalogElement(int32_t index, int32_t element) {
    KZCONTROLLER* c = ControllerOf(index);
    return c ? HasBit(c->analog_capabilities, element) : 0;
}

int KZController_IsRawElementDown(int32_t index, int32_t element) {
    KZCONTROLLER* c = ControllerOf(index);
    return c ? c->IsRawElementDown(element) : 0;
}

int32_t KZController_GetKind(int32_t index) {
    KZCONTROLLER* c = ControllerOf(index);
    return c ? c->GetKind() : KZCONTROLLER_KIND_NONE;
}

const kzwchar* KZController_GetName(int32_t index) {
    KZCONTROLLER* c = ControllerOf(index);
    return c ? c->GetName() : kUnknownDevice;
}

int32_t KZController_GetPortKind(int32_t index) {
    KZCONTROLLER_PORT* port = KZController_GetPort(index);
    return port ? port->GetKind() : 0;
}

int KZController_GetDeviceInfo(int32_t index, uint32_t out[5]) {
    KZCONTROLLER* c = ControllerOf(index);
    if (!c) return 0;
    std::memset(out, 0, sizeof(uint32_t) * 5);
    out[4] = static_cast<uint32_t>(c->GetKind());
    KZController_GetDirectInputIdentity(c, out);
    return 1;
}

KZCONTROLLER_MAPPING* KZController_GetMapping(int32_t index) {
    KZCONTROLLER_PORT* port = KZController_GetPort(index);
    return port ? &port->mapping : nullptr;
}

int KZController_CopyMapping(int32_t index, KZCONTROLLER_MAPPING* out) {
    KZCONTROLLER_PORT* port = KZController_GetPort(index);
    if (!port || !out) return 0;
    std::memcpy(out, &port->mapping, sizeof *out);
    return 1;
}

int KZController_SetMapping(int32_t index, const KZCONTROLLER_MAPPING* mapping) {
    KZCONTROLLER_PORT* port = KZController_GetPort(index);
    if (!port || !KZController_IsMappingValid(mapping)) return 0;
    KZController_InstallMapping(port, mapping);
    return 1;
}

void KZController_SetPressThreshold(int32_t index, int32_t slot, float value) {
    KZCONTROLLER_PORT* port = KZController_GetPort(index);
    if (port && slot >= 0 && slot < KZCONTROLLER_ANALOG_SLOTS) port->mapping.thresholds[slot].press = value;
}

void KZController_ResetPressThreshold(int32_t index, int32_t slot) {
    KZCONTROLLER_PORT* port = KZController_GetPort(index);
    if (port && slot >= 0 && slot < KZCONTROLLER_ANALOG_SLOTS)
        port->mapping.thresholds[slot].press = port->mapping.thresholds[slot].hold;
}

namespace {
// Stores the levels the controller's motors can take, each only when it
// changes, then marks the pair dirty.
void SetMotorPair(float* levels, int32_t count, int32_t* dirty, float level0, float level1) {
    if (count >= 1 && levels[0] != level0) {
        levels[0] = level0;
        *dirty = 1;
    }
    if (count >= 2 && levels[1] != level1) {
        levels[1] = level1;
        *dirty = 1;
    }
}
}  // namespace

void KZController_SetVibration(int32_t index, float motor0, float motor1) {
    if (KZCONTROLLER* c = ControllerOf(index))
        SetMotorPair(&c->vibration[0], c->motor_count, &c->motors_dirty, motor0, motor1);
}

void KZController_SetTriggerVibration(int32_t index, float motor0, float motor1) {
    if (KZCONTROLLER* c = ControllerOf(index))
        SetMotorPair(&c->vibration[2], c->trigger_motor_count, &c->trigger_motors_dirty, motor0, motor1);
}

KZRESULT KZController_SetPortTag(int32_t index, uintptr_t tag) {
    if (g_module.start_count == 0) return KZRESULT_CONTROLLER_NOT_STARTED;
    BuildIndexMap();
    for (int32_t code = 0; code < KZCONTROLLER_MAX; ++code) {
        KZCONTROLLER_PORT* port = PortOfCode(code);
        if (port && port->GetIndex() == index) {
            port->tag = tag;
            return KZRESULT_SUCCESS;
        }
    }
    return KZRESULT_CONTROLLER_NO_PORT;
}

uintptr_t KZController_GetPortTag(int32_t index) {
    KZCONTROLLER_PORT* port = KZController_GetPort(index);
    return port ? port->tag : 0;
}

void KZController_AddListener(KZCONTROLLER_LISTENER* node) {
    if (!node) return;
    node->previous = g_listeners.previous;
    node->next = &g_listeners;
    g_listeners.previous->next = node;
    g_listeners.previous = node;
}

void KZController_RemoveListener(KZCONTROLLER_LISTENER* node) {
    if (!node || !node->next) return;
    node->previous->next = node->next;
    node->next->previous = node->previous;
    node->previous = node->next = nullptr;
}

void KZController_NotifyListeners(int32_t event, int32_t index) {
    for (KZCONTROLLER_LISTENER* node = g_listeners.next; node != &g_listeners;) {
        KZCONTROLLER_LISTENER* next = node->next;  // the listener may remove itself
        if (node->callback) node->callback(event, index, node->data);
        node = next;
    }
}
