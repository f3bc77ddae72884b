#include "basketball/ai/mvs_catch_states.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/ball_reach.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/contact_anim.h"
#include "basketball/ai/floor_geometry.h"
#include "basketball/ai/mvs_requests.h"
#include "basketball/ai/mvs_support.h"
#include "basketball/ai/pass_setup.h"
#include "basketball/gametypes/gametype.h"
#include "common/ai/ai_calltrace.h"
#include "common/ai/anm_rootmotion.h"

namespace {

constexpr int32_t kCatchLivePlay = 10;
constexpr int32_t kCatchInbound = 8;
constexpr int32_t kCatchPriority = 750;
constexpr float kCatchMissGrace = 0.1f;
constexpr uint64_t kCatchRowNoTake = 0x80000000ull;
constexpr uint64_t kCatchRowTwoHanded = 0x40000000ull;
constexpr uint64_t kCatchRowHandClasses = 0xe0000000ull;
constexpr uint64_t kCatchRowPairBit = 0x1;
constexpr uint64_t kCatchRowNoFollowUp = 1ull << 50;

double CatchNow() {
    const AI_CLOCK* clock = AI_GetGameClock();
    return clock ? clock->time : 0.0;
}

float CatchFrameStep() {
    const AI_CLOCK* clock = AI_GetGameClock();
    return clock ? clock->last_step : 0.0f;
}

void CatchSetBusy(AI_ACTOR* actor, bool busy) {
    if (!actor->motion_data) return;
    if (busy)
        actor->motion_data->flags |= MVS_FLAG_REQUEST_LOCK;
    else
        actor->motion_data->flags &= ~MVS_FLAG_REQUEST_LOCK;
}

bool CatchIsPassRequest(MVS_REQUEST_ID request) { return request >= 1 && request <= 21; }
bool CatchIsShotRequest(MVS_REQUEST_ID request) { return request == 22 || (request >= 26 && request <= 55); }

// 2 while the plan holds the ball for a follow-up (or the controller queued
// command 70), else 1: the code a catch queues an accepted request with.
int32_t CatchRequestCode(const CatchPlan& plan, const AI_ACTOR* actor) {
    if (plan.follow_up_allowed) return 2;
    const CON_CONTROLLER* controller = actor->controller;
    return controller && controller->command == 70 ? 2 : 1;
}

// The floor placement still to cover: moves the actor by the share of the
// remaining correction that this frame takes.
void CatchStepPlacement(AI_ACTOR* actor, CatchPlan* plan) {
    const double now = CatchNow();
    const double left = plan->placement_end_time - now;
    if (plan->placement_left_x == 0.0f && plan->placement_left_z == 0.0f) return;
    const float step = CatchFrameStep();
    const float share = left <= step || left <= 0.0 ? 1.0f : static_cast<float>(step / left);
    const float dx = plan->placement_left_x * share, dz = plan->placement_left_z * share;
    actor->position.x += dx;
    actor->position.z += dz;
    plan->placement_left_x -= dx;
    plan->placement_left_z -= dz;
}

template <typename STATE>
STATE* CatchCreate(AI_ACTOR* actor, const CatchPlan& plan) {
    STATE* state = AI_New<STATE>(actor);
    if (state) state->plan = plan;
    return state;
}

// The waiting states' frame: once the catch must start, the receiver catch
// takes a copy of the plan over and plays the row.
void CatchStartWhenDue(AI_ACTOR* actor, const CatchPlan& plan) {
    if (CatchNow() < plan.catch_start_time) return;
    MVS_RECEIVER_CATCH_STATE* next = CatchCreate<MVS_RECEIVER_CATCH_STATE>(actor, plan);
    if (!next) return;
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(next), 0);
    if (actor->motion_data) {
        actor->motion_data->flags |= MVS_FLAG_REQUEST_LOCK;
        actor->motion_data->flags &= ~MVS_FLAG_HEADING_OVERRIDE;
    }
    Catch_StartCatchAnimation(actor);
}

}  // namespace

int32_t MVS_CATCH_BASE_STATE::AcceptRequest(MVS_REQUEST_ID request) {
    const int32_t code = CatchRequestCode(plan, owner);
    if (CatchIsPassRequest(request)) return code;
    if (CatchIsShotRequest(request) || request == 23 || request == 24) return code;
    return Mvs_CatchRequestFilter(request, plan.follow_up_allowed, code);
}

