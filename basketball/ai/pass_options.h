// The judgements of the pass set-up besides the lane: the passer's pass
// situation, where exactly the receiver catches, the options the catch
// opens (finish, drive lane, cut, outlet, upcourt), the deep-backcourt test,
// and how well the pass comes off: a difficulty code and a graded outcome 0
// (on target) to 3 (badly off) drawn from the code's tuning curves.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
struct KZRANDOM;
struct PASS_RECORD;

int32_t PassOption_GetSituationCode(AI_ACTOR* passer, AI_ACTOR* receiver);
bool PassOption_IsReceiverLeaving(AI_ACTOR* passer, AI_ACTOR* receiver);
void PassOption_ChooseCatchSpot(KZVECTOR4* spot, PASS_RECORD* record, AI_ACTOR* passer, AI_ACTOR* receiver);
bool PassOption_IsOutletReceiver(AI_ACTOR* passer, AI_ACTOR* receiver);
bool PassOption_IsLaneClear(AI_ACTOR* player, const KZVECTOR4& start, float length, float half_width);
bool PassOption_IsFinishOpen(AI_ACTOR* passer, AI_ACTOR* receiver, const PASS_RECORD* record);
bool PassOption_IsCuttingToBasket(AI_ACTOR* receiver, const PASS_RECORD* record);
bool PassOption_HasDriveLane(AI_ACTOR* passer, AI_ACTOR* receiver, const PASS_RECORD* record);
bool PassOption_IsBasketCatch(AI_ACTOR* receiver, const PASS_RECORD* record);
// Whether a computer passer may risk the pass (draws from the generator).
bool PassOption_IsRiskAllowed(AI_ACTOR* passer, AI_ACTOR* receiver, const PASS_RECORD* record, KZRANDOM* random);
void PassOption_SetOptionFlags(PASS_RECORD* record, AI_ACTOR* passer, AI_ACTOR* receiver, uint32_t set_up_flags);
bool PassOption_IsDeepInBackcourt(AI_ACTOR* player, int32_t situation);

// Difficulty codes 0..19 (19: no off-target amount set).
int32_t PassOutcome_GetDifficultyCode(AI_ACTOR* passer, AI_ACTOR* receiver, const PASS_RECORD* record,
                                      uint32_t set_up_flags);
void PassOutcome_Roll(AI_ACTOR* passer, AI_ACTOR* receiver, PASS_RECORD* record, uint32_t set_up_flags,
                      KZRANDOM* random);
void PassOutcome_Decide(AI_ACTOR* passer, AI_ACTOR* receiver, PASS_RECORD* record, uint32_t set_up_flags,
                        KZRANDOM* random);
// The code's outcome tuning: the three thresholds' curves g, h, e at the
// passer's skill and the pass length, and its score curve at an
// interception score (1 for codes without one).
void PassOutcome_GetCurves(int32_t code, float skill, float length, float* g, float* h, float* e);
float PassOutcome_GetScoreCurve(int32_t code, float score);
