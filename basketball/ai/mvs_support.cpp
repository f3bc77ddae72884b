#include "basketball/ai/mvs_support.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_world.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/mvs_motion_state.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_requests.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/ai/ai_clock.h"

namespace {

float SupportFrameStep() {
    const AI_CLOCK* clock = AI_GetGameClock();
    return clock ? clock->last_step : 0.0f;
}

int32_t SupportStateType(MVS_STATE* state) { return state ? state->GetStateType() : -1; }

uint16_t SupportRelativeAngle(int32_t heading, int32_t reference) {
    return static_cast<uint16_t>(static_cast<uint32_t>(heading - reference));
}

}  // namespace

bool Mvs_TryChangeState(AI_REF_PTR<MVS_STATE> state) {
    if (!state || !state->owner || !state->owner->motion_data) return false;
    if (state->owner->motion_data->flags & MVS_FLAG_REQUEST_LOCK) return false;
    Mvs_ChangeState(state, 0);
    return true;
}

void Mvs_ResetToNullState(AI_ACTOR* actor) {
    MVS_ACTOR_DATA* data = actor ? actor->motion_data : nullptr;
    if (!data) return;
    data->flags &= ~MVS_FLAG_REQUEST_LOCK;
    const bool was_warping = (data->flags & MVS_FLAG_WARP) != 0;
    data->flags |= MVS_FLAG_WARP;
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(new MVS_QBL_NULL_STATE(actor)), 0);
    if (!was_warping) data->flags &= ~MVS_FLAG_WARP;
    if (CON_CONTROLLER* controller = actor->controller) {
        controller->queuedRead = 0;
        controller->queuedCount = 0;
    }
}

int32_t Mvs_TurnBy(AI_ACTOR* actor, int32_t angle, float rate) {
    if (!actor) return 0;
    const float limit = std::fabs(rate) * SupportFrameStep();
    const float wanted = static_cast<float>(static_cast<int16_t>(static_cast<uint16_t>(angle)));
    const int32_t turn = static_cast<int32_t>(std::clamp(wanted, -limit, limit));
    if (turn == 0) return 0;
    Mvs_SetActorDirection(actor, (Mvs_GetActorDirection(actor) + static_cast<uint32_t>(turn)) & 0xffffu);
    if (actor->motion_data) actor->motion_data->last_turn = turn;
    return turn;
}

int32_t Mvs_TurnTo(AI_ACTOR* actor, int32_t heading, float rate) {
    if (!actor) return 0;
    return Mvs_TurnBy(actor, heading - static_cast<int32_t>(Mvs_GetActorDirection(actor)), rate);
}

bool Mvs_IsPreviousStateMotion(AI_ACTOR* actor) {
    MVS_ACTOR_DATA* data = actor ? actor->motion_data : nullptr;
    return data && data->previous_state && data->previous_state->IsKindOf(MVS_MOTION_STATE::ClassId);
}

bool Mvs_IsInPickCollision(AI_ACTOR* actor) {
    const int32_t type = SupportStateType(Mvs_GetCurrentState(actor));
    return type >= 42 && type <= 44;
}

int32_t Mvs_StepBits(int32_t a, int32_t b, int32_t c) { return ((a & b) * 2) | (a & ~b & ~c) | ((a >> 1) & (c >> 1)); }

int32_t Mvs_GetDirectionClass8(int32_t heading, int32_t reference) {
    static constexpr int32_t kClasses[8] = {2, 1, 1, 0, 0, 3, 3, 2};
    return kClasses[SupportRelativeAngle(heading, reference) >> 13];
}

int32_t Mvs_GetDirectionClass16(int32_t heading, int32_t reference) {
    static constexpr int32_t kClasses[16] = {4, 3, 3, 2, 2, 1, 1, 0, 0, 7, 7, 6, 6, 5, 5, 4};
    return kClasses[SupportRelativeAngle(heading, reference) >> 12];
}

void Mvs_ClearFlags(uint64_t* motion_flags) {
    if (motion_flags) *motion_flags &= ~MVS_QBL_CLEARED_BY_CLEAR_FLAGS;
}

float Mvs_ClampToCourt(KZVECTOR4* position, float margin) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const float half_x = std::max(court->HalfWidth - margin, 0.0f);
    const float half_z = std::max(court->HalfLength - margin, 0.0f);
    position->x = std::clamp(position->x, -half_x, half_x);
    position->z = std::clamp(position->z, -half_z, half_z);
    return half_z - std::fabs(position->z);
}
