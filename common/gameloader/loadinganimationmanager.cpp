#include "common/gameloader/loadinganimationmanager.h"

#include <algorithm>

#include "common/audio/gameservices.h"
#include "common/gameloader/loadinganimation.h"
#include "common/main/loadingthread.h"
#include "common/menus/menustack.h"
#include "kzlibrary/module/kzlibrary_module.h"
#include "kzlibrary/thread/kzasyncthread.h"
#include "qbl/gameloader/loader.h"
#include "qbl/gameloader/loadingscreens.h"

namespace {

constexpr uint32_t LAM_INITIALISED = 1u << 0;
constexpr uint32_t LAM_PROCESSING = 1u << 1;
constexpr uint32_t LAM_OK_TO_START = 1u << 2;
constexpr uint32_t LAM_CHARACTERS_LOADED = 1u << 3;
constexpr float LAM_DEFAULT_STEP = 1.0f / 60.0f;
constexpr float LAM_LOGO_WAIT = 0.5f;

struct LOADINGANIMATION_MODULE {
    uint32_t state_word;
    int32_t load_state;
    int32_t current_kind;
    int32_t requested_kind;
    int32_t current_context;
    LOADING_ANIMATION* screen;
    int32_t resources_loaded;
    float progress;
    int32_t largest_pending;
    float load_time;
    float wait_time;
    uint32_t wait_text;
    int32_t wait_text_cleared;
    int32_t mode;
    int32_t stop_requested;
    int32_t quit_requested;
};

LOADINGANIMATION_MODULE g_lam = {0, LOADINGANIMATION_IDLE, 0, 2, -1, nullptr, 0, 0.0f, 0, 0.0f, 0.0f,
                                 LOADINGANIMATION_WAIT_TEXT_DEFAULT, 0, 0, 0, 0};
void (*g_lam_state_observer)(const char*) = nullptr;
int32_t g_lam_logos_loaded = 0;

int32_t LamPending_FromAsyncThread() {
    const KZASYNCTHREAD* thread = KZAsyncThread_GetGlobal();
    return thread ? thread->queued_count + thread->running_count + thread->done_count : 0;
}
int32_t (*g_lam_pending)() = &LamPending_FromAsyncThread;

bool LamFlag(uint32_t bit) { return (g_lam.state_word & bit) != 0; }
void LamSetFlag(uint32_t bit, bool on) { g_lam.state_word = on ? (g_lam.state_word | bit) : (g_lam.state_word & ~bit); }

class LAM_TEAM_LOGOS : public LOADING_ANIMATION_STATE {
public:
    LAM_TEAM_LOGOS() : LOADING_ANIMATION_STATE("LOADING_TEAM_LOGOS") {}
    // The logos are waited for (at most half a second) only after a logos
    // package once loaded without error; none exists, so the wait is over.
    int32_t IsDone(MENUKIT_MENU_STACK*) override {
        const LOADING_ANIMATION* screen = g_lam.screen;
        if (!screen || !screen->GetSetup().needs_team_logos || !g_lam_logos_loaded) return 1;
        return screen->GetStateTime() >= LAM_LOGO_WAIT ? 1 : 0;
    }
};

class LAM_RESOURCES : public LOADING_ANIMATION_STATE {
public:
    LAM_RESOURCES() : LOADING_ANIMATION_STATE("LOADING_RESOURCES") {}
    int32_t IsDone(MENUKIT_MENU_STACK*) override {
        return g_lam.load_state == LOADINGANIMATION_RESOURCES_LOADED ? 1 : 0;
    }
    void Exit(MENUKIT_MENU_STACK*) override { g_lam.resources_loaded = 1; }
};

class LAM_LAST_SEASONS_SCHEDULE : public LOADING_ANIMATION_STATE {
public:
    LAM_LAST_SEASONS_SCHEDULE() : LOADING_ANIMATION_STATE("LOADING_LAST_SEASONS_SCHEDULE") {}
    int32_t IsDone(MENUKIT_MENU_STACK*) override { return 1; }
};

class LAM_PRELOADING_GAME : public LOADING_ANIMATION_STATE {
public:
    LAM_PRELOADING_GAME() : LOADING_ANIMATION_STATE("PRELOADING_GAME") {}
    int32_t IsDone(MENUKIT_MENU_STACK*) override { return 1; }
};

// Offline every machine has reached a synchronisation point at once.
class LAM_SYNCHRONIZE : public LOADING_ANIMATION_STATE {
public:
    explicit LAM_SYNCHRONIZE(const char* name = "SYNCHRONIZE") : LOADING_ANIMATION_STATE(name) {}
    int32_t IsDone(MENUKIT_MENU_STACK*) override { return 1; }
};

class LAM_CREATING_GAME_CONTEXTS : public LOADING_ANIMATION_STATE {
public:
    LAM_CREATING_GAME_CONTEXTS() : LOADING_ANIMATION_STATE("CREATING_GAME_CONTEXTS") {}
    void Enter(MENUKIT_MENU_STACK*) override {
        GAME_LOADER* loader = GameLoader_GetInstance();
        loader->Create();
        loader->StartLoad();
    }
    // The game contexts are given at least four seconds of the load.
    int32_t IsDone(MENUKIT_MENU_STACK*) override {
        const bool loaded = GameLoader_GetInstance()->Update() == 0;
        return loaded && g_lam.load_time > LOADINGANIMATION_MIN_CONTEXT_TIME ? 1 : 0;
    }
};

class LAM_WAIT_FOR_CHARACTERS : public LOADING_ANIMATION_STATE {
public:
    LAM_WAIT_FOR_CHARACTERS() : LOADING_ANIMATION_STATE("WAIT_FOR_CHARACTERS") {}
    int32_t IsDone(MENUKIT_MENU_STACK*) override {
        LOADING_THREAD* thread = LoadingThread_Get();
        return !thread || thread->IsIdle() ? 1 : 0;
    }
    void Exit(MENUKIT_MENU_STACK*) override { LamSetFlag(LAM_CHARACTERS_LOADED, true); }
};

class LAM_BUILDING_BANK_INDEXES : public LOADING_ANIMATION_STATE {
public:
    LAM_BUILDING_BANK_INDEXES() : LOADING_ANIMATION_STATE("BUILDING_BANK_INDEXES") {}
    int32_t IsDone(MENUKIT_MENU_STACK*) override { return Audio_CountBuiltBankIndexes() >= 31 ? 1 : 0; }
};

// No screen transition runs under a load yet, so the fade has nothing to
// wait for.
class LAM_FADE : public LOADING_ANIMATION_STATE {
public:
    LAM_FADE() : LOADING_ANIMATION_STATE("FADE") {}
    int32_t IsDone(MENUKIT_MENU_STACK*) override { return 1; }
};

class LAM_WAIT_FOR_OK_TO_START : public LOADING_ANIMATION_STATE {
public:
    explicit LAM_WAIT_FOR_OK_TO_START(const char* name = "WAIT_FOR_OK_TO_START") : LOADING_ANIMATION_STATE(name) {}
    int32_t IsDone(MENUKIT_MENU_STACK*) override { return LamFlag(LAM_OK_TO_START) ? 1 : 0; }
};

class LAM_WAIT_FOR_PHOTOS_TO_LOAD : public LOADING_ANIMATION_STATE {
public:
    LAM_WAIT_FOR_PHOTOS_TO_LOAD() : LOADING_ANIMATION_STATE("WAIT_FOR_PHOTOS_TO_LOAD") {}
    int32_t IsDone(MENUKIT_MENU_STACK*) override {
        if (!g_lam.screen || g_lam.screen->GetStateTime() > 1.0f) return 1;
        return g_lam.screen->ArePhotosReady();
    }
};

class LAM_WAIT_FOR_COMMENTARY : public LOADING_ANIMATION_STATE {
public:
    LAM_WAIT_FOR_COMMENTARY() : LOADING_ANIMATION_STATE("WAIT_FOR_COMMENTARY_TO_BUFFER") {}
    int32_t IsDone(MENUKIT_MENU_STACK* stack) override {
        buffer_time_ += stack ? stack->frame_time : LAM_DEFAULT_STEP;
        return buffer_time_ >= 1.0f ? 1 : 0;
    }
    float buffer_time_ = 0.0f;
};

class LAM_PASS : public LOADING_ANIMATION_STATE {
public:
    explicit LAM_PASS(const char* name) : LOADING_ANIMATION_STATE(name) {}
    int32_t IsDone(MENUKIT_MENU_STACK*) override { return 1; }
};

LAM_TEAM_LOGOS g_lam_logos;
LAM_RESOURCES g_lam_resources;
LAM_LAST_SEASONS_SCHEDULE g_lam_schedule;
LAM_PRELOADING_GAME g_lam_preloading;
LAM_SYNCHRONIZE g_lam_sync_first;
LAM_CREATING_GAME_CONTEXTS g_lam_contexts;
LAM_WAIT_FOR_CHARACTERS g_lam_characters;
LAM_BUILDING_BANK_INDEXES g_lam_banks;
LAM_SYNCHRONIZE g_lam_sync_second;
LAM_FADE g_lam_fade;
LAM_WAIT_FOR_OK_TO_START g_lam_ok;
LAM_WAIT_FOR_PHOTOS_TO_LOAD g_lam_photos;
LAM_WAIT_FOR_COMMENTARY g_lam_commentary;
LAM_SYNCHRONIZE g_lam_sync_before_commentary("SYNC_BEFORE_COMMENTARY_BUFFER");
LAM_SYNCHRONIZE g_lam_sync_after_commentary("SYNC_AFTER_COMMENTARY_BUFFER");
LAM_PASS g_lam_studio("WAIT_FOR_STUDIO_LOAD");

LOADING_ANIMATION_STATE* const kLamStates[LOADINGANIMATION_STATE_COUNT] = {
    &g_lam_logos,    &g_lam_resources,  &g_lam_schedule, &g_lam_preloading,  &g_lam_sync_first,
    &g_lam_contexts, &g_lam_characters, &g_lam_banks,    &g_lam_sync_second, &g_lam_fade};
LOADING_ANIMATION_STATE* const kLamExtraStates[LOADINGANIMATION_EXTRA_STATE_COUNT] = {
    &g_lam_ok, &g_lam_photos, &g_lam_commentary, &g_lam_sync_before_commentary, &g_lam_sync_after_commentary,
    &g_lam_studio};

void LamScreen_Destroy() {
    if (!g_lam.screen) return;
    g_lam.screen->UnloadScreenResources();
    delete g_lam.screen;
    g_lam.screen = nullptr;
    g_lam.current_context = -1;
}

float LamStep(const MENUKIT_MENU_STACK* stack) {
    return stack && stack->frame_time > 0.0f ? stack->frame_time : LAM_DEFAULT_STEP;
}

// The screen's package is part of the game's content; a screen without one
// has its resources at once.
void LamScreen_LoadResources() {
    g_lam.load_state = LOADINGANIMATION_RESOURCES_LOADED;
}

// Phase 1: until the screen's resources are in, nothing but the queue runs.
void LamProcess_WaitForResources(MENUKIT_MENU_STACK* stack) {
    while (!g_lam.resources_loaded && g_lam.screen) {
        if (KZLibrary_Update()) g_lam.quit_requested = 1;
        if (g_lam.screen->StepStates(stack) == 1) break;
        LoadingAnimationManager_UpdateProgress(stack);
    }
}

// Phase 2: the screen runs as the top menu until its queue is empty.
int32_t LamProcess_RunLoadLoop(MENUKIT_MENU_STACK* stack) {
    bool aborted = false;
    for (;;) {
        if (KZLibrary_Update()) {
            g_lam.quit_requested = 1;
            g_lam.stop_requested = 1;
        }
        const float dt = LamStep(stack);
        if (g_lam.current_kind != 0 && g_lam.screen) g_lam.screen->Update(stack);
        LoadingAnimationManager_UpdateLoad(dt);
        LoadingAnimationManager_UpdateProgress(stack);
        if (g_lam.load_state == LOADINGANIMATION_FINISHED) return aborted ? 0 : 1;
        if (g_lam.stop_requested && g_lam.load_state != LOADINGANIMATION_ABORTING) {
            // A stopped load ends once the loading thread has gone idle.
            LOADING_THREAD* thread = LoadingThread_Get();
            if (!thread || thread->IsIdle()) {
                g_lam.load_state = LOADINGANIMATION_ABORTING;
                aborted = true;
            }
        }
    }
}

}  // namespace

