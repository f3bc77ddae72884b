#include "basketball/ai/pass_start.h"

#include <cmath>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/bhv_catch.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/free_throw_services.h"
#include "basketball/ai/mvs_ambient_stand.h"
#include "basketball/ai/mvs_move_gate.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/mvs_pass_states.h"
#include "basketball/ai/mvs_requests.h"
#include "basketball/ai/pass_launch.h"
#include "basketball/ai/pass_start_services.h"
#include "basketball/gametypes/gametype.h"
#include "common/ai/ai_calltrace.h"
#include "common/ai/anm_animation.h"

namespace {

constexpr float kPassStartPromotionMargin = 0.2f;
constexpr uint32_t kPassStartEvaluateOnly = 0x10000;
constexpr uint32_t kPassStartBounceFlag = 4;
constexpr float kPassStartWaitRateBoost = 1.2f;
constexpr int32_t kPassStartFreeThrowState = 14;
constexpr int32_t kPassStartInboundState = 8;
constexpr int32_t kPassStartIgnoredMode = 6;
constexpr int32_t kPassStartInLineWindow = 10923;
constexpr int32_t kPassStartSelfAlleyOopWindow = 2731;
constexpr uint32_t kPassStartQuickInboundChoiceFlags = 145;
constexpr int32_t kPassStartFacingWindow = 16385;
constexpr float kPassStartCloseMargin = 91.44f;
constexpr float kPassStartCollisionRadius = 33.528f;
// A pass to a moving passer's steering heading counts from these motion kinds.
constexpr int32_t kPassStartMovingKinds = 2;

double PassStartNow() {
    const AI_CLOCK* clock = AI_GetGameClock();
    return clock ? clock->time : 0.0;
}

bool PassStartIsPlayer(AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    return qbl && qbl->AsPlayer();
}

MVS_QBL_ACTOR_DATA* PassStartQblData(AI_ACTOR* actor) {
    return actor && actor->AsQblActor() ? static_cast<MVS_QBL_ACTOR_DATA*>(actor->motion_data) : nullptr;
}

void PassStartSetLock(AI_ACTOR* actor, bool on) {
    if (!actor->motion_data) return;
    if (on)
        actor->motion_data->flags |= MVS_FLAG_REQUEST_LOCK;
    else
        actor->motion_data->flags &= ~MVS_FLAG_REQUEST_LOCK;
}

void PassStartMarkPassing(AI_ACTOR* actor) {
    if (MVS_QBL_ACTOR_DATA* data = PassStartQblData(actor)) data->qbl_flags |= MVS_QBL_PASS_UNDER_WAY;
    PassStartSetLock(actor, true);
}

// Makes the state current without ending the move that plays: the pass
// waits for it, or takes over from a wait without starting again.
void PassStartInstall(AI_ACTOR* actor, MVS_STATE* state) {
    MVS_ACTOR_DATA* data = actor->motion_data;
    if (!data || !state) return;
    AI_REF_PTR<MVS_STATE> keep(state);
    if (data->current_state) data->current_state->UnregisterEventHandlers();
    data->current_state = keep;
    data->time_in_state = 0.0f;
    keep->RegisterEventHandlers();
}

// Changes to the state through the one state change (its own Start runs).
void PassStartChangeTo(AI_ACTOR* actor, MVS_STATE* state) {
    PassStartSetLock(actor, false);
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(state), 0);
    PassStartSetLock(actor, true);
}

uint32_t PassStartHeading(AI_ACTOR* passer, const PASS_CHOICE_RECORD& choice) {
    const MVS_ACTOR_DATA* data = passer->motion_data;
    const bool moving = passer->velocity.x != 0.0f || passer->velocity.z != 0.0f;
    if (choice.motion_kind >= kPassStartMovingKinds && moving && data) return data->steering_direction & 0xffffu;
    return static_cast<uint32_t>(AnimActor_GetBoneHeading(passer)) & 0xffffu;
}