int32_t Mvs_CatchRequestFilter(MVS_REQUEST_ID request, int32_t hold, int32_t answer) {
    if (request == 70 && hold == 0) return 1;
    if ((request >= 46 && request <= 62) || (request >= 70 && request <= 83)) return answer;
    return 0;
}

MVS_CATCH_BASE_STATE* Mvs_GetCatchState(AI_ACTOR* actor) {
    MVS_STATE* state = actor && actor->motion_data ? actor->motion_data->current_state.Get() : nullptr;
    if (!state || !state->IsKindOf(MVS_CATCH_BASE_STATE::ClassId)) return nullptr;
    return static_cast<MVS_CATCH_BASE_STATE*>(state);
}

CatchPlan* Mvs_GetCatchPlan(AI_ACTOR* actor) {
    MVS_CATCH_BASE_STATE* state = Mvs_GetCatchState(actor);
    return state ? &state->plan : nullptr;
}

bool Mvs_BusyAllowsNewState(AI_ACTOR* actor) {
    (void)actor;
    // The busy exceptions (the game's own motion bit 33, free throws) come
    // with the states that set them.
    return GameType_GetGameState() == 14 && Mvs_GetCatchState(actor) != nullptr;
}

bool Mvs_CanStartCatch(AI_ACTOR* actor) {
    if (!actor || !actor->motion_data) return false;
    if (AI_GetActorBall(actor)) return false;
    if (actor->motion_data->flags & MVS_FLAG_REQUEST_LOCK) return Mvs_BusyAllowsNewState(actor);
    return true;
}

string_crc Catch_ChooseWaitingAnimation(int32_t angle, bool live_play) {
    if (angle >= 7283) return CATCH_WAIT_POSITIVE;
    if (angle < -7282) return CATCH_WAIT_NEGATIVE;
    return live_play ? CATCH_WAIT_MIDDLE_LIVE : CATCH_WAIT_MIDDLE_DEAD;
}

float Catch_GetCatchRate(float contact_time, float time_left) {
    const float needed = time_left > 0.0f ? contact_time / time_left : 1.2f;
    if (needed <= 0.85f) return 0.85f;
    if (needed < 1.2f) return needed;
    return 1.2f;
}

float Catch_GetCatchBlend(float contact_time, float rate, bool two_actor) {
    const float scaled = contact_time / rate;
    return std::min(scaled, two_actor ? 0.3f : 0.2f);
}

void Catch_StartCatchAnimation(AI_ACTOR* actor) {
    CatchPlan* plan = Mvs_GetCatchPlan(actor);
    if (!plan || !plan->row || !plan->animation) return;
    const double now = CatchNow();
    const float contact = plan->row->contact_time;
    const float rate = Catch_GetCatchRate(contact, static_cast<float>(plan->arrival_time - now));
    const float blend = Catch_GetCatchBlend(contact, rate, false);
    const int32_t turn = AI_AngleDifference(plan->catch_heading, static_cast<uint32_t>(actor->direction) & 0xffffu);
    AnimActor_ResetControls(actor);
    AnimActor_PlayAnimation(actor, plan->animation, 0.0f, blend, rate, turn, true, 0, nullptr);
    // The root travels with the clip; what is left to reach the catch floor
    // point (less the clip's own travel, turned to the catch heading) is
    // covered by the time of the contact.
    ANM_ROOT_SAMPLE travel;
    Anm_GetRootSample(plan->animation, contact, &travel);
    const KZVECTOR4 turned =
        Math_RotateXZ(plan->catch_heading, KZVECTOR4{travel.x, 0.0f, travel.z, 0.0f});
    plan->placement_left_x = plan->catch_floor_x + plan->placement_x - (actor->position.x + turned.x);
    plan->placement_left_z = plan->catch_floor_z + plan->placement_z - (actor->position.z + turned.z);
    plan->placement_end_time = now + contact / rate;
    plan->started = 1;
    AiTrace_Record("Catch_StartCatchAnimation", rate);
}

