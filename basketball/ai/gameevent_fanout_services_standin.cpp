#include "basketball/ai/gameevent_fanout_services.h"

#include "basketball/ai/ai_qbl_actor.h"
#include "common/ai/ai_calltrace.h"

void GameEventHooks_Notify(const char* notice, AI_QBL_ACTOR* actor, float value) {
    AiTrace_Record(notice, static_cast<float>(actor ? actor->actor_id : -1), value);
}
