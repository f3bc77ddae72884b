#include "basketball/ai/pass_launch.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/floor_geometry.h"
#include "basketball/ai/flow_services.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/mvs_pass_states.h"
#include "basketball/ai/mvs_state_reactions.h"
#include "basketball/ai/pass_solver.h"
#include "basketball/ai/pass_start_services.h"
#include "basketball/ai/teamai_fanouts.h"
#include "basketball/gametypes/gametype.h"
#include "common/ai/ai_calltrace.h"
#include "common/ai/anm_animation.h"

namespace {

constexpr float kPassLaunchFrame = 1.0f / 60.0f;
constexpr float kPassLaunchPlayBlend = 0.175f;
constexpr float kPassLaunchEndLead = 1.0f / 6.0f;
constexpr float kPassLaunchMinimumRate = 1.1920929e-7f;
// The hand the ball leaves from, ahead of the passer's root: the pass clips
// carry no hand block yet, so every pass releases from the chest.
constexpr KZVECTOR4 kPassLaunchHandOffset{0.0f, 130.0f, 0.0f, 0.0f};
constexpr int32_t kPassLaunchNoCorrectionWindow = 5461;
constexpr int32_t kPassLaunchInboundState = 8;
constexpr int32_t kPassLaunchShotPassType = 29;

double PassLaunchNow() {
    const AI_CLOCK* clock = AI_GetGameClock();
    return clock ? clock->time : 0.0;
}

MVS_QBL_ACTOR_DATA* PassLaunchQblData(AI_ACTOR* actor) {
    return actor && actor->AsQblActor() ? static_cast<MVS_QBL_ACTOR_DATA*>(actor->motion_data) : nullptr;
}

bool PassLaunchIsAirborne(AI_ACTOR* actor) {
    const MVS_QBL_ACTOR_DATA* data = PassLaunchQblData(actor);
    return data && (data->qbl_flags & MVS_QBL_AIRBORNE);
}

// The sixth body value scales the whole skeleton.
float PassLaunchSkeletonScale(const AI_ACTOR* actor) { return actor->body_scales[5]; }

int32_t PassLaunchStateType(AI_ACTOR* actor) {
    MVS_STATE* state = actor && actor->motion_data ? actor->motion_data->current_state.Get() : nullptr;
    return state ? state->GetStateType() : 0;
}

void PassLaunchSetAnimatorRate(AI_ACTOR* actor, float rate) {
    if (actor && actor->animator) actor->animator->primary.rate = rate;
}

}  // namespace

const ANM_ANIMATION* Pass_GetChoiceAnimation(const PASS_ANIMATION_CHOICE& choice) {
    if (!choice.node) return nullptr;
    return choice.mirrored ? choice.node->mirror : choice.node->animation;
}

float Pass_ComputeTurnSpeed(float release_time, float length, uint32_t turn, uint32_t stored_turn,
                            uint32_t direction) {
    const float end = length - kPassLaunchEndLead;
    if (!(release_time < end) || stored_turn == 0 || stored_turn == PASS_NO_STORED_TURN) return 0.0f;
    const int32_t remaining = AI_AngleDifference((turn + stored_turn) & 0xffffu, direction & 0xffffu);
    return std::clamp(static_cast<float>(remaining) / (end - release_time), -32768.0f, 32768.0f);
}

int32_t Pass_GetLaunchTrajectoryKind(int32_t kind, float floor_distance_squared, float flight_time) {
    if (kind != 1) return kind;
    const bool bounce_fits = floor_distance_squared >= 23225.758f && floor_distance_squared <= 2322576.0f &&
                             flight_time >= 0.1f;
    return bounce_fits ? 1 : 0;
}

uint8_t Pass_GetSpeedClass(float speed_value) {
    if (speed_value > 0.9f) return 1;
    if (speed_value >= 0.25f) return 0;
    return 2;
}

