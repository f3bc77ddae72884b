// The loading-animation manager: shows a loading screen while a game is
// built and decides when the game may start. A front-end screen selects the
// kind of screen (a context kind); the game start then runs the load, which
// steps the screen's queue of load states until every one has finished.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

struct MENUKIT_MENU_STACK;
class KZUIDATABASE;
class LOADING_ANIMATION;
class LOADING_ANIMATION_STATE;

// Load states of the manager.
constexpr int32_t LOADINGANIMATION_IDLE = 0;
constexpr int32_t LOADINGANIMATION_LOADING_RESOURCES = 1;
constexpr int32_t LOADINGANIMATION_RESOURCES_LOADED = 2;
constexpr int32_t LOADINGANIMATION_ABORTING = 3;
constexpr int32_t LOADINGANIMATION_FINISHED = 4;

constexpr int32_t LOADINGANIMATION_STATE_COUNT = 10;
constexpr int32_t LOADINGANIMATION_EXTRA_STATE_COUNT = 6;
constexpr uint32_t LOADINGANIMATION_WAIT_TEXT_DEFAULT = 0x26FC6F80u;
constexpr uint32_t LOADINGANIMATION_WAIT_TEXT_CHARACTERS_READY = 0xB13D4CD7u;
// Seconds the game contexts are given at least, and after which the wait
// prompt may show.
constexpr float LOADINGANIMATION_MIN_CONTEXT_TIME = 4.0f;
constexpr float LOADINGANIMATION_WAIT_PROMPT_DELAY = 4.0f;
constexpr float LOADINGANIMATION_MAX_PROGRESS = 0.99f;

// Initialises the module; with the flag set also starts its resources and
// selects the requested kind again.
void LoadingAnimationManager_InitModule(int32_t load_resources);
bool LoadingAnimationManager_IsStarted();
// The flag the last initialisation was given.
int32_t LoadingAnimationManager_GetMode();
void LoadingAnimationManager_LoadResources();
// 0 and 11 become 2, 1 and kinds above 14 become 10, others stay.
int32_t LoadingAnimationManager_RemapContext(int32_t kind);
void LoadingAnimationManager_SelectContext(int32_t kind);
void LoadingAnimationManager_LoadScreenResources();
void LoadingAnimationManager_DestroyContext(int32_t kind);
LOADING_ANIMATION* LoadingAnimationManager_GetCurrent(int32_t* kind);
int32_t LoadingAnimationManager_GetCurrentContext();

// Runs the game's load under the current screen: 1 when the game may start,
// 0 when the load was stopped or there is no screen to run it.
int32_t LoadingAnimationManager_Process(MENUKIT_MENU_STACK* stack);
void LoadingAnimationManager_DeinitModule();
void LoadingAnimationManager_Release();
// The loading screens' UI database (reached through the game-mode database).
KZUIDATABASE* LoadingAnimationManager_GetDatabase();
// Closes the loading animation after a game's load.
void LoadingAnimationManager_Finish();
// Whether the update list asked the program to quit during the last load.
bool LoadingAnimationManager_WasQuitRequested();
// A stop request (quit, lost connection) ends the running load through the
// aborting state.
void LoadingAnimationManager_RequestStop();

bool LoadingAnimationManager_IsProcessing();
int32_t LoadingAnimationManager_IsLoadFinished();
int32_t LoadingAnimationManager_GetLoadState();
void LoadingAnimationManager_SetLoadState(int32_t state);
LOADING_ANIMATION_STATE* LoadingAnimationManager_GetState(int32_t index);
LOADING_ANIMATION_STATE* LoadingAnimationManager_GetExtraState(int32_t index);
void LoadingAnimationManager_SetOkToStart(int32_t flag);
int32_t LoadingAnimationManager_IsOkToStart();
int32_t LoadingAnimationManager_AreCharactersLoaded();
void LoadingAnimationManager_SetCharactersLoaded(int32_t flag);
void LoadingAnimationManager_SetWaitText(uint32_t text);
void LoadingAnimationManager_ClearWaitText();
int32_t LoadingAnimationManager_IsWaitTextCleared();
uint32_t LoadingAnimationManager_GetWaitText();
float LoadingAnimationManager_GetLoadTime();
// Whether the wait prompt is due this frame (its delay has passed while
// states are pending and the characters have loaded or the load aborts).
bool LoadingAnimationManager_IsWaitPromptShown();

// Progress: only while a load is processed, from the largest number of
// pending asynchronous requests seen; never falls, at most 0.99.
void LoadingAnimationManager_UpdateProgress(MENUKIT_MENU_STACK* stack);
// The main loop's per-frame progress pass (the same update).
void LoadingAnimationManager_UpdateProgressMeter();
float LoadingAnimationManager_GetProgress();
// Pending request count the progress reads (tests feed it).
void LoadingAnimationManager_SetPendingSource(int32_t (*pending)());
// One pass of the load step: load time, and Finished once the screen's
// queue is empty (or the stop found the loading thread idle).
void LoadingAnimationManager_UpdateLoad(float dt);

// The main loop's freeze hook: nothing to freeze.
void LoadingAnimationManager_Freeze();
// Stops the running animations (before a replay or highlight load).
void LoadingAnimationManager_Stop();
// A state of the current screen is entered (the game's trace records it).
void LoadingAnimationManager_NoteStateEntered(LOADING_ANIMATION_STATE* state);
void LoadingAnimationManager_SetStateObserver(void (*observer)(const char* state_name));
// Forgets everything (tests).
void LoadingAnimationManager_Reset();
