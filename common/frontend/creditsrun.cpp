// The credits roll's states. The roll record (Credits_GetRoll) carries the
// state as its mode, so the drawing picks the title or the scrolling layout.
#include <cstring>

#include "common/audio/gameservices.h"
#include "common/frontend/credits.h"
#include "common/kzui/kzuievents.h"

namespace {

constexpr float kCreditsStartDelay = 0.25f;
constexpr float kCreditsFadeTime = 3.0f;
constexpr float kCreditsTitleHold = 4.0f;
constexpr float kCreditsScrollRate = 60.0f;

struct CreditsRunState {
    const void* registered = nullptr;
    float elapsed = 0.0f;
    float speed = 1.0f;
    uint32_t styles[4] = {};
    float style_heights[4] = {};
    bool music_pushed = false;
};
CreditsRunState g_credits_run;

float CreditsSmoothStep(float t) { return (3.0f - 2.0f * t) * t * t; }

int32_t CreditsLeadingTitleLines() {
    const CREDITS_ROLL* roll = Credits_GetRoll();
    int32_t lines = 0;
    while (lines < roll->count && roll->entries[lines].kind == CREDITS_HEADING) ++lines;
    return lines;
}

void CreditsEnter(int32_t state) {
    Credits_GetRoll()->mode = state;
    g_credits_run.elapsed = 0.0f;
}

void CreditsScroll(float dt) {
    CREDITS_ROLL* roll = Credits_GetRoll();
    roll->alpha = 1.0f;
    roll->scroll -= dt * kCreditsScrollRate * g_credits_run.speed;
    if (roll->first == roll->count) {
        KZUI_SendEventToElement(0, CREDITS_FINISHED_EVENT);
        roll->mode = CREDITS_FINISHED;
    }
}

void CreditsFadeIn(float dt) {
    g_credits_run.elapsed += dt;
    const float c = g_credits_run.elapsed / kCreditsFadeTime;
    Credits_GetRoll()->alpha = CreditsSmoothStep(c < 1.0f ? c : 1.0f);
    if (g_credits_run.elapsed <= kCreditsFadeTime) return;
    const float beyond = g_credits_run.elapsed - kCreditsFadeTime;
    CreditsEnter(CREDITS_TITLE);
    if (beyond > 0.0f) Credits_Update(beyond);
}

void CreditsHoldTitle(float dt) {
    g_credits_run.elapsed += dt;
    if (g_credits_run.elapsed <= kCreditsTitleHold) CreditsEnter(CREDITS_FADING_OUT);
    else CreditsScroll(dt);
}

void CreditsFadeOut(float dt) {
    g_credits_run.elapsed += dt;
    const float c = g_credits_run.elapsed / kCreditsFadeTime;
    Credits_GetRoll()->alpha = 1.0f - CreditsSmoothStep(c < 1.0f ? c : 1.0f);
    if (g_credits_run.elapsed <= kCreditsFadeTime) return;
    CreditsEnter(CREDITS_SCROLLING);
    Credits_GetRoll()->first = CreditsLeadingTitleLines();
}

}  // namespace

void Credits_RegisterResource(const void* resource) { g_credits_run.registered = resource; }

void Credits_Start() {
    CREDITS_ROLL* roll = Credits_GetRoll();
    *roll = CREDITS_ROLL{};
    g_credits_run.elapsed = 0.0f;
    for (uint32_t& style : g_credits_run.styles) style = CREDITS_DEFAULT_STYLE;
    g_credits_run.speed = 1.0f;
    roll->mode = CREDITS_STARTING;
    if (const auto* bytes = static_cast<const uint8_t*>(g_credits_run.registered)) {
        int32_t count;
        std::memcpy(&count, bytes, sizeof count);
        roll->count = count > 0 ? count : 0;
        roll->entries = reinterpret_cast<const CREDITS_ENTRY*>(bytes + sizeof count);
    } else {
        roll->mode = CREDITS_ACKNOWLEDGED;
    }
    Music_PushContext(CREDITS_MUSIC_PRIORITY);
    g_credits_run.music_pushed = true;
}

void Credits_Stop() {
    CREDITS_ROLL* roll = Credits_GetRoll();
    roll->mode = CREDITS_OFF;
    roll->entries = nullptr;
    roll->count = 0;
    if (g_credits_run.music_pushed) Music_PopContext();
    g_credits_run.music_pushed = false;
}

void Credits_Update(float dt) {
    if (!(dt > 0.0f)) return;
    switch (Credits_GetRoll()->mode) {
        case CREDITS_STARTING:
            g_credits_run.elapsed += dt;
            if (g_credits_run.elapsed > kCreditsStartDelay) CreditsEnter(CREDITS_FADING_IN);
            break;
        case CREDITS_FADING_IN: CreditsFadeIn(dt); break;
        case CREDITS_TITLE: CreditsHoldTitle(dt); break;
        case CREDITS_FADING_OUT: CreditsFadeOut(dt); break;
        case CREDITS_SCROLLING: CreditsScroll(dt); break;
        default: break;
    }
}

int32_t Credits_GetState() { return Credits_GetRoll()->mode; }
float Credits_GetElapsed() { return g_credits_run.elapsed; }
bool Credits_IsShowingTitle() {
    const int32_t state = Credits_GetState();
    return state >= CREDITS_FADING_IN && state <= CREDITS_FADING_OUT;
}

float Credits_GetLineHeight(int32_t line) {
    const CREDITS_ROLL* roll = Credits_GetRoll();
    if (line < 0 || line >= roll->count) return 0.0f;
    const int32_t kind = roll->entries[line].kind;
    if (kind == CREDITS_GAP) return CREDITS_GAP_HEIGHT;
    if (kind < 1 || kind > 4) return 0.0f;
    const float height = g_credits_run.style_heights[kind - 1];
    return kind == 2 ? height - 1.0f : height;
}

float Credits_GetStartY() { return Credits_IsShowingTitle() ? 400.0f : 1100.0f; }
void Credits_SetScrollSpeed(float speed) { g_credits_run.speed = speed; }
void Credits_SetCurrentLine(int32_t line) { Credits_GetRoll()->first = line; }
int32_t Credits_GetCurrentLine() { return Credits_GetRoll()->first; }
uint32_t Credits_GetStyleHash(int32_t style) {
    return style >= 0 && style < 4 ? g_credits_run.styles[style] : 0u;
}
void Credits_SetStyleHeight(int32_t kind, float height) {
    if (kind >= 1 && kind <= 4) g_credits_run.style_heights[kind - 1] = height;
}
void Credits_Acknowledge() {
    if (Credits_GetState() == CREDITS_FINISHED) Credits_GetRoll()->mode = CREDITS_ACKNOWLEDGED;
}
bool Credits_IsDone() { return Credits_GetState() == CREDITS_ACKNOWLEDGED; }