int32_t Pass_GetQuickPassChain() { return Pass_GetQuickPassCount(); }

uint32_t MVS_GetPassAnimationHeading(AI_ACTOR* passer, AI_ACTOR* receiver, const PASS_CHOICE_RECORD& choice,
                                     const PASS_ANIMATION_CHOICE& animation, uint32_t heading,
                                     const KZVECTOR4& target) {
    const uint64_t node_flags = animation.node ? animation.node->bits : 0;
    if (node_flags & PASS_NODE_KEEP_HEADING) return heading & 0xffffu;
    KZVECTOR4 base = passer->position;
    if (animation.option_word & 0xEull) {
        const KZVECTOR4 hand = Math_RotateXZ(heading, kPassLaunchHandOffset);
        base.x += hand.x * PassLaunchSkeletonScale(passer);
        base.z += hand.z * PassLaunchSkeletonScale(passer);
    }
    uint32_t wanted = AI_HeadingOf(target.x - base.x, target.z - base.z);
    const bool forced = choice.force_words[0] || choice.force_words[1] || choice.force_words[2] ||
                        choice.Chosen().style == 4;
    if (!forced && receiver) {
        const float to_receiver_x = receiver->position.x - base.x, to_receiver_z = receiver->position.z - base.z;
        const float dot = (target.x - base.x) * to_receiver_x + (target.z - base.z) * to_receiver_z;
        if (dot < 0.0f) wanted = AI_HeadingOf(to_receiver_x, to_receiver_z);
    }
    // The clip's own heading c and its turn window [c + lowest, c + highest]
    // (degrees, mirrored clips reversed).
    const PASS_ANIM_ENTRY* node = animation.node;
    const int32_t own = node ? (animation.mirrored ? -node->heading : node->heading) : 0;
    int32_t lowest = node ? node->lowest_angle : 0, highest = node ? node->highest_angle : 0;
    if (animation.mirrored) {
        const int32_t mirrored_lowest = -highest;
        highest = -lowest;
        lowest = mirrored_lowest;
    }
    const uint32_t centre = static_cast<uint32_t>(own) & 0xffffu;
    const uint32_t correction = AI_AngleDifference(wanted, centre) & 0xffff;
    if (lowest >= highest) return correction;
    const int32_t low_units = lowest * 65536 / 360, high_units = highest * 65536 / 360;
    const int32_t needed = AI_AngleDifference(wanted, heading & 0xffffu);
    if (needed >= low_units && needed <= high_units) return correction;
    const int32_t outside = needed < low_units ? low_units - needed : needed - high_units;
    return outside > kPassLaunchNoCorrectionWindow ? heading & 0xffffu : correction;
}

KZVECTOR4 MVS_GetPassReleasePoint(AI_ACTOR* passer, const PASS_ANIMATION_CHOICE& animation, uint32_t turn) {
    (void)animation;
    KZVECTOR4 hand = Math_RotateXZ(turn & 0xffffu, kPassLaunchHandOffset);
    const float scale = PassLaunchSkeletonScale(passer);
    return {passer->position.x + hand.x * scale, passer->position.y + hand.y * scale,
            passer->position.z + hand.z * scale, 1.0f};
}

void MVS_PlayPassAnimation(AI_ACTOR* passer, const PASS_CHOICE_RECORD& choice,
                           const PASS_ANIMATION_CHOICE& animation, uint32_t turn) {
    const ANM_ANIMATION* clip = Pass_GetChoiceAnimation(animation);
    if (!clip) return;
    const float rate = choice.animation_rate > kPassLaunchMinimumRate ? choice.animation_rate : 1.0f;
    const int32_t relative = AI_AngleDifference(turn & 0xffffu, static_cast<uint32_t>(passer->direction) & 0xffffu);
    AnimActor_PlayAnimation(passer, clip, animation.start_time, kPassLaunchPlayBlend, rate, relative, true, 0,
                            nullptr);
}