void Mvs_StartPassCatch(AI_ACTOR* receiver, AI_BALL* ball, const PassSetup& setup, const ContactSearchResult& choice,
                        KZVECTOR4* out_target, int32_t force) {
    *out_target = setup.catch_point;
    if (!force) {
        Bhv_PushCatch(receiver, ball, setup, *out_target);
        return;
    }
    if (!Mvs_CanStartCatch(receiver) || !choice.row) return;
    if (setup.pass_kind == 3) out_target->y += setup.height_offset;
    const double now = CatchNow();
    const int32_t game_state = GameType_GetGameState();
    CatchPlan plan;
    plan.row = choice.row;
    plan.animation = ContactAnim_GetAnimation(*choice.row, choice.mirror);
    plan.ball = ball;
    plan.arrival_time = now + setup.arrival_time;
    plan.catch_start_time = plan.arrival_time - choice.row->contact_time;
    plan.catch_point = setup.catch_point;
    plan.catch_floor_x = setup.catch_floor_point.x;
    plan.catch_floor_z = setup.catch_floor_point.z;
    plan.catch_heading = setup.catch_heading & 0xffffu;
    plan.placement_x = setup.placement_x;
    plan.placement_z = setup.placement_z;
    plan.partner = setup.partner;
    plan.pass_flags = setup.flags;
    plan.live_play = game_state == kCatchLivePlay;
    plan.no_hand_class = (choice.row->flags & kCatchRowHandClasses) == 0;
    const int32_t approach = AI_AngleDifference(Col_GetHeadingTo(setup.catch_point, setup.release_point),
                                                plan.catch_heading);
    plan.side = approach > 0;
    plan.post_catch = (setup.flags2 & PASS_SETUP_TWO_PLAYER_CATCH) != 0;
    if (plan.post_catch && !(choice.row->flags & kCatchRowNoFollowUp)) plan.follow_up_allowed = 1;
    CatchSetBusy(receiver, false);

    if ((setup.flags2 & PASS_SETUP_TWO_PLAYER_CATCH) && (choice.row->flags & kCatchRowPairBit)) {
        plan.live_play = 0;
        plan.side = !choice.mirror;
        if (Mvs_TryChangeState(AI_REF_PTR<MVS_STATE>(CatchCreate<MVS_OFFBALL_2P_CATCH_OFFENSE_STATE>(receiver, plan))))
            CatchSetBusy(receiver, true);
        return;
    }
    if (setup.flags2 & PASS_SETUP_FREE_THROW_CATCH) {
        if (Mvs_TryChangeState(AI_REF_PTR<MVS_STATE>(CatchCreate<MVS_FREE_THROW_CATCH_STATE>(receiver, plan))))
            CatchSetBusy(receiver, true);
        return;
    }
    if (setup.flags2 & PASS_SETUP_FOLLOW_UP) plan.follow_up_allowed = 1;
    if (!Mvs_TryChangeState(AI_REF_PTR<MVS_STATE>(CatchCreate<MVS_RECEIVER_WAIT_STATE>(receiver, plan)))) return;
    CatchSetBusy(receiver, true);
    const string_crc waiting = Catch_ChooseWaitingAnimation(approach, game_state == kCatchLivePlay);
    if (const ANM_ANIMATION* animation = ContactAnim_FindClip(waiting))
        AnimActor_BlendToAnimation(receiver, animation, 0.0f, 1.0f, 0);
}

// Waiting: nothing until the catch must start; then the catch state takes
// the plan over and plays the row.
void MVS_RECEIVER_WAIT_STATE::Start() {
    MVS_CATCH_BASE_STATE::Start();
    AiTrace_Record("Catch_ContactPriority", kCatchPriority);
}

void MVS_RECEIVER_WAIT_STATE::Update() { CatchStartWhenDue(owner, plan); }

void MVS_RECEIVER_WAIT_STATE::End() {
    AiTrace_Record("Catch_ContactPriority", 0);
    MVS_CATCH_BASE_STATE::End();
}

int32_t MVS_RECEIVER_WAIT_STATE::AcceptRequest(MVS_REQUEST_ID request) {
    if (!plan.follow_up_allowed) return 0;
    const CON_CONTROLLER* controller = owner->controller;
    if (CatchIsPassRequest(request)) {
        const bool user = controller && controller->slot != -1 && controller->command == 0;
        const bool wanted = (plan.pass_flags & 0x10) || (plan.row && (plan.row->flags & 0x40000000ull));
        return !user || !wanted ? 2 : 0;
    }
    if (CatchIsShotRequest(request) || request == 23 || request == 24) return 2;
    return Mvs_CatchRequestFilter(request, plan.follow_up_allowed, 2) ? 2 : 0;
}

