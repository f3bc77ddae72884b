// The fixed order in which a game takes the per-game modules down again and
// chooses what follows it.
#include <cstdint>

#include "basketball/ai/world_start.h"
#include "basketball/arena/gameservices.h"
#include "basketball/gameflow/gameflow_record.h"
#include "common/audio/gameservices.h"
#include "common/camera/gameservices.h"
#include "common/director/gameservices.h"
#include "common/frontend/gameservices.h"
#include "common/lockstep/gameservices.h"
#include "common/main/main_memorytag.h"
#include "common/media/gameservices.h"
#include "common/online/gameservices.h"
#include "common/overlay/gameservices.h"
#include "common/presentation/gameservices.h"
#include "qbl/game/game.h"
#include "qbl/game/gameframe.h"
#include "qbl/game/game_internal.h"
#include "qbl/game/gamemodulestate.h"
#include "qbl/game/gametrace.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/gamemodes/sidesettings.h"
#include "qbl/storyenvironment/gameservices.h"

namespace {

void GameEnd_Step(int32_t step) { GameTrace_Step("Game_End", step); }

// What the game's setup mode hands its result to; a replay hands nothing.
void GameEnd_PostGame(const GAME_MODULE_STATE* state) {
    if (state->replay) return;
    switch (GameMode_GetSetupMode()) {
    case 1:
    case 6: GameTrace_Note("post-game result"); break;
    case 2:
    case 3:
    case 10: GameTrace_Note("post-game league game"); break;
    default: break;
    }
}

void GameEnd_ArenaPresentation(const GAME_MODULE_STATE* state) {
    if (Game_IsParkActive()) return;
    ArenaPresentation_ReleaseTextures();
    BasketSet_Destroy();
    ArenaPresentation_Shutdown();
    Scoreboard_Shutdown();
    Arena_RemoveLanguageCallback();
    if (state->arena_kind) ShadowMaps_Destroy();
}

}  // namespace

void Game_End() {
    GAME_MODULE_STATE* state = Game_GetModuleState();
    if (!state->active) return;
    const bool park = Game_IsParkActive();
    GameEnd_Step(1);
    Presentation_StopGameScore();
    if (!park) EnvironmentMaps_Shutdown();
    GameEnd_Step(2);
    Movie_ResetGameScene();
    GameFlow_EndGameRecord();
    Lockstep_StopTimer();
    GameEnd_Step(3);
    GameEnd_PostGame(state);
    GameEnd_Step(4);
    state->intro = GAME_INTRO_SCENE{};
    state->active = 0;
    GameEnd_Step(5);
    GameEnd_Step(6);
    Screenshot_StopCapture();
    HighlightExport_ShutdownModule();
    StoryScene_ForgetQueue();
    Presentation_ClearPlayers();
    GameEnd_Step(7);
    Online_EndGame();
    Arena_ClearSceneLink();
    Commentary_EndGame();
    GameEnd_Step(8);
    if (!state->replay) ReplayClip_Close();
    GameEnd_Step(9);
    Commentary_RemoveHistoryListener();
    ArenaLineup_End();
    ReplayCapture_EndGame();
    GameEnd_Step(10);
    ArenaAmbience_StopStream();
    GameEnd_Step(11);
    Camera_InitModule();
    PlayerIcons_DestroyViews();
    Presentation_EndGame();
    UILighting_Destroy();
    Camera_DestroyTextures();
    Overlay_EndGame();
    Movie_EndGame();
    GameEnd_Step(12);
    Commentary_ResetSpeech();
    Director_EndGame();
    Finals_Reset();
    GameEnd_Step(13);
    StoryEnvironmentManager_StopCurrentEnvironment(0);
    if (GameMode_GetModeKind() == 2) StoryScene_UnloadInGameFiles();
    StoryScene_UnloadTeammateFaces();
    GameEnd_Step(14);
    AI_EndGameWorld();
    Arena_ClearLink();
    ArenaProps_EndGame();
    ArenaProps_Release();
    MediaDude_DestroyCharacters();
    LightRig_DestroyAll();
    GameEnd_Step(15);
    GameEnd_ArenaPresentation(state);
    GameEnd_Step(16);
    Game_ReleaseConfetti();
    GameEnd_Step(17);
    ArenaEffects_EndGame();
    GameEnd_Step(18);
    PlayerIcons_EndGame();
    Crowd_EndGame();
    Online_ResetGameDialogs();
    Lockstep_EndGameClock();
    Audio_EndGameMix();
    InstantReplay_EndGame();
    GameEnd_Step(19);
    if (!park) PropInstances_Destroy();
    if (!state->replay) ReplayCapture_ReleaseBuffers();
    if (!park) {
        ArenaRibbonBoards_Shutdown();
        StadiumPresentation_Shutdown();
    }
    GameEnd_Step(20);
    Main_PopMemoryTag(GAME_MEMORY_TAG, __LINE__);
    Audio_StopGameStreams();
    FrontEnd_UnregisterGameHandlers();
    GameEnd_Step(21);
    state->suspend_count = 0;
    state->loaded = 0;
}
