// The pass start and release until the behaviour and pass-start module
// provides them: a pass goes to the chosen receiver's chest in front of
// him, played with the pass table's animation (no animation-graph search and
// no hand-off or two-player pass), and the release flies the ball straight
// (or off the floor for a bounce pass) to the planned catch point.
#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/anm_pass_helpers.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/ball_reach.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/contact_anim.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/floor_geometry.h"
#include "basketball/ai/mvs_catch_states.h"
#include "basketball/ai/mvs_pass_states.h"
#include "basketball/ai/mvs_state_reactions.h"
#include "basketball/ai/mvs_support.h"
#include "basketball/ai/pass_anim_table.h"
#include "basketball/ai/pass_execute.h"
#include "basketball/ai/pass_receiver.h"
#include "basketball/ai/pass_solver.h"
#include "basketball/gametypes/gametype.h"
#include "common/ai/ai_calltrace.h"
#include "common/ai/anm_rootmotion.h"

namespace {

constexpr float kPassExecuteChestHeight = 125.0f;
constexpr float kPassExecuteReleaseHeight = 130.0f;
constexpr float kPassExecuteCatchLead = 40.0f;
// The pass styles of the set-up mapped to the table's styles (chest 2,
// bounce 1, lob 3).
int32_t PassExecuteTableStyle(int32_t setup_style) {
    if (setup_style == 1) return 1;
    if (setup_style == 3) return 3;
    return 2;
}

double PassExecuteNow() {
    const AI_CLOCK* clock = AI_GetGameClock();
    return clock ? clock->time : 0.0;
}

// The catch point: in front of the receiver toward the ball, at his chest,
// where he will stand after the time.
KZVECTOR4 PassExecuteCatchPoint(AI_ACTOR* passer, AI_ACTOR* receiver, float time) {
    KZVECTOR4 point{receiver->position.x + receiver->velocity.x * time, kPassExecuteChestHeight,
                    receiver->position.z + receiver->velocity.z * time, 1.0f};
    const float dx = passer->position.x - point.x, dz = passer->position.z - point.z;
    const float length = std::sqrt(dx * dx + dz * dz);
    if (length > 0.0f) {
        point.x += dx / length * kPassExecuteCatchLead;
        point.z += dz / length * kPassExecuteCatchLead;
    }
    return point;
}

// Where the root must stand at the contact so that the row's hands meet the
// ball at the catch point, facing the catch heading.
KZVECTOR4 PassExecuteCatchFloorPoint(const ContactAnimEntry& row, const KZVECTOR4& catch_point, uint32_t heading) {
    ANM_ROOT_SAMPLE root;
    Anm_GetRootSample(row.animation, row.contact_time, &root);
    const KZVECTOR4 offset = Math_RotateXZ(
        heading, KZVECTOR4{row.ball_model.base.x - root.x, 0.0f, row.ball_model.base.z - root.z, 0.0f});
    return {catch_point.x - offset.x, 0.0f, catch_point.z - offset.z, 1.0f};
}

}  // namespace

bool Handoff_Start(AI_ACTOR* passer, AI_ACTOR* receiver, PassSetup* setup, int32_t kind) {
    (void)passer, (void)receiver, (void)setup, (void)kind;
    return false;
}

