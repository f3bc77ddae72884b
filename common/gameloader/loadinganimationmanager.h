// The loading-animation manager: the animations shown while packages load,
// and the progress meter that follows the loading thread.
#pragma once

#include <cstdint>

// Starts the manager (counted: only the first call takes the mode).
void LoadingAnimationManager_InitModule(int32_t mode);
bool LoadingAnimationManager_IsStarted();
// The mode the first start gave.
int32_t LoadingAnimationManager_GetMode();
// True while loading animations run (none are started by anything yet).
bool LoadingAnimationManager_IsProcessing();
// Stops the running animations (before a replay or highlight load).
void LoadingAnimationManager_Stop();
// Per-frame progress meter: the fraction of the loading thread's work done,
// 1 while it is idle.
void LoadingAnimationManager_UpdateProgressMeter();
float LoadingAnimationManager_GetProgress();
// Runs a game's load under the loading animation until it has finished; 1
// when it succeeded. The load's items report their own failures.
int32_t LoadingAnimationManager_Process(int32_t context);
// Closes the loading animation after a load.
void LoadingAnimationManager_Finish();
// Whether the update list asked the program to quit during the last load.
bool LoadingAnimationManager_WasQuitRequested();
// The freeze hook of the main loop; nothing to freeze.
void LoadingAnimationManager_Freeze();
// Forgets the state (tests).
void LoadingAnimationManager_Reset();
