// SDL virtual joysticks for tests of the input layers (no display needed).
#pragma once

#include <SDL2/SDL.h>

namespace plat_testing {

// Rumble requests a virtual device received.
struct RumbleLog {
    Uint16 left = 0, right = 0;
    int calls = 0;
};

inline int RecordRumble(void* userdata, Uint16 left, Uint16 right) {
    auto* log = static_cast<RumbleLog*>(userdata);
    log->left = left;
    log->right = right;
    ++log->calls;
    return 0;
}

// Attaches a virtual device; returns its SDL device index (negative on failure).
inline int AttachVirtualDevice(SDL_JoystickType type, Uint16 vendor, Uint16 product, int axes, int buttons, int hats,
                               RumbleLog* rumble) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = static_cast<Uint16>(type);
    desc.naxes = static_cast<Uint16>(axes);
    desc.nbuttons = static_cast<Uint16>(buttons);
    desc.nhats = static_cast<Uint16>(hats);
    desc.vendor_id = vendor;
    desc.product_id = product;
    desc.name = "virtual device";
    desc.userdata = rumble;
    if (rumble) desc.Rumble = RecordRumble;
    return SDL_JoystickAttachVirtualEx(&desc);
}

}  // namespace plat_testing
