#include "basketball/ai/ball_contact_services.h"

#include "basketball/ai/ai_qbl_actor.h"
#include "common/ai/ai_calltrace.h"

bool Mvs_IsDeliberateTouch(AI_QBL_ACTOR* actor) { return actor != nullptr; }

bool Mvs_IsBallProtected(AI_QBL_ACTOR* carrier) {
    (void)carrier;
    return false;
}

int32_t Mvs_StartFumble(AI_QBL_ACTOR* carrier, int32_t strength) {
    AiTrace_Record("Mvs_StartFumble", static_cast<float>(carrier ? carrier->actor_id : -1),
                   static_cast<float>(strength));
    return 0;
}

bool Mvs_ExcusesFootTouch(AI_QBL_ACTOR* actor, int32_t contact_kind) {
    (void)actor, (void)contact_kind;
    return false;
}
