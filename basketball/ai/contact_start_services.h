// What the contact starts ask of neighbouring systems: the game rule about
// charges on a ball holder, the motion layer's flop and stumble, and the
// defender's ability record told of a charge he drew.
#pragma once

#include <cstdint>

class AI_QBL_ACTOR;

// The attacker's command flag that lets him draw a charge right after a catch.
constexpr uint32_t CONTACT_CHARGE_COMMAND_FLAG = 0x20u;

// Under this rule a ball holder draws no offensive foul from a defender
// whose collision record has flag 0x400.
bool GameRule_NoChargeOnHolder();
void GameRule_SetNoChargeOnHolder(bool on);
// Starts the defender's flop (kind 1) or stumble (kind 2); false when his
// motion cannot.
bool Mvs_StartFlopOrStumble(AI_QBL_ACTOR* defender, int32_t kind);
void Mvs_SetFlopStartAnswer(bool answer);
// The defender's ability record learns that he drew a charge.
void Ability_NoteChargeDrawn(AI_QBL_ACTOR* defender);
