#pragma once

#include <cstdint>

// Runs once from the init list.
void KZLibrary_InitModule();
// Whether the init list has run the engine library's start-up.
bool KZLibrary_IsStarted();

// The core modules KZLibrary_Init starts, in this order.
enum KZLIBRARY_STARTUP_STEP : int32_t {
    KZLIBRARY_STARTUP_RANDOM,  // seeds the engine's random generator with 1
    KZLIBRARY_STARTUP_CONTROLLERS,
    KZLIBRARY_STARTUP_SCREEN,  // the screen and graphics device
    KZLIBRARY_STARTUP_TEXTURES,
    KZLIBRARY_STARTUP_DRAWING,      // the drawing utilities
    KZLIBRARY_STARTUP_SCENE_VIEWS,  // the scene-view defaults
    KZLIBRARY_STARTUP_JOB_GRAPH,    // counts the job-graph module as started
    KZLIBRARY_STARTUP_REPORTS,
    KZLIBRARY_STARTUP_STEP_COUNT
};
using KZLIBRARY_STARTUP_FUNCTION = void (*)();

// Replaces the start-up of one step; null makes the step do nothing (a
// program without a screen drops the screen step). Answers 0 for a step out
// of range.
int KZLibrary_SetStartupFunction(KZLIBRARY_STARTUP_STEP step, KZLIBRARY_STARTUP_FUNCTION function);
// The engine's own start-up of each step.
KZLIBRARY_STARTUP_FUNCTION KZLibrary_GetDefaultStartupFunction(KZLIBRARY_STARTUP_STEP step);

// Starts the core modules, once the init list has run: 1 on the first call,
// 0 on every later call, which starts nothing.
int KZLibrary_Init();
// One pass of the update list; 1 when the process is to quit, else 0. The main
// loop calls it once per frame.
int KZLibrary_Update();

// Makes the next KZLibrary_Init start the modules again and restores the
// default start-ups (tests).
void KZLibrary_ResetStartup();
