// The officials' restart duties frame by frame: walking to the inbound spot
// and handing the ball to the inbounder, administering free throws from
// behind the end line, and reviewing a play at the arena's review spot.
#include <cmath>
#include <cstdint>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/anm_resources.h"
#include "basketball/ai/anm_shot_tokens.h"
#include "basketball/ai/anm_skeleton.h"
#include "basketball/ai/ball_queries.h"
#include "basketball/ai/bhv_actor_data.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_freethrow.h"
#include "basketball/ai/bhv_inbound.h"
#include "basketball/ai/bhv_locomotion.h"
#include "basketball/ai/bhv_officials.h"
#include "basketball/ai/bhv_referee_position.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/flow_services.h"
#include "basketball/ai/free_throw_services.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/mvs_ambient_stand.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/officiating_services.h"
#include "basketball/ai/referee_services.h"
#include "basketball/ai/sideline_staging.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"
#include "basketball/specialevents/specialevent_hooks.h"
#include "common/director/director_events.h"

namespace {

constexpr int32_t kOfficiatingStateInbound = 8;
constexpr int32_t kOfficiatingStateFreeThrows = 14;
constexpr int32_t kOfficiatingHandOverEvent = 185;
constexpr int32_t kOfficiatingReviewSkipEvent = 316;
constexpr float kOfficiatingSafetyWarp = 30.0f;
constexpr float kOfficiatingHandOverPatience = 15.0f;
constexpr float kOfficiatingFreeThrowPatience = 30.0f;
constexpr float kOfficiatingNotWaiting = 3.402823466e+38f;
constexpr int32_t kOfficiatingReviewToken = 100;
constexpr int32_t kOfficiatingReviewEndToken = 101;
// The review animations, by the ball's flag bit 5.
constexpr uint32_t kOfficiatingReviewAnimSet = 0x3378222du;
constexpr uint32_t kOfficiatingReviewAnimPlain = 0xcebe68d7u;

float OfficiatingNow() { return Bhv_GetGameTime(); }

float OfficiatingDistance(const KZVECTOR4& a, const KZVECTOR4& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

void OfficiatingAction(AI_QBL_ACTOR* actor, int32_t kind, int32_t argument) {
    if (MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor)) Mvs_SetActionRequest(motion, kind, argument);
}

void OfficiatingSetSpeed(AI_QBL_ACTOR* actor, float speed) {
    if (actor->controller) actor->controller->input.stickSpeed = speed;
}

// A run when far (the gait lengthens or shortens the distance), else a walk.
float OfficiatingSpeedFor(AI_QBL_ACTOR* official, float distance) {
    const float adjusted = distance + (Referee_GetGaitClass(official) < 4 ? -91.44f : 91.44f);
    return adjusted > 457.2f ? REF_RUN_THROTTLE : REF_WALK_THROTTLE;
}

AI_QBL_ACTOR* OfficiatingBallHolder() {
    AI_BALL* ball = AI_GetGameBall();
    return ball && ball->holder ? ball->holder->AsQblActor() : nullptr;
}

AI_PLAYER* OfficiatingInbounder() {
    if (GameType_GetGameState() == 10) return nullptr;
    AI_QBL_ACTOR* inbounder = AI_GetInboundActor(0);
    return inbounder ? inbounder->AsPlayer() : nullptr;
}

// The game waits for substitutions, the presentation or a story scene.
bool OfficiatingPlayIsHeld() {
    const bool substitution = Team_IsLineupChangePending(0) || Team_IsLineupChangePending(1);
    return substitution || Presentation_IsHoldingPlay() || AI_IsInGameStoryRunning();
}

bool OfficiatingAnyPlayerMoving() {
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor))
        if (actor->kind == AI_KIND_COURT_PLAYER && actor->controller && actor->controller->input.stickSpeed > 0.0f)
            return true;
    return false;
}

bool OfficiatingBenchPlayerOnCourt() {
    const float w = CourtGeometry_Get()->HalfWidth;
    const float l = CourtGeometry_Get()->HalfLength;
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor))
        if (actor->kind == AI_KIND_BENCH_PLAYER && std::fabs(actor->position.x) < w && std::fabs(actor->position.z) < l)
            return true;
    return false;
}

