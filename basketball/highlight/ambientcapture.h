// Whether the replay capture records ambient periods: the ambient monitor
// does nothing while it is off.
#pragma once

bool ReplayCapture_IsAmbientCaptureOn();
void ReplayCapture_SetAmbientCaptureOn(bool on);
