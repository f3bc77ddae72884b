#include "basketball/ai/bhv_subs.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/bench_services.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_locomotion.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/subs_services.h"
#include "basketball/arena/arena_hooks.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/roster/injuries.h"

namespace {

float SubsRandom() { return KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal())); }

bool SubsIsHomeTeam(const AI_QBL_ACTOR* actor) { return !actor->team || actor->team == AI_GetTeam(0); }

int32_t SubsMarkerCount(bool home) {
    const int32_t count = home ? Cheerleaders_GetCount() : Cheerleaders_GetSecondGroupCount();
    return count < 0 ? 0 : (count > 14 ? 14 : count);
}

bool SubsMarker(bool home, int32_t index, KZVECTOR4* out) {
    return home ? Cheerleaders_GetPosition(index, out) : Cheerleaders_GetSecondGroupPosition(index, out);
}

}  // namespace

BHV_SUBMOVEONTOCOURT::BHV_SUBMOVEONTOCOURT(AI_QBL_ACTOR* actor)
    : target(actor->position), time_limit(Bhv_GetGameTime() + SUB_MOVE_ONTO_COURT_TIME_LIMIT) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    if (std::fabs(target.x) > court->HalfWidth)
        target.x = std::copysign(court->HalfWidth - (45.72f + 45.72f * SubsRandom()), target.x);
    if (std::fabs(target.z) > court->HalfLength)
        target.z = std::copysign(court->HalfLength - (76.2f + 45.72f * SubsRandom()), target.z);
}

BHV_QUICK_SUB::BHV_QUICK_SUB(AI_QBL_ACTOR* actor, int32_t leader) {
    quick_sub_value = Mvs_GetQuickSubTarget(actor, &target, leader);
}

void BHV_QUICK_SUB::End(AI_QBL_ACTOR* actor) {
    if (actor->behaviour_data) Bhv_ClearStackFlags(actor->behaviour_data, BHV_STACK_TOP_LOCKED);
}

float Sub_GetStandUpDelay(AI_QBL_ACTOR* actor) {
    if (Career_GetPlayerActor() == actor) return 0.0f;
    return SUB_STAND_UP_DELAY_PER_MARKER * static_cast<float>(Sub_GetNearestBenchMarkerIndex(actor));
}

int32_t BHV_STANDUP_TOWARDS_SCORER_TABLE::Update(AI_QBL_ACTOR* actor) {
    if (AI_IsEjectionHoldActive()) return 0;
    return Mvs_StartQuickSubStart(actor, Sub_GetStandUpDelay(actor), 0) ? BHV_RESULT_FINISHED : 0;
}

int32_t BHV_SUBMOVEONTOCOURT::Update(AI_QBL_ACTOR* actor) {
    if (Bhv_GetGameTime() > time_limit) return BHV_RESULT_FINISHED;
    return Bhv_MoveTowardPointSimple(actor, target, 0.525f, 30.48f, BHV_MOVE_STEERED, 0.0f);
}

int32_t BHV_QUICK_SUB::Update(AI_QBL_ACTOR* actor) {
    if (!started) {
        const float delay = SUB_STAND_UP_DELAY_PER_MARKER * static_cast<float>(Sub_GetNearestBenchMarkerIndex(actor));
        if (Mvs_StartQuickSubStart(actor, delay, 0)) started = 1;
        return 0;
    }
    if (GameType_GetGameState() == 10) {
        Bench_StartReaction(actor, 27);
        if (actor->behaviour_data) Bhv_ClearStackFlags(actor->behaviour_data, BHV_STACK_TOP_LOCKED);
        return 0;
    }
    // Short of the cut line he runs to its start point; past it he cuts in.
    if (std::fabs(actor->position.z) < std::fabs(target.z)) {
        Mvs_StartQuickSubCut(actor);
        return BHV_RESULT_FINISHED;
    }
    if (actor->controller) actor->controller->input.stickSpeed = 0.9f;
    const int32_t moved = Bhv_MoveTowardPointSimple(actor, target, 0.9f, 30.48f, BHV_MOVE_STRAIGHT, 0.0f);
    if (moved != BHV_MOVE_ARRIVED) return 0;
    Mvs_StartQuickSubCut(actor);
    return BHV_RESULT_FINISHED | BHV_RESULT_RUN_AGAIN;
}

KZVECTOR4 Injury_GetWalkOffPoint(const AI_QBL_ACTOR* actor) {
    return {762.0f, 0.0f, SubsIsHomeTeam(actor) ? -914.4f : 914.4f, 1.0f};
}