// The pose the review animation stands in at a token's time, working back
// from the review spot at the review token.
KZVECTOR4 OfficiatingAnimationPoint(AI_QBL_ACTOR* official, const ANM_ANIMATION* animation, const KZVECTOR4& start,
                                    int32_t start_facing, float from, float to) {
    ANM_ROOT_MOTION root{};
    Anm_GetRootMotionDeltaLooped(&root, animation, from, to);
    const float scale = official->animator ? Anm_GetSkeletonScaleFactor(official->animator, animation) : 1.0f;
    const KZVECTOR4 travel =
        Anm_TurnXZ(KZVECTOR4{root.displacement.x * scale, 0, root.displacement.z * scale, 0}, start_facing - root.turn);
    return KZVECTOR4{start.x - travel.x, 0.0f, start.z - travel.z, 1.0f};
}

}  // namespace

// ---- inbounds ----

bool BHV_OFFICIATEINBOUND::IsReadyToHandBall(AI_QBL_ACTOR* official) {
    AI_PLAYER* inbounder = OfficiatingInbounder();
    if (!inbounder) return false;
    BHV_INBOUNDERMOVETOPOINT* walk = Bhv_FindAs<BHV_INBOUNDERMOVETOPOINT>(inbounder);
    const bool still = !inbounder->controller || inbounder->controller->input.stickSpeed == 0.0f;
    if (!walk || !walk->arrived || !still) return false;
    if (OfficiatingPlayIsHeld()) {
        spare = kOfficiatingNotWaiting;
        return false;
    }
    const float now = OfficiatingNow();
    if (spare > now) spare = now;
    if (now - spare > kOfficiatingHandOverPatience) return true;
    if (!Referee_AreOthersInPosition(official)) return false;
    if (Ref_IsInboundAreaBlocked()) return false;
    if (GameType_GetGameState() != kOfficiatingStateInbound) return true;
    GAME_FLOW_STATE* flow = GameFlow_GetState();
    return !flow || !flow->offense || Team_IsInboundSetUpReady(flow->offense);
}

int32_t BHV_OFFICIATEINBOUND::Update(AI_QBL_ACTOR* official) {
    if (GameType_GetGameState() != kOfficiatingStateInbound) return BHV_RESULT_FINISHED;
    OfficiatingAction(official, 0, 0);
    const float r = OfficiatingDistance(official->position, target);
    if (arrived) {
        if (r > 182.88f) {
            arrived = 0;
            return 0;
        }
        OfficiatingAction(official, 13, heading);
        OfficiatingSetSpeed(official, 0.0f);
        if (AI_GetActorBall(official)) {
            GameFlow_SetAdministeringOfficial(GameFlow_GetAdministeringOfficial(), true);
            const GAME_FLOW_STATE* flow = GameFlow_GetState();
            const int32_t phase = flow ? flow->inbound_phase : 0;
            if ((phase == 2 || phase == 3) && IsReadyToHandBall(official)) {
                Overlay_OnInboundHandOver();
                Director_QueueEvent(kOfficiatingHandOverEvent);
                AI_ThrowBallToActor(official, OfficiatingInbounder(), 0);
            }
        } else if (AI_QBL_ACTOR* holder = OfficiatingBallHolder(); holder && !GameFlow_HasOfficialHandedBall()) {
            AI_ThrowBallToActor(holder, official, 0);
        }
        return 0;
    }
    const float now = OfficiatingNow();
    if (warp_time < now) {
        // Never left stuck short of the spot: a cut hides the warp.
        Presentation_CutWithFade();
        AI_WarpActorTo(official, target.x, target.z);
        warp_time = now + kOfficiatingSafetyWarp;
    }
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const KZVECTOR4 spot = GameFlow_GetState() ? GameFlow_GetState()->restart_spot : KZVECTOR4{0, 0, 0, 1};
    KZVECTOR4 route = target;
    if (std::fabs(spot.x) >= court->HalfWidth) {
        // Passing the spot on the way: 60.96 inside the court, clear of the
        // inbounder.
        if ((spot.z - official->position.z) * (spot.z - target.z) < 0.0f)
            route.x = (target.x < 0.0f ? -1.0f : 1.0f) * (court->HalfWidth - 60.96f);
    } else if ((spot.x - official->position.x) * (spot.x - target.x) < 0.0f) {
        route.z = (target.z < 0.0f ? -1.0f : 1.0f) * (court->HalfLength - 60.96f);
    }
    if (!Mvs_IsInFlaggedMotionNode(official)) {
        KZVECTOR4 goal = route;
        if (!Referee_MoveAvoidingSideline(official, &goal, OfficiatingSpeedFor(official, r), nullptr)) {
            Mvs_RequestMoveToPoint(official, goal, 13, heading, 30480.0f);
            return 0;
        }
    }
    arrived = 1;
    return 0;
}

