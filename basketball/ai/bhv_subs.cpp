#include "basketball/ai/bhv_subs.h"

#include <cmath>

#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bench_services.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/arena/arena_hooks.h"
#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/system/kzrandom.h"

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
