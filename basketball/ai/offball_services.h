// What the off-ball movers ask of the freelance offence tables, the motion
// layer and the drills beyond what those modules offer today.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_QBL_ACTOR;
class AI_TEAM;

// The player's spacing spot and its rank 1..4 in the freelance table; false
// without one.
bool Freelance_GetSpacingSpot(const AI_QBL_ACTOR* actor, KZVECTOR4* spot, int32_t* rank);
void Freelance_SetSpacingSpotForTest(int32_t position_slot, const KZVECTOR4& spot, int32_t rank);
void Freelance_ClearSpacingSpotsForTest();
// The team runs its freelance phase.
bool AI_IsFreelanceStart(const AI_TEAM* team);
void AI_SetFreelanceStartForTest(bool on);
// Keeps a spot no deeper than the player's defender.
void AI_LimitSpotToDefenderDepth(const AI_QBL_ACTOR* actor, KZVECTOR4* spot);
// A drill-training situation of the kind runs.
bool Training_IsSituationRunning(int32_t kind);
// The locomotion band's speed for a wished speed fraction.
float Mvs_AdjustSpeedToBand(AI_QBL_ACTOR* actor, float speed);
// The freelance move request with its style toward the point.
void Freelance_RequestStyledMove(AI_QBL_ACTOR* actor, const KZVECTOR4& point, int32_t style);
struct OFFBALLPLAY_TABLE;
// How far the participants stand off their start spots (mean position error
// of those more than 24.384 cm off plus the facing error in degrees).
float Anm_GetMultiActorMisalignment(const OFFBALLPLAY_TABLE* table);
// Starts the multi-player animation of the table.
void Anm_StartMultiActorAnimation(const OFFBALLPLAY_TABLE* table, int32_t kind, int32_t argument);
