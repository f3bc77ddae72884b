// The notices of the game-event fan-out to modules not built yet: each is
// named by its module and what it hears.
#pragma once

#include <cstdint>

class AI_QBL_ACTOR;
class AI_TEAM;

void GameEventHooks_Notify(const char* notice, AI_QBL_ACTOR* actor, float value);
// A team's transition push value (0..1) and play type, settable until the
// team AI's values reach here.
float TeamAi_GetPushValue(const AI_TEAM* team);
int32_t TeamAi_GetPlayType(const AI_TEAM* team);
void GameEventServices_SetTransitionValues(float push, int32_t play_type);
