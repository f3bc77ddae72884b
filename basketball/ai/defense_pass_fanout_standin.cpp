#include "basketball/ai/fanout_neighbour_services.h"

#include "basketball/ai/ai_qbl_actor.h"
#include "common/ai/ai_calltrace.h"

void Defense_OnPass(AI_QBL_ACTOR* passer, AI_QBL_ACTOR* receiver, const PASS_RELEASE_RECORD*, float, const KZVECTOR4&,
                    float, int32_t, int32_t lead_flag) {
    AiTrace_Record("Defense_OnPass", static_cast<float>(receiver ? receiver->actor_id : -1), static_cast<float>(lead_flag));
    (void)passer;
}
