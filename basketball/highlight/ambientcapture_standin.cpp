#include "basketball/highlight/ambientcapture.h"

namespace {
// The replay capture is not built: ambient capture is on unless a caller
// turns it off.
bool g_ambient_capture = true;
}  // namespace

bool ReplayCapture_IsAmbientCaptureOn() { return g_ambient_capture; }
void ReplayCapture_SetAmbientCaptureOn(bool on) { g_ambient_capture = on; }
