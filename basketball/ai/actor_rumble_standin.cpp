// Stand-in of the controller rumble until the pad feedback is built: the
// motor weights are worked out and the call is recorded in the AI call
// trace (kind, left + 2 x right).
#include "basketball/ai/actor_rumble.h"

#include "basketball/ai/anm_cbdt.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "common/ai/ai_calltrace.h"

void Actor_Rumble(AI_ACTOR* actor, int32_t kind, float delay, float strength, float left, float right) {
    (void)actor, (void)delay, (void)strength;
    if (!Anm_IsRumbleGateOpen()) return;
    AiTrace_Record("Actor_Rumble", static_cast<float>(kind), left + 2.0f * right);
}

void Actor_RumbleByKind(AI_ACTOR* actor, int32_t kind, float delay, float strength) {
    const bool by_hand = (kind >= 8 && kind <= 11) || kind == 15 || kind == 17;
    const MVS_QBL_ACTOR_DATA* data = by_hand ? Mvs_GetQblData(actor) : nullptr;
    if (!data) {
        Actor_Rumble(actor, kind, delay, strength, strength, strength);
        return;
    }
    const float left = (data->qbl_flags & 0x2u) ? strength : 0.0f;
    const float right = (data->qbl_flags & 0x4u) ? strength : 0.0f;
    Actor_Rumble(actor, kind, delay, strength, left, right);
}
