// The inbounder's team-mates while the ball waits to come in: the walk to a
// receiving spot, the work to get open (or, for the second receiver with
// room around him and the first, a come-back toward the inbounder), the
// half-court take-back, the idle wait facing the coach and the walk beside a
// rolled-in ball.
#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_actor_iterator.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_inbound.h"
#include "basketball/ai/bhv_locomotion.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/inbound_flow_services.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/offense_services.h"
#include "basketball/ai/sequence_services.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/director/director_events.h"
#include "kzlibrary/math/kzmath.h"

namespace {

constexpr int32_t kReceiverLivePlay = 10;
constexpr float kReceiverSpaceFirst = 365.76f;
constexpr float kReceiverSpaceKept = 274.32f;

float ReceiverFloorDistance(const KZVECTOR4& a, const KZVECTOR4& b) { return std::hypot(a.x - b.x, a.z - b.z); }
float ReceiverDirection() { return static_cast<float>(GameFlow_GetInboundDirection()); }

bool ReceiverInsideCourt(const KZVECTOR4& p, float margin) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    return std::fabs(p.x) <= court->HalfWidth - margin && std::fabs(p.z) <= court->HalfLength - margin;
}

// Whether no opponent of the actor comes within the distance half a second on.
bool ReceiverHasSpace(AI_QBL_ACTOR* actor, float space) {
    AI_ACTOR_ITERATOR it{};
    for (AI_QBL_ACTOR* other = it.First(); other; other = it.Next()) {
        if (!other->AsPlayer() || other->kind != AI_KIND_COURT_PLAYER || other->team == actor->team) continue;
        if (AI_GetDistanceToPredictedOpponent(actor, other) < space) return false;
    }
    return true;
}

void ReceiverClearTurbo(AI_QBL_ACTOR* actor) {
    if (actor->controller) actor->controller->input.inputFlags &= ~CON_COMMAND_SPRINT;
}

float ReceiverCurrentSpeed(const AI_QBL_ACTOR* actor) {
    return actor->controller ? actor->controller->input.stickSpeed : 0.0f;
}

}  // namespace

float AI_GetDistanceToPredictedOpponent(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* opponent) {
    if (!actor || !opponent) return 3.4028235e38f;
    const float x = opponent->position.x + 0.5f * opponent->velocity.x;
    const float z = opponent->position.z + 0.5f * opponent->velocity.z;
    return std::hypot(actor->position.x - x, actor->position.z - z);
}

int32_t AI_MayComeNearInbounder(AI_QBL_ACTOR* actor, int32_t previous, const KZVECTOR4& spot) {
    AI_QBL_ACTOR* inbounder = AI_GetInboundActor(0);
    AI_QBL_ACTOR* first = AI_GetInboundActor(1);
    if (!actor || actor != AI_GetInboundActor(2) || !inbounder || !first) return 0;
    if (inbounder->position.x * spot.x > 0.0f) return 0;
    if (ReceiverDirection() * inbounder->position.z > -CourtGeometry_Get()->HalfLength) return 0;
    const float space = previous ? kReceiverSpaceKept : kReceiverSpaceFirst;
    if (!ReceiverHasSpace(inbounder, space) || !ReceiverHasSpace(first, space)) return 0;
    return ReceiverFloorDistance(inbounder->position, first->position) <= 762.0f ? 1 : 0;
}

// ---- the walk to the receiving spot ----

int32_t BHV_INBOUNDMOVETOPOSITION::Update(AI_QBL_ACTOR* actor) {
    if (GameType_GetGameState() == kReceiverLivePlay) return (BHV_RESULT_FINISHED | BHV_RESULT_RUN_AGAIN);
    const float dx = actor->position.x - position.x;
    const float dz = actor->position.z - position.z;
    const float squared = dx * dx + dz * dz;
    if (actor->controller && (squared < 92903.03f || GameFlow_IsRestartPhase3())) actor->controller->flags &= ~0x2u;
    if (plain_rules && AI_TryAmbientMoveToPoint(actor, position, 0, 0)) plain_rules = 0;
    if (AI_MayComeNearInbounder(actor, 0, position)) return (BHV_RESULT_FINISHED | BHV_RESULT_RUN_AGAIN);
    ReceiverClearTurbo(actor);
    float wanted = 0.4f;
    if (squared >= 836127.36f)
        wanted = 0.9f;
    else if (squared >= 209031.84f)
        wanted = 0.625f + (0.9f - 0.625f) * (squared - 209031.84f) / (836127.36f - 209031.84f);
    float speed = Bhv_RestartSpeedRamp(actor, ReceiverCurrentSpeed(actor), wanted, 0.4f, 0.9f);
    if (GameFlow_IsSlowRestart() && Bhv_GetGameTime() < give_up_time) speed = std::min(speed, 0.401f);
    return Bhv_MoveTowardPointSimple(actor, position, speed, 60.96f, BHV_MOVE_STEERED, 0.0f);
}

