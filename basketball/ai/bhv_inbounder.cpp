// The inbounder's updates: the walk to the inbound spot (warped there when
// he cannot make it in 30 s), the turn to the court that moves the restart
// on, and the throw: the baseline run, the count's windows for the first
// receiver and the scan of the others, with penalties instead of exclusions
// once the count runs short.
#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_actor_iterator.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_defense_classes.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_inbound.h"
#include "basketball/ai/bhv_locomotion.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/collision_data.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/inbound_flow_services.h"
#include "basketball/ai/inbound_setup_services.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/offense_services.h"
#include "basketball/ai/sequence_services.h"
#include "basketball/ai/sideline_staging.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/director/director_events.h"
#include "kzlibrary/math/kzmath.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr int32_t kInbounderStateInbound = 8;
constexpr float kInbounderWarpDelay = 30.0f;
constexpr float kInbounderUrgentCount = 1.5f;
constexpr float kInbounderPassScore = 0.95f;
constexpr int32_t kInboundPassEvent = 188;

float InbounderDraw() { return KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal())); }
float InbounderDirection() { return static_cast<float>(GameFlow_GetInboundDirection()); }

bool InbounderHoldsGameBall(const AI_QBL_ACTOR* actor) {
    const AI_BALL* ball = AI_GetGameBall();
    return ball && ball->holder == actor;
}

bool InbounderHoldsAnyBall(const AI_QBL_ACTOR* actor) {
    return InbounderHoldsGameBall(actor) || (actor->game_ball && actor->game_ball->holder == actor);
}

float InbounderFloorDistance(const KZVECTOR4& a, const KZVECTOR4& b) { return std::hypot(a.x - b.x, a.z - b.z); }

bool InbounderInsideCourt(const KZVECTOR4& p) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    return std::fabs(p.x) <= court->HalfWidth && std::fabs(p.z) <= court->HalfLength;
}

bool InbounderBeyondEndLine(const KZVECTOR4& p) { return std::fabs(p.z) > CourtGeometry_Get()->HalfLength; }

// The outward normal of the line the spot lies beyond (zero on the court).
KZVECTOR4 InbounderOutwardNormal(const KZVECTOR4& spot) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    if (std::fabs(spot.z) > court->HalfLength) return {0, 0, spot.z > 0 ? 1.0f : -1.0f, 0};
    if (std::fabs(spot.x) > court->HalfWidth) return {spot.x > 0 ? 1.0f : -1.0f, 0, 0, 0};
    return {0, 0, 0, 0};
}

int32_t InbounderHeadingGap(AI_QBL_ACTOR* actor, int32_t facing) {
    return std::abs(AI_AngleDifference(Mvs_GetActorDirection(actor), static_cast<uint32_t>(facing)));
}

// The offence's inbound style 3 or 4 keeps every receiver in play.
bool InbounderIsSlowStyle(const AI_QBL_ACTOR* actor) {
    const int32_t style = TeamAi_GetTeamSetting(actor, 19);
    return style == 3 || style == 4;
}

float InboundCount() { return static_cast<float>(GameFlow_GetState()->inbound_clock.time); }
bool InboundCountPaused() { return !AiClock_IsRunning(&GameFlow_GetState()->inbound_clock); }

}  // namespace

// ---- the walk to the spot ----

bool BHV_INBOUNDERMOVETOPOINT::HasArrived(AI_QBL_ACTOR* actor) const {
    const float radius =
        (InbounderBeyondEndLine(spot) || GameFlow_IsHalfCourtRules() ? 100.0f : 66.0f) + (arrived ? 30.48f : 0.0f);
    const float distance = InbounderFloorDistance(actor->position, spot);
    if (GameFlow_IsHalfCourtRules()) return distance <= radius;
    const KZVECTOR4 n = InbounderOutwardNormal(spot);
    const float outward = (actor->position.x - spot.x) * n.x + (actor->position.z - spot.z) * n.z;
    if (outward >= -20.0f && distance < radius) return true;
    // A walk that the locomotion already ended out of bounds counts too.
    return moving && !InbounderInsideCourt(spot) && !InbounderInsideCourt(actor->position);
}

