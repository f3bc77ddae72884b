// The game history's part of the full world's frame.
#pragma once

#include <cstdint>

// flag: 1 while the team AI's clock runs.
void History_UpdateModule(int32_t flag, float step);
// Records a history event about an actor.
void History_RecordActorEvent(int32_t event, const void* actor);

// The world time in seconds: the ambient monitor's clock. Until the history
// keeps its own clock, the time a caller (or a test) sets.
float History_GetWorldTime();
void History_SetWorldTime(float seconds);
// Whether the current game is online (none is until online games run).
bool GameType_IsOnline();
void GameType_SetOnline(bool online);
