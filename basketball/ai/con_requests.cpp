// The controller's request ring and the carrying out of taken requests.
#include "basketball/ai/ai_actor.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/ai/ai_world.h"

namespace {

enum REQUEST_DISPOSITION : int {
    DISPOSITION_REPOST = 3,
    DISPOSITION_REPLACE = 4,
    DISPOSITION_REPOST_CHECKED = 5,
    DISPOSITION_REPOST_CHECKED_ALT = 6,
};

MVS_STATE* CurrentState(const AI_ACTOR* actor) {
    return actor && actor->motion_data ? actor->motion_data->current_state.Get() : nullptr;
}

CON_QUEUED_REQUEST& EntryAt(CON_CONTROLLER* controller, int position) {
    return controller->queued[(controller->queuedRead + position) % CON_QUEUED_REQUESTS];
}

const CON_QUEUED_REQUEST* Newest(const CON_CONTROLLER* controller) {
    if (controller->queuedCount == 0) return nullptr;
    return &controller->queued[(controller->queuedRead + controller->queuedCount - 1) % CON_QUEUED_REQUESTS];
}

// Class B: the commands a class-B follow-up (23) completes.
bool ConQueueIsClassB(int32_t command) { return command == 22 || (command >= 26 && command <= 55); }

constexpr int32_t kConQueueFollowUp = 23;
constexpr int32_t kConQueueMerged = 24;

void DropOldest(CON_CONTROLLER* controller) {
    controller->queuedRead = (controller->queuedRead + 1) % CON_QUEUED_REQUESTS;
    --controller->queuedCount;
}

bool SameEntry(const CON_QUEUED_REQUEST& a, const CON_QUEUED_REQUEST& b) {
    return a.request == b.request && a.argument == b.argument && a.reaction == b.reaction;
}

}  // namespace

int32_t Con_OfferRequest(AI_ACTOR* actor, CON_CONTROLLER* controller, int32_t flag, int32_t request_id,
                         int32_t argument) {
    if (!controller || request_id == 0) return 0;
    const CON_QUEUED_REQUEST* newest = Newest(controller);
    if (newest && newest->request == request_id && newest->argument == argument) return 1;
    MVS_STATE* state = CurrentState(actor);
    if (!state) return 0;
    int reaction = state->HandleCollision(request_id, flag, controller->queuedCount);
    if (reaction <= 0) return 0;
    return ConQueue_Enqueue(actor, controller, request_id, argument, reaction);
}

int32_t ConQueue_Enqueue(AI_ACTOR*, CON_CONTROLLER* controller, int32_t command, int32_t argument, int32_t state) {
    if (!controller || command == 0 || state == 0) return 0;
    // A follow-up completes the class-B command queued last instead of
    // taking an entry of its own.
    if (command == kConQueueFollowUp && controller->queuedCount > 0) {
        CON_QUEUED_REQUEST& newest = EntryAt(controller, controller->queuedCount - 1);
        if (ConQueueIsClassB(newest.request)) {
            newest.request = kConQueueMerged;
            newest.argument = argument;
            return 1;
        }
    }
    // A full queue refuses: the writer keeps the command in the command word
    // and offers it again, so no queued command is lost.
    if (controller->queuedCount >= CON_QUEUED_REQUESTS) return 0;
    EntryAt(controller, controller->queuedCount) = {command, argument, state};
    ++controller->queuedCount;
    return 1;
}

int32_t ConQueue_Count(const CON_CONTROLLER* controller) { return controller ? controller->queuedCount : 0; }

void ConQueue_PeekHead(const CON_CONTROLLER* controller, int32_t* command, int32_t* argument) {
    const bool any = controller && controller->queuedCount > 0;
    const CON_QUEUED_REQUEST* head = any ? &controller->queued[controller->queuedRead] : nullptr;
    if (command) *command = head ? head->request : 0;
    if (argument) *argument = head ? head->argument : 0;
}

int32_t ConQueue_HeadCommand(const CON_CONTROLLER* controller) {
    int32_t command = 0;
    ConQueue_PeekHead(controller, &command, nullptr);
    return command;
}

int32_t ConQueue_Contains(const CON_CONTROLLER* controller, int32_t command) {
    if (!controller) return 0;
    for (int32_t i = 0; i < controller->queuedCount; ++i)
        if (controller->queued[(controller->queuedRead + i) % CON_QUEUED_REQUESTS].request == command) return 1;
    return 0;
}

int32_t ConQueue_SubmitPending(AI_ACTOR* actor, CON_CONTROLLER* controller) {
    if (!controller || controller->input.request == 0) return 0;
    if (!Con_OfferRequest(actor, controller, 0, controller->input.request, controller->input.requestArgument)) return 0;
    controller->input.request = 0;
    controller->input.requestArgument = 0;
    return 1;
}

