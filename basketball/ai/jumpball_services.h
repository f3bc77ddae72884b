// What the jump ball asks of the behaviours, the game flow and the
// presentation: the side test of an actor, the tip counter, the actor's
// body kind, the signal that a jump ball starts and the exit moves of the
// participants. Most answer plainly until their owners are built.
#pragma once

#include <cstdint>

class AI_ACTOR;
class AI_QBL_ACTOR;

// Whether the actor plays on side A of the jump ball (the home team).
int32_t AI_IsSideA(const AI_ACTOR* actor);
void JumpBall_ResetTipCounter();
int32_t JumpBall_GetTipCounterResets();
// The name hash of the actor's body kind (the default kind for everyone).
uint32_t AI_GetBodyKindHash(const AI_ACTOR* actor);
void GameFlow_SignalJumpBall();
int32_t Presentation_WantsJumpBallReset();
// A participant's exit move after his jump-ball animation (none planned).
int32_t JumpBall_PlanExit(AI_QBL_ACTOR* actor);
void JumpBall_StartExit(AI_QBL_ACTOR* actor);
// Recent tip attempts (the tip state counts them).
int32_t JumpBall_GetTipAttemptCount();
void JumpBall_SetTipAttemptCount(int32_t count);
// The collision data's jump word of an actor (0 at first).
int32_t Col_GetJumpWord(const AI_QBL_ACTOR* actor);
void Col_SetJumpWord(const AI_QBL_ACTOR* actor, int32_t value);
// Whether the jumper can reach the tossed ball with a tip animation.
bool TipAnim_CanReachBall(AI_QBL_ACTOR* actor);
// Whether a jump ball may start now.
bool JumpBall_CanStart();
