// The display's frame time in seconds: a stored override when non-zero, else
// the measured duration of the last frame.
#pragma once

float Main_GetDisplayFrameTime();
void Main_SetDisplayFrameTimeOverride(float seconds);
