// What the inbound set-up asks of the team AI and the game flow.
#pragma once

#include "kzlibrary/math/kzmath_types.h"

// Whether the team AI's phase word is 3 (the inbound being set).
bool TeamAi_IsPhase3();
void TeamAi_SetPhase3ForTests(bool on);
// The game flow's ready flag: the restart may go ahead.
bool GameFlow_GetReadyFlag();
void GameFlow_SetReadyFlagForTests(bool on);

class AI_QBL_ACTOR;

// The controller's own adjustment of a user's defender during an inbound.
void Con_AdjustInboundDefence(AI_QBL_ACTOR* player);
// Asks the player's motion to jog to the target; refused (false) while his
// motion state does not allow it.
bool Motion_RequestJogTo(AI_QBL_ACTOR* player, const KZVECTOR4& target);
