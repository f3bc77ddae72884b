// Small front-end services: the attract demo's state and idle timer, the
// credits roll, a timed cross-fade from a captured screen, and the watch
// that tells listeners when the back buffer's size or format changes.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

struct MENUKIT_MENU_STACK;
struct TEAMDATA;

constexpr float ATTRACTDEMO_IDLE_SECONDS = 90.0f;
// The one overlay that does not hold the countdown.
constexpr string_crc ATTRACTDEMO_PASSIVE_OVERLAY = 0x27A81029u;
constexpr string_crc ATTRACTDEMO_GAME_MENU = 0xA88F6A7Bu;
constexpr string_crc ATTRACTDEMO_LOADING_MENU = 0xB4D37B22u;

// The global load: everything zeroed, the countdown at 90 s.
void AttractDemo_InitState();
bool Attract_IsDemoRunning();
void Attract_SetDemoRunning(bool running);
float AttractDemo_GetCountdown();
// Back to the full 90 s (the user is active).
void AttractDemo_ResetCountdown();

// Counts the idle time down; any button resets it. 1 when the demo is
// launched: a deferred call then runs the function and pushes the demo menus.
using ATTRACTDEMO_LAUNCH = void (*)(MENUKIT_MENU_STACK* stack);
int32_t AttractDemo_IdleTimer(MENUKIT_MENU_STACK* stack, float dt, ATTRACTDEMO_LAUNCH function);

// The demo's teams: those chosen on the mode-select screen, else a uniform
// draw of two different league teams (away null with one league team).
void AttractDemo_PickTeams(TEAMDATA** home, TEAMDATA** away);
// The draw itself over a team list.
using ATTRACTDEMO_TEAM_AT = TEAMDATA* (*)(int32_t index);
void AttractDemo_PickFrom(int32_t count, ATTRACTDEMO_TEAM_AT team_at, TEAMDATA** home, TEAMDATA** away);

// The timed fade. Capturing the screen and drawing the effect belong to the
// screen; this keeps the timing.
struct TRANSITION_FADE {
    int32_t started;
    int32_t active;
    float elapsed;
    float duration;
    int32_t running;  // a capture is pending
};
const TRANSITION_FADE* TransitionFade_Get();
void TransitionFade_Init();
void TransitionFade_AddTime(float seconds);
// Ignored while another fade runs or for a duration of 0 or less.
void TransitionFade_Start(float duration);
// The frame hook: the pending capture is taken.
void TransitionFade_FrameCallback();
// The fade's weight (1 - elapsed / duration) while it shows; -1 when nothing is drawn.
float TransitionFade_GetDrawAlpha();
void TransitionFade_Reset();

// The screen-mode watch: listeners hear a change of the back buffer's
// width, height, sample count or format.
struct SCREENWATCH_MODE {
    int32_t width, height, samples, format;
};
using SCREENWATCH_LISTENER = void (*)(void* context);
void ScreenWatch_Init(const SCREENWATCH_MODE& current);
void ScreenWatch_AddListener(SCREENWATCH_LISTENER listener, void* context);
void ScreenWatch_Check(const SCREENWATCH_MODE& current);
void ScreenWatch_Reset();
