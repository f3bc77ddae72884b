// The on-ball actions of a defender: whether to go up for a block, what a
// shooter's skill at a distance is worth to the blocker, and (with the
// classes) the steal and intentional-foul updates.
#pragma once

#include <cstdint>

class AI_QBL_ACTOR;

// 1 when the blocker goes for the block on attempt `attempt` (0 first).
int32_t AI_DecideBlockAttempt(AI_QBL_ACTOR* blocker, AI_QBL_ACTOR* shooter, int32_t attempt);
float AI_GetShooterSkillAtDistance(AI_QBL_ACTOR* shooter, float distance);
// The personnel kind of a shooter as the defence scouts him (1 to 4);
// scales how readily blockers go up against him.
int32_t AI_GetShooterPersonnelKind(const AI_QBL_ACTOR* shooter);