int32_t BHV_INBOUNDERMOVETOPOINT::Update(AI_QBL_ACTOR* actor) {
    if (GameType_GetGameState() != kInbounderStateInbound || AI_GetInboundActor(0) != actor) return BHV_RESULT_FINISHED;
    AI_QBL_ACTOR* official = GameFlow_GetAdministeringOfficial();
    if (InbounderHoldsAnyBall(actor) && official && !GameFlow_HasOfficialHandedBall()) {
        AI_ThrowBallToActor(actor, official, 0);
        return 0;
    }
    MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor);
    // While he walks, others give way to him.
    if (actor->collision) actor->collision->push_priorities[0] = Mvs_GetActorStateType(actor) == 1 ? 1003 : 0;
    if (motion && motion->stopped_time > 0.0f && !InbounderInsideCourt(actor->position) &&
        InbounderFloorDistance(actor->position, spot) <= 45.72f) {
        const COURT_GEOMETRY* court = CourtGeometry_Get();
        const float outside =
            std::max(std::fabs(actor->position.x) - court->HalfWidth, std::fabs(actor->position.z) - court->HalfLength);
        if (outside > 60.96f) spot = {actor->position.x, 0.0f, actor->position.z, 1.0f};
    }
    if (AI_IsRecentRestart()) AI_TryAmbientMoveToPoint(actor, spot, 0, 0);
    if (GameFlow_IsQuickInbound() && InbounderBeyondEndLine(spot)) {
        spot.x = AI_GetBallAdvanceLaneX(actor);
        AI_KeepSpotClearOfObstacles(actor, &spot);
        if (AI_TryQuickInbound(actor)) return BHV_RESULT_FINISHED;
    }
    if (motion) Mvs_SetActionRequest(motion, 13, facing);
    const bool slow = GameFlow_IsSlowRestart() && Bhv_GetGameTime() < give_up_time;
    return HasArrived(actor) ? UpdateArrived(actor, slow) : UpdateWalking(actor, slow);
}

int32_t BHV_INBOUNDERMOVETOPOINT::UpdateArrived(AI_QBL_ACTOR* actor, bool slow) {
    arrived = 1;
    if (CON_CONTROLLER* controller = actor->controller) {
        controller->input.stickSpeed = slow ? 0.401f : 1.0f;
        controller->input.inputFlags |= 0x10u;
        controller->input.stickDirection = static_cast<uint32_t>(facing) & 0xffffu;
    }
    GAME_FLOW_STATE* flow = GameFlow_GetState();
    if (InbounderHoldsAnyBall(actor)) {
        if (!GameFlow_GetReadyFlag()) return 0;
        const bool phase3 = flow->inbound_phase == 3 && !GameFlow_IsHalfCourtRules();
        if (phase3 || InbounderHeadingGap(actor, facing) <= 3641) {
            if (actor->controller) actor->controller->input.inputFlags &= ~0x2u;
            return BHV_RESULT_FINISHED;
        }
        return 0;
    }
    moving = 0;
    if (recent_resume && frontcourt && !AI_AreDefendersSet()) return 0;
    if (InbounderHeadingGap(actor, facing) <= 3640) flow->inbound_phase = 2;
    return 0;
}

int32_t BHV_INBOUNDERMOVETOPOINT::UpdateWalking(AI_QBL_ACTOR* actor, bool slow) {
    const float now = Bhv_GetGameTime();
    if (now > deadline) {
        Presentation_CutWithFade();
        AI_WarpActorTo(actor, spot.x, spot.z);
        deadline = now + kInbounderWarpDelay;
    }
    KZVECTOR4 target = spot;
    // From the far side of the basket he first walks to the end line itself.
    if (InbounderBeyondEndLine(spot) && actor->position.x * spot.x < 0.0f &&
        std::fabs(actor->position.x - spot.x) > 243.84f)
        target.z = std::copysign(CourtGeometry_Get()->HalfLength, spot.z);
    const float distance = InbounderFloorDistance(actor->position, spot);
    float speed = distance >= 457.2f ? (recent_resume ? 0.625f : 0.9f) : (recent_resume ? 0.4f : 0.625f);
    if (slow) speed = std::min(speed, 0.401f);
    const int32_t kind =
        distance >= 457.2f && InbounderInsideCourt(actor->position) ? BHV_MOVE_STEERED : BHV_MOVE_STRAIGHT;
    const float radius = GameFlow_IsHalfCourtRules() ? 40.0f : 20.0f;
    if (Bhv_MoveTowardPointSimple(actor, target, speed, radius, kind, 0.0f) == BHV_MOVE_ARRIVED) arrived = 1;
    GAME_FLOW_STATE* flow = GameFlow_GetState();
    if (flow->inbound_phase == 2) flow->inbound_phase = 1;
    return 0;
}

