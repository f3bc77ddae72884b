#include "basketball/ai/mvs_ball_pickup_base.h"

#include <cmath>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_qbl_actor.h"

BallPickupRecord* Mvs_GetPickupRecord(MVS_ACTOR_DATA* data) {
    MVS_STATE* state = data ? data->current_state.Get() : nullptr;
    if (!state || !state->IsKindOf(MVS_BALL_PICKUP_BASE_STATE::ClassId)) return nullptr;
    return &static_cast<MVS_BALL_PICKUP_BASE_STATE*>(state)->record;
}

int32_t Mvs_GetCurrentStateType(AI_ACTOR* actor) {
    MVS_STATE* state = actor ? Mvs_GetCurrentState(actor) : nullptr;
    return state ? state->GetStateType() : -1;
}

int32_t Mvs_IsFreshFromOtherStateType(AI_ACTOR* actor) {
    const MVS_ACTOR_DATA* data = actor ? actor->motion_data : nullptr;
    if (!data || !(data->time_in_state < 0.3f) || !data->previous_state) return 0;
    const int32_t previous = data->previous_state->GetStateType();
    return previous != 1 && previous != 72;
}

int32_t Mvs_IsOtherActorInStateTypes(const AI_ACTOR* actor, const int32_t* types, int32_t count) {
    for (AI_QBL_ACTOR* other = AI_GetFirstActorInList(0); other; other = AI_NextInList(other)) {
        if (other == actor) continue;
        const int32_t type = Mvs_GetCurrentStateType(other);
        for (int32_t i = 0; i < count; ++i)
            if (type == types[i]) return 1;
    }
    return 0;
}

AI_ACTOR* Ball_GetLastToucher(const AI_BALL* ball) {
    if (!ball) return nullptr;
    return ball->owner ? ball->owner : ball->previous_holder;
}

void LooseBall_GiveToActor(AI_BALL* ball, AI_ACTOR* actor) {
    if (ball->owner) ball->DetachPropFromActor();
    ball->AttachPropToActor(actor);
    ball->state = AIBALL_STATE_HELD;
}

float LooseBall_FloorDistance(const KZVECTOR4& a, const KZVECTOR4& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}