bool Pass_Execute(AI_ACTOR* passer, int32_t request, int32_t setup_style) {
    AI_BALL* ball = AI_GetActorBall(passer);
    if (!ball) return false;
    const CON_CONTROLLER* controller = passer->controller;
    const float stick = controller ? controller->input.stickSpeed : 0.0f;
    const uint32_t stick_heading = controller ? controller->input.stickDirection & 0xffffu : 0u;
    AI_ACTOR* receiver = Pass_ChooseReceiver(passer, request, 0, stick, stick_heading, 0);
    if (!receiver) return false;

    PassSetup setup;
    setup.candidates[1].actor = receiver;
    setup.candidates[1].style = setup_style;
    setup.candidate_count = 1;
    setup.chosen = 1;
    setup.pass_style = setup_style;
    setup.flags = Pass_KindBitsForRequest(request);
    setup.release_point = {passer->position.x, kPassExecuteReleaseHeight, passer->position.z, 1.0f};
    if (Handoff_Start(passer, receiver, &setup, 0)) return true;

    const uint32_t pass_heading = Col_GetHeadingTo(passer->position, receiver->position);
    PassAnimRecord record;
    record.style = PassExecuteTableStyle(setup_style);
    record.origin = passer->position;
    record.target = receiver->position;
    record.heading = pass_heading;
    record.flags = PASS_RECORD_INBOUND;  // facing is free: no heading test
    PASS_ANIM_CHOICE choice;
    Pass_SelectAnimation(passer, receiver, &choice, &record);
    if (!choice.entry || !choice.entry->animation) return false;
    const ANM_ANIMATION* animation = choice.mirrored ? choice.entry->mirror : choice.entry->animation;

    // A first estimate of the flight places the catch point; the catch row
    // found for it fixes the timing.
    const float side = passer->position.z;
    const float first_distance = std::sqrt(Actor_GetDistanceSquaredTo(passer, receiver->position));
    const float speed = Pass_GetSpeedShort(first_distance, side, 0, setup_style == 3, 0, 0);
    const float estimate = choice.entry->release_time + Pass_GetFlightTime(first_distance, speed, setup_style);
    setup.catch_point = PassExecuteCatchPoint(passer, receiver, estimate);
    setup.aim_point = setup.catch_point;
    setup.pass_direction = pass_heading;
    setup.catch_heading = Col_GetHeadingTo(setup.catch_point, passer->position);

    CatchRowRequest catch_request;
    catch_request.receiver = receiver;
    catch_request.target = setup.catch_point;
    catch_request.time = estimate;
    const float dx = setup.catch_point.x - setup.release_point.x, dz = setup.catch_point.z - setup.release_point.z;
    const float length = std::sqrt(dx * dx + dz * dz);
    catch_request.ball_velocity = length > 0.0f ? KZVECTOR4{dx / length * speed, 0.0f, dz / length * speed, 0.0f}
                                                : KZVECTOR4{};
    ContactSearchLimits limits;
    ContactSearchResult catch_row;
    Catch_FindCatchRow(&catch_row, catch_request, &limits);
    if (!catch_row.row) return false;
    setup.catch_floor_point = PassExecuteCatchFloorPoint(*catch_row.row, setup.catch_point, setup.catch_heading);
    Pass_ComputeTiming(receiver, &setup, choice.entry->release_time, 0.0f, speed, &catch_row,
                       setup.release_point);

    MVS_PASS_STATE* state = AI_New<MVS_PASS_STATE>(passer);
    if (!state) return false;
    PassData& data = state->pass;
    data.ball_start = setup.release_point;
    data.target = setup.catch_point;
    data.receiver = receiver;
    data.style = setup_style;
    const double now = PassExecuteNow();
    data.release_time = now + setup.release_time;
    data.arrival_time = now + setup.arrival_time;
    data.flags = setup.flags;
    data.entry_flags = choice.entry->bits;
    data.setup = setup;
    Pass_ComputeAimWindow(choice.entry->release_time, animation->duration, 0, passer->direction, pass_heading,
                          &data.aim);
    data.valid = 1;
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(state), 0);
    if (passer->motion_data) passer->motion_data->flags |= MVS_FLAG_REQUEST_LOCK;
    if (passer->AsQblActor()) static_cast<MVS_QBL_ACTOR_DATA*>(passer->motion_data)->qbl_flags |= MVS_QBL_PASS_UNDER_WAY;
    const int32_t turn = AI_AngleDifference(pass_heading, static_cast<uint32_t>(passer->direction) & 0xffffu);
    AnimActor_PlayAnimation(passer, animation, 0.0f, 0.1f, setup.animation_rate, turn, true, 0, nullptr);
    Pass_NoteLaunch(static_cast<float>(now), -1000.0f);
    KZVECTOR4 target{};
    Mvs_StartPassCatch(receiver, ball, setup, catch_row, &target, 1);
    AiTrace_Record("Pass_Execute", static_cast<float>(request), setup.arrival_time);
    return true;
}

bool Pass_Release(AI_ACTOR* passer) {
    PassData* data = Mvs_GetPassData(passer);
    AI_BALL* ball = AI_GetActorBall(passer);
    if (!data || !data->valid || !ball) return false;
    if (!data->receiver) {
        AiTrace_Record("We need a valid receiver for every pass!");
        return false;
    }
    const double now = PassExecuteNow();
    const float flight = std::max(static_cast<float>(data->arrival_time - now), 0.1f);
    KZVECTOR4 start = passer->position;
    start.y = kPassExecuteReleaseHeight;
    start.w = 1.0f;
    ball->DetachPropFromActor();
    ball->previous_holder = passer;
    ball->holder = nullptr;
    PhysicsBody_SetState(&ball->body, PHYSICS_BODY_STATE{start, {0, 0, 0, 1}, {}, {}});
    PHYSICS_BODY_STATE launch{};
    if (data->style == 1)
        Phy_SolveBouncePass(&launch, ball->body, flight, data->target, 1);
    else
        Phy_SolveDirectFlight(&launch, ball->body, flight, data->target, 1);
    PhysicsBody_SetState(&ball->body, launch);
    ball->state = AIBALL_STATE_PASS;
    if (AI_QBL_ACTOR* receiver = data->receiver->AsQblActor()) Ball_SetPassReceiver(receiver);
    AiTrace_Record("Pass_Release", flight);
    return true;
}

// The release token of a pass state.
void Mvs_Pass_OnRelease(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation) {
    (void)token, (void)animation;
    Pass_Release(actor);
}
