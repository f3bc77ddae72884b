// The timing overlay: bars that show where a frame's time went (main thread,
// GPU, render thread), rebuilt at every frame start from tick marks the
// screen and the render thread leave, and the GPU timestamps of each
// presented list, read eight frames later so the GPU is never waited for.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

class KZDISPLAYLIST_COMMON;

constexpr int32_t KZTIMINGBAR_MAX_BARS = 32;
constexpr int32_t KZTIMINGBAR_MAX_SEGMENTS = 32;
constexpr int32_t KZTIMINGBAR_NAME_LENGTH = 32;

struct KZTIMINGBAR_SEGMENT {
    uint32_t colour;
    double end;  // ticks from the start of the frame
};

struct KZTIMINGBAR {
    kzwchar name[KZTIMINGBAR_NAME_LENGTH];
    uint32_t colour;
    double seconds_per_tick;
    int32_t segment_count;
    KZTIMINGBAR_SEGMENT segments[KZTIMINGBAR_MAX_SEGMENTS];
    double total;
};

struct KZTIMINGBAR_GRAPH {
    uint8_t enable;
    uint8_t show_gpu_idle;  // initial 1
    float x, y, scale;      // 48, 32 and 15 once the screen started
    int32_t bar_count;
    KZTIMINGBAR bars[KZTIMINGBAR_MAX_BARS];
};
KZTIMINGBAR_GRAPH* KZScreen_GetTimingBars();
// The feature code KZSCREEN_TIMING_BARS (default 0) that turns the overlay on at start-up.
bool KZScreen_IsTimingBarsCodeOn();
void KZScreen_SetTimingBarsOn(bool on);

// A new bar, or null once 32 bars exist.
KZTIMINGBAR* KZTimingBars_Add(KZTIMINGBAR_GRAPH* graph, const char* name, uint32_t colour, double seconds_per_tick);
// A segment ending at end ticks; ignored once the bar holds 32.
void KZTimingBar_AddSegment(KZTIMINGBAR* bar, uint32_t colour, double end);

// Tick marks of the frame, each written by one thread.
struct KZSCREEN_FRAME_TICKS {
    uint64_t previous_frame_start;
    uint64_t end_of_frame;  // start of KZScreen_EndFrame
    uint64_t submit;        // its end
    uint64_t prepare, execute, present, pump;  // render-thread durations
    uint64_t draw_calls;    // ticks inside the device's draws
    uint64_t frame_interval;
    uint64_t gpu_frame;     // GPU ticks of one list
    uint64_t gpu_frequency;
    uint64_t gpu_frame_to_frame;
};
KZSCREEN_FRAME_TICKS* KZScreen_GetFrameTicks();

// The 8 query sets (nothing without a device) and their release.
void KZScreen_CreateGpuTimers();
void KZScreen_ReleaseGpuTimers();
// Render thread: before a presented list runs, and after it ran.
void KZScreen_GpuTimerBegin(void* unused);
void KZScreen_GpuTimerEnd(void* unused);
// The GPU's frame-to-frame time, when the timers have delivered one; else 0.
float KZScreen_GetGpuFrameSeconds();

// Rebuilds the bars for the frame that starts at frame_start (nothing but a
// clear while the overlay is off).
void KZScreen_UpdateTimingBars(uint64_t frame_start);
// One bar per job-graph worker (the graph in use, then the default graph when
// it is another one), named after it, as long as its ticks this frame, with a
// grey segment for the part it was not busy. A worker first seen this frame
// only has its counts recorded.
void KZScreen_AddThreadTimingBars();
