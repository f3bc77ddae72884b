// What the defensive actions ask of layers not built yet: the live-ball
// phase of game flow, the post-moves practice, a ball handler's exposure,
// the body-up partner, the ball's immediate-rebound flag, the box-out
// battle lock of the animation, the crash word of the offensive
// crash-the-boards behaviour and the pass-lateness test of the pass state.
// Stand-ins answer "nothing special" unless a test sets an answer.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
class AI_BALL;
class AI_QBL_ACTOR;

bool GameFlow_IsLiveBallPhase();
void GameFlow_SetLiveBallPhase(bool live);
// Game-setup mode 4 with practice sub-mode 3.
bool GameSetup_IsPostMovesPractice();
void GameSetup_SetPostMovesPractice(bool on);
// How exposed a ball handler's ball is to a reach (-1..1).
float Mvs_GetBallExposure(const AI_QBL_ACTOR* actor);
void Mvs_SetBallExposure(float exposure);
// The body-up partner recorded for an actor, or null.
AI_QBL_ACTOR* AI_GetBodyUpPartner(const AI_QBL_ACTOR* actor);
void AI_SetBodyUpPartner(const AI_QBL_ACTOR* actor, AI_QBL_ACTOR* partner);
bool Ball_HasImmediateReboundFlag(const AI_BALL* ball);
void Ball_SetImmediateReboundFlag(bool on);
// The actor's animation locks him into the box-out battle.
bool Anim_IsBoxOutBattleLocked(const AI_QBL_ACTOR* actor);
// The crash word of a top crash-the-boards behaviour, and its clearing.
int32_t Bhv_GetTopCrashBoardsWord(const AI_QBL_ACTOR* actor);
void Bhv_ClearTopCrashBoardsWord(AI_QBL_ACTOR* actor);
// Whether the actor's pass has run past half its animation, and who the
// pass goes to.
bool Mvs_IsPastHalfOfAnimation(const AI_QBL_ACTOR* actor);
void Mvs_SetPastHalfOfAnimation(bool past);

// The locomotion's move-to-point request (its result: 1 taken) and the
// dribble-mode flag test of a ball handler.
int32_t Mvs_Motion_RequestMoveToPoint(AI_QBL_ACTOR* actor, const KZVECTOR4& point, int32_t a, int32_t b,
                                      int32_t c, int32_t d, float reach, int32_t e);
bool Mvs_BallHandlerModeHasFlags(const AI_QBL_ACTOR* actor, uint32_t flags);
// The post-up defence writes the defender's stick.
void Mvs_PostupDefenseSteer(AI_QBL_ACTOR* defender);
// The defender's current collision partner, the off-ball post-up's advance
// and the break-off of a deny pairing.
AI_QBL_ACTOR* Col_GetCollisionPartner(const AI_QBL_ACTOR* actor);
void OffballPostup_Advance(AI_QBL_ACTOR* actor);
void Mvs_BreakDenyPairing(AI_QBL_ACTOR* actor);
