#include "basketball/ai/mvs_pass_states.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/ball_reach.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/contact_anim.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/mvs_requests.h"
#include "basketball/ai/mvs_support.h"
#include "basketball/ai/rangemap.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

constexpr float kPassKeepInBoundsMargin = 15.24f;
constexpr float kPassKeepInBoundsStep = 200.0f;
constexpr float kPassLobFloor = 0.4f;
constexpr float kPassBounceFloor = 0.3f;
constexpr float kPassMinimumFlight = 0.1f;
constexpr float kPassDirectTimingScale = 1.1f;
constexpr float kPassAimEndLead = 0.16666667f;
constexpr uint32_t kPassHandHoldMarks = 0x600000u;

// Moves a passer who drifted off the court back by the overflow, a bounded
// step at a time.
void PassKeepInBounds(AI_ACTOR* actor) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const float limit_x = court->HalfWidth - kPassKeepInBoundsMargin;
    const float limit_z = court->HalfLength - kPassKeepInBoundsMargin;
    const float ox = actor->position.x - std::clamp(actor->position.x, -limit_x, limit_x);
    const float oz = actor->position.z - std::clamp(actor->position.z, -limit_z, limit_z);
    actor->position.x -= std::clamp(ox, -kPassKeepInBoundsStep, kPassKeepInBoundsStep);
    actor->position.z -= std::clamp(oz, -kPassKeepInBoundsStep, kPassKeepInBoundsStep);
}

bool PassIsAirborne(AI_ACTOR* actor) {
    const AI_QBL_ACTOR* qbl = actor->AsQblActor();
    const auto* data = qbl ? static_cast<const MVS_QBL_ACTOR_DATA*>(actor->motion_data) : nullptr;
    return data && (data->qbl_flags & MVS_QBL_AIRBORNE);
}

}  // namespace

void MVS_PASS_BASE_STATE::Update() {
    AI_ACTOR* actor = owner;
    if (!PassIsAirborne(actor) && pass.keep_in_bounds && AI_GetActorBall(actor)) PassKeepInBounds(actor);
    Mvs_ApplyAimWindow(actor, pass.aim);
    MVS_ACTOR_DATA* data = actor->motion_data;
    if (pass.moving_pass && data && data->speed_class > 1) {
        const float speed = std::sqrt(actor->velocity.x * actor->velocity.x + actor->velocity.z * actor->velocity.z);
        const float top = Motion_GetTopRunningSpeed(actor);
        data->desired_speed = Pass_GetMovingSteerRatio(speed, top) * top;
        data->desired_direction = AI_HeadingOf(actor->velocity.x, actor->velocity.z) & 0xffffu;
    }
}

void MVS_PASS_BASE_STATE::End() {
    if (AI_BALL* ball = AI_GetGameBall()) ball->flags &= ~kPassHandHoldMarks;
    MVS_QBL_STATE::End();
}

// A throw ends itself once the ball is gone and the stick is pushed in live play.
void MVS_THROW_STATE::Update() {
    MVS_PASS_BASE_STATE::Update();
    AI_ACTOR* actor = owner;
    if (GameType_GetGameState() != 10 || AI_GetActorBall(actor)) return;
    if (!actor->controller || actor->controller->input.stickSpeed < 0.4f) return;
    if (actor->motion_data) actor->motion_data->flags &= ~MVS_FLAG_REQUEST_LOCK;
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(AI_New<MVS_QBL_NULL_STATE>(actor)), 0);
}

PassData* Mvs_GetPassData(AI_ACTOR* actor) {
    MVS_STATE* state = actor && actor->motion_data ? actor->motion_data->current_state.Get() : nullptr;
    if (!state || !state->IsKindOf(MVS_PASS_BASE_STATE::ClassId)) return nullptr;
    return &static_cast<MVS_PASS_BASE_STATE*>(state)->pass;
}

AI_ACTOR* Pass_GetReceiver(AI_ACTOR* actor) {
    PassData* data = Mvs_GetPassData(actor);
    return data && data->valid ? data->receiver : nullptr;
}

void Mvs_ApplyAimWindow(AI_ACTOR* actor, const AimWindow& window) {
    const float t = actor->animator ? actor->animator->primary.time : 0.0f;
    if (t < window.start || t > window.end) {
        actor->controls.turn_multiplier = 1.0f;
        actor->controls.extra_turn_rate = 0.0f;
        return;
    }
    AnimActor_ResetControls(actor);
    actor->controls.turn_multiplier = 1.0f;
    actor->controls.extra_turn_rate = window.rate;
}

