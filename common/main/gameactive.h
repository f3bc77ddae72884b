// Whether a game is in progress: set at the end of a game's start, cleared
// by its end.
#pragma once

bool Game_IsActive();
void Game_SetActive(bool active);
