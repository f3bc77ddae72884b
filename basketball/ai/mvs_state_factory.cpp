#include <array>

#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/mvs_requests.h"
#include "basketball/ai/mvs_state_catalogue.h"
#include "basketball/ai/mvs_rebound.h"
#include "basketball/ai/mvs_tip.h"
#include "common/ai/ai_report.h"

namespace {

struct STATE_FACTORY_RANGE {
    MVS_REQUEST_ID first;
    MVS_REQUEST_ID last;
    MVS_CREATE_FUNCTION create;
};

// Runs of request ids and the state each makes; every id not listed makes
// the empty state.
const STATE_FACTORY_RANGE kStateFactoryRanges[] = {
    {1, 6, &MVS_PASS_STATE::Create},
    {7, 7, &MVS_ALLEY_OOP_PASS_STATE::Create},
    {8, 21, &MVS_PASS_STATE::Create},
    {22, 22, &MVS_SHOT_SELECTION_STATE::Create},
    {24, 45, &MVS_SHOT_SELECTION_STATE::Create},
    {54, 55, &MVS_SHOT_SELECTION_STATE::Create},
    {107, 107, &MVS_OFFBALL_ISO_CUT_STATE::Create},
    {112, 112, &MVS_REBOUND_STATE::Create},
    {123, 123, &MVS_STEAL_DISPATCH_STATE::Create},
    {125, 125, &MVS_BLOCK_SHOT_STATE::Create},
    {127, 127, &MVS_REBOUND_STATE::Create},
    {133, 133, &MVS_TIP_STATE::Create},
    {134, 134, &MVS_THROW_STATE::Create},
    {162, 176, &MVS_BENCH_ONE_SHOT_STATE::Create},
    {177, 177, &MVS_BENCH_SIT_DOWN_STATE::Create},
    {178, 178, &MVS_BENCH_STAND_UP_STATE::Create},
    {179, 180, &MVS_BENCH_ONE_SHOT_STATE::Create},
    {181, 182, &MVS_BENCH_SQUAT_STATE::Create},
    {183, 190, &MVS_BENCH_ONE_SHOT_STATE::Create},
    {191, 192, &MVS_CAMERAMAN_AMBIENT_STATE::Create},
    {193, 193, &MVS_CAMERAMAN_STAND_UP_STATE::Create},
    {194, 194, &MVS_CAMERAMAN_SIT_DOWN_STATE::Create},
    {195, 196, &MVS_MASCOT_CHEER_STATE::Create},
    {197, 197, &MVS_MOPBOY_CLEAN_STATE::Create},
    {199, 199, &MVS_FLOP_DISPATCH_STATE::Create},
};

using STATE_CREATE_TABLE = std::array<MVS_CREATE_FUNCTION, MVS_STATE_REQUEST_COUNT>;

STATE_CREATE_TABLE StateFactory_BuildTable() {
    STATE_CREATE_TABLE table{};
    for (const STATE_FACTORY_RANGE& range : kStateFactoryRanges) {
        for (MVS_REQUEST_ID id = range.first; id <= range.last; ++id) table[static_cast<size_t>(id)] = range.create;
    }
    return table;
}

const STATE_CREATE_TABLE& StateFactory_Table() {
    static const STATE_CREATE_TABLE table = StateFactory_BuildTable();
    return table;
}

AI_REF_PTR<MVS_STATE> StateFactory_Adopt(MVS_STATE* state) {
    if (!state) AI_Report(u"A motion state could not be made: the AI heap has no room");
    return AI_REF_PTR<MVS_STATE>(state);
}

}  // namespace

MVS_CREATE_FUNCTION Mvs_GetStateCreateFunction(MVS_REQUEST_ID request) {
    // The table has one entry per id 0..202; an id outside it would read
    // past its end, so it is an id without a state of its own.
    if (request < 0 || request >= MVS_STATE_REQUEST_COUNT) return nullptr;
    return StateFactory_Table()[static_cast<size_t>(request)];
}

AI_REF_PTR<MVS_STATE> Mvs_CreateStateById(AI_ACTOR* actor, MVS_REQUEST_ID request) {
    if (MVS_CREATE_FUNCTION create = Mvs_GetStateCreateFunction(request)) return StateFactory_Adopt(create(actor));
    return StateFactory_Adopt(AI_New<MVS_QBL_NULL_STATE>(actor));
}

int32_t Mvs_IsMotionState(MVS_STATE* state) {
    return state && state->IsKindOf(MVS_MOTION_STATE::ClassId) ? 1 : 0;
}

void MVS_QBL_NULL_STATE::Start() {
    MVS_ACTOR_DATA* data = owner ? owner->motion_data : nullptr;
    AI_QBL_ACTOR* actor = owner ? owner->AsQblActor() : nullptr;
    if (!data || !actor) return;
    // The request that made the empty state is spent.
    const MVS_REQUEST_ID asked = actor->controller ? actor->controller->input.request : 0;
    data->last_request_id = 0;
    if (actor->controller) actor->controller->input.request = 0;
    if (actor->GetMotionInterfaceKind() == 1) {
        AI_REF_PTR<MVS_STATE> kept_previous = data->previous_state;
        const float kept_previous_time = data->time_in_previous_state;
        MVS_STATE* next = actor->CanTakeMoveRequest() ? Mvs_CreateBallHandlerState(actor) : Mvs_CreateMotionState(actor);
        if (!next) return;
        Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(next), 1);
        data->previous_state = kept_previous;
        data->time_in_previous_state = kept_previous_time;
        return;
    }
    // A locked actor keeps a state that another request is about to replace.
    MVS_CREATE_FUNCTION asked_create = Mvs_GetStateCreateFunction(asked);
    if ((data->flags & MVS_FLAG_REQUEST_LOCK) && asked_create &&
        asked_create != data->current_state->GetCreateFunction()) {
        return;
    }
    if (Mvs_IsMotionState(data->current_state.Get())) return;
    MVS_STATE* general = MVS_GENERAL_MOVEMENT_STATE::Create(actor);
    if (general) Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(general), 1);
}

int32_t MVS_QBL_NULL_STATE::AnimOver(const ANIMATION_EVENT* event, MVS_REQUEST_ID request) {
    (void)event, (void)request;
    MVS_ACTOR_DATA* data = owner ? owner->motion_data : nullptr;
    if (!data) return 0;
    data->last_request_id = 0;
    if (owner->controller) owner->controller->input.request = 0;
    data->flags &= ~MVS_FLAG_REQUEST_LOCK;
    MVS_STATE* fresh = AI_New<MVS_QBL_NULL_STATE>(owner);
    if (fresh) Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(fresh), 1);
    return 0;
}
