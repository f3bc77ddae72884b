// Stand-in until the actors' collision data exists: no actor part is ever hit.
#include "basketball/ai/actorcollision.h"

#include "common/ai/ai_calltrace.h"

int32_t ActorCollision_SweepQuery(const ACTOR_COLLISION_QUERY* query, ACTOR_COLLISION_RESULT* result) {
    (void)query;
    (void)result;
    return 0;
}

void ColActorData_SetIgnoreWindow(AI_ACTOR* actor, int32_t window_kind, uint32_t mask, double until) {
    (void)actor;
    (void)window_kind;
    AiTrace_Record("ColActorData_SetIgnoreWindow", static_cast<float>(mask), static_cast<float>(until));
}
