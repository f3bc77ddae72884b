#include "basketball/ai/mvs_state.h"

#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/motionmodel.h"
#include "basketball/ai/mvs_motion_request.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_requests.h"
#include "common/ai/ai_report.h"

namespace {

MVS_ACTOR_DATA* DataOf(AI_ACTOR* actor) { return actor ? actor->motion_data : nullptr; }

}  // namespace

KZCLASSID* MVS_STATE::GetClassId(KZCLASSID* out) const {
    *out = ClassId;
    return out;
}

KZBASECLASS* MVS_STATE::IsKindOf(KZCLASSID id) {
    if (id == ClassId || id == AI_REFERENCE_COUNTED_OBJECT::ClassId || id == AI_DYNAMICALLY_ALLOCATED_OBJECT::ClassId ||
        id == KZBASECLASS::ClassId) {
        return static_cast<AI_REFERENCE_COUNTED_OBJECT*>(this);
    }
    return nullptr;
}

MVS_STATE::MVS_STATE(AI_ACTOR* state_owner) : owner(state_owner) {}

MVS_STATE::~MVS_STATE() { UnregisterEventHandlers(); }

void MVS_STATE::RegisterEventHandlers() {
    if (registered) {
        AI_Report(u"MVS_STATE::RegisterEventHandlers: the state is already registered");
        return;
    }
    if (!owner || !owner->animator) return;
    if (owner->animator->events.AddSubscriber(this)) registered = 1;
}

void MVS_STATE::UnregisterEventHandlers() {
    if (!registered) return;
    if (owner && owner->animator) owner->animator->events.RemoveSubscriber(this);
    registered = 0;
}

void MVS_STATE::End() {
    MVS_ACTOR_DATA* data = DataOf(owner);
    if (!data) return;
    // The next state starts from the motion this one leaves behind.
    float speed = 0.0f;
    uint32_t direction = 0;
    Mvs_GetHandOverMotion(owner, &speed, &direction);
    Mvs_SetDesiredMotionNoRate(data, speed, direction);
    data->flags &= ~MVS_FLAG_REQUEST_LOCK;
}

int32_t MVS_STATE::AnimOver(const ANIMATION_EVENT* event, MVS_REQUEST_ID request) {
    (void)event;
    (void)request;
    CON_CONTROLLER* controller = owner->controller;
    MVS_ACTOR_DATA* data = DataOf(owner);
    if (!controller || !data) return 0;
    if (controller->inputCallback) controller->inputCallback(controller);
    Mvs_ChangeState(Mvs_CreateStateById(owner, controller->input.request), 0);
    if (controller->inputCallback) controller->inputCallback(controller);
    data->last_request_id = controller->input.request;
    return data->last_request_id;
}

void Mvs_ChangeState(AI_REF_PTR<MVS_STATE> state, int32_t keep_only_if_run) {
    if (!state) return;
    AI_ACTOR* actor = state->owner;
    MVS_ACTOR_DATA* data = DataOf(actor);
    if (!data || !data->current_state) {
        AI_Report(u"Mvs_ChangeState: the actor has no current state");
        return;
    }
    AI_REF_PTR<MVS_STATE> old = data->current_state;
    old->End();
    old->UnregisterEventHandlers();
    if (!keep_only_if_run || data->time_in_state > 0.0f) {
        data->previous_state = old;
        data->time_in_previous_state = data->time_in_state;
    }
    data->time_in_state = 0.0f;
    data->current_state = state;
    state->RegisterEventHandlers();
    state->Start();
    Con_RedeliverQueuedRequests(actor);
}

void Mvs_UpdateActor(AI_ACTOR* actor, float dt) {
    MVS_ACTOR_DATA* data = DataOf(actor);
    CON_CONTROLLER* controller = actor->controller;
    if (!data || !data->current_state) return;
    if (controller) Mvs_UpdateMotionRequest(actor, dt);
    AI_REF_PTR<MVS_STATE> held = data->current_state;
    if (controller && controller->input.request != data->last_request_id && !(data->flags & MVS_FLAG_REQUEST_LOCK)) {
        data->last_request_id = controller->input.request;
        Mvs_ChangeState(Mvs_CreateStateById(actor, data->last_request_id), 0);
    }
    data->time_in_state += dt;
    {
        AI_REF_PTR<MVS_STATE> state = data->current_state;
        state->Update();
    }
    AI_REF_PTR<MVS_STATE> state = data->current_state;
    if (state->UsesMotionModel()) Mvs_StepMotionModel(actor, dt);
}

int32_t Mvs_HandleAnimationOver(AI_ACTOR* actor, const ANIMATION_EVENT* event) {
    MVS_ACTOR_DATA* data = DataOf(actor);
    CON_CONTROLLER* controller = actor->controller;
    if (!data || !data->current_state || !controller) return 0;
    int32_t request = 0, argument = 0, disposition = 0;
    Con_TakeQueuedRequests(actor, controller, &request, &argument, &disposition);
    AI_REF_PTR<MVS_STATE> state = data->current_state;
    const int32_t answer = state->AnimOver(event, request);
    if (!request) return answer;
    if (!disposition) return 0;
    return Con_CarryOutRequest(actor, controller, request, argument, disposition);
}

bool Mvs_CreateActorData(AI_ACTOR* actor) {
    MVS_ACTOR_DATA* data = AI_New<MVS_QBL_ACTOR_DATA>();
    if (!data) {
        AI_Report(u"An actor's motion data could not be made: the AI heap has no room");
        return false;
    }
    actor->motion_data = data;
    Mvs_ResetRequestSpring(data);
    Mvs_ResetFootAndLean(data);
    AI_QBL_ACTOR* qbl = actor->AsQblActor();
    Mvs_SetMotionModel(actor, Mvs_GetModelForActorKind(qbl ? qbl->kind : 0));
    // Every actor is in a state from the start: the null state.
    data->current_state = Mvs_CreateStateById(actor, 0);
    if (!data->current_state) {
        Mvs_DestroyActorData(actor);
        return false;
    }
    data->current_state->RegisterEventHandlers();
    data->last_request_id = -1;
    return true;
}

void Mvs_DestroyActorData(AI_ACTOR* actor) {
    MVS_ACTOR_DATA* data = actor->motion_data;
    if (!data) return;
    if (data->current_state) data->current_state->UnregisterEventHandlers();
    data->previous_state.Release();
    data->current_state.Release();
    actor->motion_data = nullptr;
    delete data;
}

MVS_STATE* Mvs_GetCurrentState(AI_ACTOR* actor) {
    MVS_ACTOR_DATA* data = DataOf(actor);
    return data ? data->current_state.Get() : nullptr;
}