void PassStartSetAllCandidates(PASS_CHOICE_RECORD* choice, int32_t kind, float speed, int32_t height_kind) {
    for (int32_t i = 0; i < 6; ++i) {
        choice->candidates[i].style = kind;
        choice->candidates[i].speed = speed;
        choice->candidates[i].height_kind = height_kind;
    }
}

// The animation search with its fallbacks; false when even the last found
// nothing.
bool PassStartSearchAnimation(PASS_ANIMATION_CHOICE* animation, AI_ACTOR* passer, AI_ACTOR* receiver,
                              PASS_CHOICE_RECORD* choice, uint32_t heading) {
    if (Pass_FindAnimation(animation, passer, receiver, choice, heading, 0)) return true;
    if (Mvs_FindClosePassAnimation(animation, passer, receiver, choice, heading)) {
        PassStartSetAllCandidates(choice, 0, 0.0f, 0);
        return true;
    }
    if (choice->Chosen().style != 2) {
        if (GameRules_GetValue(5) && (choice->flags & 0x10)) {
            PassStartSetAllCandidates(choice, 0, 0.0f, 0);
            choice->flags |= PASS_CHOICE_CLOSE_RANGE;
        } else {
            PassStartSetAllCandidates(choice, 2, 0.0f, 2);
        }
        *animation = PASS_ANIMATION_CHOICE{};
        if (Pass_FindAnimation(animation, passer, receiver, choice, heading, 1)) return true;
    }
    PassStartSetAllCandidates(choice, 2, 0.0f, 2);
    *animation = PASS_ANIMATION_CHOICE{};
    Pass_FindFallbackAnimation(animation, passer, receiver, choice, heading, 2, 1);
    return animation->node != nullptr;
}

// Trajectory, catch prediction and target adjustment; answers the lead flag.
int32_t PassStartPrepareFlight(AI_ACTOR* passer, AI_ACTOR* receiver, PASS_CHOICE_RECORD* choice,
                               const PASS_ANIMATION_CHOICE& animation, PASS_CATCH_PREDICTION* prediction) {
    Pass_SetupTrajectory(passer, receiver, choice, animation.node ? animation.node->bits : 0);
    Pass_PredictCatch(passer, receiver, prediction, choice);
    Pass_AdjustTarget(choice, *prediction, receiver, 1);
    if (Pass_IsLeadTarget(receiver, *choice) && prediction->moving_catch) {
        choice->catch_point = prediction->point;
        return 1;
    }
    return 0;
}

bool PassStartTeammateInLine(AI_ACTOR* passer, uint32_t stick_heading) {
    AI_QBL_ACTOR* qbl = passer->AsQblActor();
    if (!qbl || !qbl->team) return false;
    for (AI_QBL_ACTOR* other = AI_GetFirstActorInList(0); other; other = AI_NextInList(other)) {
        if (other == qbl || other->team != qbl->team || !other->AsPlayer()) continue;
        const uint32_t to_other = AI_HeadingOf(other->position.x - passer->position.x,
                                               other->position.z - passer->position.z);
        if (std::abs(AI_AngleDifference(to_other, stick_heading & 0xffffu)) <= kPassStartInLineWindow) return true;
    }
    return false;
}

}  // namespace

bool Pass_ShouldPromoteToBounce(float passer_distance_to_basket, uint32_t request_flags, float plain_quality,
                                float bounce_quality, uint32_t bounce_choice_flags, bool target_in_range) {
    if ((request_flags & 0xF) != 0 || !(passer_distance_to_basket < PASS_BOUNCE_PROMOTION_RANGE)) return false;
    return plain_quality < bounce_quality - kPassStartPromotionMargin && bounce_quality > 0.0f &&
           (bounce_choice_flags & 1u) && target_in_range;
}

bool Pass_IsInQuickInboundBand(float z_from_mid_court, int32_t attack_direction) {
    const float depth = z_from_mid_court * static_cast<float>(attack_direction);
    return depth >= PASS_QUICK_INBOUND_NEAR && depth <= PASS_QUICK_INBOUND_FAR;
}

