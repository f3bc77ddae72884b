#include "qbl/game/gameframe.h"

#include "basketball/ai/world_queries.h"
#include "basketball/ai/ai_world.h"
#include "basketball/arena/gameservices.h"
#include "common/ai/ai_clock.h"
#include "common/audio/gameservices.h"
#include "common/camera/gameservices.h"
#include "common/conversation/gamestate.h"
#include "common/director/gameservices.h"
#include "common/frontend/gameservices.h"
#include "common/history/history_hooks.h"
#include "common/lockstep/lockstep.h"
#include "common/media/gameservices.h"
#include "common/media/kztimer.h"
#include "common/menus/menustack.h"
#include "common/module/standin.h"
#include "common/online/gameservices.h"
#include "common/overlay/gameservices.h"
#include "common/presentation/gameservices.h"
#include "qbl/game/game.h"
#include "qbl/game/game_internal.h"
#include "qbl/game/gamemodulestate.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/storyenvironment/gameservices.h"

namespace {

constexpr int32_t GAMEFRAME_QUIT_CONTEXT = 3;
constexpr uint32_t GAMEFRAME_QUIT_REASON = 0x9838A756u;
constexpr uint32_t GAMEFRAME_STORY_SECOND_NAME = 0x0839178Du;
// The rules word holding the setup sub-mode.
constexpr int32_t GAMEFRAME_RULE_SUB_MODE = 2;
// Frames a waiting story scene may run before its environment must have
// started; a scene that never starts no longer holds the game forever.
constexpr int32_t GAMEFRAME_STORY_WAIT_LIMIT = 600;

int32_t g_game_pending_request = 0;
int32_t g_game_pending_argument = 0;
QUEUED_STORY_SCENE g_story_queue = {0, STORYSCENE_KIND_NONE, nullptr, nullptr, 0.0f, 0, nullptr, nullptr};
// The replay playback speed; 1 outside replays.
float g_game_replay_rate = 1.0f;

double GameFrame_ClockSeconds() {
    const AI_CLOCK* clock = AI_GetGameClock();
    return clock ? clock->time : 0.0;
}

bool GameFrame_IsTimeoutMode() {
    const int32_t mode = GameMode_GetSetupMode();
    return mode != 4 && mode != 6 && mode != 12;
}

bool GameFrame_IsSlotConsidered(int32_t slot) {
    return Online_IsSlotReady(slot) && Online_SlotMayControl(slot) && Presentation_AllowsGameInput();
}

// The side whose timeout a slot asks for: its user's side, home otherwise.
int32_t GameFrame_SlotSide(int32_t slot) {
    const int32_t side = GameMode_GetSetup()->Slots[slot].Side;
    return side == GAMEMODE_SIDE_AWAY ? 1 : 0;
}

// The timeout pair held for 1/6 s of game clock asks once for a timeout.
void GameFrame_HoldTimeout(MENUKIT_MENU_STACK* stack, int32_t slot) {
    float& timer = Game_GetModuleState()->pause_hold[slot];
    UserSlots_MarkInputSeen(slot);
    Lockstep_ConsumeSlotButtons(slot, 0, GAMEFRAME_TIMEOUT_PAIR);
    if (stack) stack->active_controller = slot;
    const double now = GameFrame_ClockSeconds();
    if (timer == -1.0f) {
        timer = static_cast<float>(now) + GAMEFRAME_TIMEOUT_HOLD;
    } else if (now > timer) {
        Team_RequestTimeout(GameFrame_SlotSide(slot));
        timer = -1.0f;
    }
}

// Answers false when the slot loop ends for this frame.
bool GameFrame_SlotRequests(MENUKIT_MENU_STACK* stack, int32_t slot) {
    const uint32_t pressed = Lockstep_GetSlotPressedButtons(slot, 0);
    const uint32_t all = pressed | Lockstep_GetSlotHeldButtons(slot);
    const bool pair_held = (all & GAMEFRAME_TIMEOUT_PAIR) == GAMEFRAME_TIMEOUT_PAIR;
    if (!pair_held) Game_GetModuleState()->pause_hold[slot] = -1.0f;
    if ((pressed & GAMEFRAME_BUTTON_PAUSE) && !CareerMenu_IsPauseBlocked()) {
        Lockstep_ConsumeSlotButtons(slot, 0, GAMEFRAME_BUTTON_PAUSE);
        if (stack) stack->active_controller = slot;
        PauseMenu_Open(slot);
        return true;
    }
    if (pair_held) {
        if (GameFrame_IsTimeoutMode() && !Game_IsInDemo()) GameFrame_HoldTimeout(stack, slot);
        return true;
    }
    if ((pressed & GAMEFRAME_BUTTON_PRACTICE_MENU) && !(all & GAMEFRAME_PRACTICE_MENU_BLOCKER)) {
        if (GameMode_GetSetupMode() == 4 && GameRules_GetWord(GAMEFRAME_RULE_SUB_MODE) == 5) {
            UserSlots_MarkInputSeen(slot);
            Lockstep_ConsumeSlotButtons(slot, 0, GAMEFRAME_BUTTON_PRACTICE_MENU);
            if (stack) stack->active_controller = slot;
            PracticeMenu_Open(slot);
        }
        return false;
    }
    return true;
}

// Leaves the game menu for where the game goes afterwards.
void GameFrame_LeaveGameMenu(MENUKIT_MENU_STACK* stack) {
    if (!stack) return;
    MENUKIT_MENU* destination = Game_GetModuleState()->post_game_menu;
    if (destination && stack->Contains(destination))
        stack->PopTo(destination);
    else
        Game_SwitchToFrontEndHome(stack);
}

// The per-frame work of the running game's subsystems, in their fixed order.
void GameFrame_UpdateSubsystems(float dt) {
    float scaled = 0.0f;
    if (dt != 0.0f) {
        scaled = dt * g_game_replay_rate;
        ReplayCapture_AdvanceClock(History_GetWorldTime(), scaled);
    }
    HighlightPackage_Update(dt);
    ArenaProps_RecordFrame(scaled);
    BasketSet_Update(scaled);
    AI_UpdateGameWorld(dt);
    Presentation_UpdateSubjects(0.0f);
    Director_Update(0.0f);
    Overlay_Update(dt);
    if (!Game_IsActive()) return;
    Online_UpdateSlotButtons(dt);
    Presentation_UpdateQueries();
    PlayerIcons_UpdateViews(dt);
    Presentation_UpdateFlow(dt);
    Camera_UpdateStages(dt);
    Camera_Update(dt, -1.0f);
    MediaDude_Update(scaled);
    ArenaPresentation_Update(dt);
    ArenaRibbonBoards_Update(dt);
    ArenaEffects_Update(scaled);
    Confetti_AddTime(dt);
    BasketSet_UpdateNets(scaled);
    StadiumPresentation_Update(dt);
    AudioStreams_Update(scaled);
    Crowd_Update(dt);
    ArenaLights_Update(dt);
    InstantReplay_RecordFrame();
    ReplayCapture_Update(dt);
    ReplayPlayback_Update(dt);
    Announcer_Update(dt);
    CrowdAudio_Update(1, dt);
    if (dt != 0.0f) ReplayCapture_EndFrame();
    Game_ProcessPendingRequest();
}

// The story kinds whose rows say "skip": only recorded, never played.
bool StorySceneKind_InRange(int32_t kind, int32_t first, int32_t last) { return kind >= first && kind <= last; }

}  // namespace

