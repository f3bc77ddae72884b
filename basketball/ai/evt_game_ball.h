// The events the ball and the course of play raise: a made basket, a shot
// that ends without one, the ball leaving the court and a shot's release.
#pragma once

#include <cstdint>

class AI_BALL;
class AI_QBL_ACTOR;

void EVT_ShotMade(AI_BALL* ball, int32_t detail);
// direction: the shooting team's direction of play.
void EVT_ShotMissed(AI_BALL* ball, int32_t direction);
// side: the sign of the crossed end or side along z.
void Ball_OnOutOfBounds(AI_BALL* ball, int32_t forced, int32_t side);
void Ball_CheckOutOfBounds(AI_BALL* ball, int32_t test_half_court);
void Game_OnShotReleased(AI_BALL* ball, AI_QBL_ACTOR* shooter);

// The game events' two shot flags: the period is over, and the shot left the
// hand after the shot clock expired.
void GameEvents_SetPeriodOver(int32_t set);
void GameEvents_SetLateShot(int32_t set);
bool GameEvents_IsLateShot();

// A player touched the ball: a shot in flight touched by interference is
// goaltending, a defender's touch is contact with the shot.
void Ball_OnTouchedByPlayer(AI_BALL* ball, AI_QBL_ACTOR* holder, int32_t touch_kind, int32_t detail,
                            int32_t goaltend_flag);
// A made long shot: its points and the officials' signal.
void Player_CreditLongShot(AI_QBL_ACTOR* player);

class AI_TEAM;
void EVT_TimeoutCalled(AI_TEAM* team, int32_t kind, int32_t slot, int32_t reason, int32_t flag);
void EVT_TimeoutEnd();
