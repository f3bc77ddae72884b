// Stand-in until badges and situations react to passes: records the call.
#include "basketball/gametypes/actor_notices.h"

#include "common/ai/ai_calltrace.h"

void Actor_NotifyPassCaught(AI_QBL_ACTOR*) { AiTrace_Record("Actor_NotifyPassCaught"); }

void Actor_NotifyAssist(AI_QBL_ACTOR*, int32_t value_flag, int32_t controller_slot) {
    AiTrace_Record("Actor_NotifyAssist", static_cast<float>(value_flag), static_cast<float>(controller_slot));
}