void Pass_DropToNullState(AI_ACTOR* passer) {
    if (!passer || !passer->motion_data) return;
    PassStartSetLock(passer, false);
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(AI_New<MVS_QBL_NULL_STATE>(passer)), 0);
}

AI_ACTOR* Mvs_ResolvePassTarget(AI_ACTOR* actor, int32_t selector, int32_t parameter, int32_t flag_a,
                                int32_t flag_b) {
    float magnitude = 0.0f;
    uint32_t heading = 0;
    Mvs_GetPassStick(actor, &magnitude, &heading);
    return Mvs_FindPassReceiver(actor, selector, parameter, magnitude, heading, flag_a, flag_b);
}

void MVS_InitiatePass(AI_ACTOR* passer, AI_ACTOR* receiver, uint32_t request_flags, int32_t launch_tag) {
    if (!Mvs_CanPassTo(passer, receiver)) {
        Pass_DropToNullState(passer);
        return;
    }
    if (Mvs_IsTossPass(passer, receiver)) {
        MVS_TossPass(passer, receiver);
        return;
    }
    const int32_t selector = passer->controller ? passer->controller->input.request : 0;
    if (selector == PASS_SELECTOR_INBOUND && Mvs_IsDeepInboundPasser(passer)) {
        MVS_StartWalkTheDogPass(passer, receiver);
        return;
    }

    // A bounce pass replaces a plain one that it clearly beats near the basket.
    const float plain = Pass_EvaluateChoice(nullptr, passer, receiver, request_flags);
    if ((request_flags & 0xF) == 0) {
        AI_QBL_ACTOR* qbl = passer->AsQblActor();
        const float distance = qbl ? AI_GetDistanceToAttackedBasket(qbl) : 1.0e9f;
        if (distance < PASS_BOUNCE_PROMOTION_RANGE) {
            PASS_CHOICE_RECORD scratch;
            const float bounce = Pass_EvaluateChoice(&scratch, passer, receiver, kPassStartEvaluateOnly | 4);
            const KZVECTOR4 basket = AI_GetBasketPosition(qbl ? AI_GetActorAttackDirection(qbl) : 1);
            const float dx = scratch.catch_point.x - basket.x, dz = scratch.catch_point.z - basket.z;
            const bool in_range = std::sqrt(dx * dx + dz * dz) < Offense_GetShootingRange(receiver);
            if (Pass_ShouldPromoteToBounce(distance, request_flags, plain, bounce, scratch.flags, in_range))
                request_flags |= kPassStartBounceFlag;
        }
    }

    PASS_CHOICE_RECORD choice;
    Pass_FillChoice(&choice, passer, receiver, request_flags);
    if (selector == PASS_SELECTOR_FAKE) {
        MVS_StartFakePass(passer, receiver, &choice, 0);
        return;
    }
    const FREE_THROW_TRIP* trip = FreeThrowTrip_Get();
    if (GameType_GetGameState() == kPassStartFreeThrowState && trip && receiver->AsQblActor() &&
        trip->shooter == receiver->AsQblActor())
        choice.flags |= PASS_CHOICE_FREE_THROW;
    if (Mvs_ShouldLeadPass(passer, receiver, choice)) choice.flags |= PASS_CHOICE_LEAD;
    if (MVS_TryHandOff(passer, receiver, &choice, selector)) return;

    const uint32_t heading = PassStartHeading(passer, choice);
    PASS_ANIMATION_CHOICE animation;
    if (!PassStartSearchAnimation(&animation, passer, receiver, &choice, heading)) {
        // Even the fallback found nothing: no pass, the ball stays with him.
        AiTrace_Record("MVS_InitiatePass: no pass animation");
        Pass_DropToNullState(passer);
        return;
    }
    PASS_CATCH_PREDICTION prediction;
    const int32_t lead = PassStartPrepareFlight(passer, receiver, &choice, animation, &prediction);
    MVS_LaunchPassAnimation(passer, receiver, &choice, &animation, heading, prediction, 1, lead);
    if (PassData* launch = Mvs_GetPassData(passer)) {
        launch->selector = selector;
        launch->tag = launch_tag;
    }
    Pass_NoteTarget(passer, choice.Chosen(), choice.catch_point);
}

