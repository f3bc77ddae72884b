// What the shooting numbers read of the motion data and the team AI.
#pragma once

#include <cstdint>

class AI_ACTOR;
class AI_PLAYER;

// The motion data's shot-variant word: nonzero selects the first rating of
// each shooting pair.
uint32_t Mvs_GetShotVariant(const AI_ACTOR* actor);
void Mvs_SetShotVariantForTests(uint32_t variant);

// The player's play assignment in the running set (-1 none).
int32_t TeamAi_GetPlayAssignment(const AI_PLAYER* player);
void TeamAi_SetPlayAssignmentForTests(const AI_PLAYER* player, int32_t assignment);
void TeamAi_ClearPlayAssignmentsForTests();

// The team AI's flag word of the player's side (bit 0: the human side).
uint32_t TeamAi_GetPlayerFlags(const AI_PLAYER* player);
