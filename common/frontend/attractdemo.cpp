#include "common/frontend/attractdemo.h"

#include <vector>

#include "common/conversation/gamestate.h"
#include "common/frontendscreens/options.h"
#include "common/lockstep/lockstep.h"
#include "common/main/main_frame.h"
#include "common/menus/menukitmenu.h"
#include "kzlibrary/heap/kzheap.h"
#include "common/menus/menuaudio.h"
#include "common/menus/menustack.h"
#include "kzlibrary/graphics/kzscreenhooks.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/roster/team.h"
#include "qbl/storyenvironment/storyscenes.h"

// ---------------------------------------------------------------------------
// Attract demo

namespace {

struct ATTRACT_STATE {
    int32_t demo_running = 0;
    float countdown = ATTRACTDEMO_IDLE_SECONDS;
    ATTRACTDEMO_LAUNCH pending_launch = nullptr;
    MENUKIT_MENU_STACK* pending_stack = nullptr;
};
ATTRACT_STATE g_attract;

// Overlays hold the countdown, save the one that shows over the idle menus.
bool IsHeldByTheMenus(const MENUKIT_MENU_STACK* stack) {
    if (stack->IsTopOverlay() && !OverlayList_HasOpenEntry(ATTRACTDEMO_PASSIVE_OVERLAY)) return true;
    return stack->IsBusy() || !Game_IsFullyInstalled();
}

void LaunchDemo(MENUKIT_MENU_STACK*, uint64_t) {
    MENUKIT_MENU_STACK* stack = g_attract.pending_stack;
    if (g_attract.pending_launch) g_attract.pending_launch(stack);
    Menu_PushMenuByName(Menu_GetInterface(), ATTRACTDEMO_GAME_MENU);
    Game_SetReturnMenu(ATTRACTDEMO_GAME_MENU);
    if (MENUKIT_MENU* loading = Menu_FindMenuByName(Menu_GetInterface(), ATTRACTDEMO_LOADING_MENU); loading && stack) stack->Push(loading);
}

uint32_t RandomNumber() { return static_cast<uint32_t>(KZRandom_Next(KZRandom_GetGlobal())); }

}  // namespace

void AttractDemo_InitState() { g_attract = ATTRACT_STATE{}; }
bool Attract_IsDemoRunning() { return g_attract.demo_running != 0; }
void Attract_SetDemoRunning(bool running) { g_attract.demo_running = running ? 1 : 0; }
float AttractDemo_GetCountdown() { return g_attract.countdown; }
void AttractDemo_ResetCountdown() { g_attract.countdown = ATTRACTDEMO_IDLE_SECONDS; }

int32_t AttractDemo_IdleTimer(MENUKIT_MENU_STACK* stack, float dt, ATTRACTDEMO_LAUNCH function) {
    if (!stack) return 0;
    if (IsHeldByTheMenus(stack)) {
        g_attract.countdown = ATTRACTDEMO_IDLE_SECONDS;
        return 0;
    }
    g_attract.countdown -= dt;
    for (int32_t slot = 0; slot < LOCKSTEP_SLOT_COUNT; ++slot) {
        if (!Lockstep_GetSlotPressedButtons(slot, 0)) continue;
        g_attract.countdown = ATTRACTDEMO_IDLE_SECONDS;
        stack->active_controller = slot;
    }
    if (!(g_attract.countdown < 0.0f)) return 0;
    g_attract.countdown = ATTRACTDEMO_IDLE_SECONDS;
    g_attract.pending_launch = function;
    g_attract.pending_stack = stack;
    Menu_QueueDeferredCall(Menu_GetInterface(), LaunchDemo, 0, KZ_FILE_HASH, __LINE__);
    return 1;
}

