#include "basketball/ai/con_controller.h"

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/mvs_state.h"

namespace {

CON_QUEUED_REQUEST* Entry(CON_CONTROLLER* controller, int32_t age) {
    return &controller->queued[(controller->queuedRead + age) % CON_QUEUED_REQUESTS];
}

void Push(CON_CONTROLLER* controller, const CON_QUEUED_REQUEST& request) {
    if (controller->queuedCount == CON_QUEUED_REQUESTS) {
        // A full ring forgets its oldest request.
        controller->queuedRead = (controller->queuedRead + 1) % CON_QUEUED_REQUESTS;
        --controller->queuedCount;
    }
    *Entry(controller, controller->queuedCount) = request;
    ++controller->queuedCount;
}

}  // namespace

int32_t Con_DefaultInputCallback(CON_CONTROLLER* controller) {
    controller->input.request = 0;
    controller->input.requestArgument = 0;
    return 0;
}

int32_t Con_OfferRequest(AI_ACTOR* actor, CON_CONTROLLER* controller, int32_t flag, int32_t request, int32_t argument) {
    if (request == 0 || !controller) return 0;
    if (controller->queuedCount > 0 && Entry(controller, controller->queuedCount - 1)->request == request) return 1;
    MVS_STATE* state = Mvs_GetCurrentState(actor);
    if (!state) return 0;
    const int32_t reaction = state->HandleCollision(request, flag, controller->queuedCount);
    if (reaction <= 0) return 0;
    Push(controller, CON_QUEUED_REQUEST{request, argument, reaction});
    return 1;
}

int32_t Con_TakeQueuedRequest(AI_ACTOR* actor, CON_CONTROLLER* controller, int32_t flag, int32_t* request,
                              int32_t* argument) {
    if (!controller || controller->queuedCount == 0) return 0;
    MVS_STATE* state = Mvs_GetCurrentState(actor);
    if (!state) return 0;
    const CON_QUEUED_REQUEST oldest = *Entry(controller, 0);
    AI_REF_PTR<MVS_STATE> held(state);
    const int32_t answer = state->HandleRequest(oldest.request, flag);
    // The answer counts only when the state and the entry are still the ones asked.
    if (!answer || Mvs_GetCurrentState(actor) != state || controller->queuedCount == 0 ||
        Entry(controller, 0)->request != oldest.request || Entry(controller, 0)->argument != oldest.argument) {
        return 0;
    }
    controller->queuedRead = (controller->queuedRead + 1) % CON_QUEUED_REQUESTS;
    --controller->queuedCount;
    *request = oldest.request;
    *argument = oldest.argument;
    return answer;
}

void Con_RedeliverQueuedRequests(AI_ACTOR* actor) {
    CON_CONTROLLER* controller = actor ? actor->controller : nullptr;
    if (!controller) return;
    CON_QUEUED_REQUEST pending[CON_QUEUED_REQUESTS];
    const int32_t count = controller->queuedCount;
    for (int32_t i = 0; i < count; ++i) pending[i] = *Entry(controller, i);
    controller->queuedCount = 0;
    controller->queuedRead = 0;
    for (int32_t i = 0; i < count; ++i) Con_OfferRequest(actor, controller, 0, pending[i].request, pending[i].argument);
}
