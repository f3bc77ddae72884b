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
// The freeze hook of the main loop; nothing to freeze.
void LoadingAnimationManager_Freeze();
// Forgets the state (tests).
void LoadingAnimationManager_Reset();