// ---- free throws ----

void Bhv_PushOfficiateFreeThrow(AI_QBL_ACTOR* official) {
    if (!official) return;
    if (!Bhv_FindActorBehaviour(official, Bhv_IsOfficiateFt)) {
        BHV_OFFICIATE_FT* behaviour = AI_New<BHV_OFFICIATE_FT>();
        if (!behaviour || !Bhv_PushActorBehaviour(official, behaviour)) return;
    }
    const float d = AI_GetOffenseDirection() < 0 ? -1.0f : 1.0f;
    const KZVECTOR4 spot{60.96f, 0.0f, d * CourtGeometry_Get()->HalfLength, 1.0f};
    const int32_t facing = static_cast<int32_t>(Mvs_GetActorDirection(official) & 0xffffu);
    if (!Bhv_PlaceActorForPhase(official, spot, facing, 1) && AI_GetActorsPhase() == 0) return;
    AI_BALL* ball = AI_GetGameBall();
    if (!ball) return;
    AI_QBL_ACTOR* holder = OfficiatingBallHolder();
    if (holder && holder != official) {
        ball->state = AIBALL_STATE_DEAD_BALL;
    } else if (!holder) {
        ball->AttachToOfficial(official);
    }
}

int32_t BHV_OFFICIATE_FT::MoveToSpot(AI_QBL_ACTOR* official) {
    const KZVECTOR4 spot = Ref_GetFreeThrowSpot(official);
    AI_QBL_ACTOR* shooter = FreeThrowTrip_Get() ? FreeThrowTrip_Get()->shooter : nullptr;
    int32_t facing = AI_GetOffenseDirection() > 0 ? 0x8000 : 0;
    if (shooter) {
        const KZVECTOR4 line = FreeThrow_GetShooterSpot(shooter);
        facing = static_cast<int32_t>(AI_HeadingOf(line.x - official->position.x, line.z - official->position.z));
    }
    const float r = OfficiatingDistance(official->position, spot);
    at_spot = r < (at_spot ? 137.16f : 76.2f) ? 1 : 0;
    if (r <= (started ? 304.8f : 137.16f)) {
        OfficiatingAction(official, 13, facing);
    } else {
        OfficiatingAction(official, 3, 0);
    }
    if (at_spot) {
        OfficiatingSetSpeed(official, 0.0f);
        return 1;
    }
    const int32_t gait = Referee_GetGaitClass(official);
    const bool run = (gait > 3 && r >= 304.8f) || (gait <= 3 && r > 457.2f);
    KZVECTOR4 goal = spot;
    if (Referee_MoveAvoidingSideline(official, &goal, run ? REF_RUN_THROTTLE : REF_WALK_THROTTLE, nullptr)) at_spot = 1;
    return at_spot;
}