// ---- the throw ----

int32_t BHV_INBOUNDERTHROWPASS::Update(AI_QBL_ACTOR* actor) {
    if (!InbounderHoldsGameBall(actor) || GameType_GetGameState() != kInbounderStateInbound) return BHV_RESULT_FINISHED;
    const float count = InboundCount();
    AI_QBL_ACTOR* first = AI_GetInboundActor(1);
    AI_HandUserControlToReceiver(actor);
    if (GameFlow_IsHalfCourtRules()) {
        if (first && (count <= -2.0f || AI_IsHandlerFacingFirstReceiver())) {
            Director_QueueEvent(kInboundPassEvent);
            AI_ThrowBallToActor(actor, first, 1);
        }
        return 0;
    }
    SteerBaselineRun(actor);
    if (!AI_AreReceiversReady() && !GameType_GetRuleFlag(10)) return 0;
    if (!Presentation_AllowsInboundPass() && (count >= kInbounderUrgentCount || InboundCountPaused())) return 0;
    MaybeStartBaselineRun(actor);
    const bool pressured = AI_IsInboundPressured();
    if (long_look && count < long_look_limit && count > 3.0f) {
        long_look = 0;
        if (pressured && !walking) {
            if (MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor))
                Mvs_SetActionRequest(motion, 8, Bhv_PickNearTeammateSlot(actor));
            return 0;
        }
    }
    const bool urgent = count < kInbounderUrgentCount;
    const float into_frontcourt = InbounderDirection() * actor->position.z;
    if (!urgent && TeamAi_GetPlayRecordState(actor) == 2 && into_frontcourt <= 609.6f)
        TeamAi_RunInboundSetPlayStep(actor);
    float score = 0.0f;
    AI_QBL_ACTOR* best = ChooseReceiver(actor, count, &score);
    if (!urgent && (score < kInbounderPassScore || (pressured && Bhv_GetGameTime() - ready_time < 0.7f))) return 0;
    if (!best || best == actor) return 0;
    AI_ThrowBallToActor(actor, best, kind);
    const AI_PLAYER* receiver = best->AsPlayer();
    const bool user_call = Bhv_IsUserDriven(best) && score > 0.9f && receiver && receiver->position_slot < 4;
    if (user_call || !InbounderIsSlowStyle(actor) || GameFlow_IsInboundHurried() || count <= 1.0f)
        Director_QueueEvent(kInboundPassEvent);
    return 0;
}

void BHV_INBOUNDERTHROWPASS::SteerBaselineRun(AI_QBL_ACTOR* actor) {
    CON_CONTROLLER* controller = actor->controller;
    if (!controller) return;
    controller->input.inputFlags &= ~0x10u;
    if (!walking || !GameFlow_IsBaselineRunAllowed()) {
        controller->input.stickSpeed = 0.0f;
        return;
    }
    controller->input.stickDirection = walk_side <= 0.0f ? 49152u : 16384u;
    controller->input.stickSpeed = walk_throttle;
    if ((actor->position.x - walk_target_x) * walk_side > 0.0f) walking = 0;
}

void BHV_INBOUNDERTHROWPASS::MaybeStartBaselineRun(AI_QBL_ACTOR* actor) {
    if (walking || InbounderDirection() * actor->position.z >= 0.0f) return;
    AI_PLAYER* opponent = AI_GetNearestOpponentExcept(actor, nullptr, 0);
    if (!opponent || InbounderFloorDistance(opponent->position, actor->position) > 274.32f) return;
    walk_side = actor->position.x <= 0.0f ? 1.0f : -1.0f;
    walk_target_x = walk_side * (182.88f + 274.32f * InbounderDraw());
    walk_throttle = 1.0f;
    walking = 1;
}

