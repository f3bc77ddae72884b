// Until the possession reactions take a ball-screen call: the call is
// recorded with its request id and argument, and nothing moves.
#include "basketball/ai/bhv_command_step.h"
#include "common/ai/ai_calltrace.h"

void AI_OnBallScreenCalled(AI_QBL_ACTOR* caller, int32_t request, int32_t argument) {
    (void)caller;
    AiTrace_Record("AI_OnBallScreenCalled", static_cast<float>(request), static_cast<float>(argument));
}