void LoadingAnimationManager_InitModule(int32_t load_resources) {
    LamSetFlag(LAM_INITIALISED, true);
    g_lam.mode = load_resources;
    g_lam.wait_text = LOADINGANIMATION_WAIT_TEXT_DEFAULT;
    if (load_resources) LoadingAnimationManager_LoadResources();
}

bool LoadingAnimationManager_IsStarted() { return LamFlag(LAM_INITIALISED); }
int32_t LoadingAnimationManager_GetMode() { return g_lam.mode; }

void LoadingAnimationManager_LoadResources() {
    if (g_lam.load_state == LOADINGANIMATION_IDLE) g_lam.load_state = LOADINGANIMATION_LOADING_RESOURCES;
    if (g_lam.screen) LamScreen_LoadResources();
}

int32_t LoadingAnimationManager_RemapContext(int32_t kind) {
    if (kind == 0 || kind == 11) return 2;
    if (kind == 1 || kind > 14 || kind < 0) return 10;
    return kind;
}

void LoadingAnimationManager_SelectContext(int32_t kind) {
    kind = LoadingAnimationManager_RemapContext(kind);
    g_lam.requested_kind = kind;
    if (kind == g_lam.current_context && g_lam.screen) return;
    LamScreen_Destroy();
    g_lam.screen = LoadingScreens_Create(kind);
    if (!g_lam.screen) return;
    g_lam.current_kind = kind;
    g_lam.current_context = kind;
    g_lam.resources_loaded = 0;
    g_lam.load_state = LOADINGANIMATION_LOADING_RESOURCES;
    LamScreen_LoadResources();
}