void Pass_ComputeAimWindow(float release_time, float duration, int32_t turn_value, uint32_t facing,
                           uint32_t pass_heading, AimWindow* out) {
    out->start = release_time;
    out->end = duration - kPassAimEndLead;
    out->rate = 0.0f;
    if (out->start >= out->end || turn_value == 0 || turn_value == static_cast<int32_t>(0x80000000u)) return;
    const int32_t needed = AI_AngleDifference((facing + static_cast<uint32_t>(turn_value)) & 0xffffu, pass_heading);
    out->rate = std::clamp(static_cast<float>(needed) / (out->end - out->start), -32768.0f, 32768.0f);
}

float Pass_GetFlightTime(float distance, float speed, int32_t style) {
    float flight = speed > 0.0f ? distance / speed : 0.0f;
    if (style == 3) flight = std::max(flight, kPassLobFloor);
    if (style == 1) flight = std::max(flight, kPassBounceFloor);
    return flight;
}

void PassSetup_SetTiming(PassSetup* setup, float flight, float release, float contact_time, float rate) {
    setup->animation_rate = rate;
    setup->release_time = release / rate;
    setup->arrival_time = std::max(setup->release_time + std::max(flight, kPassMinimumFlight), contact_time);
    setup->zero = 0.0f;
}

void Pass_ComputeTiming(AI_ACTOR* receiver, PassSetup* setup, float release_time, float release_shift,
                        float speed, const ContactSearchResult* catch_row, const KZVECTOR4& ball_start) {
    (void)receiver;
    const float dx = setup->catch_point.x - ball_start.x, dy = setup->catch_point.y - ball_start.y,
                dz = setup->catch_point.z - ball_start.z;
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    const float flight = Pass_GetFlightTime(distance, speed, setup->Chosen().style);
    if (setup->flags & PASS_SETUP_DIRECT_TIMING) {
        setup->release_time = release_time;
        setup->zero = 0.0f;
        setup->arrival_time = kPassDirectTimingScale * flight + release_time;
        return;
    }
    const float contact = catch_row && catch_row->row ? catch_row->row->contact_time : 0.0f;
    PassSetup_SetTiming(setup, flight, release_time - release_shift, contact, 1.0f);
}

uint32_t Pass_KindBitsForRequest(int32_t request) {
    switch (request) {
        case 2:
        case 15:
        case 16:
            return 4;
        case 3:
        case 13:
        case 14:
            return 8;
        case 8:
            return 0x2000;
        case 12:
            return 2;
        case 19:
        case 20:
            return 0x8000;
        default:
            return 0;
    }
}

float Pass_GetMovingSteerRatio(float speed, float top_speed) {
    const float ratio = top_speed > 0.0f ? speed / top_speed + 0.2f : 1.0f;
    return std::clamp(ratio, PASS_MOVING_STEER_MIN, 1.0f);
}

void Pass_ComputeReaimWindow(PassData* data, float animation_time, float duration, uint32_t old_heading,
                             uint32_t new_heading) {
    if (data->aim.rate != 0.0f) return;
    const float start = animation_time;
    const float end = std::min(start + PASS_REAIM_TIME, duration);
    if (end <= start) return;
    const int32_t turn = std::clamp(AI_AngleDifference(new_heading, old_heading), -PASS_REAIM_LIMIT, PASS_REAIM_LIMIT);
    data->aim = {static_cast<float>(turn) / (end - start), start, end};
}

float Pass_ClampLobFlightTime(AI_ACTOR* receiver, const KZVECTOR4& ball_point, const KZVECTOR4& target,
                              float flight_time) {
    if (!receiver || flight_time < 1.1920929e-7f) return flight_time;
    const float dx = target.x - ball_point.x, dy = target.y - ball_point.y, dz = target.z - ball_point.z;
    const float c = std::sqrt(dx * dx + dy * dy + dz * dz);
    static const RANGE_MAP kLobSpeedLimit = {914.4f, 914.4f, 2743.2f, 1524.0f};
    const float limit = RangeMap_Evaluate(kLobSpeedLimit, c);
    const float speed = std::min(limit, c / flight_time);
    return speed > 0.0f ? c / speed : flight_time;
}

bool Pass_IsBehindReceiver(const KZVECTOR4& ball_start, const KZVECTOR4& receiver_position,
                           const KZVECTOR4& catch_point, uint32_t receiver_facing) {
    const uint32_t to_catch = Col_GetHeadingTo(receiver_position, catch_point);
    if (std::abs(AI_AngleDifference(receiver_facing, to_catch)) <= 0x6000) return false;
    const uint32_t ball_side = Col_GetHeadingTo(catch_point, ball_start);
    const uint32_t receiver_side = Col_GetHeadingTo(catch_point, receiver_position);
    return std::abs(AI_AngleDifference(ball_side, receiver_side)) <= 7282;
}