// ---- getting open ----

int32_t BHV_INBOUNDEEGETINBOUNDPASS::Update(AI_QBL_ACTOR* actor) {
    if (actor->controller && (!Bhv_IsUserDriven(actor) || actor->controller->aiOverride)) {
        actor->controller->input.inputFlags &= ~CON_COMMAND_IDLE_CLEARED;
        actor->controller->input.stickSpeed = 0.0f;
    }
    if (GameType_GetGameState() == kReceiverLivePlay) return BHV_RESULT_FINISHED;
    if (GameFlow_IsHalfCourtRules()) return 0;
    MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor);
    if (motion) Mvs_SetActionRequest(motion, 0, 0);
    near = AI_MayComeNearInbounder(actor, near, spot);
    if (near) {
        const KZVECTOR4 past_centre{actor->position.x, 0.0f, 152.4f * ReceiverDirection(), 1.0f};
        Bhv_MoveTowardPointSimple(actor, past_centre, 0.725f, 0.0f, BHV_MOVE_STEERED, 0.0f);
        return 0;
    }
    if (GameFlow_IsRestartPhase3()) {
        UpdateGettingOpen(actor);
        return 0;
    }
    if (!ReceiverInsideCourt(actor->position, 152.4f))
        Bhv_MoveTowardPointSimple(actor, team_spot, 0.41f, 0.0f, BHV_MOVE_STEERED, 0.0f);
    return 0;
}

void BHV_INBOUNDEEGETINBOUNDPASS::UpdateGettingOpen(AI_QBL_ACTOR* actor) {
    const float speed = Bhv_RestartSpeedRamp(actor, ReceiverCurrentSpeed(actor), 1.0f, 0.41f, 1.0f);
    AI_QBL_ACTOR* inbounder = AI_GetInboundActor(0);
    if (arrived) {
        const bool key_receiver = actor == AI_GetInboundActor(1) || actor == AI_GetInboundActor(2);
        TEAMAI_PASS_EVALUATION evaluation;
        if (inbounder && Presentation_AllowsInboundPass() && key_receiver &&
            TeamAi_EvaluatePassTo(&evaluation, inbounder, actor, 0) < 0.9f)
            Bhv_MoveTowardPointSimple(actor, spot, speed, 0.0f, BHV_MOVE_STEERED, 0.0f);
        else
            Bhv_MoveToReceivePass(actor, inbounder, spot, team_spot);
        return;
    }
    TeamAi_RegisterInboundSpot(actor, team_spot);
    KZVECTOR4 target = team_spot;
    if (!ReceiverInsideCourt(actor->position, 0.0f)) {
        const COURT_GEOMETRY* court = CourtGeometry_Get();
        target = actor->position;
        target.x = std::clamp(target.x, -(court->HalfWidth - 91.44f), court->HalfWidth - 91.44f);
        target.z = std::clamp(target.z, -(court->HalfLength - 91.44f), court->HalfLength - 91.44f);
    }
    arrived = Bhv_MoveTowardPointSimple(actor, target, speed, 0.0f, BHV_MOVE_STEERED, 0.0f) == BHV_MOVE_ARRIVED;
    ReceiverClearTurbo(actor);
}

void Bhv_PushInboundReceiver(AI_QBL_ACTOR* actor, const KZVECTOR4& spot) {
    if (!actor || Bhv_FindActorBehaviour(actor, Bhv_IsInboundeeGetInboundPass)) return;
    if (CON_CONTROLLER* controller = actor->controller) {
        controller->flags |= 0x40u;
        controller->input.stickSpeed = 0.0f;
    }
    TeamAi_RegisterInboundSpot(actor, spot);
    Bhv_PushBehaviour(Bhv_GetStack(actor), AI_New<BHV_INBOUNDEEGETINBOUNDPASS>(spot));
    Bhv_PushInboundMoveToPosition(actor, spot);
}

// ---- the half-court take-back ----

BHV_RECEIVEHALFCOURTINBOUND::BHV_RECEIVEHALFCOURTINBOUND() : recent_restart(AI_IsRecentRestart() ? 1 : 0) {
    const float direction = ReceiverDirection();
    const float back = GameSetup_GetMode() == 6 ? 396.24f : 243.84f;
    spot = {0.0f, 0.0f, (853.44f - 182.88f - back) * direction, 1.0f};
    facing = direction > 0.0f ? 0 : 32768;
}