int32_t Con_TakeQueuedRequest(AI_ACTOR* actor, CON_CONTROLLER* controller, int32_t flag, int32_t* request_id,
                              int32_t* argument) {
    if (!controller || controller->queuedCount == 0) return 0;
    MVS_STATE* state = CurrentState(actor);
    if (!state) return 0;
    const CON_QUEUED_REQUEST before = EntryAt(controller, 0);
    int answer = state->HandleRequest(before.request, flag);
    // The state may change the actor's state or the ring while it answers:
    // only an entry still waiting for the same state is taken.
    if (answer == 0 || CurrentState(actor) != state || controller->queuedCount == 0 ||
        !SameEntry(EntryAt(controller, 0), before)) {
        return 0;
    }
    DropOldest(controller);
    if (request_id) *request_id = before.request;
    if (argument) *argument = before.argument;
    return answer;
}

void Con_RedeliverQueuedRequests(AI_ACTOR* actor) {
    CON_CONTROLLER* controller = actor ? actor->controller : nullptr;
    if (!controller) return;
    CON_QUEUED_REQUEST pending[CON_QUEUED_REQUESTS];
    int count = controller->queuedCount;
    for (int i = 0; i < count; ++i) pending[i] = EntryAt(controller, i);
    controller->queuedCount = 0;
    controller->queuedRead = 0;
    // Offered as re-offers (source flag 1): the new state decides afresh.
    for (int i = 0; i < count; ++i) Con_OfferRequest(actor, controller, 1, pending[i].request, pending[i].argument);
}

int32_t Con_TakeQueuedRequests(AI_ACTOR* actor, CON_CONTROLLER* controller, int32_t* request_id, int32_t* argument,
                               int32_t* disposition) {
    int32_t id = 0, arg = 0, taken_with = 0;
    for (;;) {
        int32_t next_id = 0, next_arg = 0;
        int answer = Con_TakeQueuedRequest(actor, controller, 0, &next_id, &next_arg);
        if (answer == 0) break;
        id = next_id;
        arg = next_arg;
        taken_with = answer;
        if (answer != 1) break;
    }
    if (request_id) *request_id = id;
    if (argument) *argument = arg;
    if (disposition) *disposition = taken_with;
    return taken_with;
}

int32_t Con_CarryOutRequest(AI_ACTOR* actor, CON_CONTROLLER* controller, int32_t request_id, int32_t argument,
                            int32_t disposition) {
    if (!controller) return 0;
    switch (disposition) {
        case DISPOSITION_REPOST: return Con_OfferRequest(actor, controller, 0, request_id, argument);
        case DISPOSITION_REPLACE: {
            int32_t old_id = controller->input.request, old_argument = controller->input.requestArgument;
            controller->input.request = request_id;
            controller->input.requestArgument = argument;
            Con_OfferRequest(actor, controller, 0, old_id, old_argument);
            return 1;
        }
        case DISPOSITION_REPOST_CHECKED:
        case DISPOSITION_REPOST_CHECKED_ALT:
            // The move already requested needs no second entry.
            if (request_id == controller->input.request) return 0;
            return Con_OfferRequest(actor, controller, 0, request_id, argument);
        default: break;
    }
    controller->input.request = request_id;
    controller->input.requestArgument = argument;
    if (actor && actor->motion_data) {
        actor->motion_data->flags &= ~MVS_FLAG_REQUEST_LOCK;
        actor->motion_data->last_request_id = -1;
    }
    // The state changes now, not at the next frame's motion pass.
    const AI_CLOCK* clock = AI_GetGameClock();
    Mvs_UpdateActor(actor, clock ? clock->last_step : 0.0f);
    return 1;
}

bool AI_ProcessPendingCommands(AI_ACTOR* actor, CON_CONTROLLER* controller) {
    int32_t id = 0, argument = 0, disposition = 0;
    Con_TakeQueuedRequests(actor, controller, &id, &argument, &disposition);
    if (id == 0 || disposition == 0) return false;
    return Con_CarryOutRequest(actor, controller, id, argument, disposition) != 0;
}

bool Con_RunQueuedActions(AI_ACTOR* actor) {
    return actor && AI_ProcessPendingCommands(actor, actor->controller);
}

bool Con_HasPendingCommand(const AI_ACTOR* actor, const CON_QUEUED_REQUEST* command) {
    const CON_CONTROLLER* controller = actor ? actor->controller : nullptr;
    if (!controller || !command) return false;
    for (int i = 0; i < controller->queuedCount; ++i) {
        const CON_QUEUED_REQUEST& entry = controller->queued[(controller->queuedRead + i) % CON_QUEUED_REQUESTS];
        if (entry.request == command->request && entry.argument == command->argument) return true;
    }
    return false;
}

void ConController_KeepHeldRequests(CON_CONTROLLER* controller) {
    if (!controller) return;
    // Only the requests the ending state asked to carry over (code 2) survive
    // the change; the next state hears them as fresh offers (code 1).
    CON_QUEUED_REQUEST kept[CON_QUEUED_REQUESTS]{};
    int32_t kept_count = 0;
    for (int32_t i = 0; i < controller->queuedCount; ++i) {
        CON_QUEUED_REQUEST entry = EntryAt(controller, i);
        if (entry.reaction != 2) continue;
        entry.reaction = 1;
        kept[kept_count++] = entry;
    }
    for (int32_t i = 0; i < CON_QUEUED_REQUESTS; ++i) controller->queued[i] = kept[i];
    controller->queuedRead = 0;
    controller->queuedCount = kept_count;
}
