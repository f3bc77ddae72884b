// Small queries and operations on actors that behaviours of every family
// share: court bounds, heading vectors, motion-state tests, stack searches
// for the free-throw behaviours, the user-assist cone and a controller guard
// for AI-driven actors.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_QBL_ACTOR;
class AI_PLAYER;
class AI_TEAM;

// |x| <= half width + margin and |z| <= half length + margin.
bool Court_IsActorInBounds(const AI_QBL_ACTOR* actor, float margin);
// (sin a, 0, cos a, 0) x length for a 16-bit angle.
KZVECTOR4 Math_AngleToScaledVector(int32_t angle, float length);
bool Mvs_IsInPostUpOffenseState(const AI_QBL_ACTOR* actor);
// The shot clock when it runs, else the shot-clock length.
float GameClock_GetShotClockOrLength();
AI_PLAYER* AiTeam_FindPlayerByPositionSlot(const AI_TEAM* team, int32_t position_slot);
// Stack searches (false for an actor without a stack).
bool Bhv_IsPickingUpBall(const AI_QBL_ACTOR* actor);
bool Bhv_HasFreeThrowShooter(const AI_QBL_ACTOR* actor);
bool Bhv_HasFreeThrowLane(const AI_QBL_ACTOR* actor);
bool Bhv_HasFreeThrowWatchBehind(const AI_QBL_ACTOR* actor);
bool Bhv_HasFreeThrowPracticeGopher(const AI_QBL_ACTOR* actor);
// The user-assist cone in degrees for a user slot's cone setting and a
// squared distance: 0 for a setting of 0.2 or less.
float Con_GetAssistConeDegrees(int32_t user_slot, float squared_distance);
float Con_GetAssistConeDegreesForSetting(float setting, float squared_distance);
// The per-slot cone setting (slots below 0 read slot 0); settable until the
// user settings carry it.
float UserSettings_GetAssistCone(int32_t user_slot);
void UserSettings_SetAssistCone(int32_t user_slot, float setting);
// Stops an AI-driven actor, letting a live-play ball handler keep going
// unless he is about to run out over the nearer line.
void Bhv_StopAIDrivenActor(AI_QBL_ACTOR* actor);
