// Pads and joysticks over SDL's joystick and game-controller subsystems. Only
// the thread that calls Input_UpdateDevices touches them.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/input/plat_input.h"

namespace plat {
namespace {

struct PadSlot {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID instance = -1;
    PadCapabilities capabilities = {};
    PadState last = {};
    uint16_t left = 0, right = 0;
    uint32_t rumble_sent_ms = 0;
};

constexpr int kMaxJoysticks = 16;
struct JoystickSlot {
    SDL_Joystick* joystick = nullptr;
    JoystickInfo info = {};
};

// Pad products seen so far (vendor | product << 16), oldest dropped first.
constexpr int kPadProducts = 16;

struct Devices {
    bool started = false;
    PadSlot pads[kPadPorts];
    JoystickSlot joysticks[kMaxJoysticks];
    int joystick_count = 0;
    uint32_t pad_products[kPadProducts] = {};
    int pad_product_count = 0;
};

Devices& State() {
    static Devices devices;
    return devices;
}

// SDL rumble runs for a bounded time; a held speed is sent again before it ends.
constexpr uint32_t kRumbleMs = 0xFFFF;
constexpr uint32_t kRumbleRefreshMs = 30000;

bool IsPadType(SDL_GameControllerType type) {
    return type == SDL_CONTROLLER_TYPE_XBOX360 || type == SDL_CONTROLLER_TYPE_XBOXONE ||
           type == SDL_CONTROLLER_TYPE_VIRTUAL;
}

// SDL's joystick types 1-6 equal the pad interface's sub-types; its drum kit
// is 8 there; everything else has no sub-type.
uint8_t SubTypeOf(SDL_JoystickType type) {
    switch (type) {
        case SDL_JOYSTICK_TYPE_GAMECONTROLLER: return 1;
        case SDL_JOYSTICK_TYPE_WHEEL: return 2;
        case SDL_JOYSTICK_TYPE_ARCADE_STICK: return 3;
        case SDL_JOYSTICK_TYPE_FLIGHT_STICK: return 4;
        case SDL_JOYSTICK_TYPE_DANCE_PAD: return 5;
        case SDL_JOYSTICK_TYPE_GUITAR: return 6;
        case SDL_JOYSTICK_TYPE_DRUM_KIT: return 8;
        default: return 0;
    }
}

struct ButtonBit {
    SDL_GameControllerButton button;
    uint16_t bit;
};
constexpr ButtonBit kPadButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, 0x1},         {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0x2},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0x4},       {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0x8},
    {SDL_CONTROLLER_BUTTON_START, 0x10},          {SDL_CONTROLLER_BUTTON_BACK, 0x20},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, 0x40},      {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 0x80},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0x100},  {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0x200},
    {SDL_CONTROLLER_BUTTON_A, 0x1000},            {SDL_CONTROLLER_BUTTON_B, 0x2000},
    {SDL_CONTROLLER_BUTTON_X, 0x4000},            {SDL_CONTROLLER_BUTTON_Y, 0x8000},
};

void RememberPadProduct(uint16_t vendor, uint16_t product) {
    Devices& d = State();
    uint32_t word = vendor | (static_cast<uint32_t>(product) << 16);
    for (int i = 0; i < d.pad_product_count; ++i)
        if (d.pad_products[i] == word) return;
    if (d.pad_product_count == kPadProducts) {
        std::memmove(d.pad_products, d.pad_products + 1, sizeof(uint32_t) * (kPadProducts - 1));
        --d.pad_product_count;
    }
    d.pad_products[d.pad_product_count++] = word;
}

PadCapabilities CapabilitiesOf(SDL_GameController* controller) {
    PadCapabilities caps = {};
    caps.sub_type = SubTypeOf(SDL_JoystickGetType(SDL_GameControllerGetJoystick(controller)));
    for (const ButtonBit& b : kPadButtons)
        if (SDL_GameControllerHasButton(controller, b.button)) caps.buttons |= b.bit;
    auto has = [controller](SDL_GameControllerAxis axis) { return SDL_GameControllerHasAxis(controller, axis); };
    caps.left_trigger = has(SDL_CONTROLLER_AXIS_TRIGGERLEFT) ? 255 : 0;
    caps.right_trigger = has(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) ? 255 : 0;
    caps.thumb_lx = has(SDL_CONTROLLER_AXIS_LEFTX) ? 32767 : 0;
    caps.thumb_ly = has(SDL_CONTROLLER_AXIS_LEFTY) ? 32767 : 0;
    caps.thumb_rx = has(SDL_CONTROLLER_AXIS_RIGHTX) ? 32767 : 0;
    caps.thumb_ry = has(SDL_CONTROLLER_AXIS_RIGHTY) ? 32767 : 0;
    return caps;
}

bool IsOpen(SDL_JoystickID instance) {
    Devices& d = State();
    for (const PadSlot& pad : d.pads)
        if (pad.controller && pad.instance == instance) return true;
    for (int i = 0; i < d.joystick_count; ++i)
        if (SDL_JoystickInstanceID(d.joysticks[i].joystick) == instance) return true;
    return false;
}

