#include "common/input/pcinputdevices.h"

#include <cstring>

namespace {
PCINPUT_DEVICE g_devices[PCINPUT_DEVICE_COUNT];
CONTROLLER_PROFILE_TABLE g_profiles;
}  // namespace

void PCInputDevices_Init() {
    for (PCINPUT_DEVICE& device : g_devices) {
        device = PCINPUT_DEVICE{};
        device.repeatDelay = PCINPUT_REPEAT_DELAY;
        device.repeatInterval = PCINPUT_REPEAT_INTERVAL;
        device.profile = -1;
    }
    ControllerProfiles_Clear();
}

PCINPUT_DEVICE* PCInputDevices_Get(int32_t index) {
    return index >= 0 && index < PCINPUT_DEVICE_COUNT ? &g_devices[index] : nullptr;
}

CONTROLLER_PROFILE_TABLE* ControllerProfiles_Get() { return &g_profiles; }

void ControllerProfiles_Clear() { std::memset(&g_profiles, 0, sizeof g_profiles); }
