#include "common/overlay/overlaymanager.h"

#include <cmath>

#include "common/module/standin.h"

void DataPlatform_RegisterTelemetryUpdate() { StandIn_NoteCall("DataPlatform_RegisterTelemetryUpdate"); }

void OVERLAY_MANAGER::Update(float dt) {
    // A broken frame time must not poison the overlays' clocks.
    if (std::isfinite(dt) && dt > 0.0f) time_ += dt;
}

int32_t OVERLAY_MANAGER::GetOverlayState(string_crc) const { return HIDDEN; }

void OVERLAY_MANAGER::Reset() {
    active_count_ = 0;
    time_ = 0.0;
}

OVERLAY_MANAGER* OverlayManager_Get() {
    static OVERLAY_MANAGER manager;
    return &manager;
}
