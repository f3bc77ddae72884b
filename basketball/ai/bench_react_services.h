// What the bench reactions ask of the behaviours and the game flow that are
// not built yet: the shagger's wait, the busy mark, the substitution table,
// the injured player's availability, and the reactions that live with other
// behaviours (events 20, 21, 25, 27-29).
#pragma once

#include <cstdint>

class AI_QBL_ACTOR;

bool Bhv_HasShaggerWait(AI_QBL_ACTOR* actor);
bool Bench_IsActorBusy(AI_QBL_ACTOR* actor);
void Bench_SetActorBusyAnswer(bool busy);
void Sub_RemoveFromTable(AI_QBL_ACTOR* bench_player);
// The current injury's player is out (state 4) and plays for the actor's team.
bool Injury_IsTeamPlayerOut(AI_QBL_ACTOR* actor);
void Bench_ReactOther(AI_QBL_ACTOR* actor, int32_t event, int32_t argument);