void Game_SetPendingRequest(int32_t request, int32_t argument) {
    g_game_pending_request = request;
    g_game_pending_argument = argument;
}
int32_t Game_GetPendingRequest() { return g_game_pending_request; }

void Game_ProcessPendingRequest() {
    switch (g_game_pending_request) {
    case 1:
        Game_SetContextKind(GAMEFRAME_QUIT_CONTEXT);
        if (!Game_IsInDemo()) Online_ReportQuit(0, GAMEFRAME_QUIT_REASON);
        break;
    case 2:
        // The restart's start clears the request.
        Game_Restart();
        break;
    default: break;
    }
    g_game_pending_request = 0;
    g_game_pending_argument = 0;
}

void Game_UpdateFrame(MENUKIT_MENU_STACK* stack) {
    Game_UpdateInGame(stack);
    if (Game_GetContextKind() != GAME_CONTEXT_PLAYING) {
        if (Game_IsInDemo()) GameFrame_LeaveGameMenu(stack);
        return;
    }
    for (int32_t slot = 0; slot < GAME_CONTROLLER_SLOTS; ++slot) {
        if (!GameFrame_IsSlotConsidered(slot)) continue;
        if (!GameFrame_SlotRequests(stack, slot)) break;
    }
    if (Game_GetContextKind() == GAME_CONTEXT_PLAYING && Game_IsActive()) StoryScene_UpdateQueue(stack);
}

