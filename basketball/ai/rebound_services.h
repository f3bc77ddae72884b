// What the rebounds ask of the contact history, the locomotion, the
// presentation hooks and the roster: recent contact marks, whether a player
// runs straight, the stance opponent, the search hook and a player's
// weight. They answer plainly until their owners are built.
#pragma once

#include <cstdint>

class AI_ACTOR;
class AI_PLAYER;

// Whether the actor was marked by a contact within the window, seconds.
bool Mvs_HasRecentContactMark(AI_ACTOR* actor, float window);
bool Mvs_IsRunningStraight(AI_ACTOR* actor);
// An opponent in a guarding stance close in front of the player.
bool Mvs_FindStanceOpponent(AI_PLAYER* player, AI_PLAYER** opponent);
void Ai_NotifyReboundSearchSuccess(AI_PLAYER* player);
// The player's weight value (the roster's pounds); 220 unless set.
float AI_GetPlayerWeightValue(AI_ACTOR* actor);
void AI_SetPlayerWeightValue(AI_ACTOR* actor, float weight);
void ReboundServices_Reset();

class AI_QBL_ACTOR;
// Refreshes the actor's rebound interest word by the offensive or the
// defensive evaluator.
void Ball_RefreshReboundInterest(AI_QBL_ACTOR* actor, bool offensive);
// How many refreshes ran since the last reset (offensive, defensive).
int32_t Ball_GetReboundInterestRefreshes(bool offensive);
void Ball_ResetReboundInterestRefreshes();
