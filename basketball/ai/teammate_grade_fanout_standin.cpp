#include "basketball/ai/fanout_neighbour_services.h"

#include "basketball/ai/ai_qbl_actor.h"
#include "common/ai/ai_calltrace.h"

void TeammateGrade_OnShotReleased(AI_BALL*, AI_QBL_ACTOR* shooter, float make_probability, float, AI_QBL_ACTOR*,
                                  float) {
    AiTrace_Record("TeammateGrade_OnShotReleased", static_cast<float>(shooter ? shooter->actor_id : -1),
                   make_probability);
}
