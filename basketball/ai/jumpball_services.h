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
