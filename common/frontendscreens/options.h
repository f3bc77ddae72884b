// The options screen's choices that other code reads.
#pragma once

#include <cstdint>

// The slot of the primary controller chosen in the options.
int32_t Options_GetPrimaryController();
// Chooses it; offline the controller manager then watches that slot alone.
void Options_SetPrimaryController(int32_t slot);

struct TEAMDATA;
// The teams the mode-select screen chose (none until that screen exists).
bool ModeSelect_HasChosenTeams();
TEAMDATA* ModeSelect_GetChosenHomeTeam();
TEAMDATA* ModeSelect_GetChosenAwayTeam();
void ModeSelect_SetChosenTeams(TEAMDATA* home, TEAMDATA* away);
