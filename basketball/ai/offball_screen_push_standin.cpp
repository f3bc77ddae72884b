// Until the screen behaviours take a called screen: the push is recorded
// with its screen type and nothing moves.
#include "basketball/ai/command_step_services.h"
#include "common/ai/ai_calltrace.h"

void Bhv_PushOffBallScreen(AI_QBL_ACTOR* screener, AI_QBL_ACTOR* user, int32_t screen_type) {
    (void)screener, (void)user;
    AiTrace_Record("Bhv_PushOffBallScreen", static_cast<float>(screen_type));
}
