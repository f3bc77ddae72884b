// Violation events: the whistle after the team AI, a motion state, the ball
// or the game-flow clock decided that a player broke a rule of play.
#pragma once

#include <cstdint>

class AI_BALL;
class AI_QBL_ACTOR;

void EVT_ThreeSecondViolation(AI_QBL_ACTOR* violator);
// The backcourt, eight-second and shot-clock events find their violator.
void EVT_BackcourtViolation();
void EVT_EightSecondViolation();
void EVT_ShotClockViolation();
// 1 when goaltending was called.
int32_t EVT_Goaltend(AI_QBL_ACTOR* player, AI_BALL* ball);
void EVT_FiveSecondViolation(AI_QBL_ACTOR* violator);
void EVT_DefensiveThreeSecondViolation(AI_QBL_ACTOR* violator);
void EVT_DoubleDribble(AI_QBL_ACTOR* violator);
void EVT_FreeThrowViolation(AI_QBL_ACTOR* shooter);
void EVT_KickedBallViolation(AI_QBL_ACTOR* player, AI_BALL* ball);
void EVT_HeldBall(AI_QBL_ACTOR* player, AI_QBL_ACTOR* other);
