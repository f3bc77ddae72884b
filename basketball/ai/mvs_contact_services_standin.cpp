// Stand-ins: the families that react to contacts are not built yet; each
// records its call and declines.
#include "basketball/ai/mvs_contact_services.h"

#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/collision_data.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/mvs_collision_state.h"
#include "basketball/ai/mvs_motion_resource.h"
#include "common/ai/ai_calltrace.h"

void Mvs_HandleBallHandlerContact(AI_ACTOR*, AI_ACTOR*) { AiTrace_Record("Mvs_HandleBallHandlerContact"); }

bool Mvs_TryContactSteal(AI_ACTOR*, AI_ACTOR*) {
    AiTrace_Record("Mvs_TryContactSteal");
    return false;
}

bool Mvs_TryStartDenyOrBodyUp(AI_ACTOR*, AI_ACTOR*) {
    AiTrace_Record("Mvs_TryStartDenyOrBodyUp");
    return false;
}

bool Mvs_TryAirContactShortcut(AI_ACTOR*, AI_ACTOR*) {
    AiTrace_Record("Mvs_TryAirContactShortcut");
    return false;
}

bool Mvs_IsStrongAirContact(AI_ACTOR*, AI_ACTOR*) {
    AiTrace_Record("Mvs_IsStrongAirContact");
    return false;
}

void Mvs_PlayContactReaction(AI_ACTOR*, AI_ACTOR*, int32_t kind, int32_t) {
    AiTrace_Record("Mvs_PlayContactReaction", static_cast<float>(kind));
}

void Mvs_RecordContact(AI_ACTOR*, AI_ACTOR*) { AiTrace_Record("Mvs_RecordContact"); }

float Mvs_GetMassRatio(AI_ACTOR*, AI_ACTOR*) { return 1.0f; }

uint32_t Col_PartsOverlap(AI_ACTOR* a, AI_ACTOR* b, uint32_t, uint32_t) {
    // Without part shapes the two bodies overlap when their collision
    // circles on the floor do.
    AI_QBL_ACTOR* qa = a ? a->AsQblActor() : nullptr;
    AI_QBL_ACTOR* qb = b ? b->AsQblActor() : nullptr;
    if (!qa || !qb) return 0;
    const float dx = a->position.x - b->position.x, dz = a->position.z - b->position.z;
    const float reach = Col_GetActorRadius(qa) + Col_GetActorRadius(qb);
    return dx * dx + dz * dz <= reach * reach ? 1u : 0u;
}

int32_t Mvs_CanReactTo(AI_ACTOR*, AI_ACTOR*, int32_t) { return 1; }

bool Mvs_StartCollisionState(AI_ACTOR* reactor, AI_ACTOR* other, const COL_REACTION_PLAN& plan) {
    if (!reactor || !reactor->motion_data) return false;
    auto* state = AI_New<MVS_COLLISION_STATE>(reactor);
    if (!state) return false;
    state->plan = plan;
    state->other = other;
    state->start_effort = Mvs_GetEffort(reactor);
    reactor->motion_data->flags &= ~MVS_FLAG_REQUEST_LOCK;
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(state), 0);
    reactor->motion_data->flags |= MVS_FLAG_REQUEST_LOCK;
    if (const ANM_ANIMATION* animation = plan.node ? Mvs_Candidate_Animation(plan.node) : nullptr)
        AnimActor_SetAnimation(reactor, animation, 0.0f, 1.0f);
    AiTrace_Record("Mvs_StartCollisionState");
    return true;
}

namespace {
struct CONTACT_ASSIGNMENT {
    AI_ACTOR* actor;
    AI_ACTOR* assigned;
};
CONTACT_ASSIGNMENT g_contact_assignments[32];
}  // namespace

AI_ACTOR* AI_GetAssignedActor(AI_ACTOR* actor) {
    for (const CONTACT_ASSIGNMENT& entry : g_contact_assignments)
        if (actor && entry.actor == actor) return entry.assigned;
    return nullptr;
}

void AI_SetAssignedActor(AI_ACTOR* actor, AI_ACTOR* assigned) {
    for (CONTACT_ASSIGNMENT& entry : g_contact_assignments) {
        if (entry.actor == actor || !entry.actor) {
            entry = {assigned ? actor : nullptr, assigned};
            return;
        }
    }
}

float Mvs_GetEffort(AI_ACTOR* actor) {
    return actor && actor->controller ? actor->controller->input.stickSpeed : 0.0f;
}

bool Mvs_IsInboundReady() { return true; }

double Mvs_GetBumpProtectionEnd(AI_ACTOR*) { return 0.0; }