void LoadingAnimationManager_LoadScreenResources() {
    if (g_lam.screen) g_lam.screen->LoadScreenResources();
}

void LoadingAnimationManager_DestroyContext(int32_t kind) {
    if (kind == g_lam.current_context) LamScreen_Destroy();
}

LOADING_ANIMATION* LoadingAnimationManager_GetCurrent(int32_t* kind) {
    if (kind) *kind = g_lam.current_kind;
    return g_lam.screen;
}

int32_t LoadingAnimationManager_GetCurrentContext() { return g_lam.current_context; }

int32_t LoadingAnimationManager_Process(MENUKIT_MENU_STACK* stack) {
    // Without a screen nothing would ever end the first phase: the load
    // answers at once that the game may not start.
    if (!g_lam.screen) return 0;
    LamSetFlag(LAM_OK_TO_START | LAM_CHARACTERS_LOADED, false);
    LamSetFlag(LAM_PROCESSING, true);
    g_lam.load_time = g_lam.wait_time = 0.0f;
    g_lam.progress = 0.0f;
    g_lam.largest_pending = 0;
    g_lam.stop_requested = g_lam.quit_requested = 0;
    g_lam.screen->SetStateTime(0.0f);
    if (g_lam.load_state == LOADINGANIMATION_IDLE) LoadingAnimationManager_LoadResources();
    g_lam.screen->Enter(stack);
    LamProcess_WaitForResources(stack);
    if (g_lam.current_kind == 0) LamSetFlag(LAM_OK_TO_START, true);
    const int32_t result = LamProcess_RunLoadLoop(stack);
    if (g_lam.screen) g_lam.screen->Exit(stack);
    LamSetFlag(LAM_PROCESSING, false);
    return result;
}