void MVS_PASS_STATE::Start() {
    AI_ACTOR* actor = owner;
    CON_CONTROLLER* controller = actor->controller;
    if (!controller || controller->controlMode == kPassStartIgnoredMode) return;
    int32_t selector = controller->input.request;
    if (selector == 0) {
        const MVS_QBL_ACTOR_DATA* data = PassStartQblData(actor);
        const int32_t requested = data ? data->action_request_argument : 0;
        if (requested != 0 && requested != -1) selector = requested;
    }
    const int32_t parameter = controller->input.requestArgument;
    AI_ACTOR* receiver = Mvs_ResolvePassTarget(actor, selector, parameter, 1, 1);

    if (selector == 13 || selector == 14) {
        float magnitude = 0.0f;
        uint32_t stick = 0;
        Mvs_GetPassStick(actor, &magnitude, &stick);
        const bool finisher = receiver && Mvs_CanFinishAlleyOop(receiver);
        AI_QBL_ACTOR* qbl = actor->AsQblActor();
        KZVECTOR4 to_basket{};
        if (qbl) AI_GetVectorToAttackedBasket(qbl, &to_basket);
        const uint32_t basket = AI_HeadingOf(to_basket.x, to_basket.z);
        if (!PassStartTeammateInLine(actor, stick) &&
            std::abs(AI_AngleDifference(stick & 0xffffu, basket)) < kPassStartSelfAlleyOopWindow &&
            Mvs_TrySelfAlleyOop(actor))
            return;
        if (finisher && MVS_TryAlleyOopPass(actor, receiver, 0)) return;
        if (Mvs_GetCurrentState(actor) != this) return;
    }

    const uint32_t flags = Mvs_PassFlagsForSelector(selector);
    MVS_ACTOR_DATA* data = actor->motion_data;
    MVS_STATE* previous = data ? data->previous_state.Get() : nullptr;
    const bool from_locomotion = previous && previous->IsKindOf(KZStringCrcConst("MVS_MOTION_STATE"));
    const MVS_QBL_ACTOR_DATA* qbl_data = PassStartQblData(actor);
    const bool move_blocks = qbl_data && ((qbl_data->qbl_flags & 0x100u) || Mvs_MustFinishMove(actor));
    if (PassStartIsPlayer(actor) && !from_locomotion && move_blocks) {
        MVS_PASS_WAIT_STATE* wait = AI_New<MVS_PASS_WAIT_STATE>(actor);
        if (!wait) return;
        wait->selector = selector;
        wait->request_flags = flags;
        wait->receiver = receiver;
        wait->parameter = parameter;
        Mvs_GetPassStick(actor, &wait->stick_magnitude, &wait->stick_heading);
        PassStartInstall(actor, wait);
        PassStartSetLock(actor, true);
        ANIMATION_ANIMATOR* animator = actor->animator;
        if (animator && !(animator->flags & 0x1u)) {
            const float rate = animator->primary.rate * kPassStartWaitRateBoost;
            animator->primary.rate = std::isfinite(rate) ? rate : 1.0f;
        }
        Catch_PushCatchWait(receiver ? receiver->AsQblActor() : nullptr);
        return;
    }
    MVS_InitiatePass(actor, receiver, flags, 0);
}

