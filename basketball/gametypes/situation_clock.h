// The clock of a training situation: a child of the game clock, created
// paused at each world start and taken out of the clock tree at its end.
#pragma once

struct AI_CLOCK;

// Creates the clock under the game clock, paused; without a game clock it
// stays out of the tree.
void Situation_InitClock();
void Situation_ReleaseClock();
AI_CLOCK* Situation_GetClock();
