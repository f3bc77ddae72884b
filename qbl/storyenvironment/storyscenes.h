// Story scene objects waiting to be released once the scene system is idle.
#pragma once

void StoryScene_ReleasePending();

// True when the game's data are fully installed (settable until installs exist; true at start).
bool Game_IsFullyInstalled();
void Game_SetFullyInstalled(bool installed);