void AttractDemo_PickFrom(int32_t count, ATTRACTDEMO_TEAM_AT team_at, TEAMDATA** home, TEAMDATA** away) {
    TEAMDATA* chosen_home = nullptr;
    TEAMDATA* chosen_away = nullptr;
    // Reservoir sampling: the i-th candidate replaces the choice with chance 1/i.
    int32_t seen = 0;
    for (int32_t i = 0; i < count; ++i) {
        TEAMDATA* team = team_at(i);
        if (team && RandomNumber() % uint32_t(++seen) == 0) chosen_home = team;
    }
    seen = 0;
    for (int32_t i = 0; i < count; ++i) {
        TEAMDATA* team = team_at(i);
        if (team && team != chosen_home && RandomNumber() % uint32_t(++seen) == 0) chosen_away = team;
    }
    if (home) *home = chosen_home;
    if (away) *away = chosen_away;
}

void AttractDemo_PickTeams(TEAMDATA** home, TEAMDATA** away) {
    if (ModeSelect_HasChosenTeams()) {
        if (home) *home = ModeSelect_GetChosenHomeTeam();
        if (away) *away = ModeSelect_GetChosenAwayTeam();
        return;
    }
    AttractDemo_PickFrom(Roster_GetLeagueTeamCount(), [](int32_t i) { return Roster_GetLeagueTeam(i); }, home, away);
}

// ---------------------------------------------------------------------------
// Fade

namespace {
TRANSITION_FADE g_fade;
}  // namespace

const TRANSITION_FADE* TransitionFade_Get() { return &g_fade; }
void TransitionFade_Reset() {
    KZScreen_RemoveFrameCallback(TransitionFade_FrameCallback);
    g_fade = TRANSITION_FADE{};
}

void TransitionFade_Init() {
    if (g_fade.started) return;
    g_fade = TRANSITION_FADE{};
    // The capture is taken at the start of the next presented frame.
    KZScreen_AddFrameCallback(TransitionFade_FrameCallback, 1);
    g_fade.started = 1;
    g_fade.active = 1;
}

void TransitionFade_AddTime(float seconds) {
    if (!g_fade.active) return;
    g_fade.elapsed += seconds;
    if (!g_fade.running && g_fade.duration > 0.0f && g_fade.elapsed >= g_fade.duration)
        g_fade.elapsed = g_fade.duration = 0.0f;
}

void TransitionFade_Start(float duration) {
    if (!g_fade.active || !(duration > 0.0f)) return;
    const bool previous_ended = g_fade.elapsed >= g_fade.duration && !g_fade.running;
    if (!previous_ended) return;
    g_fade.elapsed = 0.0f;
    g_fade.duration = duration;
    g_fade.running = 1;
}

void TransitionFade_FrameCallback() { g_fade.running = 0; }

float TransitionFade_GetDrawAlpha() {
    if (!g_fade.active || !(g_fade.elapsed < g_fade.duration || g_fade.running)) return -1.0f;
    return g_fade.duration > 0.0f ? 1.0f - g_fade.elapsed / g_fade.duration : 1.0f;
}

// ---------------------------------------------------------------------------
// Screen-mode watch

namespace {
struct WATCH_LISTENER {
    SCREENWATCH_LISTENER function;
    void* context;
};
SCREENWATCH_MODE g_mode{};
std::vector<WATCH_LISTENER> g_listeners;

bool SameMode(const SCREENWATCH_MODE& a, const SCREENWATCH_MODE& b) {
    return a.width == b.width && a.height == b.height && a.samples == b.samples && a.format == b.format;
}
}  // namespace

void ScreenWatch_Init(const SCREENWATCH_MODE& current) { g_mode = current; }

void ScreenWatch_AddListener(SCREENWATCH_LISTENER listener, void* context) {
    if (listener) g_listeners.push_back({listener, context});
}

void ScreenWatch_Check(const SCREENWATCH_MODE& current) {
    if (SameMode(current, g_mode)) return;
    g_mode = current;
    for (const WATCH_LISTENER& listener : g_listeners) listener.function(listener.context);
}

void ScreenWatch_Reset() {
    g_mode = SCREENWATCH_MODE{};
    g_listeners.clear();
}
