// The two-valued option of the local game settings that team select reads
// before a quick game (whether its loading screen may be the studio one).
#pragma once

// 1 while the online rules are in use; otherwise the option's value (0 or 1).
int GameSetup_GetToggleOption();
void GameSetup_SetToggleOption(int value);