int32_t BHV_OFFICIATE_FT::Update(AI_QBL_ACTOR* official) {
    CON_CONTROLLER* controller = official->controller;
    if (controller) {
        controller->input.inputFlags &= ~0x10u;
        controller->input.stickSpeed = 0.0f;
    }
    const FREE_THROW_TRIP* trip = FreeThrowTrip_Get();
    AI_QBL_ACTOR* shooter = trip ? trip->shooter : nullptr;
    const bool running = GameType_GetGameState() == kOfficiatingStateFreeThrows || GameFlow_IsFreeThrowPending();
    if (!running || !shooter) return BHV_RESULT_FINISHED;
    const bool carries = AI_GetActorBall(official) != nullptr;
    if (carries) {
        Ref_SetOfficialHasHeldBall(1);
    } else {
        elapsed = 0.0f;
    }
    if (official->behaviour_data) Bhv_SetStackFlags(official->behaviour_data, 0x1);
    AI_BALL* ball = AI_GetGameBall();
    const int32_t ball_state = ball ? ball->state : AIBALL_STATE_AT_REST;
    if (ball_state == AIBALL_STATE_HELD) {
        if (OfficiatingPlayIsHeld()) {
            MoveToSpot(official);
            return 0;
        }
        if (AI_GetActorBall(shooter)) return 0;
        const int32_t arrived = MoveToSpot(official);
        AI_QBL_ACTOR* holder = OfficiatingBallHolder();
        if (holder && holder != official) {
            const int32_t to_ball = static_cast<int32_t>(Actor_GetHeadingTo(official, holder->position) & 0xffffu);
            const int32_t off = AI_AngleDifference(Mvs_GetActorDirection(official), static_cast<uint32_t>(to_ball));
            const bool turned = controller && (controller->input.inputFlags & 0x10u);
            if (turned || off > 0x4000 || off < -0x4000) {
                OfficiatingAction(official, 1, 0);
                if (controller) {
                    controller->input.inputFlags &= ~0x10u;
                    controller->input.stickSpeed = 0.0f;
                }
            }
            AI_ThrowBallToActor(holder, official, 0);
            return 0;
        }
        const bool shooter_walking = static_cast<bool>(
            Bhv_FindActorBehaviour(shooter, Bhv_IsClassId<KZStringCrcConst("BHV_GETTOPOSTPLAYLOCATION")>));
        if (!arrived || Presentation_IsHoldingPlay() || shooter_walking || !AI_IsFreeThrowShooterReady(shooter) ||
            Ref_IsAnyPlayerBusy())
            return 0;
        elapsed += AI_GetWorldClockLastStep();
        if (elapsed < kOfficiatingFreeThrowPatience) {
            if (OfficiatingAnyPlayerMoving()) return 0;
            if (OfficiatingBenchPlayerOnCourt()) {
                if (AI_GetActorsPhase()) Bench_ResetBenchPlayers();
                return 0;
            }
        }
        AI_SetAllActorsPhase(0);
        AI_ThrowBallToActor(official, shooter, 1);
        FreeThrow_ClearPauseValues();
        started = 1;
        return 0;
    }
    if (ball_state == AIBALL_STATE_SHOT || ball_state == AIBALL_STATE_PASS) return 0;
    if (AI_IsInGameStoryRunning()) return 0;
    // The ball lies loose or dead: the official nearest where it will be
    // fetches it.
    at_spot = 0;
    KZVECTOR4 ahead{0, 0, 0, 1};
    KZVECTOR4 velocity{};
    if (ball) Ball_PredictStateAfter(&ahead, &velocity, ball->body, 2.5f);
    AI_QBL_ACTOR* fetcher = official;
    float best = OfficiatingDistance(official->position, ahead);
    for (AI_QBL_ACTOR* other = AI_GetOfficialGroups()[0].next->actor; other; other = AI_NextInGroup(other)) {
        const float distance = OfficiatingDistance(other->position, ahead);
        if (distance < best) {
            best = distance;
            fetcher = other;
        }
    }
    if (ball) Bhv_PushPickUpBall(fetcher, ball, 2);
    return 0;
}

// ---- reviews ----

BHV_REFEREEREVIEWPLAY::BHV_REFEREEREVIEWPLAY(AI_QBL_ACTOR* official, const ANM_ANIMATION* animation,
                                             const KZVECTOR4& review_spot)
    : review_animation(animation) {
    // The start pose from which the animation brings him onto the review
    // spot facing +x at its review token.
    const float token = Anm_GetTokenTimeOr(animation, kOfficiatingReviewToken, 0.0f);
    ANM_ROOT_MOTION to_token{};
    Anm_GetRootMotionDeltaLooped(&to_token, animation, 0.0f, token);
    start_facing = static_cast<int32_t>(static_cast<uint32_t>(0x4000 - to_token.turn) & 0xffffu);
    start_position = OfficiatingAnimationPoint(official, animation, review_spot, start_facing, 0.0f, token);
    walk_to = OfficiatingAnimationPoint(official, animation, start_position, start_facing, 0.0f, animation->duration);
}

