// The per-user tallies of the game in progress: one row of 22 codes for each
// controlled player, changed by the box score as events happen.
#pragma once

#include <cstdint>

class AI_ACTOR;

void UserTally_Add(const AI_ACTOR* actor, int32_t code, int32_t amount);
// Lowers the code only when it is at least the amount.
void UserTally_Subtract(const AI_ACTOR* actor, int32_t code, int32_t amount);