void MVS_RECEIVER_CATCH_STATE::Start() {
    MVS_CATCH_BASE_STATE::Start();
    AiTrace_Record("Catch_ContactPriority", kCatchPriority);
}

// Catching: the placement goes on until the contact; a ball that arrived
// and went elsewhere ends the catch so the controller's request takes over.
void MVS_RECEIVER_CATCH_STATE::Update() {
    AI_ACTOR* actor = owner;
    CatchStepPlacement(actor, &plan);
    if (!plan.ball_taken && plan.ball && plan.ball->state == AIBALL_STATE_PASS &&
        CatchNow() + 0.5 * CatchFrameStep() >= plan.arrival_time)
        Mvs_TakeBallOnArrival(actor);
    if (!plan.ball_taken && plan.ball && plan.ball->holder == actor) plan.ball_taken = 1;
    const bool holds = AI_GetActorBall(actor) != nullptr;
    if (!holds && CatchNow() >= plan.arrival_time + kCatchMissGrace &&
        !(plan.ball && plan.ball->state == AIBALL_STATE_PASS)) {
        CatchSetBusy(actor, false);
        AiTrace_Record("Catch_Missed", 1);
        Mvs_ResetToNullState(actor);
    }
}

void MVS_RECEIVER_CATCH_STATE::End() {
    AiTrace_Record("Catch_ContactPriority", 0);
    MVS_CATCH_BASE_STATE::End();
}

int32_t MVS_RECEIVER_CATCH_STATE::HandleRequest(MVS_REQUEST_ID request, int32_t priority) {
    if (priority != 1) {
        const bool can_take = AI_GetActorBall(owner) != nullptr;
        if (plan.follow_up_allowed || !can_take) return 0;
    }
    if (request == 70 || (plan.follow_up_allowed && !CatchIsPassRequest(request))) return 5;
    return 3;
}

void MVS_FREE_THROW_CATCH_STATE::Start() {
    MVS_CATCH_BASE_STATE::Start();
    AiTrace_Record("Catch_ContactPriority", kCatchPriority);
}

void MVS_FREE_THROW_CATCH_STATE::Update() { CatchStartWhenDue(owner, plan); }

void MVS_FREE_THROW_CATCH_STATE::End() {
    AiTrace_Record("Catch_ContactPriority", 0);
    MVS_CATCH_BASE_STATE::End();
}

void MVS_CATCH_BALL_STATE::Start() {
    MVS_CATCH_BASE_STATE::Start();
    AiTrace_Record("Catch_ContactPriority", kCatchPriority);
}

void MVS_CATCH_BALL_STATE::Update() {
    CatchStepPlacement(owner, &plan);
    if (!plan.ball_taken && plan.ball && plan.ball->holder == owner) plan.ball_taken = 1;
}

void MVS_CATCH_BALL_STATE::End() {
    AiTrace_Record("Catch_ContactPriority", 0);
    AnimActor_ResetControls(owner);
    MVS_CATCH_BASE_STATE::End();
}

int32_t MVS_CATCH_BALL_STATE::HandleRequest(MVS_REQUEST_ID request, int32_t priority) {
    const bool interruptible = plan.ball_taken && AI_GetActorBall(owner) != nullptr;
    if (priority == 1 || interruptible) return request == 70 ? 5 : 3;
    return 0;
}

void MVS_OFFBALL_2P_CATCH_OFFENSE_STATE::Update() {
    if (!plan.started && CatchNow() >= plan.catch_start_time) Catch_StartCatchAnimation(owner);
    CatchStepPlacement(owner, &plan);
    if (plan.started && plan.ball && plan.ball->state == AIBALL_STATE_DEAD && AI_GetActorBall(owner) == nullptr) {
        CatchSetBusy(owner, false);
        Mvs_ResetToNullState(owner);
    }
}

void MVS_OFFBALL_2P_CATCH_OFFENSE_STATE::End() { MVS_CATCH_BASE_STATE::End(); }

