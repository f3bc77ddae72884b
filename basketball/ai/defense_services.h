// What the default defensive directive asks of the team's defensive scheme,
// the motion data and the collision ring: the guard target, the guard timer
// and whether two actors are linked.
#pragma once

class AI_ACTOR;
struct DEFENSE_GUARD_TARGET;

void Defense_ComputeGuardTarget(AI_ACTOR* defender, DEFENSE_GUARD_TARGET* out);
// A test aid: the guard target every defender gets until the schemes exist.
void Defense_SetGuardTarget(const DEFENSE_GUARD_TARGET& target);
float Defense_GetGuardTimer(AI_ACTOR* defender);
void Defense_SetGuardTimer(float seconds);
bool Defense_IsInPartnerRing(AI_ACTOR* actor, AI_ACTOR* partner);
