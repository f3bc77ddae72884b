// The game loader: the list of things a game loads between the front end and
// its first frame, stepped once per frame until every item has finished.
#pragma once

#include <cstdint>

// Begins loading the game's items; 0 while items remain.
int32_t GameLoader_StartLoad();
// One loading pass: 0 while items remain, 1 once every item has finished,
// and 0 when no load was started.
int32_t GameLoader_Update();
// Releases what the load loaded (the game is being unloaded).
void GameLoader_ReleaseLoad();
