// How often the screen presents and how long a frame is. Requesters (menus,
// movies, replays, online play, cameras) ask for a present interval; online
// play may switch the main loop to a fixed frame step so every machine
// advances by the same time, and an end-of-frame callback then holds each
// frame to its length. Main thread only.
#pragma once

#include <cstdint>

constexpr int32_t MAIN_PRESENT_REQUESTER_COUNT = 8;

// Pacing modes.
constexpr int32_t MAIN_PACING_NORMAL = 0;
// Presents without interval and never waits; nothing sets it.
constexpr int32_t MAIN_PACING_UNPACED = 1;
// The lockstep layer is behind: frames run as fast as they can.
constexpr int32_t MAIN_PACING_CATCHING_UP = 2;

// Frames are never shorter than this, also without a fixed step.
constexpr float MAIN_MINIMUM_FRAME_SECONDS = 0.004166667f;
// Fixed and measured frame times are capped at this (1/15 s).
constexpr float MAIN_MAXIMUM_FRAME_SECONDS = 0.06666667f;

// Stores the requester's interval and flag (a set flag asks that, in fixed-step
// mode, the frame time follow the step) and updates the interval. A requester
// index outside 0-7 is refused (0); otherwise 1.
int Main_RequestPresentInterval(int32_t requester, int32_t interval, int32_t flag);
// Chosen interval = largest request, at least 1; the screen presents with it,
// or with 0 in fixed-step mode and in the unpaced mode.
void Main_UpdatePresentInterval();
int32_t Main_GetPresentInterval();
// Whether any requester's flag is set.
bool Main_AnyRequesterFollowsStep();

// Fixed frame step of 1/rate s. Vertical sync stays on only when the display's
// refresh (rounded) is the rate or twice it; ending the mode restores it. A
// rate that is not positive is refused (0); otherwise 1 (also when already on).
int Main_BeginFixedStep(float rate);
void Main_EndFixedStep();
bool Main_IsFixedStep();

int32_t Main_GetFramePacingMode();
// Sets the mode and updates the interval (the lockstep layer: catching up or in step).
void Main_SetFramePacingMode(int32_t mode);
bool Main_IsCatchingUp();

// The step length, or the screen's measured frame time when no step is set.
float Main_GetStepLength();
// Chosen interval x step length, capped at 1/15 s.
float Main_GetFixedFrameTime();
// The main loop's frame time from the measured time since the previous frame:
// capped at 1/15 s, or the fixed frame time in fixed-step mode when a
// requester asked for it.
float Main_GetFrameTime(float measured_seconds);

// Holds the frame to its length: a busy wait on the pacing clock until the
// minimum (the fixed frame time in fixed-step mode, else 1/240 s) has passed
// since the previous paced frame. Never waits on the first frame, in
// catching-up mode or unpaced.
void Main_PaceFrame();

// The clock Main_PaceFrame reads; the engine's tick counter by default.
// Tests install one that advances on each read, so they never really wait.
struct MAIN_PACING_CLOCK {
    uint64_t (*read_ticks)(void* context);
    uint64_t ticks_per_second;
    void* context;
};
// Null restores the engine's tick counter.
void Main_SetPacingClock(const MAIN_PACING_CLOCK* clock);

// Hangs Main_PaceFrame at the end of the screen's second list of frame
// callbacks and resets every request, flag and mode.
void Main_InitFramePacing();
