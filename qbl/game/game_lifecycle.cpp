// The game menu: pushing it loads and starts the game, popping it ends and
// unloads it; and the load, set-up, unload, restart and suspension around it.
#include <cstdint>
#include <string>

#include "basketball/arena/gameservices.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "common/audio/gameservices.h"
#include "common/conversation/gamestate.h"
#include "common/director/gameservices.h"
#include "common/frontend/attractdemo.h"
#include "common/frontend/frontend.h"
#include "common/frontend/gameservices.h"
#include "common/gameloader/loadinganimationmanager.h"
#include "common/history/history.h"
#include "common/menus/menustack.h"
#include "common/online/gameservices.h"
#include "common/online/online.h"
#include "common/presentation/gameservices.h"
#include "qbl/game/game.h"
#include "qbl/gameloader/loader.h"
#include "qbl/game/gameframe.h"
#include "qbl/game/game_internal.h"
#include "qbl/game/gamedata.h"
#include "qbl/game/gamemodulestate.h"
#include "qbl/game/gametrace.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/gamemodes/sidesettings.h"
#include "qbl/roster/rosterrecords.h"
#include "qbl/storyenvironment/gameservices.h"

namespace {

constexpr int32_t GAMELIFE_MODE_KIND_CAREER = 2;
// Rules words of the set-up record the life cycle reads.
constexpr int32_t GAMELIFE_RULE_REDUCED_CROWD = 22;
constexpr int32_t GAMELIFE_RULE_PLAYOFF_STAGE = 45;

bool g_game_park_active = false;
bool g_game_resumes_from_simulation = false;
// The stacks (by id) that hold the game menu.
uint32_t g_game_menu_stacks = 0;

int GameMenu_Callback(MENUKIT_MENU_STACK* stack, int32_t event, MENUKIT_MENU*) {
    switch (event) {
    case MENU_EVENT_INIT: return GameMenu_OnEnter(stack);
    case MENU_EVENT_DEINIT: return GameMenu_OnLeave(stack);
    case MENU_EVENT_UPDATE: Game_UpdateFrame(stack); return 1;
    case MENU_EVENT_DRAW: Game_DrawFrame(); return 1;
    default: return 0;
    }
}

MENUKIT_MENU* GameMenu_Build() {
    static MENUKIT_MENU menu;
    static bool built = false;
    if (!built) {
        Menu_InitMenu(&menu);
        menu.name = GAME_MENU_NAME;
        menu.callback = &GameMenu_Callback;
        built = true;
    }
    return &menu;
}

void GameMenu_MarkStack(const MENUKIT_MENU_STACK* stack, bool on) {
    if (!stack || stack->id < 0 || stack->id >= 32) return;
    const uint32_t bit = 1u << stack->id;
    g_game_menu_stacks = on ? (g_game_menu_stacks | bit) : (g_game_menu_stacks & ~bit);
}

// After a failed load the menu goes where the game would have gone after it.
void GameMenu_LeaveAfterFailedLoad(MENUKIT_MENU_STACK* stack) {
    Online_LeaveGameSession();
    if (!stack) return;
    MENUKIT_MENU* destination = Game_GetModuleState()->post_game_menu;
    if (!destination)
        stack->Pop();
    else if (stack->Contains(destination))
        stack->PopTo(destination);
    else
        stack->CloseOverlaysSwitchTo(destination);
}

void GameLoad_Step(int32_t step) { GameTrace_Step("Game_Load", step); }

// The loading screen's states show in the game's trace as they start.
void GameLoad_NoteLoadingState(const char* state) { GameTrace_Note(std::string("LoadingState ") + state); }

void GameLoad_ArenaCharacters() {
    Cheerleaders_CreateCharacters(10);
    Arena_CreateMascotCharacter();
    Arena_CreateSidelineCharacters(6);
    Arena_CreateMopBoyCharacters(2);
    Arena_CreateReporterCharacter();
    Arena_CreateBenchExtras();
    Arena_CreateCoachCharacters();
    MediaDude_CreateCharacters();
}

}  // namespace

bool Game_IsParkActive() { return g_game_park_active; }
void Game_SetParkActive(bool active) { g_game_park_active = active; }
uint32_t GameRules_GetWord(int32_t word) {
    return word >= 0 && word < GAMEMODE_SETUP_RULE_WORDS ? GameMode_GetSetup()->Rules.Words[word] : 0;
}
int32_t GameRules_GetReducedCrowd() { return static_cast<int32_t>(GameRules_GetWord(GAMELIFE_RULE_REDUCED_CROWD)); }
int32_t GameRules_GetPlayoffStage() { return static_cast<int32_t>(GameRules_GetWord(GAMELIFE_RULE_PLAYOFF_STAGE)); }
int32_t Game_ComputeArenaKind() {
    const STADIUMDATA* arena = GameMode_GetArena();
    if (!arena) return 0;
    const int32_t kind = (arena->ArenaType >> 11) & 7;
    return kind >= 3 && kind <= 5 ? 1 : 0;
}
bool Game_IsThreePointShootout() { return GameType_IsThreePointShootout(); }
bool Game_ResumesFromSimulation() { return g_game_resumes_from_simulation; }
void Game_BeginScreenTransition() { GameTrace_Note("ScreenTransition_Begin 0"); }

MENUKIT_MENU* Game_GetMenu() { return GameMenu_Build(); }

bool Game_IsInDemo() { return Attract_IsDemoRunning(); }

void Game_SwitchToFrontEndHome(MENUKIT_MENU_STACK* stack) {
    // Without a front-end home menu (none is built yet) the game menu is
    // simply popped.
    if (stack) stack->Pop();
}

