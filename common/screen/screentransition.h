// The one full-screen colour fade that covers cuts between scenes: fade to a
// colour before a load, fade back from it after, or cover a cut with a fade
// out and in. Starting a new transition finishes the running one first (its
// callback runs), so callers can chain fades from callbacks.
#pragma once

#include <cstdint>

enum SCREEN_TRANSITION_KIND : int32_t {
    SCREEN_TRANSITION_FADE_TO = 0,
    SCREEN_TRANSITION_FADE_FROM = 1,
    SCREEN_TRANSITION_FADE_THROUGH = 2,
};

constexpr uint32_t SCREEN_TRANSITION_BLACK = 0xFF000000u;
constexpr uint32_t SCREEN_TRANSITION_WHITE = 0xFFFFFFFFu;

using SCREEN_TRANSITION_CALLBACK = void (*)(void* transition_object);

struct SCREEN_TRANSITION_STATE {
    int32_t enabled;
    int32_t active;
    int32_t running;
    int32_t paused;
    float screen_width;
    float screen_height;
    int32_t kind;
    int32_t layer;
    uint32_t colour;  // ARGB, alpha in the top byte
    SCREEN_TRANSITION_CALLBACK callback;
    void* object;
    float elapsed;
    float duration;
    float hold;
    float start_delay;
};

// Zeroes the state, takes the 2-D view's extent and enables the module.
void ScreenTransition_Init();
const SCREEN_TRANSITION_STATE* ScreenTransition_GetState();

void* ScreenTransition_Begin(int32_t layer, int32_t kind, uint32_t colour, float duration,
                             SCREEN_TRANSITION_CALLBACK callback, void* object);
void* ScreenTransition_BeginFadeFrom(int32_t layer, uint32_t colour, float duration,
                                     SCREEN_TRANSITION_CALLBACK callback, void* object);
void* ScreenTransition_BeginFadeTo(int32_t layer, uint32_t colour, float duration,
                                   SCREEN_TRANSITION_CALLBACK callback, void* object);
void ScreenTransition_FadeToBlack(float duration);
void ScreenTransition_FadeFromBlack(float duration);
void ScreenTransition_FadeToWhite(float duration);
void ScreenTransition_FadeFromWhite(float duration);

// Once a main-loop pass (and by loops that run their own frames).
void ScreenTransition_Update(float frame_time);
// Ends the transition and then calls its callback.
void ScreenTransition_Finish();
// Ends the transition without calling back (a game that ends drops its fade).
void ScreenTransition_Cancel();
// Draws the quad only in the pass whose layer matches. Answers whether it drew.
bool ScreenTransition_Draw(int32_t layer);

void ScreenTransition_SetHoldTime(float seconds);
float ScreenTransition_GetHoldTime();
void ScreenTransition_SetStartDelay(float seconds);
void ScreenTransition_SetLayer(int32_t layer);
int32_t ScreenTransition_GetLayer();
void ScreenTransition_Pause();
void ScreenTransition_Resume();
void ScreenTransition_SetEnabled(int32_t enabled);

bool ScreenTransition_IsActive();
bool ScreenTransition_IsRunning();
float ScreenTransition_GetProgress();
float ScreenTransition_GetTotalTime();
bool ScreenTransition_IsScreenCovered();
bool ScreenTransition_HasReachedTurn();
// How much of the screen's colour the quad lays on now, 0..1.
float ScreenTransition_GetCoverage();
// The quad's colour now: the transition's red, green and blue with the
// alpha scaled by the coverage.
uint32_t ScreenTransition_GetQuadColour();

// The last quad drawn: its four strip corners (x, y) and colour. The frame's
// renderer reads it; tests read it too.
struct SCREEN_TRANSITION_QUAD {
    float corners[4][2];
    uint32_t colour;
    int32_t frame;  // counts the draws
};
const SCREEN_TRANSITION_QUAD* ScreenTransition_GetLastQuad();
