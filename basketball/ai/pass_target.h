// The pass set-up: before any pass, by a computer player or on a user's
// button, fills a pass record for one passer and one receiver: the pass
// situation, the release point, where the ball meets the receiver (on his
// body, on his path, or ahead of him on a lead), the lead velocity and
// catch window, and the lane evaluation of the candidate pass kinds.
// Behaviours that only compare receivers run it on a scratch record and
// read the chosen candidate's interception risk.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
struct PASS_RECORD;

// Set-up flag bits.
constexpr uint32_t PASS_SETUP_PREFER_LEAD = 0x20;
constexpr uint32_t PASS_SETUP_IGNORE_REQUEST = 0x40;
constexpr uint32_t PASS_SETUP_FROM_HAND = 0x80;
constexpr uint32_t PASS_SETUP_SCORING = 0x4040;

void Pass_SetUp(PASS_RECORD* record, AI_ACTOR* passer, AI_ACTOR* receiver, uint32_t set_up_flags);
// The chosen candidate's interception risk of a scratch set-up (copied out
// when asked), with the career adjustment of a user's receiver.
float Pass_ScoreReceiver(PASS_RECORD* out, AI_ACTOR* passer, AI_ACTOR* receiver, uint32_t set_up_flags);
void Pass_GetTargetPoint(KZVECTOR4* out, AI_ACTOR* passer, AI_ACTOR* receiver);
void Pass_ComputeTarget(PASS_RECORD* record, AI_ACTOR* passer, AI_ACTOR* receiver, int32_t pass_kind,
                        uint32_t set_up_flags);
void Pass_ComputeLead(AI_ACTOR* passer, AI_ACTOR* receiver, PASS_RECORD* record, const KZVECTOR4& base_point,
                      bool long_flag, bool high_flag);
bool Pass_TryLeadOverride(PASS_RECORD* record, AI_ACTOR* passer, AI_ACTOR* receiver, KZVECTOR4* candidate,
                          bool allow_cut);
void Pass_RefineTarget(KZVECTOR4* out, AI_ACTOR* passer, AI_ACTOR* receiver, PASS_RECORD* record,
                       uint32_t set_up_flags, bool long_flag);
// The career mode's adjustment of a user receiver's pass by length and the
// lane's nearest approach (authored as zeros).
float Pass_GetCareerCurveValue(float length, float nearest_approach);
// The scores of the probes the last refinement tried, in order (a test aid).
int32_t Pass_GetLastProbeScores(const float** scores);
