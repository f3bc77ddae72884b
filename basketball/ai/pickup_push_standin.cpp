// Stand-in of the pick-up-ball push: records the call and pushes nothing.
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/officiating_services.h"
#include "common/ai/ai_calltrace.h"

int32_t Bhv_PushPickUpBall(AI_QBL_ACTOR* actor, AI_BALL*, int32_t mode) {
    AiTrace_Record("Bhv_PushPickUpBall", actor ? static_cast<float>(actor->actor_id) : -1.0f, static_cast<float>(mode));
    return 0;
}
