// Yes-or-no questions the team's help and stop-ball steps and the
// defensive behaviours ask about attackers and defenders: does this
// attacker threaten the basket, may this helper go back to his man, which
// way should the zone lean, which zone spot should a defender shift to.
#pragma once

#include <cstdint>

class AI_ACTOR;
class AI_TEAM;

// Zone spot directions: 0 away from the basket, 1 toward it, 2 toward the
// weak side, 3 toward the ball side.
int32_t Def_GetZoneNeighbour(int32_t spot_type, int32_t direction, bool alternative);
// The zone spot (0 none, 1..9) a player holds in the defending plan.
int32_t Def_GetZoneSpot(const AI_ACTOR* actor);
void Def_SetZoneSpot(const AI_ACTOR* actor, int32_t spot);
void Def_ResetZoneState();

float Def_GetSpeedTowardBasket(const AI_ACTOR* actor, float* sideways);
bool Def_IsBasketThreat(AI_ACTOR* attacker);
bool Def_NeedsHelp(AI_ACTOR* attacker, const AI_TEAM* team, AI_ACTOR* other);
bool Def_CanReleaseHelp(AI_ACTOR* helper);
uint32_t Def_ChooseZoneShift(AI_ACTOR* defender, AI_ACTOR* attacker, bool keep, uint32_t free_spots);
uint32_t Def_GetFacingForHelp(AI_ACTOR* defender);
int32_t Def_GetZoneLean(AI_ACTOR* defender);
int32_t Def_GetZoneLeanSign();
void Def_SetZoneLeanSign(int32_t sign);
bool Def_IsFacingAwayFromBasket(const AI_ACTOR* defender, const AI_ACTOR* a, const AI_ACTOR* b);
bool Def_IsScoreThreat(AI_ACTOR* attacker);
bool Def_ShouldStopBall(AI_ACTOR* attacker);
// The team's stop-ball budget that the team help step keeps.
float Def_GetStopBallBudget();
void Def_SetStopBallBudget(float budget);