void OpenPad(int device_index) {
    Devices& d = State();
    for (PadSlot& pad : d.pads) {
        if (pad.controller) continue;
        pad.controller = SDL_GameControllerOpen(device_index);
        if (!pad.controller) return;
        pad = PadSlot{pad.controller, SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad.controller)),
                      CapabilitiesOf(pad.controller), {}, 0, 0, 0};
        RememberPadProduct(SDL_GameControllerGetVendor(pad.controller), SDL_GameControllerGetProduct(pad.controller));
        return;
    }
}

void OpenJoystick(int device_index) {
    Devices& d = State();
    if (d.joystick_count == kMaxJoysticks) return;
    SDL_Joystick* joystick = SDL_JoystickOpen(device_index);
    if (!joystick) return;
    JoystickSlot& slot = d.joysticks[d.joystick_count++];
    slot.joystick = joystick;
    slot.info = {};
    slot.info.instance_id = SDL_JoystickInstanceID(joystick);
    slot.info.vendor = SDL_JoystickGetVendor(joystick);
    slot.info.product = SDL_JoystickGetProduct(joystick);
    SDL_JoystickGUID guid = SDL_JoystickGetGUID(joystick);
    std::memcpy(slot.info.guid, guid.data, sizeof slot.info.guid);
    const char* name = SDL_JoystickName(joystick);
    std::snprintf(slot.info.name, sizeof slot.info.name, "%s", name ? name : "");
}

// Closes devices that have gone; true when any went.
bool CloseRemoved() {
    Devices& d = State();
    bool changed = false;
    for (PadSlot& pad : d.pads) {
        if (pad.controller && !SDL_GameControllerGetAttached(pad.controller)) {
            SDL_GameControllerClose(pad.controller);
            pad = PadSlot{};
            changed = true;
        }
    }
    for (int i = 0; i < d.joystick_count;) {
        if (SDL_JoystickGetAttached(d.joysticks[i].joystick)) {
            ++i;
            continue;
        }
        SDL_JoystickClose(d.joysticks[i].joystick);
        std::move(d.joysticks + i + 1, d.joysticks + d.joystick_count, d.joysticks + i);
        --d.joystick_count;
        changed = true;
    }
    return changed;
}

PadSlot* PadAt(int port) {
    Devices& d = State();
    if (port < 0 || port >= kPadPorts || !d.pads[port].controller) return nullptr;
    return &d.pads[port];
}

const JoystickSlot* JoystickOf(int32_t instance_id) {
    Devices& d = State();
    for (int i = 0; i < d.joystick_count; ++i)
        if (d.joysticks[i].info.instance_id == instance_id) return &d.joysticks[i];
    return nullptr;
}

int16_t ThumbUp(int16_t sdl_value) {
    // SDL counts down as positive; pads count up as positive and stop at 32767.
    return static_cast<int16_t>(std::min(32767, -static_cast<int32_t>(sdl_value)));
}
int16_t ThumbRight(int16_t sdl_value) { return static_cast<int16_t>(std::max<int32_t>(-32767, sdl_value)); }
uint8_t Trigger(int16_t sdl_value) {
    return static_cast<uint8_t>((std::max<int32_t>(0, sdl_value) * 255 + 16383) / 32767);
}

}  // namespace

bool Input_InitDevices() {
    Devices& d = State();
    if (d.started) return true;
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    // The engine decides itself what a pad reads while the window is in the
    // background; SDL must keep reporting the true state.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
    d.started = true;
    return true;
}

void Input_ShutdownDevices() {
    Devices& d = State();
    if (!d.started) return;
    for (PadSlot& pad : d.pads)
        if (pad.controller) SDL_GameControllerClose(pad.controller);
    for (int i = 0; i < d.joystick_count; ++i) SDL_JoystickClose(d.joysticks[i].joystick);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    d = Devices{};
}

void Input_UpdateDevices() {
    Devices& d = State();
    if (!d.started) return;
    SDL_LockJoysticks();
    SDL_GameControllerUpdate();
    bool changed = CloseRemoved();
    int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (IsOpen(SDL_JoystickGetDeviceInstanceID(i))) continue;
        if (SDL_IsGameController(i) && IsPadType(SDL_GameControllerTypeForIndex(i))) OpenPad(i);
        else OpenJoystick(i);
        changed = true;
    }
    uint32_t now = SDL_GetTicks();
    for (PadSlot& pad : d.pads) {
        if (pad.controller && (pad.left || pad.right) && now - pad.rumble_sent_ms >= kRumbleRefreshMs) {
            SDL_GameControllerRumble(pad.controller, pad.left, pad.right, kRumbleMs);
            pad.rumble_sent_ms = now;
        }
    }
    SDL_UnlockJoysticks();
    if (changed) {
        InputEvent event;
        event.kind = InputEventKind::DeviceChanged;
        Input_Submit(event);
    }
}

int Pad_GetCapabilities(int port, PadCapabilities* out) {
    PadSlot* pad = PadAt(port);
    if (!pad) return kPadNotConnected;
    if (out) *out = pad->capabilities;
    return 0;
}

