#include "common/main/main_frame.h"

#include "common/audio/audio.h"
#include "common/conversation/menuplayers.h"
#include "common/datastore/gamedatastore.h"
#include "common/frontend/frontendstart.h"
#include "common/frontendscreens/frontendscreens.h"
#include "common/frontendscreens/menublur.h"
#include "common/frontendscreens/uniformphoto.h"
#include "common/gameloader/gameloader.h"
#include "common/gamedataheap/gamedataheap.h"
#include "common/gameloader/loadinganimationmanager.h"
#include "common/input/controllermanager.h"
#include "common/input/scriptedinput.h"
#include "common/kzui/kzui.h"
#include "common/kzui/uipages.h"
#include "common/loadsavebug/loadsavebug.h"
#include "common/lockstep/lockstep.h"
#include "common/main/loadingthread.h"
#include "common/main/main_boot.h"
#include "common/media/kztimer.h"
#include "common/media/screeneffects.h"
#include "common/screen/screentransition.h"
#include "common/menus/menukitmenu.h"
#include "common/menus/menustack.h"
#include "common/online/online.h"
#include "common/overlay/overlaymanager.h"
#include "common/presentation/presentation.h"
#include "common/savesystem/savesystem.h"
#include "kzlibrary/graphics/kzdisplaylist.h"
#include "kzlibrary/graphics/kzscreenframe.h"
#include "kzlibrary/graphics/kzscreenqueries.h"
#include "kzlibrary/module/kzlibrary_module.h"
#include "kzlibrary/system/kzframepacing.h"
#include "kzlibrary/system/kzmain_services.h"
#include "kzlibrary/system/kzrandom.h"
#include "kzlibrary/text/kzglyphsets.h"
#include "kzlibrary/thread/kzticks.h"

