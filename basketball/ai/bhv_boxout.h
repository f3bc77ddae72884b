// Rebound box-out and the pushers of the defensive actions: the box-out
// behaviour with its geometry, a defender's reaction delay to a rebound,
// and the free functions through which the team AI, the coaching
// directives, transition defence and the motion states start steals,
// pass steals, charges, run-backs, walk-backs and intentional fouls; with
// two movement operations of the defence.
#pragma once

#include <cstdint>

#include "basketball/ai/bhv_base.h"
#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
class AI_BALL;
class AI_QBL_ACTOR;

// The box-out flag of the command the motion states read.
constexpr uint32_t BHV_BOXOUT_COMMAND_FLAG = 0x8;
constexpr int32_t BHV_BOXOUT_TARGETS = 5;

class BHV_REBOUNDBOXOUT : public BHV_BASE {
    KZ_CLASS("BHV_REBOUNDBOXOUT", BHV_BASE)

    explicit BHV_REBOUNDBOXOUT(AI_QBL_ACTOR* actor);
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;
    // Sets or clears the actor's box-out flag from his position against the
    // opponent and how he pushes the stick.
    void UpdateBoxOutFlag(AI_QBL_ACTOR* actor, AI_BALL* ball, AI_QBL_ACTOR* opponent);

    // Between 5 and 11 ft from the basket, never farther than the actor.
    float boxout_distance = 0.0f;
    int32_t engaged = 0;
    int32_t crash = 0;
};

// The box-out target table of the defence: the opponent each slot boxes out.
AI_QBL_ACTOR* Bhv_GetBoxOutTarget(int32_t position_slot);
void Bhv_SetBoxOutTarget(int32_t position_slot, AI_QBL_ACTOR* target);
// Every entry equal to the actor becomes null.
void Bhv_ClearBoxOutTarget(const AI_QBL_ACTOR* actor);
// The global box-out latch (set when the shot goes up).
int32_t Bhv_GetBoxOutLatch();
void Bhv_SetBoxOutLatch(int32_t on);

// The table point of a run-back (index 0..2), z along the team's attack.
KZVECTOR4 Bhv_GetGuardBreakPoint(const AI_QBL_ACTOR* actor, int32_t index);

int32_t Bhv_PushReboundBoxOut(AI_QBL_ACTOR* actor);
int32_t Bhv_PushSteal(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* target, int32_t kind);
int32_t Bhv_PushStealPass(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* passer, const KZVECTOR4& point, int32_t kind);
int32_t Bhv_PushTakeCharge(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* target, int32_t kind);
int32_t Bhv_PushGuardBreak(AI_QBL_ACTOR* actor, int32_t point_index);
int32_t Bhv_PushWalkBack(AI_QBL_ACTOR* actor);
int32_t Bhv_PushIntentionalFoul(AI_QBL_ACTOR* actor);

// Puts the intercept point of the topmost pass steal a little short of the
// given point, back toward the pass's start.
void Bhv_SetStealPassPoint(AI_QBL_ACTOR* actor, const KZVECTOR4& point, const KZVECTOR4& pass_start);
int32_t Steal_IsTargetInFront(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* target);
// The chance of a steal from the stealer's attribute 23 and the target's
// ball exposure.
float Steal_GetSuccessChance(AI_QBL_ACTOR* stealer, AI_QBL_ACTOR* target);
int32_t Steal_RollSuccess(AI_QBL_ACTOR* stealer, AI_QBL_ACTOR* target, int32_t kind);
int32_t Rebound_IsBoxingOut(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* other, int32_t use_nearest);
// The box-out cone's half angle in 16-bit units at a distance (not engaged).
int32_t Rebound_GetBoxOutHalfAngle(float distance, int32_t engaged);
float Rebound_GetDefenderReactionDelay(AI_QBL_ACTOR* actor, AI_BALL* ball);
int32_t Defense_SteerAwayFromBodyUp(AI_QBL_ACTOR* actor, const AI_ACTOR* excluded);
float Defense_GetMoveSpeedFactor(AI_QBL_ACTOR* actor, const KZVECTOR4& point, int32_t flag);
