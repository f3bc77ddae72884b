// Team defence as every defender runs it: BHV_DEFENSE decides each frame
// whether to leave, hold or act, keeps the defender's directive machine
// supplied with its targets, and starts box-outs; the scheme position
// functions place him (man-to-man, and the stacked drill scheme where every
// defender lines up on one man).
#pragma once

#include <cstdint>

class AI_QBL_ACTOR;
class AI_TEAM;
class BHV_DEFENSE;
struct AI_GUARD_POSITION;

constexpr int32_t BHV_DEFENSE_LEAVE = 1;
constexpr int32_t BHV_DEFENSE_HOLD = 0;
constexpr int32_t BHV_DEFENSE_ACT = 2;
// Spacing of the stacked scheme's line of defenders.
constexpr float AI_STACKED_SPACING = 213.36f;

int32_t Bhv_DefenseDecide(BHV_DEFENSE* behaviour, AI_QBL_ACTOR* defender);
// 1 when the defender now boxes the man out.
int32_t AI_TryStartBoxOut(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* man);
void AI_ComputeDefensivePositionOnMan(AI_GUARD_POSITION* out, AI_QBL_ACTOR* defender, AI_QBL_ACTOR* man);
void AI_ComputeStackedPosition(AI_GUARD_POSITION* out, AI_QBL_ACTOR* defender, AI_QBL_ACTOR* man);

// Man-to-man upkeep, every 0.1 s of live play: the post defender the
// motion layer names takes the posting ball handler, and a user's defender
// who keeps guarding another man takes him over.
void AI_UpdateManToManSwitches(AI_TEAM* team);
void AI_SwitchPostUpDefender();
void AI_FollowUserGuardTarget(AI_TEAM* team, float period);
// Forgets when the switches last ran (a new game).
void AI_ResetManToManSwitches();
