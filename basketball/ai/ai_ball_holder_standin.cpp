// The reactions of the game to a new carrier and the shot code's end of a
// shot, until possession changes and shot bookkeeping are built: both
// record their calls in the AI call trace.
#include "basketball/ai/ai_ball.h"
#include "common/ai/ai_calltrace.h"

void AI_OnBallAttached(AI_BALL* ball, AI_QBL_ACTOR* actor) {
    (void)ball, (void)actor;
    AiTrace_Record("AI_OnBallAttached");
}

void AI_BALL::EndShot(int32_t attack_direction) {
    AiTrace_Record("AI_BALL::EndShot", static_cast<float>(attack_direction));
}
