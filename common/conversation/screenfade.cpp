#include "common/conversation/screenfade.h"

#include <algorithm>
#include <cmath>

#include "common/main/main_frame.h"
#include "common/menus/menustack.h"

namespace {
constexpr SCREEN_FADE kScreenFadeDefaults = {
    SCREEN_FADE_DEFAULT_COLOUR, 0, 0, 0, 0, 0, 0, 0, 1.0f, 0, 0, 0.0f, 3.0f, 0.7f, 0.0f, 0.0f, 0.0f, 1.0f,
    1.0f, 17.0f, 0};
constexpr float kScreenFadeBlurRate = 4.0f;

SCREEN_FADE g_screen_fade;
bool g_screen_fade_created = false;
SCREEN_FADE_DRAWN g_screen_fade_drawn;

uint32_t ScreenFadeColourByte(float value) {
    const float scaled = std::round(value * 255.0f);
    if (!(scaled >= 1.0f)) return 0;
    return static_cast<uint32_t>(std::min(scaled, 255.0f));
}

// The kernel is always odd: an even amount rounds down to the odd below it.
int32_t ScreenFadeBlurKernel(float amount) {
    int32_t k = static_cast<int32_t>(amount);
    if (k % 2 == 0) --k;
    return k;
}
}  // namespace

SCREEN_FADE* ScreenFade_Create() {
    if (!g_screen_fade_created) {
        g_screen_fade = kScreenFadeDefaults;
        g_screen_fade_drawn = SCREEN_FADE_DRAWN{};
        g_screen_fade_created = true;
    }
    return &g_screen_fade;
}

SCREEN_FADE* ScreenFade_Get() { return g_screen_fade_created ? &g_screen_fade : nullptr; }

void ScreenFade_Destroy() { g_screen_fade_created = false; }

SCREEN_FADE* ScreenFade_Begin(int32_t blur, int32_t overlay) {
    SCREEN_FADE* fade = ScreenFade_Get();
    if (!fade) return nullptr;
    const bool was_active = fade->active != 0;
    if (was_active) {
        // A blur already at its maximum or an overlay already complete is not restarted.
        if (blur && fade->blur_running && fade->blur_amount >= fade->blur_max) blur = 0;
        if (overlay && fade->overlay_running && fade->overlay_elapsed >= fade->overlay_duration) overlay = 0;
        fade->blur_requested = blur;
    } else {
        fade->overlay_running = overlay;
        fade->blur_running = blur;
        fade->blur_requested = blur;
    }
    fade->overlay_requested = overlay;
    fade->frame_captured = 0;
    if (!fade->blur_running) fade->blur_amount = fade->blur_start;
    if (!fade->overlay_running) fade->overlay_elapsed = 0.0f;
    fade->colour_hash = SCREEN_FADE_DEFAULT_COLOUR;
    if (!was_active) fade->frame_callback_registered = 1;
    fade->active = 1;
    return fade;
}

void ScreenFade_Reset() {
    SCREEN_FADE* fade = ScreenFade_Get();
    if (!fade || !fade->active) return;
    fade->finished = 1;
    fade->colour_hash = SCREEN_FADE_DEFAULT_COLOUR;
    fade->frame_captured = 0;
    fade->active = 0;
    fade->hold = 0;
    fade->overlay_running = 0;
    fade->blur_running = 0;
    fade->overlay_elapsed = 0.0f;
    fade->blur_amount = fade->blur_start;
    fade->frame_callback_registered = 0;
}

int32_t ScreenFade_IsActive() { return g_screen_fade_created ? g_screen_fade.active : 0; }

void ScreenFade_SetHold(int32_t hold) {
    if (SCREEN_FADE* fade = ScreenFade_Get()) fade->hold = hold;
}

int32_t ScreenFade_GetHold() { return g_screen_fade_created ? g_screen_fade.hold : 0; }

void ScreenFade_PushHold() {
    if (SCREEN_FADE* fade = ScreenFade_Get()) {
        fade->saved_hold = fade->hold != 0;
        fade->hold = 1;
    }
}

void ScreenFade_PopHold() {
    if (SCREEN_FADE* fade = ScreenFade_Get()) fade->hold = fade->saved_hold;
}

void ScreenFade_SetFinished(int32_t finished) {
    if (SCREEN_FADE* fade = ScreenFade_Get()) fade->finished = finished;
}

void ScreenFade_SetColour(uint32_t colour_hash) {
    if (SCREEN_FADE* fade = ScreenFade_Get()) fade->colour_hash = colour_hash;
}

void ScreenFade_ResetColour() { ScreenFade_SetColour(SCREEN_FADE_DEFAULT_COLOUR); }

void ScreenFade_StopOverlay() {
    if (SCREEN_FADE* fade = ScreenFade_Get()) fade->overlay_requested = 0;
}

void ScreenFade_OnFrameRendered() {
    SCREEN_FADE* fade = ScreenFade_Get();
    if (fade && fade->frame_callback_registered && !fade->frame_captured) fade->frame_captured = 1;
}

bool ScreenFade_Draw(int32_t held_only, float dt) {
    SCREEN_FADE* fade = ScreenFade_Get();
    if (!fade || !fade->active || (held_only && !fade->hold)) return false;
    ++g_screen_fade_drawn.frames;
    g_screen_fade_drawn.blur_kernel = 0;
    g_screen_fade_drawn.overlay_argb = 0;
    g_screen_fade_drawn.overlay_opacity = 0.0f;
    if (fade->blur_requested) {
        fade->blur_amount = std::min(fade->blur_amount + kScreenFadeBlurRate * dt, fade->blur_max);
        const int32_t k = ScreenFadeBlurKernel(fade->blur_amount);
        if (k > 2) g_screen_fade_drawn.blur_kernel = k;
    }
    if (fade->overlay_requested) {
        float opacity = fade->overlay_max_opacity;
        if (fade->overlay_elapsed < fade->overlay_duration) {
            opacity = fade->overlay_elapsed / fade->overlay_duration * fade->overlay_max_opacity;
            fade->overlay_elapsed += dt;
        }
        g_screen_fade_drawn.overlay_opacity = opacity;
        g_screen_fade_drawn.overlay_argb = ScreenFadeColourByte(opacity * fade->opacity_factor) << 24 |
                                           ScreenFadeColourByte(fade->overlay_red) << 16 |
                                           ScreenFadeColourByte(fade->overlay_green) << 8 |
                                           ScreenFadeColourByte(fade->overlay_blue);
    }
    return true;
}

bool ScreenFade_Draw(int32_t held_only) {
    const MENUKIT_MENU_STACK* stack = Main_GetMainMenuStack();
    return ScreenFade_Draw(held_only, stack ? stack->frame_time : 0.0f);
}

const SCREEN_FADE_DRAWN* ScreenFade_GetDrawn() { return &g_screen_fade_drawn; }
