// Small team routines other parts call at their moments: a player's rebound
// role turned into his behaviour, the team-mate chosen at a shot release,
// the ball saver, the break-away from a user defender, the comparator by
// distance to the ball handler, the intentional-fouler claim and the team
// reset after a possession change by a foul.
#pragma once

#include <cstdint>

class AI_PLAYER;
class AI_QBL_ACTOR;
class AI_TEAM;

constexpr int32_t AI_REBOUND_ROLE_NONE = 0;
constexpr int32_t AI_REBOUND_ROLE_CRASH_HARD = 1;
constexpr int32_t AI_REBOUND_ROLE_CRASH_SOFT = 2;
constexpr int32_t AI_REBOUND_ROLE_WALK_BACK = 3;
constexpr int32_t AI_REBOUND_ROLE_SAFETY_0 = 4;

// The role table, by position slot (slots 0 and 1 share entry 0, slots 5
// and above entry 4).
int32_t AI_GetReboundRole(int32_t position_slot);
void AI_SetReboundRole(int32_t position_slot, int32_t role);
void AI_ClearReboundRoles();

void AI_ApplyReboundRole(AI_QBL_ACTOR* player);
void AI_ChooseShotReleaseTeammate(AI_QBL_ACTOR* shooter);
AI_QBL_ACTOR* AI_GetChosenShotReleaseTeammate();
AI_PLAYER* AiTeam_ChooseBallSaver(AI_TEAM* team);
void AI_TryBreakAwayFromUserDefender();
int32_t AI_CompareDistanceToBallHandler(AI_QBL_ACTOR* a, AI_QBL_ACTOR* b);
// 1 when the player is the team's intentional fouler now.
int32_t AiTeam_ClaimFouler(AI_QBL_ACTOR* player);
void AiTeam_ResetForPossessionChange(AI_TEAM* team);