int32_t BHV_RECEIVEHALFCOURTINBOUND::Update(AI_QBL_ACTOR* actor) {
    const AI_BALL* ball = AI_GetGameBall();
    if (GameType_GetGameState() != 8 && ball && ball->holder == actor) return BHV_RESULT_FINISHED;
    MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor);
    const bool last_releaser = ball && ball->previous_holder == actor;
    if (last_releaser && !long_run && !settled && !arrived) {
        const float dx = actor->position.x - spot.x;
        const float dz = actor->position.z - spot.z;
        if (dx * dx + dz * dz > 301005.88f) long_run = Mvs_TryStartLongRun(actor, spot) ? 1 : 0;
    }
    const bool in_arrival_node = Mvs_IsInArrivalNode(actor);
    if (arrived) {
        if (in_arrival_node) return 0;
        if (motion) Mvs_SetActionRequest(motion, 13, facing);
        if (GameFlow_TakeTakeBackEventFlag()) Director_QueueEvent(159);
        return 0;
    }
    if (in_arrival_node) {
        settled = 1;
        return 0;
    }
    const float speed = recent_restart ? 0.625f : 0.9f;
    if (Bhv_MoveTowardPointSimple(actor, spot, speed, 100.0f, BHV_MOVE_STEERED, 0.0f) == BHV_MOVE_ARRIVED) arrived = 1;
    return 0;
}

void BHV_RECEIVEHALFCOURTINBOUND::End(AI_QBL_ACTOR* actor) {
    if (!actor->controller) return;
    actor->controller->input.inputFlags &= ~0x12u;
    actor->controller->input.stickSpeed = 0.0f;
}

void Bhv_PushReceiveHalfCourtInbound(AI_QBL_ACTOR* actor) {
    if (actor) Bhv_PushBehaviour(Bhv_GetStack(actor), AI_New<BHV_RECEIVEHALFCOURTINBOUND>());
}

bool Bhv_IsReceiveHalfCourtInbound(AI_REF_PTR<BHV_BASE> behaviour) {
    return Bhv_IsOfClass(behaviour, BHV_RECEIVEHALFCOURTINBOUND::ClassId);
}

// ---- waiting and walking the dog ----

int32_t BHV_HANGOUTUNTILINBOUND::Update(AI_QBL_ACTOR* actor) {
    const int32_t state = GameType_GetGameState();
    if (TeamAi_IsRestartSetUpDone() || (state != 8 && state != 18)) return BHV_RESULT_FINISHED;
    if (actor->controller) actor->controller->input.inputFlags = 0;
    AI_QBL_ACTOR* coach = actor->team ? actor->team->head_coach : nullptr;
    MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor);
    if (coach && motion) {
        const float heading =
            KZMath_Atan2Angle16(coach->position.x - actor->position.x, coach->position.z - actor->position.z);
        Mvs_SetActionRequest(motion, 13, static_cast<int32_t>(heading));
    }
    return 0;
}

int32_t BHV_WALKTHEDOG::Update(AI_QBL_ACTOR* actor) {
    const AI_BALL* ball = AI_GetGameBall();
    if (!ball || ball->holder || !(ball->flags & (1u << 18))) return BHV_RESULT_FINISHED;
    AI_PLAYER* opponent = AI_GetNearestOpponentExcept(actor, nullptr, 0);
    const KZVECTOR4 ball_at = ball->body.position;
    const bool pressured = opponent && ReceiverFloorDistance(opponent->position, ball_at) <= 914.4f;
    const float direction = ReceiverDirection();
    KZVECTOR4 target{ball_at.x, 0.0f, ball_at.z + 0.5f * ball->body.linear_velocity.z, 1.0f};
    // He never walks backward along the attack direction.
    if ((target.z - actor->position.z) * direction < 0.0f) target.z = actor->position.z;
    if (!pressured) target.x = ball_at.x + std::copysign(91.44f, actor->position.x - ball_at.x);
    Bhv_MoveTowardPointSimple(actor, target, 1.0f, 0.0f, BHV_MOVE_STEERED, 0.0f);
    if (actor->controller) {
        if (pressured)
            actor->controller->input.inputFlags |= CON_COMMAND_SPRINT;
        else
            actor->controller->input.inputFlags &= ~CON_COMMAND_SPRINT;
    }
    Mvs_StartLooseBallPickup(actor, 0, 1.0f);
    return 0;
}
