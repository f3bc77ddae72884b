// Carrying out a play call, whoever chose it (the computer coach, a user
// through the play-call overlay, the practice court): the call is shown on
// the overlay and handed to the offense's team AI.
#pragma once

#include <cstdint>

class AI_TEAM;

// Only the team on offense calls plays: plays (kind 1) present in the play
// data and focus calls (kind 5, the player slot in bits 20-22). Kind 4
// resolves to no play and does nothing; team-action calls wait for the team
// AI's actions.
void PlayCall_Execute(AI_TEAM* team, uint32_t call, int32_t player_slot);

// The overlay text of a focus call index 0..3 (focus 1..4); others focus 0.
uint32_t PlayCall_GetFocusTextId(uint32_t focus_index);
