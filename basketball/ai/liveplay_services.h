// What the live-play step asks of the team AI: the offence's play-call and
// phase steps, the scheme's per-frame function, the team AI's defensive
// records, the loose-ball chase and the screener on a defender.
#pragma once

#include <cstdint>

class AI_QBL_ACTOR;
class AI_TEAM;

void TeamAi_UpdatePlayCall(AI_TEAM* offense);
void TeamAi_UpdateOffensePhase();
// The scheme's own per-frame function (none for most schemes).
void TeamAi_RunSchemeStep(AI_TEAM* team, int32_t scheme);
// The team AI's defensive records of a frame, in their fixed order.
void TeamAi_UpdateDefensiveRecords(AI_TEAM* team);
// The live-play loose-ball chase: AI players go after a free game ball.
void TeamAi_UpdateLooseBallChase();
// The player setting a screen on the defender, or null.
AI_QBL_ACTOR* TeamAi_GetScreenerOn(AI_QBL_ACTOR* defender);
// How far out of his way a defender must go to reach the player (0 a
// straight path).
float AI_GetDetourMeasure(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* player);
// Seconds spent in the current game state.
float GameType_GetStateTime();
