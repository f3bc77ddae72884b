// The computer defence's gambles: stepping into a shooter's path to draw a
// charge, reaching for an exposed ball, swiping at a taller shooter and
// jumping a pass lane. Each decision ends in nothing or in an actor message
// to the chosen defender (11 take charge, 12 steal, 13 pass interception);
// the interception decision itself runs when message 13 is handled.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_QBL_ACTOR;

constexpr int32_t DEF_MESSAGE_TAKE_CHARGE = 11;
constexpr int32_t DEF_MESSAGE_STEAL = 12;
constexpr int32_t DEF_MESSAGE_INTERCEPT = 13;

// The charge watch: the shooter being watched and one bit per defender
// position (1..5) who has not rolled for a charge on this shot yet.
void Def_ArmChargeWatch(AI_QBL_ACTOR* shooter);
AI_QBL_ACTOR* Def_GetChargeWatchShooter();
uint32_t Def_GetChargeWatchMask();
void Def_ClearChargeWatch();

bool Def_IsInChargePath(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* shooter);
float Def_GetChargeChance(AI_QBL_ACTOR* defender);
// Per frame from the defending team's update: each defender in the tracked
// shooter's path rolls once; at most one takes the charge.
void Def_UpdateChargeWatch();
void Def_TryChargeOnContact(AI_QBL_ACTOR* attacker, AI_QBL_ACTOR* defender, int32_t value);
bool Def_TrySwipeAtShooter(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* attacker);
// 0.1..2.5: how dangerous a shot from where the attacker stands is.
float Def_GetShooterThreat(AI_QBL_ACTOR* attacker);
bool Def_IsBetterSecondContester(AI_QBL_ACTOR* second, AI_QBL_ACTOR* first, AI_QBL_ACTOR* shooter,
                                 const KZVECTOR4& release_point, float shooter_distance);

// Steals: the success roll, the stealer's choice and the ball exposure that
// asks for one.
bool Def_RollStealSuccess(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* handler, int32_t kind, int32_t move);
bool Def_IsFacingActor(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* other);
// The defender who would try (own man within 152.4 cm first, for kinds 2, 3
// and 5 anybody within 365.76 cm), before the success roll.
AI_QBL_ACTOR* Def_FindStealCandidate(AI_QBL_ACTOR* handler, int32_t kind);
AI_QBL_ACTOR* Def_FindStealer(AI_QBL_ACTOR* handler, int32_t kind, int32_t move);
void Def_OnBallExposed(AI_QBL_ACTOR* handler, int32_t kind, int32_t move);
bool Def_FindNearbyScreener(AI_QBL_ACTOR* defender, AI_QBL_ACTOR** out);
// Tests of the steal logic around these choices put their own answers in
// (null: the real roll and choice).
using DEF_STEAL_ROLL_OVERRIDE = bool (*)(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* handler, int32_t kind, int32_t move);
using DEF_STEALER_OVERRIDE = AI_QBL_ACTOR* (*)(AI_QBL_ACTOR* handler, int32_t kind, int32_t move);
void Def_SetStealOverridesForTesting(DEF_STEAL_ROLL_OVERRIDE roll, DEF_STEALER_OVERRIDE stealer);
// The success chance of a steal kind before the pressure and rating terms.
float Def_GetStealKindChance(int32_t kind, int32_t move, float rating_difference);

// Pass interceptions. Times are game-clock seconds.
struct DEF_PASS_TIMING {
    KZVECTOR4 release_point;
    float release_time;
    KZVECTOR4 catch_point;
    float catch_time;
};
// The defender's timing margin (s) on the intercept point, which may move to
// the foot point of his path on the lane; -infinity for a pass without a
// flight time or a defender who cannot move. flight_time gets the ball's
// time to the point.
float Def_GetInterceptMargin(KZVECTOR4* intercept, AI_QBL_ACTOR* defender, AI_QBL_ACTOR* receiver,
                             const DEF_PASS_TIMING& pass, float* flight_time);
void Def_ChooseInterceptor(AI_QBL_ACTOR* passer, AI_QBL_ACTOR* receiver, const DEF_PASS_TIMING& pass,
                           int32_t pass_word, int32_t skip);
bool Def_RollDeflection(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* receiver);
float Def_GetInterceptLaneWeight(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* receiver, const KZVECTOR4& catch_point);
// The terms of an interception chance, for whoever wants to see why.
struct DEF_INTERCEPT_FACTORS {
    float length = 0.0f;
    float distance = 0.0f;
    float facing = 0.0f;
    float long_pass = 0.0f;
    float lane = 0.0f;
    float margin = 0.0f;
    float timing = 0.0f;
};
// The chance before the final roll; the roll itself is in the decision.
float Def_GetInterceptChance(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* receiver, KZVECTOR4* intercept,
                             const DEF_PASS_TIMING& pass, DEF_INTERCEPT_FACTORS* factors);
void Def_DecidePassInterception(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* receiver, const KZVECTOR4& intercept,
                                const DEF_PASS_TIMING& pass, int32_t context, int32_t forced);