bool GameMenu_IsOnStack(const MENUKIT_MENU_STACK* stack) {
    return stack && stack->id >= 0 && stack->id < 32 && (g_game_menu_stacks >> stack->id) & 1u;
}

int32_t Game_GetMusicContext() {
    const int32_t mode = GameMode_GetSetupMode();
    if (mode == 5 || mode == 6 || mode == 12) return 7;
    return mode == 4 ? 6 : 3;
}

int GameMenu_OnEnter(MENUKIT_MENU_STACK* stack) {
    GameTrace_Step("GameMenu_OnEnter", 1);
    GameMenu_MarkStack(stack, true);
    GameTrace_Step("GameMenu_OnEnter", 2);
    StoryEnvironmentManager_StopCurrentEnvironment(0);
    StoryScene_ReleaseAll();
    StoryScene_UnloadData();
    GameTrace_Step("GameMenu_OnEnter", 3);
    StoryScene_UnloadInGameFiles();
    Telemetry_LogGameSettings();
    GameType_Activate();
    GameTrace_Step("GameMenu_OnEnter", 4);
    if (Game_Load(stack)) {
        Game_Start(0);
        GameTrace_Note("ScreenTransition_FadeFromBlack");
        Music_PushContext(Game_GetMusicContext());
        Telemetry_LogSessionEvent(2);
        return 1;
    }
    GameTrace_Step("GameMenu_OnEnter", 5);
    GameMenu_LeaveAfterFailedLoad(stack);
    return 0;
}

int GameMenu_OnLeave(MENUKIT_MENU_STACK* stack) {
    GameTrace_Note("GameMenu_OnLeave");
    GameMenu_MarkStack(stack, false);
    Telemetry_LogGameStats();
    Game_End();
    Commentary_SelectFromSettings();
    Game_Unload();
    GameType_DestroyCurrent();
    return 1;
}

bool Game_Load(MENUKIT_MENU_STACK* stack) {
    GameLoad_Step(1);
    FrontEnd_ClearPendingLaunch();
    FrontEnd_ResetLaunchState();
    GameLoad_Step(2);
    FrontEnd_ReleaseLaunchUI();
    FrontEnd_ReleaseContexts();
    GameLoad_Step(3);
    Presentation_ResetState();
    Director_PrepareGame();
    GameLoad_Step(4);
    GameLoad_Step(5);
    Game_Setup(0);
    GameLoad_Step(6);
    Commentary_InitModule(1, 0x100000u, 2);
    GameLoad_Step(7);
    GameLoad_ArenaCharacters();
    GameLoad_Step(8);
    if (GameMode_GetModeKind() == GAMELIFE_MODE_KIND_CAREER) StoryScene_LoadInGameFiles(1);
    GameLoad_Step(9);
    Presentation_PrepareGame();
    History_InitModule();
    GameLoad_Step(10);
    LoadingAnimationManager_SetStateObserver(&GameLoad_NoteLoadingState);
    const bool loaded = LoadingAnimationManager_Process(stack) != 0;
    LoadingAnimationManager_SetStateObserver(nullptr);
    LoadingAnimationManager_Finish();
    GameLoad_Step(11);
    if (GameMode_GetSetupMode() == 5 && !loaded) return false;
    GameLoad_Step(12);
    return loaded && !LoadingAnimationManager_WasQuitRequested();
}

void Game_Setup(uint32_t flags) {
    const bool resuming = GameMode_IsResumingGame();
    GAME_DATA* data = GameData_Get();
    if (!resuming) GameData_Reset();
    // The game plays on its own copies so nothing it changes reaches the
    // roster before the game's result is recorded.
    if (!resuming || !data->set_up) GameData_CopyTeams(GameMode_GetHomeTeam(), GameMode_GetAwayTeam());
    if (!resuming) {
        for (GAMEDATA_SIDE_TABLES& side : data->sides)
            for (int32_t position = 0; position < 5; ++position) side.words5[position] = position + 1;
    }
    (void)flags;
    data->set_up = 1;
}

void Game_Unload() {
    GameTrace_Note("Game_Unload");
    PortraitCache_ReleaseAll();
    CharacterRender_ReleaseAllSlots();
    CharacterPhoto_ReleaseAll();
    Presentation_ResetSubjects();
    if (GameMode_GetModeKind() == GAMELIFE_MODE_KIND_CAREER) StoryScene_UnloadInGameFiles();
    MediaDude_ReleaseCharacters();
    Arena_DestroyCoachCharacters();
    Arena_DestroyBenchExtras();
    Arena_DestroyReporterCharacter();
    Arena_DestroyMopBoyCharacters();
    Arena_DestroySidelineCharacters();
    Arena_DestroyMascotCharacter();
    Cheerleaders_DestroyCharacters();
    // The game's data goes: the game's team copies are no longer bound.
    GameData_Reset();
    Game_SetTeams(nullptr, nullptr);
    Online_SetMatchType(0);
    History_EndGame();
    Presentation_EndSubjects();
    GameLoader_ReleaseLoad();
    LoadingAnimationManager_InitModule(1);
    FrontEnd_ReloadContexts();
    Music_PopContext();
}

void Game_Restart() {
    GAME_MODULE_STATE* state = Game_GetModuleState();
    state->restarting = 1;
    state->restarted = 1;
    Game_End();
    Game_Start(state->replay);
    state->restarted = 1;
}

void ArenaAmbience_Start() {
    const int32_t mode = GameMode_GetSetupMode();
    // Contests and the park play their own music instead of the arena's crowd bed.
    if (mode == 6 || mode == 7 || mode == 8) return;
    ArenaAmbience_StartStream();
}
