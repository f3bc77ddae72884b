// The fixed order in which a game brings up the per-game modules of every
// subsystem, and the settling between the load and the first frame.
#include <cstdint>

#include "basketball/ai/world_start.h"
#include "basketball/arena/arena_hooks.h"
#include "basketball/arena/gameservices.h"
#include "basketball/gametypes/gametype_base.h"
#include "common/audio/gameservices.h"
#include "common/camera/gameservices.h"
#include "common/director/director_events.h"
#include "common/director/gameservices.h"
#include "common/frontend/gameservices.h"
#include "common/lockstep/gameservices.h"
#include "common/main/loadingthread.h"
#include "common/main/main_memorytag.h"
#include "common/media/gameservices.h"
#include "common/online/gameservices.h"
#include "common/overlay/gameservices.h"
#include "common/presentation/gameservices.h"
#include "kzlibrary/module/kzlibrary_module.h"
#include "qbl/game/game.h"
#include "qbl/game/gameframe.h"
#include "qbl/game/game_internal.h"
#include "qbl/game/gamemodulestate.h"
#include "qbl/game/gametrace.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/gamemodes/sidesettings.h"
#include "qbl/storyenvironment/gameservices.h"

namespace {

// The game-type id of the three-point shootout, whose prop draw list holds
// the racks of balls.
constexpr int32_t GAMESTART_SHOOTOUT_PROP_ENTRIES = 115;
constexpr int32_t GAMESTART_PROP_ENTRIES = 20;
constexpr int32_t GAMESTART_DIRECTOR_SIMULATION_EVENT = 338;
constexpr int32_t GAMESTART_DIRECTOR_SAVED_STATE_EVENT = 319;

int32_t g_game_prop_entries = 0;
int32_t g_game_confetti_ready = 0;

void GameStart_Step(int32_t step) { GameTrace_Step("Game_Start", step); }

// The full crowd is built only for a real game with the arena filled.
bool GameStart_WantsFullCrowd() {
    const int32_t mode = GameMode_GetSetupMode();
    return mode != 5 && !Game_IsParkActive() && mode != 4 && GameRules_GetReducedCrowd() == 0;
}

void GameStart_ResetState(GAME_MODULE_STATE* state, int32_t replay) {
    state->starting = 1;
    state->replay = replay;
    state->loaded = 0;
    state->arena_kind = Game_ComputeArenaKind();
    state->restarting = 0;
    state->context_kind = GAME_CONTEXT_PLAYING;
    state->conversation_words[0] = state->conversation_words[1] = 0;
    state->suspend_count = 0;
    for (float& timer : state->pause_hold) timer = -1.0f;
}

void GameStart_ArenaScenes(const GAME_MODULE_STATE* state) {
    if (Game_IsParkActive()) return;
    Scoreboard_BeginGame();
    ArenaPresentation_Init(GameRules_GetPlayoffStage());
    ArenaLighting_Init();
    Arena_SetSceneBlend(0.0f);
    if (state->arena_kind) ShadowMaps_Create(3);
}

void GameStart_DirectorOpening() {
    if (GameMode_GetSetupMode() == 9 || Game_ResumesFromSimulation())
        Director_TriggerEvent(GAMESTART_DIRECTOR_SIMULATION_EVENT);
    else if (GameMode_IsResumingGame())
        Director_TriggerEvent(GAMESTART_DIRECTOR_SAVED_STATE_EVENT);
}

}  // namespace

int32_t Game_GetPropInstanceCount() { return g_game_prop_entries; }

bool Game_IsConfettiReady() { return g_game_confetti_ready != 0; }
void Game_ReleaseConfetti() {
    if (!g_game_confetti_ready) return;
    Confetti_Release();
    g_game_confetti_ready = 0;
}