void Game_UpdateInGame(MENUKIT_MENU_STACK* stack) {
    const float dt = stack ? stack->frame_time : 0.0f;
    if (Game_GetContextKind() != GAME_CONTEXT_PLAYING) return;
    if (!Game_IsActive()) return;
    KZTimer_UpdateQueue(1, dt);
    Presentation_UpdateSubjects(dt);
    Director_Update(dt);
    Online_UpdateSlotRequests();
    if (Game_IsActive()) GameFrame_UpdateSubsystems(dt);
}

void Game_DrawFrame() {
    if (!Game_IsActive()) return;
    // No camera system exists yet to choose a view from: the scene is drawn
    // through the view last recorded.
    Game_DrawScene(1);
}

void Game_DrawScene(uint32_t) { StandIn_NoteCall("Game_DrawScene"); }

QUEUED_STORY_SCENE* StoryScene_GetQueue() { return &g_story_queue; }

void StoryScene_ResetQueueForGame() {
    if (g_story_queue.set_up) return;
    g_story_queue = QUEUED_STORY_SCENE{1, STORYSCENE_KIND_NONE, nullptr, nullptr, 0.0f, 0, nullptr, nullptr};
}

void StoryScene_ForgetQueue() { g_story_queue.set_up = 0; }

void StoryScene_QueueInGame(int32_t kind, float delay, void (*callback)(void*), void* data) {
    g_story_queue.kind = kind;
    g_story_queue.delay = delay;
    g_story_queue.callback = callback;
    g_story_queue.data = data;
}

int32_t StoryScene_IsSkippedKind(int32_t kind) {
    return StorySceneKind_InRange(kind, 23, 54) || StorySceneKind_InRange(kind, 56, 61) ||
                   StorySceneKind_InRange(kind, 68, 85)
               ? 1
               : 0;
}

int32_t StoryScene_WaitsForKind(int32_t kind) {
    return StorySceneKind_InRange(kind, 21, 22) || StorySceneKind_InRange(kind, 62, 64) ? 0 : 1;
}

void StoryScene_UpdateQueue(MENUKIT_MENU_STACK* stack) {
    QUEUED_STORY_SCENE& queue = g_story_queue;
    if (!queue.set_up || queue.kind == STORYSCENE_KIND_NONE) return;
    queue.delay -= stack ? stack->frame_time : 0.0f;
    if (queue.delay > 0.0f) return;
    queue.delay = 0.0f;
    queue.previous_callback = queue.callback;
    queue.previous_data = queue.data;
    const int32_t kind = queue.kind;
    queue.kind = STORYSCENE_KIND_NONE;
    queue.callback = nullptr;
    queue.data = nullptr;
    if (kind < 0 || kind >= STORYSCENE_KIND_NONE || StoryScene_IsSkippedKind(kind) || Game_IsSuspended()) return;
    queue.playing = 1;
    StoryEnvironmentManager_StopCurrentEnvironment(0);
    (void)GAMEFRAME_STORY_SECOND_NAME;
    void* environment = StoryEnvironment_CreateInGame(static_cast<uint32_t>(kind));
    if (!environment || !StoryScene_WaitsForKind(kind)) return;
    // The environment is waited for only while it exists and is starting.
    for (int32_t frame = 0; frame < GAMEFRAME_STORY_WAIT_LIMIT && !StoryEnvironment_HasStarted(environment); ++frame)
        StoryEnvironment_RunFrame();
}