AI_QBL_ACTOR* BHV_INBOUNDERTHROWPASS::ChooseReceiver(AI_QBL_ACTOR* actor, float count, float* best_score) {
    const KZVECTOR4 spot = GameFlow_GetInboundSpot();
    const float direction = InbounderDirection();
    const bool frontcourt = direction * spot.z >= 0.0f;
    const bool urgent = count < kInbounderUrgentCount;
    const bool first_only = count > pass_deadline && !walking;
    AI_QBL_ACTOR* first = AI_GetInboundActor(1);
    const float half_length = CourtGeometry_Get()->HalfLength;
    AI_QBL_ACTOR* left_out = frontcourt && !InbounderIsSlowStyle(actor) ? FarthestTeammate(actor) : nullptr;
    AI_QBL_ACTOR* best = nullptr;
    *best_score = -1.0e9f;
    AI_ACTOR_ITERATOR it{};
    for (AI_QBL_ACTOR* other = it.First(); other; other = it.Next()) {
        if (other == actor || !other->AsPlayer() || other->team != actor->team || other == left_out) continue;
        if (other->kind != AI_KIND_COURT_PLAYER || (first_only && other != first)) continue;
        const bool inside = InbounderInsideCourt(other->position);
        if (count > 0.0f && !inside) continue;
        if (frontcourt && direction * other->position.z <= 0.0f) continue;
        if (!urgent) {
            const bool behind_backcourt_line = direction * spot.z < -half_length;
            if (behind_backcourt_line && InbounderFloorDistance(other->position, actor->position) > 1066.8f) continue;
            if (std::fabs(other->position.z - spot.z) > half_length) continue;
        }
        TEAMAI_PASS_EVALUATION evaluation;
        float score = TeamAi_EvaluatePassTo(&evaluation, actor, other, 0);
        if (other->position.z * spot.z < 0.0f) {
            if (!urgent) continue;
            score -= 1.0f;
        }
        if (!inside) {
            if (!urgent) continue;
            score -= 10.0f;
        }
        if (direction * actor->position.z > half_length && other->position.x * spot.x < 0.0f &&
            std::hypot(other->position.x, other->position.z - direction * 1272.54f) > 457.2f)
            score -= 5.0f;
        if (score > *best_score) {
            *best_score = score;
            best = other;
        }
    }
    if (reserved2) {
        reserved2 = 0;
        ready_time = Bhv_GetGameTime();
    }
    return best;
}

AI_QBL_ACTOR* BHV_INBOUNDERTHROWPASS::FarthestTeammate(AI_QBL_ACTOR* actor) const {
    int32_t counts[2] = {0, 0};
    AI_QBL_ACTOR* farthest = nullptr;
    float farthest_distance = -1.0f;
    AI_ACTOR_ITERATOR it{};
    for (AI_QBL_ACTOR* other = it.First(); other; other = it.Next()) {
        if (!other->AsPlayer() || other->kind != AI_KIND_COURT_PLAYER) continue;
        ++counts[other->team == actor->team ? 0 : 1];
        if (other->team != actor->team || other == actor) continue;
        const float distance = InbounderFloorDistance(other->position, actor->position);
        if (distance > farthest_distance) {
            farthest_distance = distance;
            farthest = other;
        }
    }
    return counts[0] == 5 && counts[1] == 5 ? farthest : nullptr;
}

// ---- the inbound's questions ----

int32_t AI_TryQuickInbound(AI_QBL_ACTOR* inbounder) {
    if (!inbounder || GameFlow_IsHalfCourtRules() || !Presentation_AllowsInboundPass()) return 0;
    if (Bhv_IsUserDriven(inbounder) || !AI_AreReceiversReady() || AI_IsInboundPressured()) return 0;
    AI_QBL_ACTOR* first = AI_GetInboundActor(1);
    if (!first || first == inbounder) return 0;
    TEAMAI_PASS_EVALUATION evaluation;
    if (TeamAi_EvaluatePassTo(&evaluation, inbounder, first, 128) < 0.8f) return 0;
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const float inside =
        std::min(court->HalfWidth - std::fabs(first->position.x), court->HalfLength - std::fabs(first->position.z));
    if (inside < 30.48f) return 0;
    AI_ThrowBallToActor(inbounder, first, 0);
    return 1;
}

int32_t AI_IsInboundPressured() {
    const KZVECTOR4 spot = GameFlow_GetInboundSpot();
    if (InbounderDirection() * spot.z >= 0.0f) return 0;
    AI_QBL_ACTOR* inbounder = AI_GetInboundActor(0);
    AI_ACTOR_ITERATOR it{};
    for (AI_QBL_ACTOR* other = it.First(); other; other = it.Next()) {
        if (!other->AsPlayer() || (inbounder && other->team == inbounder->team) || !Bhv_IsUserDriven(other)) continue;
        if (InbounderFloorDistance(other->position, spot) <= 914.4f) return 1;
    }
    return 0;
}

