// What the ambient monitor and the press book ask of the replay capture, its
// tape, the clip capture and the teasers.
#pragma once

// Whether ambient periods are recorded: the ambient monitor does nothing
// while it is off.
bool ReplayCapture_IsAmbientCaptureOn();
void ReplayCapture_SetAmbientCaptureOn(bool on);

// A portrait capture is running.
bool ReplayCapture_IsPortraitCaptureRunning();
void ReplayCapture_SetPortraitCaptureRunning(bool running);
// The tape time of the event recorded at a replay time; below 0 when the
// tape does not hold it.
float ReplayTape_FindEventTime(float replay_time);
void ReplayTape_SetEventTimeOffset(float offset);
// A teaser reel is playing.
bool Teaser_IsReelPlaying();
void Teaser_SetReelPlaying(bool playing);

// Requests a capture of tape time from..to into clip index; the callback runs
// with the clip. 1 when queued.
using CLIP_CAPTURE_CALLBACK = void (*)(void* context);
int ClipCapture_RequestClip(int clip_index, CLIP_CAPTURE_CALLBACK callback, void* recorder, float from, float to);
int ClipCapture_GetRequestCount();
float ClipCapture_GetLastFrom();