namespace {

// The wait ends: the pass starts with what was asked for.
void PassWaitStartPass(MVS_PASS_WAIT_STATE* wait) {
    AI_ACTOR* actor = wait->owner;
    AI_ACTOR* receiver = wait->receiver;
    Catch_ReleaseCatchWait(receiver ? receiver->AsQblActor() : nullptr);
    CON_CONTROLLER* controller = actor->controller;
    const int32_t selector = wait->selector, parameter = wait->parameter;
    const uint32_t flags = wait->request_flags;
    const float magnitude = wait->stick_magnitude;
    const uint32_t stick = wait->stick_heading;
    AI_REF_PTR<MVS_STATE> keep_wait(wait);
    PassStartInstall(actor, AI_New<MVS_PASS_STATE>(actor));
    if (!controller) {
        MVS_InitiatePass(actor, receiver, flags, 0);
        return;
    }
    controller->input.request = selector;
    controller->input.requestArgument = parameter;
    const float saved_magnitude = controller->input.stickSpeed;
    const uint32_t saved_heading = controller->input.stickDirection;
    controller->input.stickSpeed = magnitude;
    controller->input.stickDirection = stick;
    if (!receiver) receiver = Mvs_FindPassReceiver(actor, selector, parameter, magnitude, stick, 1, 0);
    MVS_InitiatePass(actor, receiver, flags, 0);
    controller->input.stickSpeed = saved_magnitude;
    controller->input.stickDirection = saved_heading;
}

}  // namespace

void MVS_PASS_WAIT_STATE::Update() {
    AI_ACTOR* actor = owner;
    const MVS_QBL_ACTOR_DATA* data = PassStartQblData(actor);
    const bool move_blocks = data && ((data->qbl_flags & 0x100u) || Mvs_MustFinishMove(actor));
    if (PassStartIsPlayer(actor) && !(data && (data->qbl_flags & MVS_QBL_IN_SEQUENCE)) && move_blocks) return;
    PassWaitStartPass(this);
}

int32_t MVS_PASS_WAIT_STATE::AnimOver(const ANIMATION_EVENT* event, MVS_REQUEST_ID request) {
    (void)event, (void)request;
    PassWaitStartPass(this);
    return 1;
}

void MVS_THROW_STATE::Start() {
    AI_ACTOR* actor = owner;
    CON_CONTROLLER* controller = actor->controller;
    if (!controller) return;
    AI_ACTOR* receiver = Con_GetActorById(controller->input.requestArgument);
    if (receiver && !Mvs_CanReceivePass(receiver)) receiver = nullptr;
    MVS_InitiatePass(actor, receiver, Mvs_PassFlagsForSelector(controller->input.request), 0);
}

void MVS_RequestPassFromState(AI_ACTOR* actor, MVS_CREATE_FUNCTION create, uint32_t request_flags) {
    CON_CONTROLLER* controller = actor->controller;
    const int32_t selector = controller ? controller->input.request : 0;
    const int32_t parameter = controller ? controller->input.requestArgument : 0;
    const uint32_t flags = Mvs_PassFlagsForSelector(selector);
    PassStartSetLock(actor, false);
    if (selector != 7) {
        if (create) Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(create(actor)), 0);
        MVS_InitiatePass(actor, Mvs_ResolvePassTarget(actor, selector, parameter, 1, 1), request_flags | flags, 0);
        return;
    }
    MVS_ALLEY_OOP_PASS_STATE* alley = AI_New<MVS_ALLEY_OOP_PASS_STATE>(actor);
    if (alley) {
        alley->value = 1;  // started: its own Start does nothing
        Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(alley), 0);
    }
    if (!MVS_TryAlleyOopPass(actor, Mvs_ResolvePassTarget(actor, 7, parameter, 1, 1), request_flags | flags))
        Pass_DropToNullState(actor);
}

