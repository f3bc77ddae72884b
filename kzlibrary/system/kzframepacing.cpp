#include "kzlibrary/system/kzframepacing.h"

#include <algorithm>
#include <cmath>

#include "kzlibrary/graphics/kzdisplaysettings.h"
#include "kzlibrary/graphics/kzscreenframe.h"
#include "kzlibrary/graphics/kzscreenhooks.h"
#include "kzlibrary/thread/kzticks.h"

namespace {

struct PacingState {
    int32_t requested[MAIN_PRESENT_REQUESTER_COUNT] = {1, 1, 1, 1, 1, 1, 1, 1};
    int32_t follows_step[MAIN_PRESENT_REQUESTER_COUNT] = {};
    bool fixed_step = false;
    float step_seconds = 0.0f;
    int32_t mode = MAIN_PACING_NORMAL;
    bool any_follows_step = false;
    int32_t chosen_interval = 1;
    uint64_t previous_ticks = 0;
    uint8_t vsync_before_fixed_step = 0;
};

PacingState g_pacing;

uint64_t ReadEngineTicks(void*) { return KZSystem_GetTicks(); }

MAIN_PACING_CLOCK EngineClock() { return {&ReadEngineTicks, KZSystem_GetTicksPerSecond(), nullptr}; }

// Empty until a test installs one: the engine's ticks per second are only
// fixed once the program runs.
MAIN_PACING_CLOCK g_clock{};

MAIN_PACING_CLOCK ActiveClock() { return g_clock.read_ticks ? g_clock : EngineClock(); }

uint64_t ReadTicks() {
    const MAIN_PACING_CLOCK clock = ActiveClock();
    return clock.read_ticks(clock.context);
}

uint64_t SecondsToTicks(float seconds) {
    return static_cast<uint64_t>(seconds * static_cast<float>(ActiveClock().ticks_per_second));
}

void ApplyVsync(uint8_t vsync) {
    KZSCREEN_SETTINGS settings = KZScreen_GetDisplay()->settings;
    settings.vsync = vsync;
    KZScreen_ApplySettings(&settings);
}

// Presenting on every refresh or every second one already holds the step.
bool RefreshMatchesRate(float refresh_rate, float rate) {
    const long refresh = std::lround(refresh_rate);
    const long frames = std::lround(rate);
    return refresh == frames || refresh == 2 * frames;
}

}  // namespace

int Main_RequestPresentInterval(int32_t requester, int32_t interval, int32_t flag) {
    if (requester < 0 || requester >= MAIN_PRESENT_REQUESTER_COUNT) return 0;
    g_pacing.requested[requester] = interval;
    g_pacing.follows_step[requester] = flag;
    Main_UpdatePresentInterval();
    return 1;
}

void Main_UpdatePresentInterval() {
    int32_t chosen = 1;
    bool any_flag = false;
    for (int32_t i = 0; i < MAIN_PRESENT_REQUESTER_COUNT; ++i) {
        chosen = std::max(chosen, g_pacing.requested[i]);
        any_flag = any_flag || g_pacing.follows_step[i] != 0;
    }
    g_pacing.chosen_interval = chosen;
    g_pacing.any_follows_step = any_flag;
    const bool unpaced = g_pacing.fixed_step || g_pacing.mode == MAIN_PACING_UNPACED;
    KZScreen_SetPresentInterval(unpaced ? 0 : chosen);
}

int32_t Main_GetPresentInterval() { return g_pacing.chosen_interval; }
bool Main_AnyRequesterFollowsStep() { return g_pacing.any_follows_step; }

int Main_BeginFixedStep(float rate) {
    // A zero or negative rate would make an infinite or negative step.
    if (!(rate > 0.0f)) return 0;
    if (g_pacing.fixed_step) return 1;
    g_pacing.fixed_step = true;
    g_pacing.previous_ticks = 0;
    g_pacing.step_seconds = 1.0f / rate;
    Main_UpdatePresentInterval();
    const KZSCREEN_SETTINGS& settings = KZScreen_GetDisplay()->settings;
    g_pacing.vsync_before_fixed_step = settings.vsync;
    if (settings.vsync && !RefreshMatchesRate(settings.refresh_rate, rate)) ApplyVsync(0);
    return 1;
}

void Main_EndFixedStep() {
    if (!g_pacing.fixed_step) return;
    g_pacing.fixed_step = false;
    g_pacing.step_seconds = 0.0f;
    Main_UpdatePresentInterval();
    if (KZScreen_GetDisplay()->settings.vsync != g_pacing.vsync_before_fixed_step)
        ApplyVsync(g_pacing.vsync_before_fixed_step);
}

bool Main_IsFixedStep() { return g_pacing.fixed_step; }
int32_t Main_GetFramePacingMode() { return g_pacing.mode; }

void Main_SetFramePacingMode(int32_t mode) {
    g_pacing.mode = mode;
    Main_UpdatePresentInterval();
}

bool Main_IsCatchingUp() { return g_pacing.mode == MAIN_PACING_CATCHING_UP; }

float Main_GetStepLength() {
    return g_pacing.step_seconds != 0.0f ? g_pacing.step_seconds : KZScreen_GetMeasuredFrameTime();
}

float Main_GetFixedFrameTime() {
    return std::min(static_cast<float>(g_pacing.chosen_interval) * Main_GetStepLength(), MAIN_MAXIMUM_FRAME_SECONDS);
}

float Main_GetFrameTime(float measured_seconds) {
    if (g_pacing.fixed_step && g_pacing.any_follows_step) return Main_GetFixedFrameTime();
    return std::min(measured_seconds, MAIN_MAXIMUM_FRAME_SECONDS);
}

void Main_PaceFrame() {
    const uint64_t minimum = g_pacing.fixed_step ? SecondsToTicks(Main_GetFixedFrameTime()) : 0;
    const uint64_t wait = std::max(SecondsToTicks(MAIN_MINIMUM_FRAME_SECONDS), minimum);
    if (g_pacing.previous_ticks != 0 && g_pacing.mode == MAIN_PACING_NORMAL) {
        // A busy wait: a sleep would overshoot the rest of the frame.
        while (ReadTicks() - g_pacing.previous_ticks < wait) {
        }
    }
    g_pacing.previous_ticks = ReadTicks();
}

void Main_SetPacingClock(const MAIN_PACING_CLOCK* clock) {
    g_clock = clock && clock->read_ticks ? *clock : MAIN_PACING_CLOCK{};
}

void Main_InitFramePacing() {
    KZScreen_AddSecondaryFrameCallback(&Main_PaceFrame, 1);
    for (int32_t i = 0; i < MAIN_PRESENT_REQUESTER_COUNT; ++i) {
        g_pacing.requested[i] = 1;
        g_pacing.follows_step[i] = 0;
    }
    g_pacing.fixed_step = false;
    g_pacing.mode = MAIN_PACING_NORMAL;
    g_pacing.step_seconds = 0.0f;
    g_pacing.previous_ticks = 0;
    Main_UpdatePresentInterval();
}
