// The ball-holding and behaviour services a catch asks for, until the ball
// module and the catch behaviour provide them: the ball simply changes
// hands, and the behaviour records that it was asked for.
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/mvs_catch_states.h"
#include "basketball/ai/pass_setup.h"
#include "common/ai/ai_calltrace.h"

void Actor_TakeBall(AI_ACTOR* actor, AI_BALL* ball, int32_t two_handed) {
    if (!actor || !ball) return;
    if (ball->owner == actor) return;
    if (ball->owner) ball->DetachPropFromActor();
    ball->previous_holder = ball->holder;
    ball->holder = actor;
    ball->AttachPropToActor(actor);
    ball->ChangeStateType(AIBALL_STATE_HELD);
    AiTrace_Record("Actor_TakeBall", static_cast<float>(two_handed));
}

void Bhv_PushCatch(AI_ACTOR* receiver, AI_BALL* ball, const PassSetup& setup, const KZVECTOR4& target) {
    (void)receiver, (void)ball, (void)setup;
    AiTrace_Record("Bhv_PushCatch", target.x, target.z);
}