void MVS_StartFakePass(AI_ACTOR* passer, AI_ACTOR* receiver, PassSetup* choice, int32_t play_to_release) {
    AI_QBL_ACTOR* passer_qbl = passer->AsQblActor();
    AI_QBL_ACTOR* receiver_qbl = receiver ? receiver->AsQblActor() : nullptr;
    if (receiver_qbl && passer_qbl && receiver_qbl->team != passer_qbl->team) {
        Pass_DropToNullState(passer);
        return;
    }
    MVS_FAKE_PASS_STATE* fake = AI_New<MVS_FAKE_PASS_STATE>(passer);
    if (!fake) return;
    PassStartChangeTo(passer, fake);
    PassStartMarkPassing(passer);
    if (choice->Chosen().style == 3)
        for (PassCandidate& candidate : choice->candidates)
            if (candidate.style == 3) candidate.style = 2;
    const uint32_t heading = PassStartHeading(passer, *choice);
    PASS_ANIMATION_CHOICE animation;
    if (!Pass_FindFakeAnimation(&animation, passer, receiver, choice, heading)) {
        if (play_to_release) Pass_DropToNullState(passer);
        if (play_to_release || !animation.node) return;
    }
    const uint32_t turn = MVS_GetPassAnimationHeading(passer, receiver, *choice, animation, heading,
                                                      choice->catch_point);
    const float release = animation.node ? animation.node->release_time : 0.0f;
    if (play_to_release) animation.start_time = std::fmax(release - 0.05f, 0.0f);
    MVS_PlayPassAnimation(passer, *choice, animation, turn);
    fake->release_point = MVS_GetPassReleasePoint(passer, animation, turn);
    fake->target_point = choice->catch_point;
    fake->receiver = receiver;
    fake->pass_kind = choice->Chosen().style;
    fake->turn = turn;
    fake->choice_flags = choice->flags;
    fake->flagged_animation = (animation.option_word & 0xEull) ? 1 : 0;
    // The receiver expects the moment the ball would leave the hand: the
    // rest of the clip up to its release, at the rate it plays.
    const float rate = choice->animation_rate > 1.1920929e-7f ? choice->animation_rate : 1.0f;
    const float release_at = static_cast<float>(PassStartNow()) + (release - animation.start_time) / rate;
    fake->release_time = release_at;
    const float dx = choice->catch_point.x - fake->release_point.x, dz = choice->catch_point.z - fake->release_point.z;
    const float flight = Pass_GetFlightTime(std::sqrt(dx * dx + dz * dz), 1200.0f, fake->pass_kind);
    PassData notice;
    notice.receiver = receiver;
    Pass_NotifyReceiver(receiver, notice, release_at, choice->catch_point, release_at + flight, fake->pass_kind, 0, 1,
                        fake->flagged_animation, -10.0f);
    if (passer->controller) passer->controller->input.request = 0;
}

void MVS_TossPass(AI_ACTOR* passer, AI_ACTOR* receiver) {
    PASS_CHOICE_RECORD choice;
    Pass_FillChoice(&choice, passer, receiver, 0);
    PassStartSetAllCandidates(&choice, 0, choice.Chosen().speed, 0);
    const uint32_t heading = static_cast<uint32_t>(passer->direction) & 0xffffu;
    PASS_ANIMATION_CHOICE animation;
    if (!Pass_FindAnimation(&animation, passer, receiver, &choice, heading, 0)) {
        Pass_DropToNullState(passer);
        return;
    }
    PASS_CATCH_PREDICTION prediction;
    const int32_t lead = PassStartPrepareFlight(passer, receiver, &choice, animation, &prediction);
    MVS_LaunchPassAnimation(passer, receiver, &choice, &animation, heading, prediction, 0, lead);
}

void MVS_StartWalkTheDogPass(AI_ACTOR* passer, AI_ACTOR* receiver) {
    MVS_WALK_THE_DOG_PASS_STATE* state = AI_New<MVS_WALK_THE_DOG_PASS_STATE>(passer);
    if (!state) return;
    PassStartChangeTo(passer, state);
    PassStartMarkPassing(passer);
    const double now = PassStartNow();
    PassData& launch = state->pass;
    launch.ball_start = MVS_GetPassReleasePoint(passer, PASS_ANIMATION_CHOICE{}, static_cast<uint32_t>(passer->direction));
    launch.receiver = receiver;
    launch.style = 1;
    launch.valid = 1;
    launch.target = launch.ball_start;
    launch.release_time = now;
    launch.arrival_time = now + 5.0;
    Pass_NotifyReceiver(receiver, launch, static_cast<float>(launch.release_time), launch.target,
                        static_cast<float>(launch.arrival_time), 1, 0, 0, 0, -10.0f);
}