int Pad_GetState(int port, PadState* out) {
    PadSlot* pad = PadAt(port);
    if (!pad) return kPadNotConnected;
    PadState state = {};
    for (const ButtonBit& b : kPadButtons)
        if (SDL_GameControllerGetButton(pad->controller, b.button)) state.buttons |= b.bit;
    state.left_trigger = Trigger(SDL_GameControllerGetAxis(pad->controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    state.right_trigger = Trigger(SDL_GameControllerGetAxis(pad->controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    state.thumb_lx = ThumbRight(SDL_GameControllerGetAxis(pad->controller, SDL_CONTROLLER_AXIS_LEFTX));
    state.thumb_ly = ThumbUp(SDL_GameControllerGetAxis(pad->controller, SDL_CONTROLLER_AXIS_LEFTY));
    state.thumb_rx = ThumbRight(SDL_GameControllerGetAxis(pad->controller, SDL_CONTROLLER_AXIS_RIGHTX));
    state.thumb_ry = ThumbUp(SDL_GameControllerGetAxis(pad->controller, SDL_CONTROLLER_AXIS_RIGHTY));
    PadState& last = pad->last;
    bool same = state.buttons == last.buttons && state.left_trigger == last.left_trigger &&
                state.right_trigger == last.right_trigger && state.thumb_lx == last.thumb_lx &&
                state.thumb_ly == last.thumb_ly && state.thumb_rx == last.thumb_rx && state.thumb_ry == last.thumb_ry;
    state.packet = same ? last.packet : last.packet + 1;
    last = state;
    if (out) *out = state;
    return 0;
}

int Pad_SetState(int port, uint16_t left, uint16_t right) {
    PadSlot* pad = PadAt(port);
    if (!pad) return kPadNotConnected;
    pad->left = left;
    pad->right = right;
    pad->rumble_sent_ms = SDL_GetTicks();
    // A pad without motors still counts as having taken the speeds.
    SDL_GameControllerRumble(pad->controller, left, right, (left || right) ? kRumbleMs : 0);
    return 0;
}

int Joystick_Enumerate(JoystickInfo* out, int max) {
    Devices& d = State();
    int n = std::min(max, d.joystick_count);
    for (int i = 0; i < n; ++i) out[i] = d.joysticks[i].info;
    return n;
}

bool Joystick_IsPadProduct(uint16_t vendor, uint16_t product) {
    Devices& d = State();
    uint32_t word = vendor | (static_cast<uint32_t>(product) << 16);
    return std::find(d.pad_products, d.pad_products + d.pad_product_count, word) != d.pad_products + d.pad_product_count;
}

bool Joystick_GetCapabilities(int32_t instance_id, JoystickCapabilities* out) {
    const JoystickSlot* slot = JoystickOf(instance_id);
    if (!slot || !out) return false;
    out->buttons = std::clamp(SDL_JoystickNumButtons(slot->joystick), 0, 32);
    out->hats = std::clamp(SDL_JoystickNumHats(slot->joystick), 0, 2);
    out->axes = std::clamp(SDL_JoystickNumAxes(slot->joystick), 0, 32);
    return true;
}

uint32_t Joystick_HatToDegrees(uint8_t sdl_hat) {
    switch (sdl_hat) {
        case SDL_HAT_UP: return 0;
        case SDL_HAT_RIGHTUP: return 4500;
        case SDL_HAT_RIGHT: return 9000;
        case SDL_HAT_RIGHTDOWN: return 13500;
        case SDL_HAT_DOWN: return 18000;
        case SDL_HAT_LEFTDOWN: return 22500;
        case SDL_HAT_LEFT: return 27000;
        case SDL_HAT_LEFTUP: return 31500;
        default: return 0xFFFFFFFFu;
    }
}

JoystickStatus Joystick_Read(int32_t instance_id, JoystickState* out) {
    const JoystickSlot* slot = JoystickOf(instance_id);
    if (!slot) return JoystickStatus::Unplugged;
    if (!out) return JoystickStatus::Invalid;
    if (!SDL_JoystickGetAttached(slot->joystick)) return JoystickStatus::Unplugged;
    if (!Input_HasFocus()) return JoystickStatus::NotFocused;
    SDL_Joystick* joystick = slot->joystick;
    JoystickState state = {};
    int axes = std::clamp(SDL_JoystickNumAxes(joystick), 0, 32);
    for (int i = 0; i < 32; ++i)
        state.axes[i] = i < axes ? static_cast<int32_t>(SDL_JoystickGetAxis(joystick, i)) + 32768 : 32768;
    int hats = std::clamp(SDL_JoystickNumHats(joystick), 0, 2);
    for (int i = 0; i < 2; ++i) state.hats[i] = i < hats ? Joystick_HatToDegrees(SDL_JoystickGetHat(joystick, i)) : 0xFFFFFFFFu;
    int buttons = std::clamp(SDL_JoystickNumButtons(joystick), 0, 32);
    for (int i = 0; i < buttons; ++i) state.buttons[i] = SDL_JoystickGetButton(joystick, i) ? 0x80 : 0;
    *out = state;
    return JoystickStatus::Ok;
}

}  // namespace plat
