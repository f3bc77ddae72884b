// What the team-AI states ask of the behaviours, the coaching, the
// situations, the zone defence and the matchup plan update.
#pragma once

#include <cstdint>

#include "basketball/ai/teamai_states.h"

// The base defence's enter and update, the press exit, and the man-to-man
// position provider.
void TeamAi_EnterBaseDefence(AI_TEAM* team);
int32_t TeamAi_UpdateBaseDefence(AI_TEAM* team);
void TeamAi_ExitPress(AI_TEAM* team, int32_t new_state, int32_t caller, int32_t quiet);
void TeamAi_GetManPosition(KZVECTOR4* target, AI_ACTOR* defender, AI_ACTOR* opponent,
                           const TEAMAI_STATE_DESCRIPTOR* descriptor);
void TeamAi_GetRestartPosition(KZVECTOR4* target, AI_ACTOR* defender, AI_ACTOR* opponent,
                               const TEAMAI_STATE_DESCRIPTOR* descriptor);
// The situation defences of states 11 to 13.
void Situation_EnterDefenceState(AI_TEAM* team);
int32_t Situation_UpdateDefenceState(AI_TEAM* team);
void Situation_GetDefencePosition(KZVECTOR4* target, AI_ACTOR* defender, AI_ACTOR* opponent,
                                  const TEAMAI_STATE_DESCRIPTOR* descriptor);
// The zone states' per-frame plan update and the shared zone record.
int32_t TeamAi_UpdateMatchupPlan(AI_TEAM* team);
void ZoneDefense_ClearShared();
// The transition pick-up of state 20 (it ends through the transition end).
int32_t TeamAi_UpdateTransitionPickup(AI_TEAM* team);
// Coaching: the team's default and preferred defence state and its defence
// value; whether a training situation lets the defence choose freely.
int32_t Coach_GetDefaultDefenceState(const AI_TEAM* team);
int32_t Coach_GetPreferredDefenceState(const AI_TEAM* team);
int32_t Coach_GetDefenceValue(const AI_TEAM* team);
bool Situation_HasFreeDefence();
bool Situation_HasFixedDefence();
