#include "common/screen/screentransition.h"

#include <cmath>

#include "kzlibrary/scene/kzsceneview.h"

namespace {
SCREEN_TRANSITION_STATE g_transition;
SCREEN_TRANSITION_QUAD g_transition_quad;

float TransitionEffectiveTime() { return g_transition.elapsed - g_transition.start_delay; }

// A zero duration divides into an infinite or undefined factor; the clamp
// below turns it into full cover (or full reveal), so a zero fade acts at once.
float TransitionRawCoverage() {
    const SCREEN_TRANSITION_STATE& t = g_transition;
    const float e = TransitionEffectiveTime();
    switch (t.kind) {
        case SCREEN_TRANSITION_FADE_TO:
            return t.duration > 0.0f ? e / t.duration : (e >= 0.0f ? 1.0f : 0.0f);
        case SCREEN_TRANSITION_FADE_FROM:
            if (e < t.hold) return 1.0f;
            return t.duration > 0.0f ? 1.0f - (e - t.hold) / t.duration : 0.0f;
        case SCREEN_TRANSITION_FADE_THROUGH: {
            const float half = t.duration / 2.0f;
            if (e < half) return e / half;
            if (e <= half + t.hold) return 1.0f;
            return half > 0.0f ? 1.0f - (e - half - t.hold) / half : 0.0f;
        }
        default:
            return 0.0f;
    }
}

void TransitionTakeScreenExtent() {
    g_transition.screen_width = 640.0f;
    g_transition.screen_height = 480.0f;
    if (const KZSCENEVIEW* view = KZScreen_GetSceneView()) {
        if (view->viewport_width > 0 && view->viewport_height > 0) {
            g_transition.screen_width = static_cast<float>(view->viewport_width);
            g_transition.screen_height = static_cast<float>(view->viewport_height);
        }
    }
}
}  // namespace

void ScreenTransition_Init() {
    g_transition = SCREEN_TRANSITION_STATE{};
    g_transition_quad = SCREEN_TRANSITION_QUAD{};
    TransitionTakeScreenExtent();
    g_transition.enabled = 1;
}

const SCREEN_TRANSITION_STATE* ScreenTransition_GetState() { return &g_transition; }

void* ScreenTransition_Begin(int32_t layer, int32_t kind, uint32_t colour, float duration,
                             SCREEN_TRANSITION_CALLBACK callback, void* object) {
    if (g_transition.active) ScreenTransition_Finish();
    SCREEN_TRANSITION_STATE& t = g_transition;
    t.duration = duration;
    t.callback = callback;
    t.object = object;
    t.elapsed = 0.0f;
    t.hold = 0.0f;
    t.start_delay = 0.0f;
    t.layer = layer;
    t.colour = colour;
    t.kind = kind;
    t.active = 1;
    t.running = 1;
    return object;
}

void* ScreenTransition_BeginFadeFrom(int32_t layer, uint32_t colour, float duration,
                                     SCREEN_TRANSITION_CALLBACK callback, void* object) {
    return ScreenTransition_Begin(layer, SCREEN_TRANSITION_FADE_FROM, colour, duration, callback, object);
}

void* ScreenTransition_BeginFadeTo(int32_t layer, uint32_t colour, float duration,
                                   SCREEN_TRANSITION_CALLBACK callback, void* object) {
    return ScreenTransition_Begin(layer, SCREEN_TRANSITION_FADE_TO, colour, duration, callback, object);
}

void ScreenTransition_FadeToBlack(float duration) {
    ScreenTransition_BeginFadeTo(0, SCREEN_TRANSITION_BLACK, duration, nullptr, nullptr);
}
void ScreenTransition_FadeFromBlack(float duration) {
    ScreenTransition_BeginFadeFrom(0, SCREEN_TRANSITION_BLACK, duration, nullptr, nullptr);
}
void ScreenTransition_FadeToWhite(float duration) {
    ScreenTransition_BeginFadeTo(0, SCREEN_TRANSITION_WHITE, duration, nullptr, nullptr);
}
void ScreenTransition_FadeFromWhite(float duration) {
    ScreenTransition_BeginFadeFrom(0, SCREEN_TRANSITION_WHITE, duration, nullptr, nullptr);
}

void ScreenTransition_Update(float frame_time) {
    SCREEN_TRANSITION_STATE& t = g_transition;
    if (!t.enabled || !t.active || t.paused) return;
    t.elapsed += frame_time;
    if (ScreenTransition_GetProgress() > 1.0f) t.running = 0;
    if (t.elapsed >= t.duration + t.start_delay + t.hold) ScreenTransition_Finish();
}