namespace {

MENUKIT_MENU_STACK* g_main_stack = nullptr;
int32_t g_main_stack_id = -1;
uint64_t g_last_frame_tick = 0;
uint64_t g_last_draw_tick = 0;
float g_raw_frame_time = 0.0f;
int64_t g_drawn_frames = 0;
MAIN_FRAME_OBSERVER g_frame_observer = nullptr;
bool g_telemetry_registered = false;

// What one pass hands its steps.
struct PASS {
    MENUKIT_MENU_STACK* stack;
    int32_t stack_id;
    float dt;
    int quit;
    int result;
};

bool GameIsActive() {
    const MAIN_GAME_HOOKS* hooks = Main_GetGameHooks();
    return hooks->is_game_active && hooks->is_game_active();
}

void Draw(PASS& pass) {
    const uint64_t now = KZSystem_GetTicks();
    MAIN_DRAW_DECISION decision = Main_DecideDraw(now, g_last_draw_tick, KZSystem_GetTicksPerSecond(),
                                                  Main_GetFramePacingMode(), Main_IsFixedStep(), MAIN_FRAME_SKIP);
    if (!decision.try_draw || !KZScreen_BeginFrame(1, 1, decision.wait_limit)) {
        // Actors that ease toward their targets per drawn frame keep pace with the skipped draw.
        const MAIN_GAME_HOOKS* hooks = Main_GetGameHooks();
        if (GameIsActive() && hooks->scale_actor_values)
            hooks->scale_actor_values(0.75f / static_cast<float>(Main_GetPresentInterval()));
        return;
    }
    g_last_draw_tick = now;
    if (KZDISPLAYLIST* list = KZScreen_GetDisplayList()) list->ClearColorDepth(1.0f, 1, 0, 0, 0x00000000u, 1);
    Menu_DrawStack(pass.stack);
    Audio_DrawDebug();
    LoadSaveBug_Draw();
    KZScreen_EndFrame(1);
    ++g_drawn_frames;
}

// ---------------------------------------------------------------------------
// The 36 steps. Services whose owners are not built yet answer through
// stand-ins (docs/stand-ins.md).

void StepUpdateList(PASS& pass) {
    Audio_SetUpdatePassDone(0);
    pass.quit = KZLibrary_Update();
    Audio_SetUpdatePassDone(1);
}
void StepFrameTime(PASS& pass) { pass.dt = Main_GetFrameTime(); }
// The telemetry update is registered by the first pass only.
void StepTelemetry(PASS&) {
    if (g_telemetry_registered) return;
    g_telemetry_registered = true;
    DataPlatform_RegisterTelemetryUpdate();
}
void StepControllerEnumeration(PASS&) {
    const MAIN_GAME_HOOKS* hooks = Main_GetGameHooks();
    const bool suspended = hooks->is_game_suspended && hooks->is_game_suspended();
    if (!GameIsActive() || suspended) ControllerManager_RequestEnumeration();
}
void StepLockstepInput(PASS& pass) { Main_UpdateLockstepInput(pass.dt); }
void StepControllerManager(PASS& pass) { ControllerManager_Update(pass.stack); }
void StepDataHeaps(PASS&) {
    DataHeap_GetGame()->Update();
    DataHeap_GetLoading()->Update();
    DataHeap_GetPregameEnvironment()->Update();
}
void StepGlyphSets(PASS& pass) { GameText_UpdateGlyphSets(pass.dt); }
void StepAudioFade(PASS& pass) { Audio_UpdateFade(pass.dt); }
void StepMoviePause(PASS& pass) { Presentation_UpdateMoviePause(pass.dt); }
void StepLoadSaveBug(PASS& pass) { LoadSaveBug_UpdateModule(pass.dt); }
void StepDataStoreLoader(PASS&) { GameDataStore_Get()->UpdateLoader(); }
void StepOnline(PASS& pass) { Online_UpdateModule(pass.stack); }
void StepMenuPlayerTextures(PASS&) { MenuPlayers_UpdatePendingTextures(); }
void StepDeferredReleases(PASS&) {
    LoadingThread_Get()->Pump();
    FrontEnd_RunDeferredReleases();
}
void StepMenuUpdate(PASS& pass) { Menu_UpdateStack(pass.stack_id, pass.dt); }
void StepMenuBlur(PASS& pass) {
    MenuBlur_Update(pass.dt);
    UniformPhoto_Update();
}
void StepUserInterface(PASS& pass) { KZUI_Update(KZUI_GetSystem()->time + pass.dt); }
// The menu moves queued during the menu and UI updates.
void StepDeferredMenuCalls(PASS& pass) { Menu_RunDeferredCalls(Menu_GetInterface(), pass.stack); }
void StepUiPointer(PASS& pass) { KZUI_UpdatePointer(pass.stack); }
void StepMusicNotices(PASS& pass) { Notices_Update(pass.dt); }
void StepNewContentOverlay(PASS& pass) { NewContentOverlay_Update(pass.dt); }
void StepSignIns(PASS& pass) { Main_UpdateSignIns(pass.stack); }
void StepProgressMeter(PASS&) { LoadingAnimationManager_UpdateProgressMeter(); }
void StepOverlayManager(PASS& pass) { OverlayManager_Get()->Update(pass.dt); }
void StepPresentationCounter(PASS&) { Presentation_UpdateFrameCounter(); }
void StepDataStoreIdle(PASS& pass) {
    const MAIN_GAME_HOOKS* hooks = Main_GetGameHooks();
    GameDataStore_Get()->UpdateIdleTime(pass.dt, hooks->game_mode_kind ? hooks->game_mode_kind() : -1);
}
void StepRealTimeTimers(PASS& pass) { KZTimer_UpdateQueue(KZTIMER_QUEUE_REALTIME, pass.dt); }
void StepFullScreenEffects(PASS& pass) { FullScreenEffects_Update(pass.dt); }
void StepScreenTransitions(PASS& pass) { ScreenTransition_Update(pass.dt); }
void StepAudioLoops(PASS& pass) { Audio_UpdateLoops(pass.dt); }
// Empty by design: the loading animations' freeze hook has no work here.
void StepLoadingFreeze(PASS&) { LoadingAnimationManager_Freeze(); }
void StepGameLoader(PASS& pass) {
    GameLoader_Update();
    Audio_UpdateMenuTime(pass.dt);
    FrontEndScreens_UpdateFamilies(KZUI_GetSystem()->time);
}
void StepStoryRequests(PASS&) { Presentation_UpdateStoryRequests(); }
void StepDraw(PASS& pass) { Draw(pass); }
// The pass's answer: 0 once the update list reported quit.
void StepReturn(PASS& pass) { pass.result = pass.quit ? 0 : 1; }

using FRAME_STEP = void (*)(PASS&);
constexpr FRAME_STEP kFrameSteps[MAIN_UPDATE_FRAME_STEP_COUNT] = {
    StepUpdateList,      StepFrameTime,         StepTelemetry,          StepControllerEnumeration,
    StepLockstepInput,   StepControllerManager, StepDataHeaps,          StepGlyphSets,
    StepAudioFade,       StepMoviePause,        StepLoadSaveBug,        StepDataStoreLoader,
    StepOnline,          StepMenuPlayerTextures, StepDeferredReleases,  StepMenuUpdate,
    StepMenuBlur,        StepUserInterface,     StepDeferredMenuCalls,       StepUiPointer,
    StepMusicNotices,    StepNewContentOverlay, StepSignIns,            StepProgressMeter,
    StepOverlayManager,  StepPresentationCounter, StepDataStoreIdle,    StepRealTimeTimers,
    StepFullScreenEffects, StepScreenTransitions, StepAudioLoops,       StepLoadingFreeze,
    StepGameLoader,      StepStoryRequests,     StepDraw,               StepReturn,
};

}  // namespace