int32_t MVS_OFFBALL_2P_CATCH_OFFENSE_STATE::AcceptRequest(MVS_REQUEST_ID request) {
    const int32_t code = CatchRequestCode(plan, owner);
    if (CatchIsPassRequest(request) || CatchIsShotRequest(request) || request == 23 || request == 24) return code;
    return Mvs_CatchRequestFilter(request, plan.follow_up_allowed, code);
}

KZVECTOR4 Catch_GetHandPoint(AI_ACTOR* actor, const CatchPlan& plan) {
    if (!plan.row || !plan.row->animation) return actor->position;
    ANM_ROOT_SAMPLE root;
    Anm_GetRootSample(plan.row->animation, plan.row->contact_time, &root);
    const KZVECTOR4& ball = plan.row->ball_model.base;
    const KZVECTOR4 offset = Math_RotateXZ(plan.catch_heading, KZVECTOR4{ball.x - root.x, 0.0f, ball.z - root.z, 0.0f});
    return {actor->position.x + offset.x, ball.y, actor->position.z + offset.z, 1.0f};
}

bool Mvs_IsBallPathWithinReach(const KZVECTOR4& ball_position, const KZVECTOR4& ball_velocity,
                               const KZVECTOR4& hand, float reach_squared) {
    // The ball's path from 0.02 s before to 0.04 s after now.
    const KZVECTOR4 from{ball_position.x - ball_velocity.x * 0.02f, ball_position.y - ball_velocity.y * 0.02f,
                         ball_position.z - ball_velocity.z * 0.02f, 1.0f};
    const KZVECTOR4 step{ball_velocity.x * 0.06f, ball_velocity.y * 0.06f, ball_velocity.z * 0.06f, 0.0f};
    const float length_squared = step.x * step.x + step.y * step.y + step.z * step.z;
    float t = 0.0f;
    if (length_squared > 0.0f)
        t = std::clamp(((hand.x - from.x) * step.x + (hand.y - from.y) * step.y + (hand.z - from.z) * step.z) /
                           length_squared,
                       0.0f, 1.0f);
    const float dx = from.x + step.x * t - hand.x, dy = from.y + step.y * t - hand.y, dz = from.z + step.z * t - hand.z;
    return dx * dx + dy * dy + dz * dz <= reach_squared;
}

void Mvs_TakeBallOnArrival(AI_ACTOR* receiver) {
    CatchPlan* plan = Mvs_GetCatchPlan(receiver);
    if (!plan || !plan->ball || !plan->row) return;
    if (plan->row->flags & kCatchRowNoTake) return;
    AI_BALL* ball = plan->ball;
    if (ball->holder) return;
    const PHYSICS_BODY_STATE state = ball->body.GetState();
    if (!Mvs_IsBallPathWithinReach(state.position, state.linear_velocity, Catch_GetHandPoint(receiver, *plan),
                                   CATCH_ARRIVAL_REACH_SQUARED))
        return;
    Actor_TakeBall(receiver, ball, (plan->row->flags & kCatchRowTwoHanded) != 0);
    plan->ball_taken = 1;
    AiTrace_Record("Catch_ContactPriority", 0);
}

int32_t Mvs_CatchBallContact(AI_ACTOR* actor, AI_BALL* ball, uint32_t contact_flags) {
    CatchPlan* plan = Mvs_GetCatchPlan(actor);
    if (!plan || !plan->row || (plan->row->flags & kCatchRowNoTake)) return 1;
    if (ball != plan->ball) return 1;
    if (ball->state != AIBALL_STATE_PASS && !(contact_flags & (0x2000u | 0x20000u))) return 1;
    Actor_TakeBall(actor, ball, (plan->row->flags & kCatchRowTwoHanded) != 0);
    plan->ball_taken = 1;
    AiTrace_Record("Catch_ContactPriority", 0);
    return ball->holder == nullptr ? 1 : 0;
}

