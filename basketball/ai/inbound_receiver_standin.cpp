// Stand-ins until the controller's inbound adjustment and the motion's jog
// request are built: each records its call in the AI call trace.
#include "basketball/ai/inbound_setup_services.h"

#include "basketball/ai/ai_qbl_actor.h"
#include "common/ai/ai_calltrace.h"

void Con_AdjustInboundDefence(AI_QBL_ACTOR* player) {
    if (player) AiTrace_Record("Con_AdjustInboundDefence", static_cast<float>(player->actor_id));
}
bool Motion_RequestJogTo(AI_QBL_ACTOR* player, const KZVECTOR4& target) {
    if (player) AiTrace_Record("Motion_RequestJogTo", target.x, target.z);
    return player != nullptr;
}