int Main_UpdateFrame(MENUKIT_MENU_STACK* stack) {
    PASS pass{stack, stack == g_main_stack ? g_main_stack_id : (stack ? stack->id : -1), 0.0f, 0, 1};
    for (int32_t step = 0; step < MAIN_UPDATE_FRAME_STEP_COUNT; ++step) {
        if (g_frame_observer) g_frame_observer(step + 1);
        kFrameSteps[step](pass);
    }
    Main_AdvanceFrameCounter();
    return pass.result;
}

MENUKIT_MENU_STACK* Main_GetMainMenuStack() { return g_main_stack; }

void Main_SetMainMenuStack(MENUKIT_MENU_STACK* stack, int32_t id) {
    g_main_stack = stack;
    g_main_stack_id = id;
}

float Main_GetFrameTime() {
    const uint64_t now = KZSystem_GetTicks();
    g_raw_frame_time = static_cast<float>(now - g_last_frame_tick) * KZSystem_GetSecondsPerTick();
    g_last_frame_tick = now;
    return Main_GetFrameTime(g_raw_frame_time);
}

float Main_GetRawFrameTime() { return g_raw_frame_time; }
void Main_SetLastFrameTick(uint64_t tick) { g_last_frame_tick = tick; }

int32_t Main_NextStallState(int32_t stall, int32_t status) {
    if (stall == MAIN_PACING_CATCHING_UP && status == LOCKSTEP_POLL_ON_TIME) return MAIN_PACING_NORMAL;
    if (stall == MAIN_PACING_NORMAL && status == LOCKSTEP_POLL_FAR_BEHIND) return MAIN_PACING_CATCHING_UP;
    return stall;
}

void Main_UpdateLockstepInput(float dt) {
    // The slots' held buttons come from the scripted device while it runs
    // (pads do not reach the slots yet).
    if (ScriptedInput_HasScript()) {
        const MENUKIT_MENU_STACK* stack = Main_GetMainMenuStack();
        const MENUKIT_MENU* top = stack ? stack->GetTopMenu() : nullptr;
        ScriptedInput_Update(top ? top->name : 0);
        for (int32_t slot = 0; slot < SCRIPTED_INPUT_SLOTS; ++slot)
            Lockstep_SetSlotInput(slot, 1, ScriptedInput_ReadPort(slot), nullptr, 0);
    }
    const uint8_t random_byte = static_cast<uint8_t>(KZRandom_Next(KZRandom_GetGlobal()) & 0xFF);
    Lockstep_BeginFrame(dt, 0, random_byte, ControllerManager_GetInputSource());
    uint32_t missing = 0;
    int32_t frame_index = 0;
    int32_t status = LOCKSTEP_POLL_WAITING;
    // Offline the first poll completes the frame; online input may still be on its way.
    while ((status = Lockstep_Poll(&missing, &frame_index)) == LOCKSTEP_POLL_WAITING) {
    }
    const int32_t stall = Main_GetFramePacingMode();
    const int32_t next = Main_NextStallState(stall, status);
    if (next != stall) Main_SetFramePacingMode(next);
    Online_TrackLockstepWait(status);
    LockstepQos_NoteFrame(status != LOCKSTEP_POLL_ON_TIME);
    if (Lockstep_GetMode() > 1) LockstepQos_SetSlotValue(Lockstep_GetLocalSlotValue());
    Online_HandleDisconnectedSlots(Lockstep_EndFrame(dt));
}

MAIN_DRAW_DECISION Main_DecideDraw(uint64_t now, uint64_t last_draw, uint64_t ticks_per_second, int32_t stall,
                                   bool fixed_rate, int32_t frame_skip) {
    const uint64_t threshold = static_cast<uint64_t>(static_cast<float>(ticks_per_second) * MAIN_MAXIMUM_FRAME_SECONDS);
    const bool old = now - last_draw >= threshold;
    MAIN_DRAW_DECISION decision;
    decision.wait_limit = !old && frame_skip && fixed_rate ? 0.0f : MAIN_WAIT_UNLIMITED;
    decision.try_draw = stall == MAIN_PACING_CATCHING_UP && !old ? 0 : 1;
    return decision;
}

void Main_SetUpdateFrameObserver(MAIN_FRAME_OBSERVER observer) { g_frame_observer = observer; }
void Main_ForgetFirstPass() { g_telemetry_registered = false; }
int64_t Main_GetDrawnFrameCount() { return g_drawn_frames; }
void Main_MarkDrawnNow() { g_last_draw_tick = KZSystem_GetTicks(); }
