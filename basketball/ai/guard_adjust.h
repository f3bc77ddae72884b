// Adjustments of a defender's target point, each moving it for one reason
// (keep a radius from the basket, do not sag past a depth for the man's
// position, step off a driver, keep inside the court), and the small
// predicates they share. Floor plane only: x across, z along the court.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
struct DEF_GUARD_CONTEXT;

// The man's position, the attacked basket and related shorthands.
KZVECTOR4 Guard_GetAttackedBasket();
float Guard_FloorDistance(const KZVECTOR4& a, const KZVECTOR4& b);
// The actor's position after t seconds at his floor velocity (t at most 1).
KZVECTOR4 Guard_PredictPosition(const AI_ACTOR* actor, float t);
// The actor's speed level (his motion level; 0 without motion data), his
// tier (the speed class 0..6 of his animation) and his motion value (floor
// speed as a share of 457.2 cm/s).
int32_t Guard_GetSpeedLevel(AI_ACTOR* actor);
int32_t Guard_GetTier(AI_ACTOR* actor);
float Guard_GetMotionValue(const AI_ACTOR* actor);
// The motion-state type of the actor's current state (0 for none).
int32_t Guard_GetStateType(const AI_ACTOR* actor);

float Def_GetRaceMargin(const AI_ACTOR* p, const AI_ACTOR* q, float t, float k);
void Guard_KeepBasketRadius(KZVECTOR4* point, const DEF_GUARD_CONTEXT* context);
void Guard_LimitDepthBySlot(KZVECTOR4* point, const DEF_GUARD_CONTEXT* context);
bool Guard_IsManThreat(AI_ACTOR* man, float distance);
void Guard_PointTowardBasket(const AI_ACTOR* actor, KZVECTOR4* out);
bool Guard_IsFarFromBall(const KZVECTOR4& point, const AI_ACTOR* defender, const AI_ACTOR* ball_actor);
void Guard_StayBetweenManAndBasket(KZVECTOR4* point, const DEF_GUARD_CONTEXT* context);
// The recovery point of a defender toward his man; answers the help index
// of that point (the defender's stored index as the previous one).
int32_t Guard_GetRecoverPoint(AI_ACTOR* defender, bool no_prediction, KZVECTOR4* out);
float Def_GetHelpNeed(AI_ACTOR* possessor, AI_ACTOR* defender);
// Depth limits (cm) of the man's position slot index 0..4.
float Guard_GetDepthLimit(int32_t slot_index, bool offense_mode_one);