void MVS_StartPassWithAnimation(PASS_ANIMATION_CHOICE* animation, AI_ACTOR* passer, AI_ACTOR* receiver,
                                uint32_t heading, PassSetup* choice) {
    PASS_CATCH_PREDICTION prediction;
    const int32_t lead = PassStartPrepareFlight(passer, receiver, choice, *animation, &prediction);
    MVS_PASS_WITH_ANIM_STATE* state = AI_New<MVS_PASS_WITH_ANIM_STATE>(passer);
    if (!state) return;
    PassStartChangeTo(passer, state);
    MVS_LaunchPassAnimation(passer, receiver, choice, animation, heading, prediction, 0, lead);
}

int32_t Mvs_FindClosePassAnimation(PASS_ANIMATION_CHOICE* animation, AI_ACTOR* passer, AI_ACTOR* receiver,
                                   PassSetup* choice, uint32_t heading) {
    const float dx = choice->catch_point.x - choice->release_point.x;
    const float dz = choice->catch_point.z - choice->release_point.z;
    const float close = 2.0f * kPassStartCollisionRadius + kPassStartCloseMargin;
    if (dx * dx + dz * dz >= close * close) return 0;
    const uint32_t node_flags = choice->motion_kind <= 1 ? 1u : 4u;
    return Pass_FindAnimationInGroup(animation, passer, receiver, choice, heading, 8192, node_flags);
}

int32_t MVS_StartQuickInboundPass(AI_ACTOR* passer, AI_ACTOR* receiver, uint32_t flags) {
    AI_QBL_ACTOR* passer_qbl = passer ? passer->AsQblActor() : nullptr;
    if (!passer_qbl || !AI_GetActorBall(passer) || !receiver || receiver == passer) return 0;
    AI_QBL_ACTOR* receiver_qbl = receiver->AsQblActor();
    if (!Mvs_CanReceivePass(receiver) || !receiver_qbl || !Court_IsPointInBounds(receiver->position, 0.0f)) return 0;
    if (GameType_GetGameState() != kPassStartInboundState || AI_GetInbounder() != passer_qbl) return 0;
    if (!GameFlow_IsLiveBall() || GameRules_GetValue(5) || AI_IsHalfCourtBallInFrontcourt()) return 0;
    if (passer->motion_data && (passer->motion_data->flags & MVS_FLAG_REQUEST_LOCK) &&
        !Mvs_IsInFlaggedMotionNode(passer_qbl))
        return 0;
    const int32_t direction = AI_GetActorAttackDirection(passer_qbl);
    const uint32_t attack_heading = direction > 0 ? 0u : 0x8000u;
    if (std::abs(AI_AngleDifference(static_cast<uint32_t>(passer->direction) & 0xffffu, attack_heading)) >
        kPassStartFacingWindow)
        return 0;
    if (!Pass_IsInQuickInboundBand(passer->position.z, direction)) return 0;

    PASS_CHOICE_RECORD choice;
    Pass_FillChoice(&choice, passer, receiver, kPassStartQuickInboundChoiceFlags);
    PASS_ANIMATION_CHOICE animation;
    if (!Pass_FindQuickInboundAnimation(&animation, passer, receiver, &choice, attack_heading)) return 0;
    if ((flags & 1u) && !Pass_IsInboundAcceptable(passer, receiver)) return 0;
    if (!Inbound_BeginPlay(passer)) return 0;

    MVS_QUICK_INBOUNDS_PASS_STATE* state = AI_New<MVS_QUICK_INBOUNDS_PASS_STATE>(passer);
    if (!state) return 0;
    PassStartChangeTo(passer, state);
    PassStartMarkPassing(passer);
    PASS_CATCH_PREDICTION prediction;
    const int32_t lead = PassStartPrepareFlight(passer, receiver, &choice, animation, &prediction);
    MVS_LaunchPassAnimation(passer, receiver, &choice, &animation, attack_heading, prediction, 0, lead);
    if (PassData* launch = Mvs_GetPassData(passer)) launch->moving_pass = 1;
    return 1;
}
