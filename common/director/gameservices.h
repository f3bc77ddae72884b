// What a running game (its start, frame, end, load and unload) asks of this
// module. Its per-game work is not built yet: each call is noted
// (common/module/standin.h) so the order of a game's life cycle can be checked.
#pragma once

#include <cstdint>

void Director_PrepareGame();
void Director_BeginGame();
void Director_ResetEvents();
void Director_EndGame();
void Director_Update(float dt);