void LoadingAnimationManager_Release() {
    LamScreen_Destroy();
    g_lam.load_state = LOADINGANIMATION_IDLE;
    g_lam.resources_loaded = 0;
    LamSetFlag(LAM_OK_TO_START | LAM_CHARACTERS_LOADED, false);
}

void LoadingAnimationManager_DeinitModule() {
    if (!LamFlag(LAM_INITIALISED)) return;
    LoadingAnimationManager_Release();
    LamSetFlag(LAM_INITIALISED, false);
    g_lam.load_state = LOADINGANIMATION_IDLE;
}

void LoadingAnimationManager_Finish() { LoadingAnimationManager_DeinitModule(); }
bool LoadingAnimationManager_WasQuitRequested() { return g_lam.quit_requested != 0; }
void LoadingAnimationManager_RequestStop() { g_lam.stop_requested = 1; }

bool LoadingAnimationManager_IsProcessing() { return LamFlag(LAM_PROCESSING); }
int32_t LoadingAnimationManager_IsLoadFinished() { return g_lam.load_state == LOADINGANIMATION_FINISHED ? 1 : 0; }
int32_t LoadingAnimationManager_GetLoadState() { return g_lam.load_state; }
void LoadingAnimationManager_SetLoadState(int32_t state) { g_lam.load_state = state; }

LOADING_ANIMATION_STATE* LoadingAnimationManager_GetState(int32_t index) {
    return index >= 0 && index < LOADINGANIMATION_STATE_COUNT ? kLamStates[index] : nullptr;
}
LOADING_ANIMATION_STATE* LoadingAnimationManager_GetExtraState(int32_t index) {
    return index >= 0 && index < LOADINGANIMATION_EXTRA_STATE_COUNT ? kLamExtraStates[index] : nullptr;
}

