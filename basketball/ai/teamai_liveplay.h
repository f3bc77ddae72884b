// The live-play team step: the possession timers, the offence's phase step
// and the defence's step, which re-runs the team's defensive scheme every
// frame and decides each defender's man (a user defender may pick up the
// ball handler himself); the defenders' late reaction to a pass to their
// man, the men after a change of possession and two team events.
#pragma once

#include <cstdint>

class AI_QBL_ACTOR;
class AI_TEAM;

void AI_UpdateLivePlay();
void AI_UpdateDefenseTeam();
void AI_UpdateOneOnOne();
void AI_ChaseBallOrDefend(AI_QBL_ACTOR* player);
void AiTeam_UpdateDefensiveScheme(AI_TEAM* team);
void AiTeam_UpdateDefensiveState(AI_TEAM* team);
void AiTeam_ReviewScreenSwitches(AI_TEAM* team);
AI_QBL_ACTOR* AI_GetDefenderMan(AI_QBL_ACTOR* defender);
void AI_RefreshDefenderMan(AI_QBL_ACTOR* defender);
int32_t AI_ShouldDelayDefenderOnPass(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* receiver, int32_t pass_kind);
void AI_DelayDefenderOnPass(AI_QBL_ACTOR* receiver, int32_t pass_kind);
void AiTeam_AssignMenOnPossession(AI_TEAM* team);
void AiTeam_RaiseViolationEvents(AI_TEAM* team);
// The team's defensive scheme index (0..22); 0 without a team-AI record.
int32_t AiTeam_GetDefensiveScheme(const AI_TEAM* team);
// The continuous seconds the team has been on offence.
float AiTeam_GetPossessionTime(const AI_TEAM* team);