void ScreenTransition_Finish() {
    SCREEN_TRANSITION_CALLBACK callback = g_transition.callback;
    void* object = g_transition.object;
    g_transition.active = 0;
    g_transition.callback = nullptr;
    g_transition.object = nullptr;
    // Called last: the callback may start the next transition.
    if (callback) callback(object);
}

void ScreenTransition_Cancel() {
    g_transition.active = 0;
    g_transition.callback = nullptr;
    g_transition.object = nullptr;
}

bool ScreenTransition_Draw(int32_t layer) {
    const SCREEN_TRANSITION_STATE& t = g_transition;
    if (!t.enabled || !t.active || t.layer != layer) return false;
    const float w = t.screen_width, h = t.screen_height;
    const float corners[4][2] = {{0.0f, 0.0f}, {w, 0.0f}, {0.0f, h}, {w, h}};
    for (int32_t i = 0; i < 4; ++i) {
        g_transition_quad.corners[i][0] = corners[i][0];
        g_transition_quad.corners[i][1] = corners[i][1];
    }
    g_transition_quad.colour = ScreenTransition_GetQuadColour();
    ++g_transition_quad.frame;
    return true;
}

const SCREEN_TRANSITION_QUAD* ScreenTransition_GetLastQuad() { return &g_transition_quad; }

void ScreenTransition_SetHoldTime(float seconds) { g_transition.hold = seconds; }
float ScreenTransition_GetHoldTime() { return g_transition.hold; }
void ScreenTransition_SetStartDelay(float seconds) { g_transition.start_delay = seconds; }
void ScreenTransition_SetLayer(int32_t layer) { g_transition.layer = layer; }
int32_t ScreenTransition_GetLayer() { return g_transition.layer; }
void ScreenTransition_Pause() { g_transition.paused = 1; }
void ScreenTransition_Resume() { g_transition.paused = 0; }
void ScreenTransition_SetEnabled(int32_t enabled) { g_transition.enabled = enabled; }

bool ScreenTransition_IsActive() { return g_transition.enabled && g_transition.active; }
bool ScreenTransition_IsRunning() { return g_transition.active && g_transition.running; }

float ScreenTransition_GetProgress() {
    const SCREEN_TRANSITION_STATE& t = g_transition;
    if (!t.active) return 0.0f;
    if (!t.running) return 1.0f;
    const float total = t.hold + t.duration;
    // A zero-length transition is done as soon as it is updated.
    if (!(total > 0.0f)) return TransitionEffectiveTime() >= 0.0f ? 2.0f : 0.0f;
    return TransitionEffectiveTime() / total;
}

float ScreenTransition_GetTotalTime() { return g_transition.hold + g_transition.duration; }

bool ScreenTransition_IsScreenCovered() {
    const SCREEN_TRANSITION_STATE& t = g_transition;
    if (!t.active || !t.running) return false;
    const float e = TransitionEffectiveTime();
    switch (t.kind) {
        case SCREEN_TRANSITION_FADE_TO:
            return e > t.duration;
        case SCREEN_TRANSITION_FADE_FROM:
            return e < t.hold;
        case SCREEN_TRANSITION_FADE_THROUGH:
            return t.duration / 2.0f < e && e < t.duration / 2.0f + t.hold;
        default:
            return false;
    }
}

bool ScreenTransition_HasReachedTurn() {
    const SCREEN_TRANSITION_STATE& t = g_transition;
    const float e = TransitionEffectiveTime();
    switch (t.kind) {
        case SCREEN_TRANSITION_FADE_TO:
            if (!t.active) return false;
            if (!t.running) return true;
            return ScreenTransition_GetProgress() >= 1.0f || e > t.duration;
        case SCREEN_TRANSITION_FADE_FROM:
            if (!t.active || !t.running) return true;
            return ScreenTransition_GetProgress() >= 0.0f && e >= t.hold;
        case SCREEN_TRANSITION_FADE_THROUGH:
            if (!t.active) return false;
            if (!t.running) return true;
            return ScreenTransition_GetProgress() >= 0.5f;
        default:
            return false;
    }
}

float ScreenTransition_GetCoverage() {
    const float c = TransitionRawCoverage();
    if (!(c > 0.0f)) return 0.0f;
    return c > 1.0f ? 1.0f : c;
}

uint32_t ScreenTransition_GetQuadColour() {
    const uint32_t alpha = g_transition.colour >> 24;
    const uint32_t scaled = static_cast<uint32_t>(static_cast<float>(alpha) * ScreenTransition_GetCoverage());
    return (scaled << 24) | (g_transition.colour & 0x00FFFFFFu);
}
