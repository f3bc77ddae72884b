// The shot code's end of a shot, until the shot bookkeeping is built:
// records its call in the AI call trace.
#include "basketball/ai/ai_ball.h"
#include "common/ai/ai_calltrace.h"

void AI_BALL::EndShot(int32_t attack_direction) {
    AiTrace_Record("AI_BALL::EndShot", static_cast<float>(attack_direction));
}
