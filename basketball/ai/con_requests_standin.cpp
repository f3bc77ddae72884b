// Stand-ins of the request path's carrying-out until it is built with the
// special events: taken requests become the controller's request and the
// actor is updated at once.
#include "basketball/ai/ai_world.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/mvs_state.h"

int32_t Con_TakeQueuedRequests(AI_ACTOR* actor, CON_CONTROLLER* controller, int32_t* request, int32_t* argument,
                               int32_t* disposition) {
    *request = 0;
    *argument = 0;
    *disposition = 0;
    int32_t answer = 0;
    int32_t id = 0, value = 0;
    while ((answer = Con_TakeQueuedRequest(actor, controller, 0, &id, &value)) != 0) {
        *request = id;
        *argument = value;
        *disposition = answer;
        if (answer != 1) break;
    }
    return *disposition;
}

int32_t Con_CarryOutRequest(AI_ACTOR* actor, CON_CONTROLLER* controller, int32_t request, int32_t argument,
                            int32_t disposition) {
    (void)disposition;
    controller->input.request = request;
    controller->input.requestArgument = argument;
    if (actor->motion_data) {
        actor->motion_data->flags &= ~MVS_FLAG_REQUEST_LOCK;
        actor->motion_data->last_request_id = -1;
    }
    const AI_CLOCK* clock = AI_GetGameClock();
    Mvs_UpdateActor(actor, clock ? clock->last_step : 0.0f);
    return request;
}
