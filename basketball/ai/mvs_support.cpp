#include "basketball/ai/mvs_support.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/anm_skeleton.h"
#include "basketball/ai/collision_data.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/mvs_motion_state.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_frame_update.h"
#include "basketball/ai/mvs_requests.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/ai/ai_clock.h"
#include "common/ai/anm_animation.h"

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

void Mvs_ResetActorControls(AI_ACTOR* actor) {
    if (!actor) return;
    AnimActor_ResetControls(actor);
    AI_QBL_ACTOR* qbl = actor->AsQblActor();
    if (qbl && qbl->collision) {
        Col_ClearContactHistory(qbl->collision);
        qbl->collision->push_priorities[MVS_CONTACT_PRIORITY_SLOT] = 0;
    }
}

namespace {
double g_support_last_tip_time = -1.0e30;
constexpr int32_t kSupportTipStateType = 8;
constexpr int32_t kSupportToggleOnToken = 43;
constexpr int32_t kSupportToggleOffToken = 44;

double SupportNow() {
    const AI_CLOCK* clock = AI_GetGameClock();
    return clock ? clock->time : 0.0;
}

const ANM_ANIMATION* SupportAnimation(AI_ACTOR* actor, float* time) {
    if (!actor || !actor->animator) return nullptr;
    *time = actor->animator->primary.time;
    return actor->animator->primary.animation;
}
}  // namespace

void Mvs_NoteTip() { g_support_last_tip_time = SupportNow(); }

bool Mvs_IsTipOffActive() {
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor))
        if (SupportStateType(Mvs_GetCurrentState(actor)) == kSupportTipStateType) return true;
    // A tip stamped later than now belongs to a clock that has since been
    // restarted (a new world): it no longer counts.
    const double since_tip = SupportNow() - g_support_last_tip_time;
    return since_tip >= 0.0 && since_tip < MVS_TIP_OFF_GRACE;
}

int32_t Mvs_GetToggleTokenState(AI_ACTOR* actor) {
    float time = 0.0f;
    const ANM_ANIMATION* animation = SupportAnimation(actor, &time);
    if (!animation) return 0;
    const ANM_TOKEN* on = Anm_FindLastTokenBeforeTime(animation, kSupportToggleOnToken, time);
    const ANM_TOKEN* off = Anm_FindLastTokenBeforeTime(animation, kSupportToggleOffToken, time);
    if (!on) return 0;
    return !off || off->time < on->time ? 1 : 0;
}

bool Mvs_HasTokenBefore(AI_ACTOR* actor, int32_t token_type, float lead) {
    float time = 0.0f;
    const ANM_ANIMATION* animation = SupportAnimation(actor, &time);
    const ANM_TOKEN* token = animation ? Anm_FindToken(animation, token_type) : nullptr;
    return token && token->time < time - lead;
}

int32_t Mvs_MirrorSideClass(const int32_t* record) {
    // The two lean sides swap; the other classes look the same mirrored.
    static constexpr int32_t kMirrored[8] = {0, 1, 2, 3, 5, 4, 6, 7};
    if (!record) return 0;
    const uint32_t side = static_cast<uint32_t>(*record);
    return side < 8 ? kMirrored[side] : static_cast<int32_t>(side);
}

uint32_t Mvs_GetGaitBits(AI_ACTOR* actor, AI_ACTOR* partner) {
    static constexpr uint32_t kOwnSide[7] = {1, 1, 2, 4, 8, 16, 32};
    static constexpr uint32_t kPartnerSide[7] = {64, 64, 128, 256, 512, 1024, 2048};
    auto gait_index = [](AI_ACTOR* who) {
        MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(who);
        return data ? std::clamp(data->gait_band, 0, 6) : 0;
    };
    uint32_t bits = actor ? kOwnSide[gait_index(actor)] : 0u;
    if (partner) bits |= kPartnerSide[gait_index(partner)];
    return bits;
}

void Mvs_SetAnimationRate(AI_ACTOR* actor, float wanted_rate, float max_change) {
    if (!actor || !actor->animator) return;
    float& rate = actor->animator->primary.rate;
    const float step = std::fabs(max_change) * SupportFrameStep();
    rate += std::clamp(wanted_rate - rate, -step, step);
}

void Mvs_RequestStateNow(AI_ACTOR* actor, MVS_REQUEST_ID request, int32_t argument) {
    if (!actor || !actor->controller || !actor->motion_data) return;
    actor->controller->input.request = request;
    actor->controller->input.requestArgument = argument;
    actor->motion_data->flags &= ~MVS_FLAG_REQUEST_LOCK;
    actor->motion_data->last_request_id = -1;
    Mvs_UpdateActor(actor, SupportFrameStep());
}

float Mvs_GetMatchRate(AI_ACTOR* actor, const ANM_ANIMATION* animation, float time) {
    constexpr float kWindow = 1.0f / 30.0f;
    if (!actor || !animation) return 1.0f;
    ANM_ROOT_MOTION motion{};
    Anm_GetRootMotionDeltaLooped(&motion, animation, time, time + kWindow);
    const float root_speed = std::sqrt(motion.displacement.x * motion.displacement.x +
                                       motion.displacement.z * motion.displacement.z) / kWindow;
    if (root_speed < 0.0001f) return 1.0f;
    return std::sqrt(actor->velocity.x * actor->velocity.x + actor->velocity.z * actor->velocity.z) / root_speed;
}

void Mvs_MovePairTogether(AI_ACTOR* actor, AI_ACTOR* other, int32_t turn, float blend) {
    if (!actor || !other) return;
    // The other's place relative to the actor, turned with both of them.
    const KZVECTOR4 gap{other->position.x - actor->position.x, 0.0f, other->position.z - actor->position.z, 0.0f};
    const KZVECTOR4 turned = Anm_TurnXZ(gap, turn);
    const KZVECTOR4 closing{turned.x - gap.x, 0.0f, turned.z - gap.z, 0.0f};
    AnimActor_MoveBy(actor, {-closing.x * blend, 0.0f, -closing.z * blend, 0.0f}, turn);
    AnimActor_MoveBy(other, {closing.x * (1.0f - blend), 0.0f, closing.z * (1.0f - blend), 0.0f}, turn);
}
