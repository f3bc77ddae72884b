#include "basketball/highlight/replaycapture_hooks.h"

namespace {
// The replay capture, its tape, the clip capture and the teasers are not
// built: settable facts, ambient capture on, no portrait capture or teaser,
// and a tape that holds no event unless a test gives it an offset.
bool g_ambient_capture = true;
bool g_portrait_capture = false;
float g_event_time_offset = -1.0f;
bool g_teaser_reel = false;
int g_clip_requests = 0;
float g_last_from = 0.0f;
}  // namespace

bool ReplayCapture_IsAmbientCaptureOn() { return g_ambient_capture; }
void ReplayCapture_SetAmbientCaptureOn(bool on) { g_ambient_capture = on; }
bool ReplayCapture_IsPortraitCaptureRunning() { return g_portrait_capture; }
void ReplayCapture_SetPortraitCaptureRunning(bool running) { g_portrait_capture = running; }
float ReplayTape_FindEventTime(float replay_time) {
    return g_event_time_offset < 0.0f ? -1.0f : replay_time + g_event_time_offset;
}
void ReplayTape_SetEventTimeOffset(float offset) { g_event_time_offset = offset; }
bool Teaser_IsReelPlaying() { return g_teaser_reel; }
void Teaser_SetReelPlaying(bool playing) { g_teaser_reel = playing; }

int ClipCapture_RequestClip(int, CLIP_CAPTURE_CALLBACK, void*, float from, float) {
    ++g_clip_requests;
    g_last_from = from;
    return 1;
}
int ClipCapture_GetRequestCount() { return g_clip_requests; }
float ClipCapture_GetLastFrom() { return g_last_from; }