void Game_Start(int32_t replay) {
    GAME_MODULE_STATE* state = Game_GetModuleState();
    const bool park = Game_IsParkActive();
    GameStart_Step(1);
    GameStart_ResetState(state, replay);
    GameStart_Step(2);
    OnlineSeason_PrepareGame();
    FrontEnd_RegisterGameHandlers();
    GameStart_Step(3);
    const bool full_crowd = GameStart_WantsFullCrowd();
    Arena_ResetUpdateRate();
    Main_PushMemoryTag(GAME_MEMORY_TAG, __LINE__);
    GameStart_Step(4);
    if (!park) {
        StadiumPresentation_Init();
        ArenaRibbonBoards_Init(0);
    }
    GameStart_Step(5);
    ReplayTape_ResetChannel(1);
    for (int pass = 0; pass < 3; ++pass) KZLibrary_Update();
    GameStart_Step(6);
    if (!park) {
        g_game_prop_entries = Game_IsThreePointShootout() ? GAMESTART_SHOOTOUT_PROP_ENTRIES : GAMESTART_PROP_ENTRIES;
        PropInstances_Init(g_game_prop_entries, state->arena_kind);
    }
    GameStart_Step(7);
    ReplayCapture_ResetScratch();
    InstantReplay_BeginGame();
    Crowd_SetBlend(0.0f);
    PlayerIcons_BeginGame();
    GameStart_Step(8);
    if (full_crowd)
        Crowd_BeginGame(GameRules_GetPlayoffStage() != 0);
    else
        Crowd_SetAbsent();
    GameStart_Step(9);
    ArenaEffects_BeginGame();
    GameStart_Step(10);
    if (!g_game_confetti_ready) {
        Confetti_Init();
        g_game_confetti_ready = 1;
    }
    GameStart_Step(11);
    GameStart_ArenaScenes(state);
    GameStart_Step(12);
    if (!park) {
        CourtFloor_Init();
        BasketSet_Create(1, GameRules_GetPlayoffStage(), 0);
    }
    GameStart_Step(13);
    ArenaLights_Init();
    LightRig_Reset();
    MediaDude_PlaceCharacters();
    GameStart_Step(14);
    Finals_Reset();
    GameStart_Step(15);
    ArenaProps_Retain();
    ArenaProps_BeginGame();
    Commentary_ResetGameList();
    GameStart_Step(16);
    AI_StartGameWorld(replay);
    GameStart_Step(17);
    StoryScene_LoadTeammateFaces();
    Arena_BeginGame();
    Director_BeginGame();
    Director_ResetEvents();
    GameStart_Step(18);
    Game_SetPendingRequest(0, 0);
    Movie_ResetGame();
    Overlay_BeginGame();
    GameStart_Step(19);
    Camera_CreateTextures(256, 256);
    UILighting_Create();
    Presentation_BeginGame();
    PlayerIcons_CreateViews();
    Camera_BeginGame(1);
    GameStart_Step(20);
    ArenaAmbience_Start();
    GameStart_Step(21);
    ReplayCapture_BeginGame(999, 999);
    ArenaLineup_Begin();
    Highlight_ClearCaptureHolds();
    GameStart_Step(22);
    Online_ResetGameDialogs();
    Lockstep_BeginGameClock();
    Lockstep_StartTimer();
    Online_BeginGame();
    GameStart_Step(23);
    Commentary_BeginGame();
    Arena_RefreshSceneLink();
    GameStart_Step(24);
    GameStart_Step(25);
    Presentation_CollectPlayers();
    GameStart_Step(26);
    StoryScene_ResetQueueForGame();
    GameStart_Step(27);
    GameStart_Step(28);
    if (!park) Game_BeginScreenTransition();
    GameStart_Step(29);
    state->intro = GAME_INTRO_SCENE{};
    GameStart_Step(30);
    HighlightExport_InitModule();
    GameStart_Step(31);
    GameStart_DirectorOpening();
    GameStart_Step(32);
    GameStart_Step(33);
    Presentation_StartGameScore();
    GameStart_Step(34);
    Game_SettleAfterLoad(replay != 0 || park, GameMode_IsResumingGame() ? 1 : 0);
    GameStart_Step(35);
    GameStart_Step(36);
    state->held_object = state->held_context = nullptr;
    state->starting = 0;
    state->active = 1;
    state->loaded = 1;
    state->restarted = 0;
    GameStart_Step(37);
    GameStart_Step(38);
    Online_SetResumedFromSave(GameMode_IsResumingGame() ? 1 : 0);
    Presentation_SetResumedFromSimulation(Game_ResumesFromSimulation() ? 1 : 0);
    GameMode_SetResumingGame(false);
    GameStart_Step(39);
    if (!park) EnvironmentMaps_Init();
    GameStart_Step(40);
    HighlightPackage_Reset();
}

void Game_SettleAfterLoad(int32_t skip_wait, int32_t resumes_at_saved_state) {
    if (!skip_wait) {
        // The loads finish on the loading thread; frames keep the engine's
        // asynchronous work moving until it is idle.
        LOADING_THREAD* thread = LoadingThread_Get();
        while (thread && !thread->IsIdle()) KZLibrary_Update();
        ReplayCapture_AllocateGameBuffer();
        ReplayCapture_StartRecorder();
    }
    const int32_t mode = GameMode_GetSetupMode();
    const bool career = GameMode_GetModeKind() == 2;
    if ((!career && (mode == 5 || mode == 6 || mode == 12)) || (resumes_at_saved_state && GameRules_GetWord(17) != 0) ||
        mode == 4 || mode == 6 || mode == 9)
        Highlight_ResumeCapture(0);
}
