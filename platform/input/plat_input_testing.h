// SDL virtual joysticks for tests of the input layers (no display needed).
#pragma once

#include <SDL2/SDL.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace plat_testing {

// The input tests run SDL on its dummy video driver; the video driver the
// environment named before is put back afterwards, so that later window
// tests in the same process get the driver they ask for.
class DummyVideoDriver {
public:
    DummyVideoDriver() {
        if (const char* value = std::getenv(kName)) previous_ = value;
        setenv(kName, "dummy", 1);
    }
    ~DummyVideoDriver() {
        if (previous_) setenv(kName, previous_->c_str(), 1);
        else unsetenv(kName);
    }
    DummyVideoDriver(const DummyVideoDriver&) = delete;
    DummyVideoDriver& operator=(const DummyVideoDriver&) = delete;

private:
    static constexpr const char* kName = "SDL_VIDEODRIVER";
    std::optional<std::string> previous_;
};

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
