// What the director tells the statistics about its focus: the stat it is
// currently talking about and the five stats of its configured stat sort.
#pragma once

#include <cstdint>

int32_t GameState_GetCurrentStat();
// The stat of sort slot 0-4; 0 while no sort is active.
int32_t StatSort_GetStat(int32_t slot);
// Tests and tools: set the focus (the director does not choose one yet).
void GameState_SetCurrentStat(int32_t stat);
void StatSort_SetStat(int32_t slot, int32_t stat);