float AI_GetDefenderSetTolerance(float distance_from_ball) {
    if (distance_from_ball <= 609.6f) return 457.2f;
    if (distance_from_ball <= 1219.2f) return 457.2f + (762.0f - 457.2f) * (distance_from_ball - 609.6f) / 609.6f;
    if (distance_from_ball <= 2438.4f) return 762.0f + (1066.8f - 762.0f) * (distance_from_ball - 1219.2f) / 1219.2f;
    return 1066.8f;
}

int32_t AI_AreDefendersSet() {
    AI_QBL_ACTOR* inbounder = AI_GetInboundActor(0);
    const AI_BALL* ball = AI_GetGameBall();
    const KZVECTOR4 ball_at = ball && ball->holder ? ball->holder->position : GameFlow_GetInboundSpot();
    AI_ACTOR_ITERATOR it{};
    for (AI_QBL_ACTOR* other = it.First(); other; other = it.Next()) {
        if (!other->AsPlayer() || (inbounder && other->team == inbounder->team) || Bhv_IsUserDriven(other)) continue;
        if (!Bhv_IsActorTopBehaviour(other, Bhv_IsDefense)) continue;
        KZVECTOR4 destination = other->position;
        AI_GetDefenseDestination(other, 1.0f / 15.0f, &destination);
        const float tolerance = AI_GetDefenderSetTolerance(InbounderFloorDistance(destination, ball_at));
        if (InbounderFloorDistance(other->position, destination) > tolerance) return 0;
    }
    return 1;
}

int32_t AI_IsHandlerFacingFirstReceiver() {
    AI_QBL_ACTOR* handler = AI_GetInboundActor(0);
    AI_QBL_ACTOR* first = AI_GetInboundActor(1);
    if (!handler || !first) return 0;
    const int32_t toward = static_cast<int32_t>(
        KZMath_Atan2Angle16(handler->position.x - first->position.x, handler->position.z - first->position.z));
    return std::abs(AI_AngleDifference(Mvs_GetActorDirection(first), static_cast<uint32_t>(toward) & 0xffffu)) <= 5462
               ? 1
               : 0;
}

void AI_KeepSpotClearOfObstacles(AI_QBL_ACTOR* actor, KZVECTOR4* spot) {
    if (!actor || !spot) return;
    const float radius = Col_GetActorRadius(actor);
    const bool beyond_end = InbounderBeyondEndLine(*spot);
    for (int32_t i = 0; i < 32; ++i) {
        INBOUND_OBSTACLE_BOX box{};
        if (!AI_GetCourtSideObstacle(i, &box)) continue;
        const bool touches = spot->x + radius > box.min_x && spot->x - radius < box.max_x &&
                             spot->z + radius > box.min_z && spot->z - radius < box.max_z;
        if (!touches) continue;
        if (beyond_end)
            spot->z = spot->z > 0.0f ? box.min_z - radius : box.max_z + radius;
        else
            spot->x = spot->x > 0.0f ? box.min_x - radius : box.max_x + radius;
    }
}

void AI_HandUserControlToReceiver(AI_QBL_ACTOR* inbounder) {
    if (!inbounder || !Bhv_IsUserDriven(inbounder) || GameFlow_IsHalfCourtRules()) return;
    if (User_IsSlotLocked(inbounder->controller->slot)) return;
    AI_QBL_ACTOR* taker = AI_GetInboundActor(1);
    if (!taker || Bhv_IsUserDriven(taker)) {
        taker = nullptr;
        AI_ACTOR_ITERATOR it{};
        for (AI_QBL_ACTOR* other = it.First(); other && !taker; other = it.Next())
            if (other != inbounder && other->AsPlayer() && other->team == inbounder->team &&
                other->kind == AI_KIND_COURT_PLAYER && !Bhv_IsUserDriven(other))
                taker = other;
    }
    if (taker) TeamAi_TransferUserControl(inbounder, taker);
}

void AI_HandUserControlToFirstReceiver() {
    AI_QBL_ACTOR* first = AI_GetInboundActor(1);
    if (!first || Bhv_IsUserDriven(first)) return;
    AI_ACTOR_ITERATOR it{};
    for (AI_QBL_ACTOR* other = it.First(); other; other = it.Next()) {
        if (other == first || other->team != first->team || !Bhv_IsUserDriven(other)) continue;
        if (User_IsSlotLocked(other->controller->slot)) return;
        TeamAi_TransferUserControl(other, first);
        return;
    }
}
