// The game loader's per-frame hook of the main loop. The game loader itself
// (its items, its load and its reset) lives with the game's content in
// qbl/gameloader; a game's load is run by the loading-animation manager.
#pragma once

void GameLoader_Update();
