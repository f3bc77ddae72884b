// The guard context: the geometry of one defender and the man he guards,
// described once per call (basket and ball directions, distances, the
// man's motion, the defender's aggressiveness), and the small rules the
// guarding behaviours ask about it: how far to give ground, when a driver
// has beaten the defender, how to keep a cushion.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;

struct DEF_GUARD_CONTEXT {
    KZVECTOR4 basketDirection;
    KZVECTOR4 ballDirection;
    KZVECTOR4 manMotionDirection;
    AI_ACTOR* defender;
    AI_ACTOR* man;
    int32_t callValue;
    float threat;
    float defenderManDistance;
    float manSpeedRatio;
    float manToBasket;
    float baselineDistance;
    float manToBall;
    float motionTowardBasket;
    float motionTowardBasketScaled;
    float motionTowardDefender;
    float motionTowardDefenderScaled;
    float openness;
    float extraGap;
    float extraGapCopy;
    float ballSide;
    float ballToBasket;
    float depthFactor;
    uint32_t manHeadingToBasket;
    uint32_t manHeadingToBall;
    int32_t onBall;
    int32_t helpFlag;
    int32_t recoverFlag;
    int32_t assigned;
    float basketRadius;
    float basketRadiusExtra;
    int32_t skip;
    int32_t denied;
    // Filled by the guard point: a target actor that the basket-radius rule
    // keeps the point around (none here).
    AI_ACTOR* targetActor;
    KZVECTOR4 ballPoint;
};

// Fills the context (all zeros without a man), then runs its update hook.
void Def_BuildGuardContext(DEF_GUARD_CONTEXT* context, AI_ACTOR* defender, AI_ACTOR* man, int32_t value);
// The context's update hook: the basket radius, its extra distance and the
// skip word that the basket-radius rule reads.
void GuardContext_SetBasketRadius(DEF_GUARD_CONTEXT* context);

bool GuardContext_ClampLateral(KZVECTOR4* position, const DEF_GUARD_CONTEXT* context);
bool GuardContext_IsBeaten(AI_ACTOR* defender, AI_ACTOR* attacker, const KZVECTOR4& record_point, uint32_t record_flags);
bool GuardContext_ShouldStayHome(const DEF_GUARD_CONTEXT* context, const KZVECTOR4& position);
void GuardContext_ApplyCushion(KZVECTOR4* position, const DEF_GUARD_CONTEXT* context);
void GuardContext_GetGuardSpot(KZVECTOR4* position, const DEF_GUARD_CONTEXT* context);
void GuardContext_AddRadiusTowardTarget(KZVECTOR4* position, const DEF_GUARD_CONTEXT* context);
bool GuardContext_IsSideForce(AI_ACTOR* defender, AI_ACTOR* attacker);
bool GuardContext_IsInHelpZone(AI_ACTOR* defender);
// Help indexes a defender may help from, by the plan's ball index.
uint32_t GuardContext_GetHelpZoneMask(int32_t ball_index);