void Bhv_PushRefereeReviewPlay(AI_QBL_ACTOR* official) {
    if (!official) return;
    // Without a review spot in the arena there is nowhere to review: no
    // review starts.
    KZVECTOR4 review_spot{};
    if (!Arena_GetReviewSpot(&review_spot)) return;
    review_spot.w = 1.0f;
    const AI_BALL* ball = AI_GetGameBall();
    const bool set = ball && (ball->flags & 0x20u);
    const ANM_ANIMATION* animation =
        Anm_ResolveAnimationRef(set ? kOfficiatingReviewAnimSet : kOfficiatingReviewAnimPlain);
    if (!animation || Anm_GetTokenTimeOr(animation, kOfficiatingReviewToken, -1.0f) < 0.0f) return;
    BHV_REFEREEREVIEWPLAY* review = AI_New<BHV_REFEREEREVIEWPLAY>(official, animation, review_spot);
    if (!review || !Bhv_PushActorBehaviour(official, review)) return;
    OfficiatingAction(official, 4, 0);
    HeadTracking_SetMode(official, 2);
}

void BHV_REFEREEREVIEWPLAY::SkipToEnd(AI_QBL_ACTOR* official) {
    const float token = Anm_GetTokenTimeOr(review_animation, kOfficiatingReviewEndToken, 0.0f);
    const KZVECTOR4 pose = OfficiatingAnimationPoint(official, review_animation, start_position, start_facing, token,
                                                     review_animation->duration);
    AI_WarpActorTo(official, pose.x, pose.z);
    phase = 3;
    animation_started = 1;
    past_review_token = 1;
    Mvs_PlayPositionedAnimation(official, review_animation, start_position, start_facing, 1.0f, token + 0.2f, token);
    Director_QueueEvent(kOfficiatingReviewSkipEvent);
}

int32_t BHV_REFEREEREVIEWPLAY::Update(AI_QBL_ACTOR* official) {
    const bool may_skip = !Presentation_IsHoldingPlay() && (!GameType_IsActive() || GameType_GetRuleFlag(8));
    if (may_skip && AI_IsSkipPressed(true) && (phase < 3 || !past_review_token)) SkipToEnd(official);
    const float step = AI_GetWorldClockLastStep();
    switch (phase) {
        case 0:
            start_delay -= step;
            if (start_delay <= 0.0f) {
                phase = 1;
                OfficiatingAction(official, 3, 0);
                HeadTracking_SetMode(official, 1);
            }
            return 0;
        case 1: {
            const KZVECTOR4 aside{walk_to.x - 457.2f, 0.0f, walk_to.z, 1.0f};
            const float speed = Bhv_FloorDistanceTo(official, aside) >= 213.36f ? 0.7f : REF_WALK_THROTTLE;
            BHV_MOVE_REQUEST request;
            if (Bhv_MoveTowardPoint(&request, official, aside, speed, 0.0f, BHV_MOVE_STEERED, 0.0f)) {
                phase = 2;
                if (GameFlow_IsReviewFlagSet()) Presentation_LateGameReviewHook();
            }
            return 0;
        }
        case 2: {
            BHV_MOVE_REQUEST request;
            if (Bhv_MoveTowardPoint(&request, official, walk_to, REF_WALK_THROTTLE, 0.0f, BHV_MOVE_STEERED, 0.0f)) {
                phase = 3;
                animation_started = 0;
            }
            return 0;
        }
        default:
            break;
    }
    float current = 0.0f;
    if (Mvs_IsPlayingPositionedAnimation(official, &current)) {
        if (!past_review_token &&
            current > Anm_GetTokenTimeOr(review_animation, kOfficiatingReviewEndToken, review_animation->duration))
            past_review_token = 1;
        return 0;
    }
    if (animation_started) return BHV_RESULT_FINISHED;
    Mvs_PlayPositionedAnimation(official, review_animation, start_position, start_facing, 1.0f, 1.0f, 0.0f);
    animation_started = 1;
    return 0;
}
