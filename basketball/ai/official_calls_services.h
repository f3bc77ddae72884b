// What the officials' call decision and the violation checks ask of the
// game flow's events, the special events and the motion layer.
#pragma once

#include <cstdint>

class AI_QBL_ACTOR;
struct OFFICIAL_CALL_RECORD;

// The per-kind preconditions and gates of a call; a gate passes with a
// positive answer.
int32_t OfficialCall_Precondition(int32_t kind, AI_QBL_ACTOR* judged, AI_QBL_ACTOR* other, float chance);
int32_t OfficialCall_Gate(int32_t kind, AI_QBL_ACTOR* judged, AI_QBL_ACTOR* other, float chance);
// A new decision record (an uncalled contact of kinds 4-6 that hardly
// looked like one lets the other player react).
void GameEvents_OnOfficialCall(const OFFICIAL_CALL_RECORD* record, AI_QBL_ACTOR* judged, AI_QBL_ACTOR* other);
// The player the holder is in body contact with, if any.
AI_QBL_ACTOR* GameEvents_GetContactPartner(AI_QBL_ACTOR* holder);
void GameEvents_CheckHolding(AI_QBL_ACTOR* handler);
void GameEvents_CheckShotClockExpiry();
void SpecialEvents_CheckBallHandler(AI_QBL_ACTOR* handler);
void SpecialEvents_CheckOffBall();
bool Mvs_IsBackcourtExempt(const AI_QBL_ACTOR* holder);
bool Col_IsPostUpExempt(const AI_QBL_ACTOR* actor);
bool AI_IsActorOutOfBounds(const AI_QBL_ACTOR* actor);
// The lane count's hold tests of a player's motion.
bool Mvs_IsLaneCountHeld(const AI_QBL_ACTOR* actor);
bool Col_IsLaneCountSlowed(const AI_QBL_ACTOR* actor);
bool Mvs_IsInScoringMoveState(const AI_QBL_ACTOR* actor);
// Whether the holder's animation carries a move that suspends the post-up count.
bool Mvs_IsPostUpAnimationExempt(const AI_QBL_ACTOR* actor);
// The player a ball in a pass is thrown to.
class AI_BALL;
AI_QBL_ACTOR* Ball_GetPassTarget(const AI_BALL* ball);

// The clear-path count: attackers ahead of the ball and defenders between
// the ball and the basket.
void GameEvents_CountClearPath(AI_QBL_ACTOR* handler, int32_t* ahead, int32_t* between);
// The direction of the collision the player's motion state is in.
uint32_t Mvs_GetCollisionDirection(const AI_QBL_ACTOR* player);

// Test settings of the answers above.
void OfficialCallServices_SetContactPartner(AI_QBL_ACTOR* partner);
void OfficialCallServices_SetOutOfBounds(bool out);
void OfficialCallServices_SetClearPathCount(int32_t ahead, int32_t between);
void OfficialCallServices_Reset();
