// The game history's part of the full world's frame.
#pragma once

#include <cstdint>

// flag: 1 while the team AI's clock runs.
void History_UpdateModule(int32_t flag, float step);
// Records a history event about an actor.
void History_RecordActorEvent(int32_t event, const void* actor);
