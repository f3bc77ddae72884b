// Services the history's neighbours answer: an actor's history event and
// whether the current game is online.
#pragma once

#include <cstdint>

#include "common/history/history.h"

// Records a history event about an actor.
void History_RecordActorEvent(int32_t event, const void* actor);

// Whether the current game is online (none is until online games run).
bool GameType_IsOnline();
void GameType_SetOnline(bool online);