void MVS_LaunchPassAnimation(AI_ACTOR* passer, AI_ACTOR* receiver, PASS_CHOICE_RECORD* choice,
                             PASS_ANIMATION_CHOICE* animation, uint32_t heading,
                             const PASS_CATCH_PREDICTION& prediction, int32_t time_offset, int32_t lead) {
    const double now = PassLaunchNow();
    Pass_NoteLaunch(static_cast<float>(now), Catch_GetLastCatchTime());
    if (!(choice->flags & PASS_CHOICE_MOVING_TARGET)) choice->aim_point = choice->catch_point;
    const uint32_t turn = MVS_GetPassAnimationHeading(passer, receiver, *choice, *animation, heading,
                                                      choice->catch_point);
    // The clips carry no start-time search yet: a timed start plays from 0.
    (void)time_offset;
    animation->start_time = 0.0f;
    const KZVECTOR4 release = MVS_GetPassReleasePoint(passer, *animation, turn);
    MVS_PlayPassAnimation(passer, *choice, *animation, turn);

    MVS_QBL_ACTOR_DATA* data = PassLaunchQblData(passer);
    if (data) data->qbl_flags |= MVS_QBL_PASS_UNDER_WAY;
    if (passer->motion_data) passer->motion_data->flags |= MVS_FLAG_REQUEST_LOCK;

    PassData* launch = Mvs_GetPassData(passer);
    if (!launch) return;
    const int32_t keep_tag = launch->tag, keep_selector = launch->selector;
    *launch = PassData{};
    launch->tag = keep_tag;
    launch->selector = keep_selector;
    const PassCandidate& chosen = choice->Chosen();
    const uint64_t node_flags = animation->node ? animation->node->bits : 0;
    launch->ball_start = release;
    launch->target = choice->catch_point;
    launch->receiver = receiver;
    launch->style = chosen.style;
    launch->release_time = now + choice->release_time;
    launch->arrival_time = now + choice->arrival_time;
    launch->flags = choice->flags;
    launch->entry_flags = node_flags;
    launch->selection_flags = animation->option_word;
    launch->lead_class = Pass_GetSpeedClass(chosen.speed);
    launch->moving_pass = (animation->option_word & 0xCull) || (node_flags & PASS_NODE_FLAGGED) ? 1 : 0;
    launch->valid = 1;
    launch->setup = *choice;
    const ANM_ANIMATION* clip = Pass_GetChoiceAnimation(*animation);
    const float release_in_clip = animation->node ? animation->node->release_time : 0.0f;
    launch->aim.start = release_in_clip;
    launch->aim.end = clip ? clip->duration - kPassLaunchEndLead : 0.0f;
    launch->aim.rate = clip ? Pass_ComputeTurnSpeed(release_in_clip, clip->duration, turn, animation->stored_turn,
                                                    static_cast<uint32_t>(passer->direction))
                            : 0.0f;

    AI_BALL* ball = AI_GetActorBall(passer);
    if (!(choice->flags & PASS_CHOICE_MOVING_TARGET) && !(choice->flags & PASS_CHOICE_NO_CATCH_PREPARATION))
        Pass_PrepareCatch(receiver, ball, *choice, prediction, launch->target, lead);
    Pass_NotifyReceiver(receiver, *launch, static_cast<float>(launch->release_time), launch->target,
                        static_cast<float>(launch->arrival_time), chosen.style,
                        (node_flags & PASS_NODE_NOTIFY_BIT) ? 1 : 0, 0, launch->moving_pass, chosen.speed);
}

