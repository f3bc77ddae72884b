// What the matchup plan asks of the coaching and the defenders' motion.
#pragma once

#include <cstdint>

class AI_ACTOR;
class AI_QBL_ACTOR;
class AI_TEAM;

// The team's defensive mode (8: key players first).
int32_t Coach_GetDefensiveMode(const AI_TEAM* team);
void Coach_SetDefensiveModeForTests(int32_t mode);
// A defender asks to switch to another man.
void Mvs_RequestMatchupSwitch(AI_QBL_ACTOR* defender, AI_ACTOR* attacker);
