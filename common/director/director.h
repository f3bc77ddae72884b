// The director: picks the camera shots and story beats of the presentation.
// Its start-up comes in three places of the global load: its two resource
// handlers, the director itself, and its start once the packages are in.
#pragma once

#include <cstdint>

// The two resource handlers (director tables and history); counted.
void Director_RegisterHandlers();
// The director (counted).
void Director_InitModule();
// After the global packages loaded.
void Director_Start();
bool Director_IsStarted();
// The background-task workers that the director and history share.
void Director_StartBackgroundTasks();
// Forgets the state (tests).
void Director_Reset();