int32_t BHV_INJURED::Update(AI_QBL_ACTOR* actor) {
    if (actor->controller) actor->controller->input.inputFlags &= ~CON_COMMAND_SPRINT;
    AI_PLAYER* player = actor->AsPlayer();
    if (player && Player_GetAvailability(player->roster_record, 0) == AVAILABILITY_OUT) {
        Bhv_MoveTowardPointSimple(actor, Injury_GetWalkOffPoint(actor), 1.0f, 0.0f, BHV_MOVE_STEERED, 0.0f);
        return 0;
    }
    if (actor->controller) actor->controller->input.stickSpeed = 0.0f;
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const float inside = std::min(court->HalfWidth - std::fabs(actor->position.x),
                                  court->HalfLength - std::fabs(actor->position.z));
    if (inside > 304.8f) return 0;
    const float keep_x = court->HalfWidth - 609.6f;
    const float keep_z = court->HalfLength - 609.6f;
    const KZVECTOR4 clear{std::clamp(actor->position.x, -keep_x, keep_x), 0.0f,
                          std::clamp(actor->position.z, -keep_z, keep_z), 1.0f};
    Bhv_MoveTowardPointSimple(actor, clear, 1.0f, 0.0f, BHV_MOVE_STEERED, 0.0f);
    return 0;
}

void BHV_INJURED::End(AI_QBL_ACTOR* actor) {
    if (actor->behaviour_data) Bhv_SetStackFlags(actor->behaviour_data, BHV_STACK_AUTO_PICKUP);
    if (actor->controller) actor->controller->flags &= ~0x20u;
}

void Bhv_PushInjured(AI_QBL_ACTOR* actor) {
    if (!actor || Bhv_FindActorBehaviour(actor, Bhv_IsInjured)) return;
    if (CON_CONTROLLER* controller = actor->controller) {
        controller->flags |= 0x20u;
        controller->input.request = 0;
        controller->input.stickSpeed = 0.0f;
    }
    AI_BALL* ball = AI_GetGameBall();
    if (ball && ball->holder == actor) {
        PHYSICS_BODY_STATE motion = ball->body.GetState();
        motion.linear_velocity = {0, 0, 0, 0};
        ball->PlaceAndSetState(motion, AIBALL_STATE_DEAD_BALL);
        ball->SetState(AIBALL_STATE_DEAD_BALL);
    }
    if (actor->behaviour_data) Bhv_ClearStackFlags(actor->behaviour_data, BHV_STACK_AUTO_PICKUP);
    Bhv_PushActorBehaviour(actor, AI_New<BHV_INJURED>());
}

bool Bhv_IsInjured(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsOfClass(behaviour, BHV_INJURED::ClassId); }

void Sub_PushMoveOntoCourt(AI_QBL_ACTOR* actor) {
    if (!actor) return;
    Bhv_PushReplacingTop(actor, AI_New<BHV_SUBMOVEONTOCOURT>(actor), Bhv_IsSubMoveOntoCourt);
}

void Sub_PushQuickSub(AI_QBL_ACTOR* actor, int32_t leader) {
    if (!actor) return;
    BHV_QUICK_SUB* quick = AI_New<BHV_QUICK_SUB>(actor, leader);
    if (!quick) return;
    if (actor->controller) actor->controller->input.request = 0;
    Bhv_PushActorBehaviour(actor, quick);
    if (actor->behaviour_data) Bhv_SetStackFlags(actor->behaviour_data, BHV_STACK_TOP_LOCKED);
}

int32_t Sub_GetNearestBenchMarkerIndex(AI_QBL_ACTOR* actor) {
    const bool home = SubsIsHomeTeam(actor);
    int32_t best = -1;
    float best_gap = 0.0f;
    for (int32_t index = 0; index < SubsMarkerCount(home); ++index) {
        KZVECTOR4 marker{};
        if (!SubsMarker(home, index, &marker)) continue;
        const float gap = std::fabs(marker.z - actor->position.z);
        if (best < 0 || gap < best_gap) {
            best = index;
            best_gap = gap;
        }
    }
    return best;
}

bool Sub_IsAiQuickSubbing(AI_QBL_ACTOR* actor) {
    const CON_CONTROLLER* controller = actor ? actor->controller : nullptr;
    if (!controller) return false;
    if (controller->slot != -1 && controller->flags == 0) return false;
    return static_cast<bool>(Bhv_FindActorBehaviour(actor, Bhv_IsQuickSub));
}

bool Bhv_IsSubMoveOntoCourt(AI_REF_PTR<BHV_BASE> behaviour) {
    return Bhv_IsOfClass(behaviour, BHV_SUBMOVEONTOCOURT::ClassId);
}
bool Bhv_IsQuickSub(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsOfClass(behaviour, BHV_QUICK_SUB::ClassId); }
bool Bhv_IsStandUpTowardsScorerTable(AI_REF_PTR<BHV_BASE> behaviour) {
    return Bhv_IsOfClass(behaviour, BHV_STANDUP_TOWARDS_SCORER_TABLE::ClassId);
}
