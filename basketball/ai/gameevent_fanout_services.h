// The notices of the game-event fan-out to modules not built yet: each is
// named by its module and what it hears.
#pragma once

#include <cstdint>

class AI_QBL_ACTOR;

void GameEventHooks_Notify(const char* notice, AI_QBL_ACTOR* actor, float value);
