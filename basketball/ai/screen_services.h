// What the screens ask of team defence, the motion layer and the offence
// support beyond what those modules offer today, and the screener's release
// after a pick.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_QBL_ACTOR;

// The defender's guarding position against a man without the ball.
KZVECTOR4 AI_ComputeOffBallGuardPosition(AI_QBL_ACTOR* defender, AI_QBL_ACTOR* man);
// The handler's motion status says his dribble is over (bit 0x80 set, bit
// 0x40 clear).
bool Mvs_HasPickedUpDribble(AI_QBL_ACTOR* handler);
void Mvs_SetPickedUpDribbleForTest(const AI_QBL_ACTOR* handler);
// The release mark of a pick collision.
bool Mvs_IsScreenReleaseMarked(AI_QBL_ACTOR* screener);
// Ends the cutter's special stop move.
void Mvs_EndSpecialStopMove(AI_QBL_ACTOR* actor);
// A moving, not busy player without the ball, moving for at least 0.4 s,
// may start the freelance stop move.
bool Mvs_CanStartFreelanceStop(AI_QBL_ACTOR* actor);
// The release turn of a pick's screener: roll toward the basket, pop a
// quarter turn away from the handler; sprinting at full speed.
void Bhv_ReleaseTurn(AI_QBL_ACTOR* screener, int32_t action, const AI_QBL_ACTOR* handler);
// Roll: a cut to the basket; pops: a fade to the mid-range or arc spot on
// the side the screen faced.
void Bhv_StartPostScreenAction(AI_QBL_ACTOR* screener, int32_t action, int32_t screen_facing);
