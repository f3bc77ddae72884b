// The overlay manager: the full-screen and corner overlays (wipes, banners)
// shown above the menus, each with a state that the presentation waits on.
#pragma once

// The data platform's telemetry update, registered by the main loop's first
// pass. No telemetry is sent on this platform: a stand-in that is only noted.
void DataPlatform_RegisterTelemetryUpdate();

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

class OVERLAY_MANAGER {
public:
    // An overlay implementation's state word; SHOWN is what waiting code tests.
    enum : int32_t { HIDDEN = 0, SHOWN = 3 };

    // Per-frame update of the overlays (dt in seconds).
    void Update(float dt);
    // The state of the named overlay; HIDDEN for one that is not active.
    int32_t GetOverlayState(string_crc name) const;
    int32_t GetActiveCount() const { return active_count_; }
    // Seconds of updates so far.
    double GetTime() const { return time_; }
    void Reset();

private:
    int32_t active_count_ = 0;
    double time_ = 0.0;
};

OVERLAY_MANAGER* OverlayManager_Get();