void Catch_BuildRequestFlags(AI_ACTOR* receiver, const CatchRequestInputs& inputs, uint64_t* required,
                             uint64_t* optional) {
    uint64_t a = 0, b = 0;
    const int32_t game_state = GameType_GetGameState();
    if (!(inputs.option_flags & 0x80) && game_state != kCatchInbound) a |= 0x40000;
    a |= 0x1f000080000ull;
    KZVECTOR4 basket = AI_GetOffenseBasketPosition();
    const float dx = receiver->position.x - basket.x, dz = receiver->position.z - basket.z;
    const float basket_distance = std::sqrt(dx * dx + dz * dz);
    if (basket_distance < 609.6f) a |= 0x2000000;
    a |= 0xe0000000ull;
    if (inputs.pass_kind == 1) a &= ~0x20000000ull;
    if (inputs.pass_kind == 2) a &= ~0x60000000ull;
    if (inputs.pass_kind == 3) a &= ~0x80000000ull;
    a |= 0x600000 | 0x1800000;
    const float d = inputs.pass_distance;
    if (d < 152.4f)
        a |= 0x1a0000000000ull;
    else if (d < 457.2f)
        a |= 0x180000000000ull;
    else if (d < 1066.8f)
        a |= 0x100000000000ull;
    if (d > 609.6f) a |= 0x40000000000ull;
    if (game_state != kCatchLivePlay || inputs.pass_kind != 0 || (inputs.option_flags & 0x800))
        a |= 0x200000000000ull;
    else
        a |= 0x400000000000ull;
    const float speed = std::sqrt(receiver->velocity.x * receiver->velocity.x +
                                  receiver->velocity.z * receiver->velocity.z);
    if (speed < 487.68f) a |= 0x800000000000ull;
    *required = a;
    *optional = b;
}

void Catch_SetUpSearchLimits(ContactSearchLimits* limits, const CatchRowRequest& request) {
    const uint64_t required = request.required;
    if (request.kind == 3)
        limits->reach_tolerance = 60.96f;
    else if (request.kind == 0 || (request.index != 3 && request.index != 4))
        limits->reach_tolerance = (required & (1ull << 11)) ? 137.16f : 152.4f;
    else
        limits->reach_tolerance = 129.54f;
    limits->turn_limit = (required & (1ull << 40)) ? 910 : (required & (1ull << 13)) ? 3641 : 4551;
    if (request.kind == 3)
        limits->rate_factor = 1.05f;
    else if ((required & 0x3000) || (!(required & (1ull << 11)) && (request.optional & (1ull << 11))))
        limits->rate_factor = 1.15f;
    else
        limits->rate_factor = 1.25f;
    if (request.kind == 3 && request.index != 1) {
        static const KZVECTOR4 kOffsets[5] = {
            {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 12.7f, 0, 1}, {-12.7f, 0, 0, 1}, {12.7f, 0, 0, 1}};
        limits->offset = kOffsets[std::clamp(request.index, 0, 4)];
    }
    // The catch rows carry no request bits of their own yet: the masks stay
    // open so every side of a row is offered.
    limits->plain_mask = 0;
    limits->plain_required = 0;
    limits->mirror_mask = 0;
    limits->mirror_required = 0;
}

void Catch_FindCatchRow(ContactSearchResult* out, const CatchRowRequest& request, ContactSearchLimits* limits) {
    Catch_SetUpSearchLimits(limits, request);
    limits->accept_option = 1;
    int32_t count = 0;
    ContactAnimEntry* table = ContactAnim_GetCatchTable(&count);
    out->mode = 0;
    BallReach_ScanCatch(out, table, count, request.receiver, request.ball_velocity, *limits,
                        CONTACT_ROW_REUSE_FRAMES, 1, 1, 0, request.target, request.time);
}

int32_t Mvs_GetCatchSideBits(uint32_t body_heading, const KZVECTOR4& velocity, uint64_t* out_bits) {
    const int32_t difference = AI_AngleDifference(AI_HeadingOf(velocity.x, velocity.z), body_heading);
    if (std::abs(difference) < 8193) return 0;
    if (std::abs(difference) >= 27308)
        *out_bits = 0x10000001000ull;
    else if (difference <= 0)
        *out_bits = 0x8000001000ull;
    else
        *out_bits = 0x4000001000ull;
    return 1;
}

int32_t Mvs_GetCatchTurnLimit(float time_to_catch, uint32_t heading, uint32_t heading_to_basket, int32_t limited,
                              int32_t alternative) {
    if (!limited) return alternative ? 0x4000 : 0x8000;
    if (std::abs(AI_AngleDifference(heading, heading_to_basket)) > 21845) return 0x4000;
    float degrees;
    if (time_to_catch <= 0.3f)
        degrees = 70.0f;
    else if (time_to_catch <= 0.5f)
        degrees = 70.0f - 20.0f * (time_to_catch - 0.3f) / 0.2f;
    else if (time_to_catch < 1.0f)
        degrees = 50.0f - 30.0f * (time_to_catch - 0.5f) / 0.5f;
    else
        degrees = 20.0f;
    return static_cast<int32_t>(std::lround(degrees * 65536.0f / 360.0f));
}