bool MVS_LaunchPass(AI_ACTOR* passer) {
    PassData* launch = Mvs_GetPassData(passer);
    if (!launch || !launch->valid) return false;
    if (AI_BALL* game_ball = AI_GetGameBall()) game_ball->flags &= ~PASS_BALL_BOOKKEEPING;
    AI_BALL* ball = AI_GetActorBall(passer);
    if (!ball) {
        if (!PassLaunchIsAirborne(passer) && passer->motion_data)
            passer->motion_data->flags &= ~MVS_FLAG_REQUEST_LOCK;
        return false;
    }
    AI_ACTOR* receiver = launch->receiver;
    if (!receiver) {
        AiTrace_Record("We need a valid receiver for every pass!");
        return false;
    }
    // A deep inbounder walking the dog hands the ball over instead of
    // throwing it.
    MVS_STATE* current = Mvs_GetCurrentState(passer);
    if (current && current->IsKindOf(MVS_WALK_THE_DOG_PASS_STATE::ClassId)) {
        if (AI_QBL_ACTOR* qbl_receiver = receiver->AsQblActor()) Ball_SetPassReceiver(qbl_receiver);
        Ball_TakePossession(receiver, ball, 0);
        AiTrace_Record("MVS_LaunchPass: handed over");
        return true;
    }
    const double now = PassLaunchNow();
    float flight = static_cast<float>(launch->arrival_time - now);
    const int32_t kind = launch->style;
    KZVECTOR4 target = launch->target;
    MVS_CheckValidCatchTarget(passer, launch, kind, &target, &flight);

    // The ball leaves the hand where the animation holds it.
    KZVECTOR4 start = MVS_GetPassReleasePoint(passer, PASS_ANIMATION_CHOICE{}, static_cast<uint32_t>(passer->direction));
    ball->DetachPropFromActor();
    ball->previous_holder = passer;
    ball->holder = nullptr;
    PhysicsBody_SetState(&ball->body, PHYSICS_BODY_STATE{start, {0, 0, 0, 1}, {}, {}});
    const float dx = target.x - start.x, dz = target.z - start.z;
    const int32_t trajectory = Pass_GetLaunchTrajectoryKind(kind, dx * dx + dz * dz, flight);
    const float solver_time = std::max(flight, kPassLaunchFrame);
    PHYSICS_BODY_STATE motion{};
    if (trajectory == 1)
        Phy_SolveBouncePass(&motion, ball->body, solver_time, target, (launch->flags & PASS_CHOICE_MOVING_TARGET) ? 2 : 1);
    else
        Phy_SolveDirectFlight(&motion, ball->body, solver_time, target, 1);
    PhysicsBody_SetState(&ball->body, motion);
    ball->SetStateWithMotion(AIBALL_STATE_PASS);
    ball->state = AIBALL_STATE_PASS;

    ball->flags &= ~PASS_BALL_CURVED_FLIGHT;
    if (launch->flags & PASS_CHOICE_MOVING_TARGET) ball->flags |= PASS_BALL_CURVED_FLIGHT;
    if (AI_QBL_ACTOR* qbl_receiver = receiver->AsQblActor()) Ball_SetPassReceiver(qbl_receiver);
    AiTrace_Record("MVS_LaunchPass", static_cast<float>(kind), static_cast<float>(trajectory));
    // The game hears of the pass before a catch within the frame can end it.
    Player_OnPassReleased(passer->AsQblActor(), receiver->AsQblActor(), nullptr,
                          static_cast<float>(launch->arrival_time), target, static_cast<float>(launch->arrival_time),
                          kind, 0, 0, 0, 0);

    if (flight < kPassLaunchFrame) {
        if (GameType_GetGameState() == kPassLaunchInboundState) Inbound_Complete(passer, receiver);
        Ball_TakePossession(receiver, ball, 0);
    }
    if (MVS_QBL_ACTOR_DATA* data = PassLaunchQblData(passer)) data->qbl_flags |= 1ull << 33;
    if (PassLaunchStateType(passer) != kPassLaunchShotPassType) PassLaunchSetAnimatorRate(passer, 1.0f);
    return true;
}

// The release token of a pass state.
void Mvs_Pass_OnRelease(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation) {
    (void)token, (void)animation;
    MVS_LaunchPass(actor);
}
