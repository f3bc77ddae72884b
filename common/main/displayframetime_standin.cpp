#include "common/main/displayframetime.h"

// The screen does not report its measured frame yet: without an override the
// frame is the 1/60 s the display is paced at.
namespace {
float g_display_frame_override = 0.0f;
}  // namespace

float Main_GetDisplayFrameTime() { return g_display_frame_override != 0.0f ? g_display_frame_override : 1.0f / 60.0f; }
void Main_SetDisplayFrameTimeOverride(float seconds) { g_display_frame_override = seconds; }
