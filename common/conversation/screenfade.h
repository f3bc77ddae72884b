// The screen fade: when a story scene, a loading animation or a conversation
// takes the screen over, the last game frame is frozen, blurred a little more
// each frame and covered by a colour that fades in. One record serves the
// whole game; the main loop draws it every frame.
#pragma once

#include <cstdint>

constexpr uint32_t SCREEN_FADE_DEFAULT_COLOUR = 0x70D8E5D1u;

struct SCREEN_FADE {
    uint32_t colour_hash;
    int32_t frame_captured;
    int32_t finished;
    int32_t active;
    int32_t hold;
    int32_t saved_hold;
    int32_t blur_requested;
    int32_t overlay_requested;
    float blur_amount;
    int32_t overlay_running;
    int32_t blur_running;
    float overlay_elapsed;
    float overlay_duration;
    float overlay_max_opacity;
    float overlay_blue, overlay_green, overlay_red;
    float opacity_factor;
    float blur_start;
    float blur_max;
    int32_t frame_callback_registered;
};

// What the last draw laid on the screen.
struct SCREEN_FADE_DRAWN {
    int32_t frames;         // draws that reached the screen
    int32_t blur_kernel;    // odd kernel size; 0 when no blur was drawn
    uint32_t overlay_argb;  // 0 when no overlay was drawn
    float overlay_opacity;
};

// Once at the global load; a second call keeps the record.
SCREEN_FADE* ScreenFade_Create();
// Null until created.
SCREEN_FADE* ScreenFade_Get();
// Forgets the record (tests).
void ScreenFade_Destroy();

SCREEN_FADE* ScreenFade_Begin(int32_t blur, int32_t overlay);
void ScreenFade_Reset();
int32_t ScreenFade_IsActive();
void ScreenFade_SetHold(int32_t hold);
int32_t ScreenFade_GetHold();
void ScreenFade_PushHold();
void ScreenFade_PopHold();
void ScreenFade_SetFinished(int32_t finished);
void ScreenFade_SetColour(uint32_t colour_hash);
void ScreenFade_ResetColour();
void ScreenFade_StopOverlay();
// The screen's frame callback: the first call after a begin captures the frame.
void ScreenFade_OnFrameRendered();
// Draws when active and (held_only is 0 or the hold flag is set), advancing
// the blur and the overlay by dt. Answers whether it drew.
bool ScreenFade_Draw(int32_t held_only, float dt);
// The same with the main menu stack's frame time.
bool ScreenFade_Draw(int32_t held_only);
const SCREEN_FADE_DRAWN* ScreenFade_GetDrawn();
