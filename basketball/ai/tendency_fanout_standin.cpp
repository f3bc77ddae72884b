#include "basketball/ai/fanout_neighbour_services.h"

#include "basketball/ai/ai_qbl_actor.h"
#include "common/ai/ai_calltrace.h"

void TendencyRec_OnContest(AI_QBL_ACTOR* actor, int32_t event, int32_t) {
    AiTrace_Record("TendencyRec_OnContest", static_cast<float>(actor ? actor->actor_id : -1), static_cast<float>(event));
}
void TendencyRec_CatchContext(AI_QBL_ACTOR* player) {
    AiTrace_Record("TendencyRec_CatchContext", static_cast<float>(player ? player->actor_id : -1));
}
