// The least of the defensive schemes for the default directive: one
// settable guard target and guard timer for every defender; the partner
// ring is the collision ring.
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/collision_data.h"
#include "basketball/ai/defense_default_directive.h"
#include "basketball/ai/defense_services.h"

namespace {
DEFENSE_GUARD_TARGET defense_service_target{{0, 0, 0, 1}, 0, nullptr};
float defense_service_guard_timer = 0.0f;
}  // namespace

void Defense_ComputeGuardTarget(AI_ACTOR* defender, DEFENSE_GUARD_TARGET* out) {
    (void)defender;
    *out = defense_service_target;
}

void Defense_SetGuardTarget(const DEFENSE_GUARD_TARGET& target) { defense_service_target = target; }
float Defense_GetGuardTimer(AI_ACTOR* defender) {
    (void)defender;
    return defense_service_guard_timer;
}
void Defense_SetGuardTimer(float seconds) { defense_service_guard_timer = seconds; }

bool Defense_IsInPartnerRing(AI_ACTOR* actor, AI_ACTOR* partner) {
    AI_QBL_ACTOR* a = actor ? actor->AsQblActor() : nullptr;
    AI_QBL_ACTOR* b = partner ? partner->AsQblActor() : nullptr;
    return a && b && Col_IsInGroup(a, b);
}