void LoadingAnimationManager_SetOkToStart(int32_t flag) { LamSetFlag(LAM_OK_TO_START, flag != 0); }
int32_t LoadingAnimationManager_IsOkToStart() { return LamFlag(LAM_OK_TO_START) ? 1 : 0; }
int32_t LoadingAnimationManager_AreCharactersLoaded() { return LamFlag(LAM_CHARACTERS_LOADED) ? 1 : 0; }
void LoadingAnimationManager_SetCharactersLoaded(int32_t flag) { LamSetFlag(LAM_CHARACTERS_LOADED, flag != 0); }
void LoadingAnimationManager_SetWaitText(uint32_t text) {
    g_lam.wait_text = text;
    g_lam.wait_text_cleared = 0;
}
void LoadingAnimationManager_ClearWaitText() {
    g_lam.wait_text = 0;
    g_lam.wait_text_cleared = 1;
}
int32_t LoadingAnimationManager_IsWaitTextCleared() { return g_lam.wait_text_cleared; }
uint32_t LoadingAnimationManager_GetWaitText() { return g_lam.wait_text; }
float LoadingAnimationManager_GetLoadTime() { return g_lam.load_time; }

bool LoadingAnimationManager_IsWaitPromptShown() { return g_lam.wait_time > LOADINGANIMATION_WAIT_PROMPT_DELAY; }

void LoadingAnimationManager_UpdateProgress(MENUKIT_MENU_STACK*) {
    if (!LamFlag(LAM_PROCESSING)) return;
    const int32_t pending = g_lam_pending ? g_lam_pending() : 0;
    g_lam.largest_pending = std::max(g_lam.largest_pending, pending);
    if (g_lam.largest_pending <= 0) return;
    const float value = static_cast<float>(g_lam.largest_pending - pending) * LOADINGANIMATION_MAX_PROGRESS /
                        static_cast<float>(g_lam.largest_pending);
    g_lam.progress = std::max(g_lam.progress, value);
}

void LoadingAnimationManager_UpdateProgressMeter() { LoadingAnimationManager_UpdateProgress(nullptr); }
float LoadingAnimationManager_GetProgress() { return g_lam.progress; }
void LoadingAnimationManager_SetPendingSource(int32_t (*pending)()) {
    g_lam_pending = pending ? pending : &LamPending_FromAsyncThread;
}

void LoadingAnimationManager_UpdateLoad(float dt) {
    g_lam.load_time += dt;
    const bool pending = g_lam.screen && !g_lam.screen->IsStateQueueEmpty();
    // The wait prompt is due only once the characters are in (or the load
    // aborts) while states are still pending.
    if (pending && (LamFlag(LAM_CHARACTERS_LOADED) || g_lam.load_state == LOADINGANIMATION_ABORTING))
        g_lam.wait_time += dt;
    const bool aborted_idle = g_lam.load_state == LOADINGANIMATION_ABORTING;
    if (aborted_idle || !pending) g_lam.load_state = LOADINGANIMATION_FINISHED;
}

void LoadingAnimationManager_Freeze() {}
void LoadingAnimationManager_Stop() { LamSetFlag(LAM_PROCESSING, false); }

void LoadingAnimationManager_NoteStateEntered(LOADING_ANIMATION_STATE* state) {
    if (g_lam_state_observer && state) g_lam_state_observer(state->GetName());
}
void LoadingAnimationManager_SetStateObserver(void (*observer)(const char*)) { g_lam_state_observer = observer; }

void LoadingAnimationManager_Reset() {
    LamScreen_Destroy();
    for (LOADING_ANIMATION_STATE* state : kLamStates) state->Unlink();
    for (LOADING_ANIMATION_STATE* state : kLamExtraStates) state->Unlink();
    g_lam = LOADINGANIMATION_MODULE{0, LOADINGANIMATION_IDLE, 0, 2, -1, nullptr, 0, 0.0f, 0, 0.0f, 0.0f,
                                    LOADINGANIMATION_WAIT_TEXT_DEFAULT, 0, 0, 0, 0};
    g_lam_commentary.buffer_time_ = 0.0f;
    g_lam_pending = &LamPending_FromAsyncThread;
}
