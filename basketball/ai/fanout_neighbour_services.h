// The reactions, rhythm, grades, tendencies and pass defence that the
// shot, possession and pass fan-outs call; each lives in its own module.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_BALL;
class AI_QBL_ACTOR;
class AI_TEAM;
struct PASS_RELEASE_RECORD;

void Rhythm_OnPossessionChange(AI_TEAM* offense);
void TeammateGrade_OnShotReleased(AI_BALL* ball, AI_QBL_ACTOR* shooter, float make_probability, float release_value,
                                  AI_QBL_ACTOR* contester, float contest_sum);
void TendencyRec_OnContest(AI_QBL_ACTOR* actor, int32_t event, int32_t kind);
void Defense_OnPass(AI_QBL_ACTOR* passer, AI_QBL_ACTOR* receiver, const PASS_RELEASE_RECORD* pass, float catch_time,
                    const KZVECTOR4& target, float second_time, int32_t release_kind, int32_t lead_flag);
// The game-event fan-out's rhythm and tendency notices (the tendency
// recorder's own counters are in tendency_recording.h and its neighbours).
void Rhythm_OnGameStart(int32_t period);
void TendencyRec_CatchContext(AI_QBL_ACTOR* player);