void Mvs_RelaxCatchMasks(uint64_t* care, uint64_t* required) {
    uint64_t c = *care, r = *required;
    c = (c & ~0x60000000ull) | 0x80000000ull;
    r &= ~0xe0000000ull;
    const uint64_t both = 0x4000000ull | (1ull << 48) | (1ull << 49);
    c &= ~both;
    r &= ~both;
    c &= ~(0xfull << 41);
    if (!(r & 0x800)) {
        if (r & 0x1000) {
            c &= ~0x1000ull;
            r &= ~0x1000ull;
        } else if (r & 0x2000) {
            c &= ~0x2000ull;
            r &= ~0x2000ull;
            c = (c & ~(1ull << 47)) | 0x800;
        }
    }
    for (uint64_t bit : {0x200000ull, 0x400000ull, 1ull << 40, 1ull << 38, 1ull << 39}) {
        if (r & bit) {
            c &= ~bit;
            r &= ~bit;
        }
    }
    *care = c;
    *required = r;
}

float Mvs_GetFacingWeightedSpeed(const AI_ACTOR* receiver) {
    const float angle = static_cast<float>(static_cast<uint32_t>(receiver->direction) & 0xffffu) *
                        (6.28318531f / 65536.0f);
    const float x = receiver->velocity.x * std::sin(angle), z = receiver->velocity.z * std::cos(angle);
    return std::sqrt(x * x + z * z);
}

float Mvs_GetBallTimeToPoint(const KZVECTOR4& ball_position, const KZVECTOR4& ball_velocity, float extra,
                             const KZVECTOR4& point) {
    const float speed_squared = ball_velocity.x * ball_velocity.x + ball_velocity.z * ball_velocity.z;
    if (speed_squared <= 0.0f) return 10.0f;
    const float along = (point.x - ball_position.x) * ball_velocity.x + (point.z - ball_position.z) * ball_velocity.z;
    return std::max(0.0f, along / speed_squared) + extra;
}

namespace {

bool CatchRowHas(AI_ACTOR* actor, uint64_t bits) {
    const CatchPlan* plan = Mvs_GetCatchPlan(actor);
    return plan && plan->row && (plan->row->flags & bits);
}

}  // namespace

bool Mvs_IsCatchFlag40000000(AI_ACTOR* actor) { return CatchRowHas(actor, 0x40000000ull); }
bool Mvs_IsCatchFlag20000000(AI_ACTOR* actor) { return CatchRowHas(actor, 0x20000000ull); }
bool Mvs_IsCatchFlagBit50(AI_ACTOR* actor) { return CatchRowHas(actor, 1ull << 50); }
bool Mvs_IsCatchFlag800(AI_ACTOR* actor) { return CatchRowHas(actor, 0x800ull); }

bool Mvs_IsCatchEntryPlain(AI_ACTOR* actor) {
    const CatchPlan* plan = Mvs_GetCatchPlan(actor);
    if (!plan) return false;
    return !plan->row || !(plan->row->flags & (0x40000000ull | 0x80000000ull));
}

bool Mvs_CanCatchBeInterrupted(AI_ACTOR* actor, MVS_REQUEST_ID request) {
    const CatchPlan* plan = Mvs_GetCatchPlan(actor);
    if (!plan || !plan->ball_taken || !AI_GetActorBall(actor)) return false;
    const auto* data = actor->AsQblActor() ? static_cast<const MVS_QBL_ACTOR_DATA*>(actor->motion_data) : nullptr;
    if (data && (data->qbl_flags & MVS_QBL_AIRBORNE)) return false;
    if (CatchIsShotRequest(request) && !(plan->row && (plan->row->flags & 0x60000000ull))) return true;
    const ANM_ANIMATION* animation = actor->animator ? actor->animator->primary.animation : nullptr;
    const ANM_TOKEN* exit = animation ? Anm_FindToken(animation, 10) : nullptr;
    if (exit) return exit->time <= actor->animator->primary.time;
    return false;
}
